// A table's cells keep their laid-out texts from frame to frame: after a cell's text, a column's
// width, the font's scale or the font itself changes, the rows drawn are those a table made
// afresh with the change draws, not the ones laid out before it (recording renderer, test
// fonts).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/ui/list/list_test_support.h"

namespace ui_list_relayout_test {

using listtest::ListTest;
using ui::UIListWidget;

// Left-justified cells of a fixed width, rows as high as their cells (the cells are measured,
// at the list's font scale); "ab cd" wraps to two lines in a column of 0.03 (20 pixels inside
// the borders, two characters).
std::string Keys(float firstWidth) {
    return "ColumnC = 2, AutoColumnWidth = false, ColumnWidth1 = " + std::to_string(firstWidth) +
           ", ColumnWidth2 = 0.1, ColumnAlignH1 = \"left\", ColumnAlignH2 = \"left\", RowSpacing = 0";
}

const std::vector<std::vector<std::string>> kRows = {{"ab cd", "ef"}, {"gh", "ij"}, {"kl", "mn"}};

struct Picture {
    size_t draws = 0;
    std::vector<graphics::Vertex2D> vertices;
};

class ListRelayoutTest : public ListTest {
protected:
    UIListWidget* Build(float firstWidth, const std::vector<std::vector<std::string>>& rows) {
        UIListWidget* list = LoadList(Keys(firstWidth));
        if (!list) return nullptr;
        for (const auto& row : rows) list->AddRow(row);
        Manager().Tick(0.0f);
        return list;
    }

    static Picture Draw(UIListWidget& list) {
        auto& recording = static_cast<testsupport::RecordingGraphics&>(*graphics::Graphics::Instance());
        recording.ClearRecord();
        list.Render(false);
        Picture picture;
        picture.draws = recording.Draws().size();
        for (const auto& draw : recording.Draws())
            picture.vertices.insert(picture.vertices.end(), draw.vertices.begin(), draw.vertices.end());
        return picture;
    }

    static void ExpectSame(const Picture& drawn, const Picture& fresh) {
        EXPECT_EQ(drawn.draws, fresh.draws);
        ASSERT_EQ(drawn.vertices.size(), fresh.vertices.size());
        for (size_t i = 0; i < fresh.vertices.size(); ++i) {
            EXPECT_FLOAT_EQ(drawn.vertices[i].x, fresh.vertices[i].x) << i;
            EXPECT_FLOAT_EQ(drawn.vertices[i].y, fresh.vertices[i].y) << i;
            EXPECT_FLOAT_EQ(drawn.vertices[i].u, fresh.vertices[i].u) << i;
            EXPECT_FLOAT_EQ(drawn.vertices[i].v, fresh.vertices[i].v) << i;
        }
    }

    static bool Differ(const Picture& a, const Picture& b) {
        if (a.vertices.size() != b.vertices.size()) return true;
        for (size_t i = 0; i < a.vertices.size(); ++i)
            if (a.vertices[i].x != b.vertices[i].x || a.vertices[i].y != b.vertices[i].y ||
                a.vertices[i].u != b.vertices[i].u)
                return true;
        return false;
    }
};

// A font of that name made again with glyphs 14 pixels wide and 30 high, the list told.
void ReplaceFont(UIListWidget& list) {
    auto& graphics = static_cast<fonttest::FontTestGraphics&>(*graphics::Graphics::Instance());
    graphics.SetFontFactory([](const std::string& name) { return new fonttest::TestFont(name, 14.0f, 30); });
    fonts::FontManager::Instance().RemoveFont(listtest::kFont);
    ASSERT_NE(fonts::FontManager::Instance().AddFont(listtest::kFont, "test", 0, 30, false, 400, 0, 0), nullptr);
    list.RefreshFont();
}

TEST_F(ListRelayoutTest, ARowIsLaidOutAgainAfterItsTextAColumnWidthTheScaleOrTheFontChanges) {
    struct Case {
        const char* name;
        std::function<void(UIListWidget&)> change;
        float freshWidth;
        std::vector<std::vector<std::string>> freshRows;
        float freshScale;
    };
    const std::vector<Case> cases = {
        {"a cell's text",
         [](UIListWidget& list) {
             UIListWidget::Cell& cell = *list.GetRows()[1]->cells[0];
             cell.text = u"wxyz";
             cell.textBlock.SetText(cell.text);
         },
         0.1f,
         {{"ab cd", "ef"}, {"gh", "wxyz"}, {"kl", "mn"}},
         1.0f},
        {"a row's own text",
         [](UIListWidget& list) {
             UIListWidget::Row& row = *list.GetRows()[2];
             row.text = u"xyz";
             row.textBlock.SetText(row.text);
         },
         0.1f,
         {{"ab cd", "ef"}, {"gh", "ij"}, {"xyz", "mn"}},
         1.0f},
        {"the first column's width", [](UIListWidget& list) { list.GetColumnSpec(0).width = 0.03f; }, 0.03f, kRows,
         1.0f},
        {"the font's scale", [](UIListWidget& list) { list.SetFontScale(2.0f); }, 0.1f, kRows, 2.0f},
        // Last: the font stays replaced for the rest of the test.
        {"the font", [](UIListWidget& list) { ReplaceFont(list); }, 0.1f, kRows, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIListWidget* list = Build(0.1f, kRows);
        ASSERT_NE(list, nullptr);
        const Picture before = Draw(*list);
        ASSERT_FALSE(before.vertices.empty());
        ExpectSame(Draw(*list), before);  // drawn again from what it kept

        c.change(*list);
        list->MarkLayoutDirty();
        const Picture after = Draw(*list);
        EXPECT_TRUE(Differ(after, before)) << "the change shows";

        UIListWidget* fresh = Build(c.freshWidth, c.freshRows);
        ASSERT_NE(fresh, nullptr);
        if (c.freshScale != 1.0f) {
            fresh->SetFontScale(c.freshScale);
            fresh->UpdateLayout(true);
        }
        ExpectSame(after, Draw(*fresh));
    }
}

}  // namespace ui_list_relayout_test
