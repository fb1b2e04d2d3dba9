#pragma once
// cutscene::VideoVisAlphaBiped ("alpha_biped"): a skeletal animation drawn through a render
// target of its own, so that the figure fades as one picture instead of bone by bone (where
// bones overlap, a translucent figure would otherwise show the bones behind).
//
// Once per scene tick (PreRender) the figure is drawn into the target at the scene's
// current render origin and scale, and its box is captured with that origin and scale.
// Render then draws one quad over the captured box (moved and scaled when the scene is
// drawn at another origin or scale) textured with the target, in the owner's colour and
// additive flag. The target is as large as the logical screen rounded up to powers of two,
// taken from the renderer's pool when the visual is made or renewed and given back when the
// scene resets it or the owner is hidden. Without a target the figure is drawn directly.

#include <string>

#include "engine/cutscene/video/video_vis_biped.h"

namespace graphics {
class ImageCache;
}

namespace cutscene {

class VideoVisAlphaBiped : public VideoVisBiped {
public:
    // Scales closer than this count as the captured one.
    static constexpr float kScaleTolerance = 0.00001f;

    static void Register(VideoVisFactory& factory);

    explicit VideoVisAlphaBiped(VidObjBase* owner);
    ~VideoVisAlphaBiped() override;

    // As the plain figure, without changing the owner's size or box.
    void SetSource(const std::string& name) override;
    // Redraws the target and captures the box; true.
    bool PreRender(float dt) override;
    void Render(const math::Vec2& origin, float scale) override;
    // Gives the target back, then the base's reset.
    void Reset() override;
    // Takes a target when there is none.
    void Renew() override;
    // Shown: Renew; hidden: Reset.
    void OnVisibilityChanged(bool visible) override;

    // The smallest power of two, from 2 upwards, not below the value.
    static uint32_t TargetSideFor(uint32_t pixels);

    graphics::ImageCache* GetTarget() const { return m_target; }
    const math::Vec2& GetCapturedMin() const { return m_capturedMin; }
    const math::Vec2& GetCapturedMax() const { return m_capturedMax; }

private:
    void TakeTarget();
    void GiveTargetBack();

    graphics::ImageCache* m_target = nullptr;  // the pool's, lent until given back
    math::Vec2 m_capturedMin{0.0f, 0.0f};
    math::Vec2 m_capturedMax{0.0f, 0.0f};
    math::Vec2 m_capturedOrigin{0.0f, 0.0f};
    float m_capturedScale = 1.0f;
};

}  // namespace cutscene
