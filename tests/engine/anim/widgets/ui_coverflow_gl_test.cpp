// The cover-flow widget drawn by a UI manager on the offscreen device: the selected cover's
// picture in the middle of the widget, side covers beside it, no scroll-bar thumb, and a
// click on a side cover bringing its picture to the middle.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/anim/vfx/cover/vfx_scroll_data.h"
#include "engine/anim/widgets/coverflow_kind.h"
#include "engine/anim/widgets/ui_coverflow.h"
#include "tests/support/ui/left_click.h"
#include "tests/support/ui/panel_gl_test.h"

namespace ui_coverflow_gl_test {

constexpr uint32_t kCoverRed = 0xFFFF0000u;
constexpr uint32_t kCoverGreen = 0xFF00FF00u;
constexpr uint32_t kCoverBlue = 0xFF0000FFu;

class UICoverflowGl : public uitest::PanelGlTest {
protected:
    void SetUp() override {
        PanelGlTest::SetUp();
        ui::RegisterCoverflowKind();
    }
    void WriteCover(const char* name, uint32_t argb) {
        img::Picture picture(16, 16, img::Format::A8R8G8B8);
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x) picture.SetArgb(x, y, argb);
        WritePicture(name, picture);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) m_manager->Tick(0.02f);
    }
};

TEST_F(UICoverflowGl, TheSelectedCoverStandsInTheMiddleAndAClickedSideCoverComesThere) {
    WriteCover("covers/red.png", kCoverRed);
    WriteCover("covers/green.png", kCoverGreen);
    WriteCover("covers/blue.png", kCoverBlue);
    // On the 64 x 64 screen: covers of 16 pixels, the selected one over 24..40; entries 0.3
    // (19.2 pixels) apart, so the one before it stands right (51..59 across), the one after
    // it left (5..13).
    ui::UIWidget* panel = AddPanelText("covers", R"(Panel = { Type = "panel", Name = "Covers", Size = { 1, 1 },
        Children = {
            { Name = "CoverSize", Size = { 0.25, 0.25 } },
            { Type = "coverflow", Name = "Strip", Size = { 1, 1 }, Sample = "CoverSize", StepSize = 0.3 },
        } })");
    ASSERT_NE(panel, nullptr);
    auto* strip = dynamic_cast<ui::UICoverflow*>(panel->FindChild("Strip"));
    ASSERT_NE(strip, nullptr);
    for (const char* name : {"covers/red.png", "covers/green.png", "covers/blue.png"}) strip->GetStrip().AddImage(name);
    strip->ScrollToEntry(1, true);
    Frames(30);

    std::vector<uint32_t> pixels = Draw();
    EXPECT_EQ(PixelAt(pixels, 32, 30), kCoverGreen);
    EXPECT_EQ(PixelAt(pixels, 55, 32), kCoverRed);
    EXPECT_EQ(PixelAt(pixels, 9, 32), kCoverBlue);
    EXPECT_EQ(PixelAt(pixels, 18, 32), dx9test::kBlack);
    // Where a touch-scroll widget would draw its horizontal thumb, between the mirrors.
    EXPECT_EQ(PixelAt(pixels, 45, 59), dx9test::kBlack);

    uitest::LeftClick(*m_manager, {55.0f / 64.0f, 32.0f / 64.0f});
    Frames(50);
    pixels = Draw();
    EXPECT_EQ(PixelAt(pixels, 32, 30), kCoverRed);
    EXPECT_EQ(PixelAt(pixels, 55, 32), dx9test::kBlack);  // nothing stands before the first
    EXPECT_EQ(PixelAt(pixels, 9, 32), kCoverGreen);
}

}  // namespace ui_coverflow_gl_test
