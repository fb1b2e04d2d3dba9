// The hint arrow on the offscreen device over the stand-in level (64 x 64 pixel screen, tiles
// of 8 x 8 pixels from (8, 0)): the demo's tea counter and shelf at a quarter of their size,
// the demo's arrow (32 x 32 pixels a frame) pointing at the prop that grants the first item
// of the list, then, after a click on it, at the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/gl/ink_box.h"
#include "tests/support/wvh/demo_actor_data.h"
#include "tests/support/wvh/stand_in_level.h"
#include "tests/support/wvh/placed_prop.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/sequence/wvh_sequence_helper.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace hint_arrow_gl_test {

constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);
constexpr int kSize = static_cast<int>(dx9test::kSize);

using imagestest::Channel;

// The pixels that differ between two frames: their box, and how many of them are the arrow's
// yellow (red and green well above blue).
struct Change {
    int left = kSize, top = kSize, right = -1, bottom = -1;
    int count = 0;
    int yellow = 0;
    float CentreX() const { return (static_cast<float>(left) + static_cast<float>(right)) * 0.5f; }
};

Change ChangeBetween(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after) {
    Change change;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const uint32_t pixel = after[static_cast<size_t>(y * kSize + x)];
            if (pixel == before[static_cast<size_t>(y * kSize + x)]) continue;
            change.left = std::min(change.left, x);
            change.right = std::max(change.right, x);
            change.top = std::min(change.top, y);
            change.bottom = std::max(change.bottom, y);
            ++change.count;
            const bool yellow = Channel(pixel, 16) > 200 && Channel(pixel, 8) > 150 && Channel(pixel, 0) < 120;
            change.yellow += yellow ? 1 : 0;
        }
    }
    return change;
}

class HintArrowGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        const std::filesystem::path demo(WV_DEMO_DATA_DIR);
        const std::filesystem::path folder(Folder().Path());
        ASSERT_TRUE(testsupport::CopyDemoActorData(demo, folder));
        for (const char* file :
             {"infos/propstates.lua", "ui_img/hints/sprites.lua", "ui_img/hints/arrow_move_down.png"})
            ASSERT_TRUE(testsupport::CopyDemoFile(demo, folder, file)) << file;
        WriteFile("infos/props.lua",
                  "Props = {\n"
                  "  { Name = 'Counter', BaseAnim = 'counter', Scale = 0.25, GrantItem = 'Tea',\n"
                  "    States = 'CounterIdle, CounterBrewing, CounterReady' },\n"
                  "  { Name = 'Shelf', BaseAnim = 'shelf', Scale = 0.25, GrantItem = 'Cake',\n"
                  "    States = 'ShelfEmpty, ShelfStocked' },\n"
                  "}\n");
        wvh::WVHPropData::Instance().Load();
        wvh::WVHPropStateData::Instance().Load();
        bones::VAnimCache::Instance().Clear();
        ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));
        ui::SpriteSet::GetInstance().AddSet("ui_img/hints/sprites.lua", false);
        const std::string layout = WriteFile("layout.lua",
                                             "Layout = { OriginX = 0.125, OriginY = 0, TileWidth = 0.125, "
                                             "TileHeight = 0.125, Tiles = '111111|111111|111111|111111|"
                                             "111111|111111' }");
        ASSERT_TRUE(m_Level.LoadLayout(layout));
        // Anchors at (20, 48) and (44, 48) pixels.
        m_Counter = Make("Counter", 1, 5);
        m_shelf = Make("Shelf", 4, 5);
        ASSERT_TRUE(m_Counter && m_shelf);
    }
    void TearDown() override {
        m_helper.reset();
        m_Level.GetObjects().Clear();
        ui::SpriteSet::GetInstance().Clear();
        bones::VAnimCache::Instance().Clear();
        ImagesGlTest::TearDown();
    }

    wvh::WVHProp* Make(const std::string& kind, int x, int y) { return testsupport::PlaceProp(m_Level, kind, x, y); }

    // The two props, and the arrow over them when asked.
    std::vector<uint32_t> Frame(bool withArrow) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        for (wvh::WVHProp* prop : {m_Counter, m_shelf}) prop->Render(m_Level.GetViewOffset(), m_Level.GetViewScale());
        if (withArrow) m_helper->Render(m_Level.GetViewOffset(), m_Level.GetViewScale());
        Renderer().EndScene();
        return ReadBack();
    }

    // The arrow's pixels: yellow, centred over the prop, its tip a few pixels above the
    // middle of the prop's bounds (the first frame's tip is 5 pixels above its bottom edge).
    void ExpectArrowOver(wvh::WVHProp* prop) {
        const std::vector<uint32_t> props = Frame(false);
        const Change arrow = ChangeBetween(props, Frame(true));
        math::Vec2 min;
        math::Vec2 max;
        prop->GetRenderBounds(min, max);
        const float middleX = (min.x + max.x) * 0.5f / kPixel;
        const float middleY = (min.y + max.y) * 0.5f / kPixel;
        EXPECT_GT(arrow.count, 150);
        EXPECT_GT(arrow.yellow, arrow.count / 2);
        EXPECT_NEAR(arrow.CentreX(), middleX, 1.5f);
        EXPECT_NEAR(static_cast<float>(arrow.bottom), middleY - 6.0f, 1.5f);
        EXPECT_NEAR(static_cast<float>(arrow.bottom - arrow.top), 25.0f, 1.5f);
    }

    testsupport::StandInLevel m_Level;
    wvh::WVHProp* m_Counter = nullptr;
    wvh::WVHProp* m_shelf = nullptr;
    std::unique_ptr<wvh::WVHSequenceHelper> m_helper;
};

TEST_F(HintArrowGlTest, TheArrowPointsAtTheCounterThenAfterItsClickAtTheShelf) {
    m_helper = std::make_unique<wvh::WVHSequenceHelper>(&m_Level);
    names::HashedNameList items;
    items.Parse("Tea, Cake");
    ASSERT_TRUE(m_helper->Init(items));
    {
        SCOPED_TRACE("counter");
        ExpectArrowOver(m_Counter);
    }
    ASSERT_TRUE(m_Level.ClickWatchedProp(m_Counter));
    {
        SCOPED_TRACE("shelf");
        ExpectArrowOver(m_shelf);
    }

    // Five seconds later the arrow is gone; a click on the shelf ends the sequence.
    m_helper->Tick(5.1f);
    EXPECT_EQ(Frame(true), Frame(false));
    ASSERT_TRUE(m_Level.ClickWatchedProp(m_shelf));
    EXPECT_TRUE(m_helper->IsFinished());
    EXPECT_EQ(Frame(true), Frame(false));
}

}  // namespace hint_arrow_gl_test
