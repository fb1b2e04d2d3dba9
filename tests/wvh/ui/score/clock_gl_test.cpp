// The HUD clock drawn for real on the offscreen device (64 x 64 logical screen, the clock over
// all of it): a blue dial, a red face sector over the elapsed day and a green hand picture
// pointing to 12 o'clock, read back pixel by pixel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/wvh/ui/score/hud_level_fixture.h"
#include "wvh/data/service_tables.h"
#include "wvh/ui/hud/wvh_game_ui_clock_widget.h"

namespace {

using dx9test::ColourNear;

class ClockGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
        WritePicture("ui_img/timer_empty.png", imagestest::Solid(16, 16, dx9test::kBlue));
        WritePicture("ui_img/timer_full.png", imagestest::Solid(16, 16, dx9test::kRed));
        // A clear square with a green bar from the middle up to near the top edge.
        img::Picture hand = imagestest::Solid(16, 16, 0x00000000u);
        for (uint32_t y = 1; y < 8; ++y)
            for (uint32_t x = 7; x < 9; ++x) hand.SetArgb(x, y, dx9test::kGreen);
        WritePicture("ui_img/timer_hand.png", hand);
        WriteFile("sprites.lua",
                  "Sprites = { { Name = \"timer_empty\", ImageFile = \"ui_img/timer_empty.png\", SpriteC = 1 },"
                  " { Name = \"timer_full\", ImageFile = \"ui_img/timer_full.png\", SpriteC = 1 },"
                  " { Name = \"timer_hand\", ImageFile = \"ui_img/timer_hand.png\", SpriteC = 1 } }");
        ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);

        wvh::WVHConfig::SetInstance(&m_config);
        WriteFile(wvh::WVHCustomerGroupData::kFileName, "Customers = {\n}\n");
        wvh::WVHCustomerGroupData::Instance().Load();
        m_Level = std::make_unique<hudtest::HudLevel>();
        m_Level->Clear();
        m_Controller = dynamic_cast<hudtest::ClockController*>(m_Level->GetController());
        ASSERT_NE(m_Controller, nullptr);

        m_clock = std::make_unique<wvh::WVHGameUIClockWidget>(nullptr, "_CLOCK_WIDGET");
        m_clock->SetSize({1.0f, 1.0f});
        m_clock->SetLevel(m_Level.get());
    }
    void TearDown() override {
        m_clock.reset();
        m_Level.reset();
        wvh::WVHConfig::SetInstance(nullptr);
        ui::SpriteSet::GetInstance().Clear();
        ui::UIManager::GetInstance().RemoveAllPanels();
        ui::WidgetHost::SetCurrent(nullptr);
        // The levels' effect system keeps pictures of the resource manager, which the base
        // tear-down empties: let them go first.
        vfx::VFXSystem::Instance().Clear();
        ImagesGlTest::TearDown();
    }

    std::vector<uint32_t> DrawAt(float progress) {
        m_Controller->SetDayProgress(progress);
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        EXPECT_TRUE(m_clock->Render(false));
        Renderer().EndScene();
        return ReadBack();
    }

    controltest::GroupScript m_Script;
    hudtest::HudConfig m_config{&m_Script};
    std::unique_ptr<hudtest::HudLevel> m_Level;
    hudtest::ClockController* m_Controller = nullptr;
    std::unique_ptr<wvh::WVHGameUIClockWidget> m_clock;
};

TEST_F(ClockGlTest, AtOpeningTheDialIsBareAndTheHandsShowNine) {
    const std::vector<uint32_t> pixels = DrawAt(0.0f);
    for (const auto& [x, y] : std::vector<std::pair<uint32_t, uint32_t>>{{48, 16}, {16, 48}, {48, 48}, {16, 16}})
        EXPECT_TRUE(ColourNear(PixelAt(pixels, x, y), dx9test::kBlue, 8))
            << x << "," << y << std::hex << " " << PixelAt(pixels, x, y);
    // The hour hand points left (9), the minute hand up (12); nothing points right or down.
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 14, 32), dx9test::kGreen, 40)) << std::hex << PixelAt(pixels, 14, 32);
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 32, 14), dx9test::kGreen, 40)) << std::hex << PixelAt(pixels, 32, 14);
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 50, 32), dx9test::kBlue, 8));
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 32, 50), dx9test::kBlue, 8));
}

TEST_F(ClockGlTest, TheFaceFillsClockwiseFromTwelve) {
    // A quarter of the day (noon): the upper right quarter is filled.
    std::vector<uint32_t> pixels = DrawAt(0.25f);
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 48, 16), dx9test::kRed, 8)) << std::hex << PixelAt(pixels, 48, 16);
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 48, 48), dx9test::kBlue, 8)) << std::hex << PixelAt(pixels, 48, 48);
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 16, 48), dx9test::kBlue, 8));
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 16, 16), dx9test::kBlue, 8));

    // Three quarters (18:00): all but the upper left quarter.
    pixels = DrawAt(0.75f);
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 48, 16), dx9test::kRed, 8));
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 48, 48), dx9test::kRed, 8));
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 16, 48), dx9test::kRed, 8)) << std::hex << PixelAt(pixels, 16, 48);
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 16, 16), dx9test::kBlue, 8)) << std::hex << PixelAt(pixels, 16, 16);
}

}  // namespace
