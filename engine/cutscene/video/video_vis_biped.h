#pragma once
// cutscene::VideoVisBiped ("biped"): a video object shown as a skeletal animation. The source
// names the animation; the figure stands at the owner's drawing position, scaled by the
// render scale times the owner's horizontal screen scale, in the owner's colour, flip and
// additive flags. It advances only while the owner is enabled and visible, follows the scene
// clock when the scene seeks, and hit-tests by the bone under the point.
//
// The drawn box is the posed figure's bounds about its position; a mask figure's debug
// drawing is the figure in translucent red.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/cutscene/video/video_vis.h"

namespace bones {
class BipedInstance;
}

namespace cutscene {

class VideoVisBiped : public VideoVisBase {
public:
    static constexpr uint32_t kMaskDebugColour = 0x96FF0000u;

    static void Register(VideoVisFactory& factory);

    explicit VideoVisBiped(VidObjBase* owner);
    ~VideoVisBiped() override;

    // Clears the figure, selects the animation and loads its bone pictures; the owner takes
    // the animation's size and its box about the owner's screen position.
    void SetSource(const std::string& name) override;
    void Render(const math::Vec2& origin, float scale) override;
    void RenderDebug(const math::Vec2& origin, float scale) override;
    // Advances the figure while the owner animates; never finishes.
    bool Update(float dt) override;
    void RestartAnimation() override;
    void ReleaseResources() override;
    // The figure's time becomes the scene time in its own frames (seconds x rate).
    void SetAnimTime(float seconds) override;
    bool HitTest(const math::Vec2& point) override;
    // True once an animation is selected.
    bool CanHitTest() const override;

    bones::BipedInstance& GetFigure() { return *m_figure; }

protected:
    // Selects the animation and loads the pictures, without touching the owner.
    void LoadFigure(const std::string& name);
    // Places the figure for (origin, scale) in the given colour, draws it and records its
    // drawn box, which it also returns through min and max.
    void DrawFigure(const math::Vec2& origin, float scale, uint32_t colour, math::Vec2& min, math::Vec2& max);

private:
    std::unique_ptr<bones::BipedInstance> m_figure;
};

}  // namespace cutscene
