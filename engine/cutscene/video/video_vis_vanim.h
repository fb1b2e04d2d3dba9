#pragma once
// cutscene::VideoVisVAnim ("vanim"): a video object shown as a vertex animation. The source
// names the animation (taken from the animation cache); it is placed at the owner's screen
// position and scale, turned by its rotation, mirrored by the drawing flip, coloured and
// made additive like the owner, and drawn with the render origin and scale. It advances only
// while the owner is enabled and visible and follows the scene clock when the scene seeks.
// Clicks hit an animation object whose drawn box holds the point.

#include <memory>
#include <string>

#include "engine/cutscene/video/video_vis.h"

namespace bones {
class VAnimInstance;
}

namespace cutscene {

class VideoVisVAnim : public VideoVisBase {
public:
    static void Register(VideoVisFactory& factory);

    explicit VideoVisVAnim(VidObjBase* owner);
    ~VideoVisVAnim() override;

    void SetSource(const std::string& name) override;
    void Render(const math::Vec2& origin, float scale) override;
    // As Render, with the rotation turned the other way while flipped, then the animation's
    // own debug drawing.
    void RenderDebug(const math::Vec2& origin, float scale) override;
    bool Update(float dt) override;
    void RestartAnimation() override;
    void ReleaseResources() override;
    // With animation data, the animation's clock becomes the scene time.
    void SetAnimTime(float seconds) override;
    bool HitTest(const math::Vec2& point) override;
    bool CanHitTest() const override;

    bones::VAnimInstance& GetAnimation() { return *m_animation; }

private:
    // Colour, additive, position, scale, flip and rotation from the owner.
    void Place(bool negateFlippedRotation);
    void Draw(const math::Vec2& origin, float scale);

    std::unique_ptr<bones::VAnimInstance> m_animation;
};

}  // namespace cutscene
