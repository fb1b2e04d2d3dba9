// A scrolled list drawn on the offscreen device: a cell half out of the list shows only its
// half inside, drawn through the cell's render cache.

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/ui/panel_gl_test.h"

namespace ui_scroll_list_gl_test {

// The 64 x 64 back buffer: the list covers pixels [16, 48) x [16, 48); its rows are 8
// pixels high, red and blue in turn.
constexpr const char* kPanel = R"(Panel = { Type = "panel", Name = "Lists", Size = { 1, 1 }, Children = {
  { Type = "scrolllist", Name = "List", Pos = { 0.25, 0.25 }, Size = { 0.5, 0.5 }, CanScrollVert = 1,
    SmoothScroll = 1, ColC = 1, VisColC = 1, SpacingY = 0, ScrollSpeed = 0.5, Sample = "Cell" },
  { Name = "Cell", Pos = { 0, 0 }, Size = { 0.5, 0.125 }, MouseOff = "pics/red.png" },
} }
)";

bool FillCell(ui::UIScrollList*, ui::UIWidget* widget, uintptr_t key, uintptr_t) {
    if (widget) widget->SetStateImage(0, key % 2 == 1 ? "pics/red.png" : "pics/blue.png");
    return true;
}

class ScrollListGl : public uitest::PanelGlTest {
protected:
    void SetUp() override {
        PanelGlTest::SetUp();
        WritePicture("pics/red.png", imagestest::Solid(8, 8, dx9test::kRed));
        WritePicture("pics/blue.png", imagestest::Solid(8, 8, dx9test::kBlue));
        ui::UIWidget* panel = AddPanelText("lists", kPanel);
        ASSERT_NE(panel, nullptr);
        m_list = dynamic_cast<ui::UIScrollList*>(panel->FindChild("List"));
        ASSERT_NE(m_list, nullptr);
        m_list->SetItemCallback(ui::UIScrollList::kItemFill, &FillCell, 0);
        for (uintptr_t key = 1; key <= 12; ++key) m_list->AddItem(key, -1, nullptr);
        m_manager->Tick(0.0f);
    }
    ui::UIScrollList* m_list = nullptr;
};

TEST_F(ScrollListGl, AHalfVisibleCellShowsOnlyItsHalfInsideTheList) {
    // Half a row down: row 0 (red) shows its lower half at the top, row 4 (red) its upper
    // half at the bottom.
    m_list->ScrollToOffset({0.0f, 0.0625f}, {0.0f, 0.0f});
    for (int i = 0; i < 60 && m_list->GetPendingRequestCount() > 0; ++i) m_manager->Tick(1.0f / 60.0f);
    ASSERT_NEAR(m_list->GetScrollOffset().y, 0.0625f, 1e-4f);
    const std::vector<uint32_t> pixels = Draw();
    const auto rgb = [&](uint32_t x, uint32_t y) { return PixelAt(pixels, x, y) & 0x00FFFFFFu; };
    EXPECT_EQ(rgb(32, 13), 0u) << "the hidden half of the top cell";
    EXPECT_EQ(rgb(32, 16), 0xFF0000u) << "the top cell inside the list";
    EXPECT_EQ(rgb(32, 19), 0xFF0000u);
    EXPECT_EQ(rgb(32, 20), 0x0000FFu) << "the next row";
    EXPECT_EQ(rgb(32, 44), 0xFF0000u) << "the bottom cell inside the list";
    EXPECT_EQ(rgb(32, 47), 0xFF0000u);
    EXPECT_EQ(rgb(32, 49), 0u) << "the hidden half of the bottom cell";
    EXPECT_EQ(rgb(14, 30), 0u) << "left of the list";
}

}  // namespace ui_scroll_list_gl_test
