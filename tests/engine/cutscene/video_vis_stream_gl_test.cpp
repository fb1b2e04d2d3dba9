// The clip visual ("ogv") on the offscreen device with clips written by the clip generator:
// the owner takes the clip's size on the screen (half the width for the alpha layout), the
// clip is drawn over that box, the same name never opens the clip again, and a hidden owner's
// clip stands still.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/cutscene/video/video_vis_stream.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/video/theora_stream.h"
#include "tests/engine/cutscene/video_vis_test_support.h"
#include "tests/support/video_folder_clips.h"
#include "tests/support/wait_until.h"

namespace video_vis_stream_gl_test {

using videovistest::MakeOwner;

class VideoVisStreamGlTest : public videovistest::VideoVisGlTest {
protected:
    // One frame of the game: the clips' clock moves on, then the visual updates.
    static void Step(cutscene::VideoVisStream& visual, float dt = 0.05f) {
        graphics::TheoraStream::TickAll(dt);
        visual.Update(dt);
    }
};

TEST_F(VideoVisStreamGlTest, TheOwnerTakesTheClipsSizeAndTheClipIsDrawnThere) {
    clipgen::Recipe alpha = testsupport::PlainClip(1.0, 10, 32, 16, 0xFF0000);
    alpha.alpha = true;
    alpha.alphaLevel = 0xFF;
    WriteClip("plain", testsupport::PlainClip(1.0, 10, 32, 16, 0xFF0000));
    WriteClip("layered", alpha, "oga");  // 64 pixels wide: colour left, alpha right

    for (const char* name : {"plain", "layered"}) {
        SCOPED_TRACE(name);
        auto owner = MakeOwner({0.5f, 0.5f});
        cutscene::VideoVisStream visual(owner.get());
        visual.SetSource(name);
        ASSERT_NE(visual.GetClip(), nullptr);
        EXPECT_TRUE(visual.CanHitTest());
        // 32 x 16 pixels of the 64 x 64 screen.
        EXPECT_FLOAT_EQ(owner->GetSize().x, 0.5f);
        EXPECT_FLOAT_EQ(owner->GetSize().y, 0.25f);

        const std::vector<uint32_t> pixels = Draw([&] { visual.Render({0.0f, 0.0f}, 1.0f); });
        // The box from (16, 24) to (48, 40) holds the red picture, nothing is drawn beside it.
        for (auto [x, y] : {std::pair{18u, 26u}, std::pair{32u, 32u}, std::pair{46u, 38u}})
            EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, x, y), dx9test::kRed, 40))
                << x << "," << y << " " << std::hex << PixelAt(pixels, x, y);
        EXPECT_EQ(CountLit(pixels, 0, 0, 64, 22), 0) << "above";
        EXPECT_EQ(CountLit(pixels, 0, 42, 64, 64), 0) << "below";
        EXPECT_EQ(CountLit(pixels, 0, 0, 14, 64), 0) << "left";
        EXPECT_EQ(CountLit(pixels, 50, 0, 64, 64), 0) << "right";
        EXPECT_NEAR(owner->GetDrawnMin().x, 0.25f, 1e-5f);
        EXPECT_NEAR(owner->GetDrawnMax().y, 0.625f, 1e-5f);
        EXPECT_TRUE(visual.HitTest({0.26f, 0.4f}));
        EXPECT_FALSE(visual.HitTest({0.2f, 0.5f}));
    }
}

TEST_F(VideoVisStreamGlTest, TheSameClipNameDoesNotOpenTheClipAgain) {
    WriteClip("wide", testsupport::PlainClip(1.0, 10, 32, 16, 0xFF0000));
    WriteClip("square", testsupport::PlainClip(1.0, 10, 16, 16, 0x0000FF));
    auto owner = MakeOwner({0.5f, 0.5f});
    cutscene::VideoVisStream visual(owner.get());
    graphics::Graphics& renderer = Renderer();

    visual.SetSource("wide");
    graphics::TheoraStream* first = visual.GetClip();
    ASSERT_NE(first, nullptr);
    const uint32_t framesShown = first->GetFramesShown();
    owner->SetSize({0.1f, 0.1f});  // a reopened clip would size the owner again
    visual.SetSource("wide");
    EXPECT_EQ(visual.GetClip(), first);
    EXPECT_EQ(visual.GetClip()->GetFramesShown(), framesShown) << "not waited for nor ticked again";
    EXPECT_FLOAT_EQ(owner->GetSize().x, 0.1f);
    EXPECT_EQ(renderer.CountOpenVideoStreams(), 1);

    // Another name closes the clip and opens that one; a name without a clip leaves none and
    // the owner's size as it was.
    visual.SetSource("square");
    ASSERT_NE(visual.GetClip(), nullptr);
    EXPECT_FLOAT_EQ(owner->GetSize().x, 0.25f);
    EXPECT_EQ(renderer.CountOpenVideoStreams(), 1);
    visual.SetSource("missing");
    EXPECT_EQ(visual.GetClip(), nullptr);
    EXPECT_FALSE(visual.CanHitTest());
    EXPECT_FLOAT_EQ(owner->GetSize().x, 0.25f);
    EXPECT_EQ(renderer.CountOpenVideoStreams(), 0);
    EXPECT_EQ(visual.GetSourceName(), "missing");
}

TEST_F(VideoVisStreamGlTest, AHiddenOwnersClipStandsStill) {
    WriteClip("long", testsupport::PlainClip(4.0, 10, 16, 16, 0x00FF00));
    auto owner = MakeOwner({0.5f, 0.5f});
    cutscene::VideoVisStream visual(owner.get());
    visual.SetSource("long");
    ASSERT_NE(visual.GetClip(), nullptr);
    graphics::TheoraStream& clip = *visual.GetClip();
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            Step(visual);
            return clip.GetLastTime() >= 0.3f;
        },
        std::chrono::seconds(30), std::chrono::milliseconds(2)));

    // A second of game time passes while the owner is hidden.
    owner->SetVisible(false);
    Step(visual);
    const float stopped = clip.GetLastTime();
    for (int i = 0; i < 20; ++i) Step(visual);
    EXPECT_EQ(clip.GetLastTime(), stopped);
    // Shown again, the clip goes on from where it stopped, not a second later.
    owner->SetVisible(true);
    Step(visual);
    EXPECT_LT(clip.GetLastTime(), stopped + 0.3f);
    EXPECT_GE(clip.GetLastTime(), stopped);
}

TEST_F(VideoVisStreamGlTest, TheClipSeeksWithTheSceneAndLetsGoWhenReleased) {
    WriteClip("long", testsupport::PlainClip(4.0, 10, 16, 16, 0x00FF00));
    auto owner = MakeOwner({0.5f, 0.5f});
    cutscene::VideoVisStream visual(owner.get());
    visual.SetSource("long");
    ASSERT_NE(visual.GetClip(), nullptr);
    visual.SetAnimTime(2.0f);
    EXPECT_NEAR(visual.GetClip()->GetLastTime(), 2.0f, 0.15f);
    visual.SetAnimTime(0.5f);
    EXPECT_NEAR(visual.GetClip()->GetLastTime(), 0.5f, 0.15f);

    visual.ReleaseResources();
    EXPECT_EQ(visual.GetClip(), nullptr);
    EXPECT_EQ(Renderer().CountOpenVideoStreams(), 0);
    visual.SetAnimTime(1.0f);  // nothing to seek
    EXPECT_TRUE(visual.HitTest({0.5f, 0.5f})) << "the owner's box without a clip";
}

}  // namespace video_vis_stream_gl_test
