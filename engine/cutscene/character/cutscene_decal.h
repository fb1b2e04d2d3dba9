#pragma once
// cutscene::CutsceneDecal (keyword "decal"): one picture or sprite animation, drawn at its
// natural size times the element's scale; it neither flips nor fades. Its frame is the
// sprite's frame; for "DelayAnimation" it reports the animation's frame count and, on the
// tick a cycle completes, its last frame.

#include <cstdint>
#include <string>

#include "engine/cutscene/character/cutscene_element.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace cutscene {

class CutsceneDecal : public CutsceneElement {
public:
    explicit CutsceneDecal(Cutscene* owner);

    void Tick(float dt) override;
    void Render(const math::Vec2& origin, float zoom) override;
    // The same as SetAnimation.
    void SetCharacter(const std::string& name) override { SetAnimation(name); }
    void SetAnimation(const std::string& name) override;
    void UnloadImages() override { m_sprite.UnloadImage(); }
    int32_t GetAnimFrame() const override;
    int32_t GetAnimFrameCount() const override;

    const ui::UISprite& GetSprite() const { return m_sprite; }

private:
    bool HasPicture() const;

    ui::UISprite m_sprite;
    bool m_cycleEnded = false;
};

}  // namespace cutscene
