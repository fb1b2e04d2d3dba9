// A table's rows on the recording renderer with test fonts: each row's cell texts reach the
// renderer as one draw, and the picture is the one the cells give drawn one by one (as they
// are while a cell hook draws between them).

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/list/list_test_support.h"

namespace {

using listtest::ListTest;
using ui::UIListWidget;

std::vector<graphics::Vertex2D> AllVertices(const testsupport::RecordingGraphics& graphics) {
    std::vector<graphics::Vertex2D> all;
    for (const auto& draw : graphics.Draws()) all.insert(all.end(), draw.vertices.begin(), draw.vertices.end());
    return all;
}

void NoCellHook(UIListWidget::Cell*, const math::Vec2&, const math::Vec2&, UIListWidget*, uint32_t) {}

TEST_F(ListTest, ATableRowsCellTextsAreDrawnAsOneBatch) {
    UIListWidget* list = LoadList("ColumnC = 3, AutoColumnWidth = false, ColumnWidth1 = 0.1, ColumnWidth2 = 0.1,"
                                  " ColumnWidth3 = 0.1, AutoRowHeight = false, RowHeight = 0.05, RowSpacing = 0");
    ASSERT_NE(list, nullptr);
    list->AddRow({"ab", "cd", "ef"});
    list->AddRow({"gh", "ij", "kl"});
    list->AddRow({"mn", "op", "qr"});
    Manager().Tick(0.0f);
    auto& recording = static_cast<testsupport::RecordingGraphics&>(*graphics::Graphics::Instance());

    recording.ClearRecord();
    list->Render(false);
    const size_t batchedDraws = recording.Draws().size();
    const std::vector<graphics::Vertex2D> batched = AllVertices(recording);

    list->SetAfterCellCallback(&NoCellHook, 0);
    recording.ClearRecord();
    list->Render(false);
    const std::vector<graphics::Vertex2D> byCell = AllVertices(recording);

    EXPECT_EQ(recording.Draws().size(), 9u) << "one draw a cell while a hook comes between them";
    EXPECT_EQ(batchedDraws, 3u) << "one draw a row";
    ASSERT_EQ(batched.size(), byCell.size());
    ASSERT_EQ(batched.size(), 9u * 2u * 6u) << "two glyph quads a cell";
    for (size_t i = 0; i < batched.size(); ++i) {
        EXPECT_FLOAT_EQ(batched[i].x, byCell[i].x) << i;
        EXPECT_FLOAT_EQ(batched[i].y, byCell[i].y) << i;
        EXPECT_FLOAT_EQ(batched[i].u, byCell[i].u) << i;
        EXPECT_EQ(batched[i].colour, byCell[i].colour) << i;
    }
}

}  // namespace
