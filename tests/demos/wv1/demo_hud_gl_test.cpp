// The demo shop with its HUD drawn on the offscreen device (64 x 64 test screen, the game's
// 1366 x 768 logical screen, both drawn at the zoom that fits the logical width to the test
// screen's, so they fill its top 64 x 36 pixels): with the game's framework factory installed
// the level makes the HUD, whose panel the UI manager draws over the shop. Hiding the panel
// brings the shop back under the inventory board and the pause button; shown, they carry the
// board's light slot frame and the button's light face.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "demos/wv1/wv1_config.h"
#include "demos/wv1/wv1_level.h"
#include "engine/anim/bones/vanim_cache.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/gl/images_test_support.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/wvh_util.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace {

constexpr int kSide = static_cast<int>(dx9test::kSize);
constexpr float kZoom = static_cast<float>(kSide) / static_cast<float>(math::kDefaultScreenWidth);

class DemoHudGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        math::SetScreenSize(static_cast<float>(math::kDefaultScreenWidth),
                            static_cast<float>(math::kDefaultScreenHeight));
        const std::filesystem::path demo(WV_DEMO_DATA_DIR);
        const std::filesystem::path folder(Folder().Path());
        std::error_code error;
        for (const char* sub : {"infos", "level", "vanim", "shaders", "ui", "ui_img", "effects", "anim"}) {
            std::filesystem::copy(
                demo / sub, folder / sub,
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
            ASSERT_FALSE(error) << sub << ": " << error.message();
        }
        wvh::ReloadFrameworkTables();
        bones::VAnimCache::Instance().Clear();
        ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));
        for (const char* set : {"ui_img/actors/sprites.lua", "ui_img/props/sprites.lua", "ui_img/hud/sprites.lua"})
            ui::SpriteSet::GetInstance().AddSet(set, false);
        Renderer().ReloadShaders();
        WV1Config::Install();
    }
    void TearDown() override {
        wvh::WVHConfig::SetFrameworkGameUIMaker(nullptr);
        wvh::WVHConfig::SetInstance(nullptr);
        ui::UIManager::GetInstance().RemoveAllPanels();
        wvh::WVHUtil::ReleaseOutlineShader();
        Renderer().ReleaseShaders();
        ui::SpriteSet::GetInstance().Clear();
        bones::VAnimCache::Instance().Clear();
        ImagesGlTest::TearDown();
    }

    std::vector<uint32_t> Frame(wv1::WV1Level& level) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        level.Render(level.GetCameraPos(), kZoom);
        level.RenderOverlay(level.GetCameraPos(), kZoom);
        ui::UIManager::GetInstance().Render({0.0f, 0.0f}, kZoom);
        Renderer().EndScene();
        return ReadBack();
    }
};

TEST_F(DemoHudGlTest, TheHudPanelIsDrawnOverTheShop) {
    wv1::WV1Level level;
    level.SetCamera({0.0f, 0.0f}, kZoom);
    ASSERT_TRUE(level.SetStage("demo_01"));
    auto* hud = dynamic_cast<wvh::WVHGameUI*>(level.GetHUD());
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->GetPanel(), nullptr);
    level.Tick(0.0f);

    const std::vector<uint32_t> withHud = Frame(level);
    hud->SetVisible(false);
    const std::vector<uint32_t> without = Frame(level);

    // The panel is drawn at the shop's zoom too: a test pixel is 21.3 design pixels square.
    // Pixel (2, 14) samples the design at (53, 309): the hollow of the board's third slot
    // frame; pixel (61, 2) samples (1313, 53): the pause button, on its first bar.
    struct Spot {
        const char* what;
        uint32_t x, y;
    };
    for (const Spot& spot : {Spot{"board", 2, 14}, Spot{"pause", 61, 2}}) {
        SCOPED_TRACE(spot.what);
        const uint32_t shown = PixelAt(withHud, spot.x, spot.y);
        EXPECT_NE(shown, PixelAt(without, spot.x, spot.y)) << std::hex << shown;
        const uint32_t r = (shown >> 16) & 0xFF, g = (shown >> 8) & 0xFF, b = shown & 0xFF;
        EXPECT_GT(r, 200u) << std::hex << shown;
        EXPECT_GT(g, 150u) << std::hex << shown;
        EXPECT_GE(r, b) << std::hex << shown;
    }
}

}  // namespace
