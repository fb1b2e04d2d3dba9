// A table's rows on the recording renderer with test fonts: the texts of the rows shown reach
// the renderer as one draw, or one draw a row while row hooks draw between the rows, and the
// picture is the one the cells give drawn one by one (as they are while a cell hook draws
// between them).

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
void NoRowHook(UIListWidget::Row*, const math::Vec2&, const math::Vec2&, UIListWidget*, uint32_t) {}

TEST_F(ListTest, ATablesTextsAreDrawnAsOneBatchOrOneARowBetweenRowHooks) {
    UIListWidget* list = LoadList("ColumnC = 3, AutoColumnWidth = false, ColumnWidth1 = 0.1, ColumnWidth2 = 0.1,"
                                  " ColumnWidth3 = 0.1, AutoRowHeight = false, RowHeight = 0.05, RowSpacing = 0");
    ASSERT_NE(list, nullptr);
    list->AddRow({"ab", "cd", "ef"});
    list->AddRow({"gh", "ij", "kl"});
    list->AddRow({"mn", "op", "qr"});
    Manager().Tick(0.0f);
    auto& recording = static_cast<testsupport::RecordingGraphics&>(*graphics::Graphics::Instance());

    // The draws and the picture: without hooks, with a row hook, with a cell hook as well.
    std::vector<size_t> draws;
    std::vector<std::vector<graphics::Vertex2D>> pictures;
    const auto render = [&] {
        recording.ClearRecord();
        list->Render(false);
        draws.push_back(recording.Draws().size());
        pictures.push_back(AllVertices(recording));
    };
    render();
    list->SetAfterRowCallback(&NoRowHook, 0);
    render();
    list->SetAfterCellCallback(&NoCellHook, 0);
    render();

    EXPECT_EQ(draws[0], 1u) << "one draw for the rows shown";
    EXPECT_EQ(draws[1], 3u) << "one draw a row";
    EXPECT_EQ(draws[2], 9u) << "one draw a cell while a hook comes between them";
    const std::vector<graphics::Vertex2D>& byCell = pictures[2];
    ASSERT_EQ(byCell.size(), 9u * 2u * 6u) << "two glyph quads a cell";
    for (size_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        ASSERT_EQ(pictures[p].size(), byCell.size());
        for (size_t i = 0; i < byCell.size(); ++i) {
            EXPECT_FLOAT_EQ(pictures[p][i].x, byCell[i].x) << i;
            EXPECT_FLOAT_EQ(pictures[p][i].y, byCell[i].y) << i;
            EXPECT_FLOAT_EQ(pictures[p][i].u, byCell[i].u) << i;
            EXPECT_EQ(pictures[p][i].colour, byCell[i].colour) << i;
        }
    }
}

}  // namespace
