#pragma once
// background::BGSoftbody: a soft body (flag, banner, cloth) placed on the scene ("softbody").
// The body is built in fixed mode from its definition, sized by it, tilted as the element
// turns, and rebuilt from the definition when the scene restarts. A click pokes it.
//
// Keys after the base keys: "Softbody" (definition file), "Alpha", "Additive" (0 or 1),
// "MaxWidth" (optional, screen widths): the body keeps its picture's size in pixels, but on a
// screen too narrow for it it is drawn smaller, its aspect kept, so that it is never wider than
// this; its nailed corner stays where it is.

#include <memory>
#include <string>

#include "engine/anim/background/bg_element.h"

namespace vfx {
class SFXSoftbody;
}

namespace background {

class BGSoftbody : public BGElement {
public:
    explicit BGSoftbody(BGScene* scene);
    ~BGSoftbody() override;

    void Render(const math::Vec2& camera, float zoom) override;
    // The base's box and label, then the body's nodes and springs.
    void RenderDebug(const math::Vec2& camera, float zoom) override;
    void Tick(float dt) override;
    void Load(const script::LuaRef& table) override;
    void Save(script::WriteLua& writer) const override;
    void ReleaseResources() override;
    void OnReset() override;
    void Poke(int32_t unused) override;
    void CopyFrom(const BGElement& other) override;
    // Builds a new body from the definition (through the soft-body cache). A definition that
    // does not load leaves an empty body that draws nothing, and the size as it was.
    void SetResource(const std::string& name) override;

    // False when the last SetResource did not build a body.
    bool IsBodyLoaded() const;
    const std::string& GetDefinitionName() const { return m_definitionName; }
    vfx::SFXSoftbody* GetBody() const { return m_body.get(); }
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    bool IsAdditive() const { return m_additive; }
    void SetAdditive(bool on) { m_additive = on; }
    // The widest the body is drawn, in screen widths; 0 for no limit.
    float GetMaxWidth() const { return m_maxWidth; }
    // The scale the body is drawn at on the current screen: below 1 where the limit applies.
    float DrawScale() const;

private:
    std::unique_ptr<vfx::SFXSoftbody> m_body;
    std::string m_definitionName;
    float m_alpha = 1.0f;
    float m_startAlpha = 1.0f;
    bool m_additive = false;
    bool m_startAdditive = false;
    float m_maxWidth = 0.0f;
};

}  // namespace background
