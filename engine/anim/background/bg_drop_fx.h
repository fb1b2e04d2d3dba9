#pragma once
// background::BGDropFX: a drop effect placed on a background scene (keyword "VFXDrop", editor
// key '7'). It holds one vfx::VFXDrops of its own, ticks and draws it with the scene and
// stores its keys after the base keys of the element. Its rectangle is the effect's bounds.
//
// RegisterDropFX adds the keyword to the element factory, with the scene editor's drop brush
// as its brush maker. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/background/bg_element.h"
#include "engine/anim/vfx/drops/vfx_drops.h"

namespace background {

class BGElementFactory;

class BGDropFX : public BGElement {
public:
    static constexpr const char* kKeyword = "VFXDrop";
    static constexpr int32_t kEditorKey = '7';

    explicit BGDropFX(BGScene* scene);

    // A drop element as the factory makes it (kind and type keyword set).
    static std::unique_ptr<BGDropFX> Create(BGScene* scene);

    void Render(const math::Vec2& camera, float zoom) override;
    void RenderDebug(const math::Vec2& camera, float zoom) override;
    void Tick(float dt) override;
    void Load(const script::LuaRef& table) override;
    void Save(script::WriteLua& writer) const override;
    // Position and size become the drops' bounds, then the base radius rule.
    void UpdateRadius() override;
    // Every drop dies.
    void ReleaseResources() override;
    std::string GetResourceName() const override { return m_drops.GetName(); }
    void CopyFrom(const BGElement& other) override;

    vfx::VFXDrops& GetDrops() { return m_drops; }
    const vfx::VFXDrops& GetDrops() const { return m_drops; }

private:
    vfx::VFXDrops m_drops{nullptr};
};

// Adds "VFXDrop" to the element factory (a keyword registered already stays as it is). The
// factory calls it on itself when it is made.
void RegisterDropFX(BGElementFactory& factory);

}  // namespace background
