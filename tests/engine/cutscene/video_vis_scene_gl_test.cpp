// Visuals inside a video scene on the offscreen device: the alpha biped draws into its target
// when the scene ticks, at the origin the scene was last drawn at, and gives the target back
// when a keyframe hides its object; the clip object takes its clip's size and shows it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_vis_alpha_biped.h"
#include "engine/cutscene/video/video_vis_stream.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"
#include "tests/engine/cutscene/video_vis_test_support.h"
#include "tests/support/video_folder_clips.h"

namespace video_vis_scene_gl_test {

using cutscene::Video;

// A figure with its feet at (32, 56) pixels, shown from frame 0 and hidden at frame 20; a
// clip in the top-left corner. Every key names its object's source, as the editor saves them
// (a key without one would clear it).
const char* const kScene = R"(
VideoSettings = { NativeWidth = 64, NativeHeight = 64, TotalMin = { 0, 0 }, TotalMax = { 1, 1 } }
VideoObjects = {
    { Type = "alpha_biped", Vis = "alpha_biped", VisImage = "waver", Timeline = {
        { Frame = 0, Pos = { 0.5, 0.875 }, Scale = 0.25, IsVisible = 1, Image = "waver" },
        { Frame = 20, Pos = { 0.5, 0.875 }, Scale = 0.25, IsVisible = 0, Image = "waver" } } },
    { Type = "ogv", Vis = "ogv", VisImage = "corner", Timeline = {
        { Frame = 0, Pos = { 0.125, 0.125 }, IsVisible = 1, Image = "corner" } } },
})";

class VideoVisSceneGlTest : public videovistest::VideoVisGlTest {
protected:
    // One frame: the scene ticks, then draws at the origin into a cleared back buffer.
    std::vector<uint32_t> Frame(Video& video, const math::Vec2& origin, float dt = 0.0f) {
        video.Tick(dt, false);
        return Draw([&] { video.Render(origin, 1.0f); });
    }
};

TEST_F(VideoVisSceneGlTest, TheAlphaBipedFollowsTheScenesOriginAndLetsItsTargetGoWhenHidden) {
    WriteClip("corner", testsupport::PlainClip(2.0, 10, 16, 16, 0x0000FF));
    WriteFile("scene.lua", kScene);
    Video video;
    ASSERT_TRUE(video.Load("scene.lua"));
    ASSERT_EQ(video.GetObjects().Count(), 2u);
    auto* figure = dynamic_cast<cutscene::VideoVisAlphaBiped*>(video.GetObjects().At(0)->GetVisual());
    auto* clip = dynamic_cast<cutscene::VideoVisStream*>(video.GetObjects().At(1)->GetVisual());
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(figure->GetTarget(), nullptr);
    ASSERT_NE(clip->GetClip(), nullptr);
    EXPECT_FLOAT_EQ(video.GetObjects().At(1)->GetSize().x, 0.25f) << "16 of 64 pixels";

    std::vector<uint32_t> pixels = Frame(video, {0.0f, 0.0f});
    EXPECT_GT(CountLit(pixels, 20, 24, 44, 58), 100) << "the figure above its feet";
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, 8, 8), dx9test::kBlue, 40)) << "the clip";

    // Drawn a quarter of the screen further right, the scene shows the figure 16 pixels to the
    // left: first as the captured picture moved, then as drawn again at that origin.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        pixels = Frame(video, {0.25f, 0.0f});
        EXPECT_GT(CountLit(pixels, 4, 24, 28, 58), 100) << "the figure moved left";
        EXPECT_EQ(CountLit(pixels, 30, 16, 64, 64), 0) << "nothing where it stood";
    }

    // Past frame 20 the figure is hidden: nothing of it is drawn and its target is back in the
    // pool.
    pixels = Frame(video, {0.0f, 0.0f}, 0.8f);
    EXPECT_FALSE(video.GetObjects().At(0)->IsVisible());
    EXPECT_EQ(figure->GetTarget(), nullptr);
    EXPECT_EQ(Renderer().GetRenderCachePool()->Stats().used, 0u);
    EXPECT_EQ(CountLit(pixels, 20, 24, 44, 58), 0);
}

}  // namespace video_vis_scene_gl_test
