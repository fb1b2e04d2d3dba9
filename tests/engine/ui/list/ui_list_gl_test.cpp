// A table with a header row drawn on the offscreen device: scrolled by one row, the header
// stays on the first line and the data rows follow from the second data row on; a row that
// would cross the bottom edge is not drawn. A selected row without text shows its
// background under its line.

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/list/ui_list_widget.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/ui/panel_gl_test.h"

namespace ui_list_gl_test {

// The 64 x 64 back buffer: the list covers pixels [16, 48) x [16, 48); rows are 8 pixels
// high, and each row's picture (8 x 8) sits at the left of its line.
constexpr const char* kPanel = R"(Panel = { Type = "panel", Name = "Lists", Size = { 1, 1 }, Children = {
  { Type = "list", Name = "List", Pos = { 0.25, 0.25 }, Size = { 0.5, 0.5 }, ColumnHeaders = true,
    AutoRowHeight = false, RowHeight = 0.125, RowSpacing = 0, ColumnSpacing = 0, AutoColumnWidth = false,
    ColumnWidth1 = 0.5, ColumnAlignH1 = "left", ColumnAlignV1 = "top", ItemBgSelected = "pics/white.png" },
} }
)";

class ListGl : public uitest::PanelGlTest {
protected:
    void SetUp() override {
        PanelGlTest::SetUp();
        WritePicture("pics/red.png", imagestest::Solid(8, 8, dx9test::kRed));
        WritePicture("pics/blue.png", imagestest::Solid(8, 8, dx9test::kBlue));
        WritePicture("pics/green.png", imagestest::Solid(8, 8, dx9test::kGreen));
        WritePicture("pics/white.png", imagestest::Solid(8, 8, dx9test::kWhite));
        ui::UIWidget* panel = AddPanelText("lists", kPanel);
        ASSERT_NE(panel, nullptr);
        m_list = dynamic_cast<ui::UIListWidget*>(panel->FindChild("List"));
        ASSERT_NE(m_list, nullptr);
    }
    ui::UIListWidget* m_list = nullptr;
};

TEST_F(ListGl, AScrolledTableKeepsItsHeaderOnTheFirstLine) {
    // Data rows 1 to 6: red for odd, blue for even; the header row shows green.
    for (int i = 1; i <= 6; ++i) m_list->AddRow({}, i % 2 == 1 ? "pics/red.png" : "pics/blue.png");
    m_list->UpdateLayout(true);
    ASSERT_TRUE(m_list->GetRows()[0]->header);
    m_list->GetRows()[0]->image.SetImageUV("pics/green.png", {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    m_list->SetFirstRow(1);
    m_list->GetRows()[3]->selection = 0;
    m_manager->Tick(0.0f);

    const std::vector<uint32_t> pixels = Draw();
    const auto rgb = [&](uint32_t x, uint32_t y) { return PixelAt(pixels, x, y) & 0x00FFFFFFu; };
    EXPECT_EQ(rgb(20, 20), 0x00FF00u) << "the header";
    EXPECT_EQ(rgb(20, 28), 0x0000FFu) << "data row 2 after the header";
    EXPECT_EQ(rgb(20, 36), 0xFF0000u) << "data row 3";
    EXPECT_EQ(rgb(20, 44), 0x0000FFu) << "data row 4, the last that fits";
    EXPECT_EQ(rgb(20, 52), 0u) << "row 5 would cross the bottom edge";
    EXPECT_EQ(rgb(30, 28), 0u) << "right of the left-justified picture";
    EXPECT_EQ(rgb(30, 36), 0xFFFFFFu) << "the selected row's background under the whole line";
    EXPECT_EQ(rgb(20, 36), 0xFF0000u) << "the picture over its background";
    EXPECT_EQ(rgb(20, 12), 0u) << "above the list";
}

}  // namespace ui_list_gl_test
