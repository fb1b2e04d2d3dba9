// The HUD drawn for real over a level on the offscreen device (64 x 64 screen): the inventory
// board the HUD picks for the controller's capacity, an item in its slot, a queued pick-up
// faded to 0.4 over the board, an empty slot left to the board, an item sprite flying
// between two props, and the clock in its holder with the face filled over the passed day,
// over the level's black scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/wvh/ui/hud/hud_fixture.h"
#include "wvh/data/service_tables.h"

namespace gameuitest {
namespace {

constexpr float kSide = static_cast<float>(dx9test::kSize);

class HudGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        WritePicture("board.png", imagestest::Solid(8, 8, dx9test::kRed));
        WritePicture("coffee.png", imagestest::Solid(8, 8, dx9test::kGreen));
        WritePicture("tea.png", imagestest::Solid(8, 8, dx9test::kBlue));
        // The clock: a blue dial, a white face and a clear hand (the hands stay out of the
        // samples below).
        WritePicture("dial.png", imagestest::Solid(8, 8, dx9test::kBlue));
        WritePicture("face.png", imagestest::Solid(8, 8, 0xFFFFFFFFu));
        WritePicture("hand.png", imagestest::Solid(8, 8, 0x00000000u));
        WriteFile("ui_img/hud/sprites.lua",
                  "Sprites = { { Name = 'ui_panel_inventory3', ImageFile = 'board.png', SpriteC = 1 },\n"
                  "  { Name = 'timer_empty', ImageFile = 'dial.png', SpriteC = 1 },\n"
                  "  { Name = 'timer_full', ImageFile = 'face.png', SpriteC = 1 },\n"
                  "  { Name = 'timer_hand', ImageFile = 'hand.png', SpriteC = 1 } }\n");
        ui::SpriteSet::GetInstance().AddSet("ui_img/hud/sprites.lua", false);
        WriteFile(wvh::WVHItemData::kFileName,
                  "Items = { { Name = 'coffee', Sprite = 'coffee.png' }, { Name = 'tea', Sprite = 'tea.png' } }\n");
        wvh::WVHItemData::Instance().Load();
        // The board fills the lower half; three 16-pixel slots sit on it, 4 pixels in. The
        // clock's holder is the 16-pixel square in the top-right corner.
        WriteFile("ui/gamescreen.ui",
                  "Panel = { Type = 'panel', Name = 'gamescreen', Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
                  "  { Name = 'timer', Pos = { 0.75, 0 }, Size = { 0.25, 0.25 } },\n"
                  "  { Name = 'inventory_bg', Pos = { 0, 0.5 }, Size = { 1, 0.5 }, MouseOff = 'board.png' },\n"
                  "  { Name = 'Slot1', Pos = { 0.0625, 0.5625 }, Size = { 0.25, 0.25 }, Visible = 0 },\n"
                  "  { Name = 'Slot2', Pos = { 0.375, 0.5625 }, Size = { 0.25, 0.25 }, Visible = 0 },\n"
                  "  { Name = 'Slot3', Pos = { 0.6875, 0.5625 }, Size = { 0.25, 0.25 }, Visible = 0 },\n"
                  "} }\n");
        wvh::WVHConfig::SetInstance(&m_config);
        // Suites that ran before may have asked for the panel where there was none.
        ui::UIManager::GetInstance().ForgetInvalidPanels();
        wvh::WVHConfig::SetFrameworkGameUIMaker(nullptr);
        m_Stage.name = names::HashedName("Rooftop");
        m_Level = std::make_unique<HudLevel>();
        m_Level->UseStage(&m_Stage);
        m_Controller = std::make_unique<HudController>(m_Level.get());
        m_Level->UseController(m_Controller.get());
        m_Controller->SetCapacity(3);
        m_hud = std::make_unique<TestHUD>(m_Level.get());
    }
    void TearDown() override {
        m_hud.reset();
        m_props.clear();
        m_Level.reset();
        m_Controller.reset();
        ui::SpriteSet::GetInstance().Clear();
        wvh::WVHConfig::SetInstance(nullptr);
        // The levels' effect system and the panels the HUD and its popups loaded keep pictures
        // of the resource manager, which the base tear-down empties: let them go first.
        vfx::VFXSystem::Instance().Clear();
        ui::UIManager::GetInstance().RemoveAllPanels();
        ImagesGlTest::TearDown();
    }
    std::vector<uint32_t> Frame() {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        m_Level->Render({0.0f, 0.0f}, 1.0f);
        m_Level->RenderOverlay({0.0f, 0.0f}, 1.0f);
        // The UI manager's pass for the HUD's panel alone.
        m_hud->GetPanel()->RenderAt({0.0f, 0.0f}, 1.0f, false);
        m_hud->RenderOverlay({0.0f, 0.0f}, 1.0f);
        Renderer().EndScene();
        return ReadBack();
    }
    wvh::WVHProp* Prop(int32_t x, int32_t y) {
        m_props.push_back(std::make_unique<wvh::WVHProp>(m_Level.get()));
        EXPECT_TRUE(m_props.back()->SetTilePosition(x, y));
        return m_props.back().get();
    }

    HudConfig m_config;
    wvh::WVHStagesInfo m_Stage;
    std::unique_ptr<HudLevel> m_Level;
    std::unique_ptr<HudController> m_Controller;
    std::unique_ptr<TestHUD> m_hud;
    std::vector<std::unique_ptr<wvh::WVHProp>> m_props;
};

TEST_F(HudGlTest, ThePanelShowsTheBoardTheItemsAndTheFadedPickupOverTheLevel) {
    ASSERT_NE(m_hud->GetPanel(), nullptr);
    m_Controller->SetSlots({"coffee"});
    m_hud->QueuePickup(wvh::WVHItemData::Instance().FindByName("tea"));
    m_hud->Tick(0.0f);
    const std::vector<uint32_t> frame = Frame();

    // The level's scene above the board stays black.
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(frame, 32, 10), dx9test::kBlack, 8)) << std::hex << PixelAt(frame, 32, 10);
    // The board, the coffee in slot 1, the tea at 0.4 over red in slot 2, slot 3 empty.
    const struct {
        uint32_t x, y, colour;
    } expected[] = {
        {2, 60, dx9test::kRed}, {12, 44, dx9test::kGreen}, {32, 44, 0xFF990066u}, {52, 44, dx9test::kRed}};
    for (const auto& e : expected) {
        const uint32_t pixel = PixelAt(frame, e.x, e.y);
        EXPECT_TRUE(dx9test::ColourNear(pixel, e.colour, 12)) << e.x << "," << e.y << " " << std::hex << pixel;
    }
}

TEST_F(HudGlTest, AFlyingItemIsDrawnAtItsStartAndGoneAfterItsFlight) {
    m_Level->SetCamera({0.0f, 0.0f}, 1.0f);
    wvh::WVHProp* from = Prop(2, 2);
    wvh::WVHProp* to = Prop(8, 2);
    m_hud->FlyItemBetween(from, to, wvh::WVHItemData::Instance().FindByName("tea"));
    ASSERT_EQ(m_hud->GetFlyingItems().size(), 1u);
    const math::Vec2 start = from->GetPosition();
    const uint32_t x = static_cast<uint32_t>(start.x * kSide) + 3;
    const uint32_t y = static_cast<uint32_t>(start.y * kSide) + 3;
    std::vector<uint32_t> frame = Frame();
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(frame, x, y), 0xFF0000B3u, 16)) << std::hex << PixelAt(frame, x, y);

    m_hud->Tick(0.5f);
    EXPECT_TRUE(m_hud->GetFlyingItems().empty());
    frame = Frame();
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(frame, x, y), dx9test::kBlack, 8)) << std::hex << PixelAt(frame, x, y);
}

TEST_F(HudGlTest, TheClockInThePanelFillsItsFaceAsTheDayPasses) {
    ASSERT_NE(m_hud->GetPanel(), nullptr);
    // A quarter of the day: the face covers 12 to 3 o'clock of the dial (centre 56, 8).
    m_Controller->SetDayProgress(0.25f);
    m_hud->Tick(0.0f);
    std::vector<uint32_t> frame = Frame();
    const struct {
        const char* where;
        uint32_t x, y;
    } filled[] = {{"1 o'clock", 59, 4}, {"2 o'clock", 61, 7}}, bare[] = {{"5 o'clock", 59, 12}, {"9 o'clock", 50, 8}};
    for (const auto& spot : filled) {
        EXPECT_TRUE(dx9test::ColourNear(PixelAt(frame, spot.x, spot.y), 0xFFFFFFFFu, 12))
            << spot.where << " " << std::hex << PixelAt(frame, spot.x, spot.y);
    }
    for (const auto& spot : bare) {
        EXPECT_TRUE(dx9test::ColourNear(PixelAt(frame, spot.x, spot.y), dx9test::kBlue, 12))
            << spot.where << " " << std::hex << PixelAt(frame, spot.x, spot.y);
    }

    // Four fifths: 5 and 9 o'clock are covered too.
    m_Controller->SetDayProgress(0.8f);
    frame = Frame();
    for (const auto& spot : bare) {
        EXPECT_TRUE(dx9test::ColourNear(PixelAt(frame, spot.x, spot.y), 0xFFFFFFFFu, 12))
            << spot.where << " " << std::hex << PixelAt(frame, spot.x, spot.y);
    }
}

}  // namespace
}  // namespace gameuitest
