// The demo shop drawn by the game's level on the offscreen device: stage
// "demo_01" loads from a copy of the game's data without a problem line, and
// each object of its level file shows where the file puts it.
//
// The logical screen is the game's 1366 x 768 pixels, but the test screen is
// 64 x 64 and nothing scales one onto the other: drawn at zoom 1, only the top
// left 64 x 64 logical pixels (two tiles by two) would show, and every object of
// the shop would fall outside. The frames are therefore drawn through the
// level's camera zoom of 64 / 1366, which shrinks the whole shop (background,
// grid, figures and sprites alike) onto the top 64 x 36 test pixels: a 32-pixel
// tile is 1.5 x 1.5 test pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demos/wv1/wv1_level.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/graphics.h"
#include "tests/demos/wv1/demo_log_check.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/support/demo/prop_font.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/log_capture.h"
#include "wvh/data/cutscene_tables.h"
#include "wvh/objects/wvh_obj.h"

namespace {

using demotest::kSide;
using demotest::kZoom;

class DemoShopGlTest : public demotest::DemoShopGl {
protected:
    DemoShopGlTest()
        : demotest::DemoShopGl({"infos", "level", "vanim", "shaders", "ui_img", "effects", "anim"},
                                   {"ui_img/actors/sprites.lua", "ui_img/props/sprites.lua"}) {}

    void SetUp() override {
        demotest::DemoShopGl::SetUp();
        if (HasFatalFailure()) return;
        // The stock logics draw their numbers in the props' font.
        m_Font = std::make_unique<demorun::PropFont>(10);
        ASSERT_TRUE(m_Font->Ok());
    }
    void TearDown() override {
        m_Font.reset();
        demotest::DemoShopGl::TearDown();
    }

    // Test pixels of a level point (screen units; camera at the origin, zoomed by
    // kZoom).
    static int PixelX(float x) { return static_cast<int>(std::floor(x * kZoom * math::kDefaultScreenWidth)); }
    static int PixelY(float y) { return static_cast<int>(std::floor(y * kZoom * math::kDefaultScreenHeight)); }

    // How many pixels of the box (clipped to the screen) differ between two
    // frames.
    static int CountChanged(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int left, int top,
                            int right, int bottom) {
        int changed = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, kSide); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, kSide); ++x) {
                const size_t i = static_cast<size_t>(y * kSide + x);
                changed += a[i] != b[i] ? 1 : 0;
            }
        }
        return changed;
    }

    std::unique_ptr<demorun::PropFont> m_Font;
};

TEST_F(DemoShopGlTest, TheShopLoadsCleanlyAndEachObjectShowsAtItsTile) {
    testsupport::LogCapture log;
    wv1::WV1Level level;
    level.SetCamera({0.0f, 0.0f}, kZoom);
    ASSERT_TRUE(level.SetStage("demo_01")) << log.Text();
    EXPECT_EQ(demotest::ProblemLines(log), "");
    ASSERT_EQ(level.GetWidth(), 42);
    ASSERT_EQ(level.GetHeight(), 24);

    const std::vector<uint32_t> shop = Frame(level);
    // The background: the papered back wall at the top, the plank floor in the
    // middle, both warm (red over green over blue) and lit; below the shop the
    // screen stays black.
    for (const auto& [x, y] : {std::pair{20, 2}, std::pair{32, 20}}) {
        const uint32_t argb = PixelAt(shop, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        EXPECT_GT(r, 120u) << x << "," << y << " " << std::hex << argb;
        EXPECT_GT(r, g) << x << "," << y;
        EXPECT_GT(g, b) << x << "," << y;
    }
    EXPECT_EQ(PixelAt(shop, 32, 50) & 0xFFFFFFu, 0u);

    // Every object the file places (the service props, the tables, their chairs, the
    // take-out table, the decorations, the heroine) and the gift box over the menu spot
    // whose product is not chosen yet: hidden, the pixels over its tile change back.
    std::vector<wvh::WVHObj*> objects;
    for (wvh::WVHObj* object : level.GetObjects()) objects.push_back(object);
    ASSERT_EQ(objects.size(), 24u);
    for (wvh::WVHObj* object : objects) {
        // The shop sign is a decoration playing a keyframed scene, which shows once it is
        // ticked (its play in the shop is checked on the game's window: Wv1ShopSign).
        if (object->GetDataName() == "ShopSign") continue;
        SCOPED_TRACE(object->GetDataName() + " at (" + std::to_string(object->GetTileX()) + ", " +
                     std::to_string(object->GetTileY()) + ")");
        const math::Vec2 foot = object->GetGridPoint(object->GetTileX(), object->GetTileY());
        object->SetVisible(false);
        const std::vector<uint32_t> without = Frame(level);
        object->SetVisible(true);
        // From a tile left of the object's tile to two right of it, from 100 pixels
        // above its tile to its tile's lower edge (objects stand on their tile and
        // rise above it).
        const int left = PixelX(foot.x - level.GetTileWidth());
        const int right = PixelX(foot.x + 2.0f * level.GetTileWidth()) + 1;
        const int top = PixelY(foot.y - 100.0f / 768.0f);
        const int bottom = PixelY(foot.y + level.GetTileHeight()) + 1;
        EXPECT_GT(CountChanged(shop, without, left, top, right, bottom), 0);
        // Nothing far from it changes. (Not checked for the heroine: an actor's shadow
        // sprite keeps its picture's size at any zoom and hangs from the feet to the
        // right, so at this test's small zoom it covers a broad part of the floor.)
        if (object->IsActor()) continue;
        EXPECT_EQ(CountChanged(shop, without, 0, 0, kSide, kSide),
                  CountChanged(shop, without, left - 4, top - 2, right + 4, bottom + 2));
    }
}

}  // namespace
