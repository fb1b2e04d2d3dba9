// The list widget's layout: column widths and row heights, measured or fixed, the grid's
// items per line, the header row and how many rows fit.

#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/ui/list/list_test_support.h"

namespace {

using listtest::ListTest;
using ui::UIListWidget;
using ui::UIText;

constexpr float kTol = 1e-4f;

float SpecSum(const UIListWidget& list) {
    float sum = 0.0f;
    for (const auto& spec : list.GetColumnSpecs()) sum += spec.width;
    return sum;
}

TEST_F(ListTest, AutomaticWidthsShrinkOnlyWithAllowReduceWidth) {
    struct Case {
        const char* text;  // both columns
        bool allowReduce;
        bool natural;  // each column keeps its measured width, else the columns fill the widget
    };
    const float filled = (0.5f - 0.005f) / 2.0f;  // two columns and one default gap fill the widget
    const Case cases[] = {
        {"abcdefghijklmnopqrstuvwxyzabcd", false, true},  // 30 characters: wider than the widget
        {"abcdefghijklmnopqrstuvwxyzabcd", true, false},
        {"ab", false, false},
        {"ab", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.allowReduce ? " reduce" : " keep"));
        UIListWidget* list =
            LoadList(std::string("ColumnC = 2, AllowReduceWidth = ") + (c.allowReduce ? "true" : "false"));
        ASSERT_NE(list, nullptr);
        const UIListWidget::Row* row = list->AddRow({c.text, c.text});
        list->UpdateLayout(true);
        ASSERT_EQ(list->GetColumnSpecs().size(), 2u);
        const float measured = row->textBlock.GetMeasuredSize().x + 2.0f * row->textBlock.GetBorder().x;
        if (c.natural) {
            EXPECT_GT(2.0f * measured, 0.5f) << "the natural widths exceed the widget";
        }
        const float expectedWidth = c.natural ? measured : filled;
        EXPECT_NEAR(list->GetColumnSpec(0).width, expectedWidth, kTol);
        EXPECT_NEAR(list->GetColumnSpec(1).width, expectedWidth, kTol);
        EXPECT_NEAR(list->GetRows()[0]->cells[0]->width, expectedWidth, kTol) << "cells take their column's width";
    }
}

TEST_F(ListTest, FixedWidthGridCountsTheItemsThatFitAndAlwaysAtLeastOne) {
    struct Case {
        const char* keys;
        int32_t columns;
        int32_t lines;  // of five items
    };
    const Case cases[] = {
        {"ColumnWidth = 0.1, ColumnSpacing = 0.02", 4, 2},  // 4 x 0.1 + 3 x 0.02 fits in 0.5
        {"ColumnWidth = 0.6, ColumnSpacing = 0.005", 1, 5},  // an item wider than the widget
        {"ColumnWidth = 0, ColumnSpacing = 0", 1, 5},        // empty items, no step: the recount still ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        UIListWidget* list = LoadList(std::string("ListType = \"Grid\", AutoColumnWidth = false, ") + c.keys);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetListType(), UIListWidget::kGrid);
        for (int i = 0; i < 5; ++i) list->AddRow({});
        list->UpdateLayout(true);
        EXPECT_EQ(list->GetColumnCount(), c.columns);
        EXPECT_EQ(list->GetLineCount(), c.lines);
    }
}

TEST_F(ListTest, AutomaticGridWidthSharesTheWidgetAmongColumnC) {
    UIListWidget* list = LoadList("ListType = \"grid\", ColumnC = 3, ColumnSpacing = 0.02");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 7; ++i) list->AddRow({"x"});
    list->UpdateLayout(true);
    EXPECT_EQ(list->GetColumnCount(), 3);
    EXPECT_NEAR(list->GetColumnSpec(0).width, (0.5f - 0.04f) / 3.0f, kTol);
    EXPECT_EQ(list->GetLineCount(), 3);
}

TEST_F(ListTest, HeaderRowIsNotCountedAndTheFirstRowStaysInRange) {
    UIListWidget* list = LoadList("ColumnHeaders = true, ColumnC = 2, ColumnTitle1 = \"Name\", ColumnTitle2 = \"Score\"");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRows().size(), 1u);
    EXPECT_TRUE(list->GetRows()[0]->header);
    EXPECT_EQ(list->GetColumnTitle(0), "Name");
    EXPECT_EQ(list->GetColumnTitle(1), "Score");
    EXPECT_EQ(list->GetColumnTitle(2), "") << "past the last column";
    for (int i = 0; i < 5; ++i) list->AddRow({"row", "1"});
    list->SetFirstRow(10);
    list->UpdateLayout(true);
    EXPECT_EQ(list->GetLineCount(), 5);
    EXPECT_EQ(list->GetFirstRow(), 4);

    // ClearRows drops the columns too; the header row comes back with the next layout.
    list->ClearRows();
    list->UpdateLayout(false);
    ASSERT_EQ(list->GetRows().size(), 1u);
    EXPECT_TRUE(list->GetRows()[0]->header);
    EXPECT_EQ(list->GetColumnCount(), 1);
    EXPECT_EQ(list->GetLineCount(), 0);
}

TEST_F(ListTest, ACellMeasuresItsTextBesideAboveOrBelowItsImage) {
    // Text "abcd" with its borders is tw by th, a little over 0.05 by 0.05. Pictures: icon40
    // is 0.04 by 0.04, icon100 0.1 by 0.1; the second column holds a picture wide enough that
    // the columns are not stretched to the widget.
    struct Case {
        const char* alignment;
        const char* image;
        std::function<float(float tw)> width;
        std::function<float(float th)> height;
    };
    const Case cases[] = {
        {"right", "pics/icon40.png", [](float tw) { return 0.04f + tw; }, [](float th) { return th; }},
        {"left", "pics/icon100.png", [](float) { return 0.2f; }, [](float) { return 0.1f; }},  // twice the image
        {"bottom", "pics/icon40.png", [](float tw) { return tw; }, [](float th) { return 0.04f + th; }},
        {"top", "pics/icon100.png", [](float) { return 0.1f; }, [](float th) { return 0.1f + th; }},
        {"Nonsense", "pics/icon40.png", [](float tw) { return tw; }, [](float th) { return 0.04f + th; }},
    };
    listtest::ListGraphics::sizes["pics/wide.png"] = {200, 10};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        UIListWidget* list = LoadList(std::string("ColumnC = 2, TextAlignmentType = \"") + c.alignment + "\"",
                                      "0.12, 0.5");
        ASSERT_NE(list, nullptr);
        UIListWidget::Row* row = list->AddRow({"abcd"}, c.image);
        row->cells[0]->image.SetImageUV("pics/wide.png", {0.0f, 0.0f}, {1.0f, 1.0f}, false);
        list->UpdateLayout(true);
        const UIText& text = row->textBlock;
        const float tw = text.GetMeasuredSize().x + 2.0f * text.GetBorder().x;
        const float th = text.GetMeasuredSize().y + 2.0f * text.GetBorder().y;
        ASSERT_GT(tw, 0.05f - kTol);
        ASSERT_GT(th, 0.05f - kTol);
        EXPECT_NEAR(list->GetColumnSpec(0).width, c.width(tw), kTol);
        EXPECT_NEAR(list->GetRowHeight(), c.height(th), kTol);
    }
}

TEST_F(ListTest, FixedSizesAreKeptAndNotMeasured) {
    UIListWidget* list = LoadList("AutoRowHeight = false, RowHeight = 0.02, AutoColumnWidth = false, ColumnC = 2,"
                                  " ColumnWidth1 = 0.03, ColumnWidth2 = 0.07");
    ASSERT_NE(list, nullptr);
    list->AddRow({"a long text that would be wider", "and taller"}, "pics/icon100.png");
    list->UpdateLayout(true);
    EXPECT_NEAR(list->GetRowHeight(), 0.02f, kTol);
    EXPECT_NEAR(list->GetColumnSpec(0).width, 0.03f, kTol);
    EXPECT_NEAR(list->GetColumnSpec(1).width, 0.07f, kTol);
    EXPECT_NEAR(SpecSum(*list), 0.1f, kTol) << "fixed widths are not stretched to the widget";
}

TEST_F(ListTest, VisibleRowCountFromRowHeightsOrTheDataFont) {
    struct Case {
        const char* keys;
        int rows;
        const char* text;
        int32_t expected;
    };
    const Case cases[] = {
        // Fixed rows: 0.5 / (0.1 + 0.025).
        {"AutoRowHeight = false, RowHeight = 0.1, RowSpacing = 0.025", 3, "a", 4},
        // Empty rows measure 0 high: the data font's line, 0.04 + 0.01 spacing.
        {"RowSpacing = 0.01", 3, "", 10},
        // Own heights of 0.05 + 0.01: three rows, then the room left in steps of the largest.
        {"VariableHeight = true, RowSpacing = 0.01", 3, "a", 8},
        // Empty rows without spacing give no step: every row counts and the count ends.
        {"VariableHeight = true, RowSpacing = 0", 3, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        UIListWidget* list = LoadList(c.keys);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < c.rows; ++i) list->AddRow({c.text});
        EXPECT_EQ(list->VisibleRowCount(0), c.expected);
    }
}

TEST_F(ListTest, VisibleColumnCountStopsAtTheWidgetsRightEdge) {
    UIListWidget* list = LoadList("AutoColumnWidth = false, ColumnC = 4, ColumnSpacing = 0.01, ColumnWidth1 = 0.2,"
                                  " ColumnWidth2 = 0.2, ColumnWidth3 = 0.2, ColumnWidth4 = 0.05");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->VisibleColumnCount(0), 2);
    EXPECT_EQ(list->VisibleColumnCount(1), 3);
    EXPECT_EQ(list->VisibleColumnCount(2), 2);
}

}  // namespace
