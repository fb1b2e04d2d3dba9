#pragma once
// background::BGDecal: a picture placed on the scene ("decal"), and the base of the moving
// decals (pan, rotating, bobbing, glowing, UV-scrolling). The image loads lazily on the first
// Tick, so that a scene can be loaded before its textures; without a size of its own the decal
// takes the image's natural size then. Drawn as a quad turned about its centre, tinted white
// with the decal's alpha, optionally additive.
//
// Keys after the base keys: "SpriteImg" (image name), "Additive" (0 or 1), "Alpha".

#include <string>

#include "engine/anim/background/bg_element.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace background {

class BGDecal : public BGElement {
public:
    explicit BGDecal(BGScene* scene);

    void Render(const math::Vec2& camera, float zoom) override;
    void Tick(float dt) override;
    void Load(const script::LuaRef& table) override;
    void Save(script::WriteLua& writer) const override;
    void ReleaseResources() override;
    void OnReset() override;
    bool UsesResource(const std::string& text) const override;
    std::string GetResourceName() const override { return m_imageName; }
    void CopyFrom(const BGElement& other) override;
    // Names the image; it loads on the next Tick.
    void SetResource(const std::string& name) override;

    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    bool IsAdditive() const { return m_additive; }
    void SetAdditive(bool on) { m_additive = on; }
    float GetPhase() const { return m_phase; }
    void SetPhase(float phase) { m_phase = phase; }
    bool IsImageLoaded() const { return m_imageLoaded; }
    ui::UISprite& GetSprite() { return m_sprite; }
    const ui::UISprite& GetSprite() const { return m_sprite; }

protected:
    // Draws the sprite centred on the given screen point with the given alpha and blend.
    void DrawAt(const math::Vec2& centre, float zoom, float alpha, bool additive);

    bool m_additive = false;
    ui::UISprite m_sprite;
    std::string m_imageName;
    // Free-running time in seconds for the bobbing and glowing variants; starts at a random
    // value so that neighbouring decals do not move in step.
    float m_phase = 0.0f;
    float m_alpha = 1.0f;
    float m_startAlpha = 1.0f;
    bool m_startAdditive = false;
    bool m_imageLoaded = false;
    bool m_sizeGiven = false;
};

}  // namespace background
