// A decoration whose record names a cutscene plays a real video scene from the cutscene
// library's cache, installed as the effect layer's clip source: the scene loops, moves with
// the decoration's ticks, stands on the decoration's anchor and goes back to the cache with
// the decoration.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/vfx/system/video_source.h"
#include "engine/cutscene/cutscene_seams.h"
#include "engine/cutscene/entries/entry_cache.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/cutscene/video/video_effect.h"
#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/deco/wvh_deco.h"

namespace decoscenetest {

using cutscene::VFXEntryCache;

class DecoSceneTest : public vanimtest::FigureTest {
protected:
    void SetUp() override {
        FigureTest::SetUp();
        VFXEntryCache::ClearAll();
        cutscene::ConnectSeams();
        Gfx().AddPicture("box.png", 100, 50);
        // Ten frames of a picture moving right from the scene's centre.
        WriteFile("cutscenes/show.lua", R"(
            VideoSettings = { NativeWidth = 1000, NativeHeight = 500 }
            VideoObjects = { { Type = "sprite", Vis = "sprite", VisImage = "box.png", Timeline = {
                { Frame = 0, Pos = { 0.5, 0.5 } }, { Frame = 9, Pos = { 0.59, 0.5 } } } } })");
        WriteFile("infos/decos.lua", "Decos = { { Name = 'Show', Cutscene = 'show' } }\n");
        wvh::WVHDecoData::Instance().Load();
        const std::string layout =
            WriteFile("layout.lua",
                      "Layout = { OriginX = 0.1, OriginY = 0.2, TileWidth = 0.05, TileHeight = 0.04, "
                      "Tiles = \"11111|11111|11111|11111|11111\" }");
        ASSERT_TRUE(level.LoadLayout(layout));
    }
    void TearDown() override {
        vfx::SetVideoSource(nullptr);
        VFXEntryCache::ClearAll();
        FigureTest::TearDown();
    }
    static std::pair<int32_t, int32_t> Counts() {
        int32_t released = 0, inUse = 0;
        VFXEntryCache::GetCounts(released, inUse);
        return {released, inUse};
    }

    testsupport::StandInLevel level;
};

TEST_F(DecoSceneTest, TheDecorationPlaysTheSceneOnItsAnchorAndGivesItBack) {
    {
        // At tile (2, 2): the anchor is (0.225, 0.32), pixel (225, 160).
        wvh::WVHDeco deco(&level);
        deco.SetTypeName("DECO");
        deco.SetTilePosition(2, 2);
        ASSERT_TRUE(deco.Init("Show"));
        auto* clip = dynamic_cast<cutscene::VideoEffect*>(deco.GetVideoEntry());
        ASSERT_NE(clip, nullptr);
        const cutscene::Video& scene = clip->GetVideo();
        EXPECT_EQ(Counts(), std::make_pair(0, 1));

        deco.Tick(0.0f);
        EXPECT_TRUE(scene.IsLooping()) << "a decoration's scene loops";
        deco.Tick(0.2f);
        EXPECT_NEAR(scene.GetTime(), 0.2f, 1e-5f);
        Gfx().ClearRecord();
        deco.Render({0.0f, 0.0f}, 1.0f);
        ASSERT_EQ(Gfx().Draws().size(), 1u);
        const auto box = Gfx().Draws()[0].Bounds();
        // Six frames of nine: 0.06 to the right of the anchor.
        EXPECT_NEAR((box.left + box.right) * 0.5f, 225.0f + 60.0f, 0.6f);
        EXPECT_NEAR((box.top + box.bottom) * 0.5f, 160.0f, 0.6f);
        EXPECT_NEAR(box.right - box.left, 100.0f, 0.6f);

        // Past its end the scene starts over instead of holding.
        deco.Tick(0.2f);
        EXPECT_LT(scene.GetTime(), 0.2f);
    }
    EXPECT_EQ(Counts(), std::make_pair(1, 0));
}

}  // namespace decoscenetest
