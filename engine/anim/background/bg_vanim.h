#pragma once
// background::BGVAnim: a vertex animation placed on the scene ("vanim"). Its size follows the
// animation's data bounds times its scale, so a size stored in the scene file is replaced once
// the animation is known.
//
// Keys after the base keys: "AnimName", "Scale" (vector), "Alpha", "Flipped" (0 or 1; the
// player's x-facing flag).

#include <string>

#include "engine/anim/background/bg_element.h"
#include "engine/anim/bones/vanim_instance.h"

namespace background {

class BGVAnim : public BGElement {
public:
    explicit BGVAnim(BGScene* scene);

    void Render(const math::Vec2& camera, float zoom) override;
    void Tick(float dt) override;
    void Load(const script::LuaRef& table) override;
    void Save(script::WriteLua& writer) const override;
    // Half the size on each axis.
    void UpdateRadius() override;
    void ReleaseResources() override;
    void OnReset() override;
    void CopyFrom(const BGElement& other) override;
    // Starts the named animation and sizes the element to its bounds; an empty name only
    // clears the stored one, and an unknown one keeps the size.
    void SetResource(const std::string& name) override;

    // Ignored when either component is within 0.00001 of 0; otherwise resizes the element
    // when it has an animation.
    void SetScale(const math::Vec2& scale);
    const math::Vec2& GetScale() const { return m_scale; }
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    const std::string& GetAnimName() const { return m_animName; }
    bones::VAnimInstance& GetPlayer() { return m_player; }

private:
    // Size = the animation's bounds times the scale.
    void ResizeToBounds();

    std::string m_animName;
    bones::VAnimInstance m_player;
    float m_alpha = 1.0f;
    math::Vec2 m_scale{1.0f, 1.0f};
};

}  // namespace background
