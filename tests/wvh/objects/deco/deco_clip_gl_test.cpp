// A decoration's "OGV" clip on the offscreen device: the renderer's video stream behind it
// starts resumed with its first frame up, loops without a range, pauses with the level, and
// its frame is what the decoration draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/video/theora_stream.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/video_clips.h"
#include "tests/support/wait_until.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/deco/wvh_deco_clip.h"

namespace decocliptest {

// Colours are 0xRRGGBB without alpha, which DrawnPixels masks off before comparing.
constexpr uint32_t kGreen = 0x00FF00, kBlue = 0x0000FF;

void CountFinished(graphics::TheoraStream*, void* counter, uint32_t) { ++*static_cast<int*>(counter); }

class DecoClipGl : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::TheoraStream::ResetRegistry();
        std::filesystem::create_directories(Folder().File("video"));
        // Two frames, green and then blue, so the colour on screen tells which frame is showing.
        ASSERT_EQ(testsupport::WriteColourClip(Folder().File("video/movie.ogv"), 32, 32, 10, {{kGreen}, {kBlue}}), "");
        // OGV holds a bare name that resolves to video/movie.ogv. No file is written for
        // "nowhere", which is the clip that cannot open.
        WriteFile("infos/decos.lua",
                  "Decos = {\n"
                  "  { Name = 'Movie', OGV = 'movie' },\n"
                  "  { Name = 'Missing', OGV = 'nowhere' },\n"
                  "}\n");
        wvh::WVHDecoData::Instance().Load();
        // Four rows of four tiles, so the decoration's tile (2, 3) lies inside the layout.
        const std::string layout = WriteFile("layout.lua",
                                             "Layout = { OriginX = 0, OriginY = 0, TileWidth = 0.125, "
                                             "TileHeight = 0.125, Tiles = '1111|1111|1111|1111' }");
        ASSERT_TRUE(m_Level.LoadLayout(layout));
    }
    void TearDown() override {
        // The decoration goes first because it was made with a pointer to the level and its clip
        // uses a stream. The stream manager is shut down after that, while the device in the base
        // class still exists.
        m_Deco.reset();
        m_Level.GetObjects().Clear();
        graphics::TheoraStream::ShutdownManager();
        graphics::TheoraStream::ResetRegistry();
        ImagesGlTest::TearDown();
    }

    // The returned reference is good until the next Make, which replaces the decoration. Init is
    // expected to succeed for both entries: a clip that fails to open does not fail its
    // decoration.
    wvh::WVHDeco& Make(const std::string& name) {
        m_Deco = std::make_unique<wvh::WVHDeco>(&m_Level);
        m_Deco->SetTypeName("DECO");
        m_Deco->SetTilePosition(2, 3);
        EXPECT_TRUE(m_Deco->Init(name));
        return *m_Deco;
    }

    // Pixels of the decoration drawn at the level's view that are near the colour.
    size_t DrawnPixels(uint32_t rgb) {
        EXPECT_TRUE(Renderer().BeginScene());
        // Black is far from both clip colours, so pixels the decoration leaves alone are not
        // counted.
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        m_Deco->Render(m_Level.GetViewOffset(), m_Level.GetViewScale());
        Renderer().EndScene();
        const std::vector<uint32_t> pixels = ReadBack();
        return static_cast<size_t>(std::count_if(pixels.begin(), pixels.end(), [rgb](uint32_t p) {
            // Video compression does not keep colours exact, hence the tolerance of 16 in the
            // comparison.
            return static_cast<bool>(testsupport::ColourNear(p & 0xFFFFFFu, rgb, 16));
        }));
    }

    // Declared before the decoration, so that the level is destroyed after the object pointing to
    // it.
    testsupport::StandInLevel m_Level;
    std::unique_ptr<wvh::WVHDeco> m_Deco;
};

TEST_F(DecoClipGl, AClipDecorationPlaysTheRenderersStreamLoopingAndPausedWithTheLevel) {
    wvh::WVHDeco& deco = Make("Movie");
    ASSERT_NE(deco.GetClip(), nullptr);
    ASSERT_EQ(Renderer().GetVideoStreams().size(), 1u);
    graphics::TheoraStream& stream = *Renderer().GetVideoStreams()[0];
    EXPECT_EQ(stream.GetName(), "video/movie.ogv");
    EXPECT_TRUE(stream.IsLooping());
    EXPECT_EQ(stream.GetFramesShown(), 1u) << "the first frame was waited for and shown";
    EXPECT_GT(DrawnPixels(kGreen), 0u);
    EXPECT_FLOAT_EQ(deco.GetClip()->GetNormalizedSize().x, 0.5f);
    EXPECT_FLOAT_EQ(deco.GetClip()->GetUsedExtent().x, 1.0f) << "32 pixels fill a 32-texel row";

    // The level paused: the clip stands still whatever the kit is told.
    deco.Tick(0.0f);
    const float position = stream.GetLastTime();
    // Half a second would move a running stream on. The decoration was ticked with zero time, so
    // its clip is paused and the position must not change.
    graphics::TheoraStream::TickAll(0.5f);
    deco.Tick(0.0f);
    EXPECT_FLOAT_EQ(stream.GetLastTime(), position);

    // Playing again: the second frame, then the end of the pass and the start of the next.
    int finished = 0;
    // Counts the passes that reach their end, which is how the wait below notices that the clip
    // has run through once.
    stream.finished.Subscribe(&finished, &CountFinished);
    deco.Tick(0.1f);
    graphics::TheoraStream::TickAll(0.1f);
    // Ticks and draws until blue shows, for at most 10 s, because the pass on which the second
    // frame arrives is not fixed.
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            deco.Tick(0.1f);
            return DrawnPixels(kBlue) > 0;
        },
        std::chrono::seconds(10)));
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            deco.Tick(0.1f);
            return finished > 0;
        },
        std::chrono::seconds(10)));
    // Green counts as proof of looping only because blue and the end of a pass were seen first;
    // the clip also began with green.
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            deco.Tick(0.1f);
            return DrawnPixels(kGreen) > 0;
        },
        std::chrono::seconds(10)))
        << "the clip loops";
    // A looping stream reports the end of a pass but does not count as done.
    EXPECT_FALSE(stream.IsDone());
}

// The decoration itself is still made, just without a clip, and the failed attempt must not leave
// a stream behind in the renderer.
TEST_F(DecoClipGl, AClipThatDoesNotOpenIsLeftOut) {
    wvh::WVHDeco& deco = Make("Missing");
    EXPECT_EQ(deco.GetClip(), nullptr);
    EXPECT_TRUE(Renderer().GetVideoStreams().empty());
}

}  // namespace decocliptest
