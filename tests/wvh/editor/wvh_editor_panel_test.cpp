// The level editor's text picker on the demo's panel "framework/editor_selection_wvh.ui".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/editor/editor_brush.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/engine/editor/editor_gl_test.h"
#include "wvh/editor/wvh_text_select.h"

namespace wvheditorpaneltest {

using Entries = std::vector<std::string>;

// Stands in for a real brush at the receiving end of the picker and keeps each chosen entry in the
// order of the clicks.
class KindBrush : public editor::EditorBrush {
public:
    void OnPickerSelect(const std::string& entry) override { m_Picked.push_back(entry); }
    Entries m_Picked;
};

class WVHEditorPanelTest : public editortest::EditorGlTest {
protected:
    // Reads the visible entries from the top. The row widgets count from 1, and the first blank
    // row ends the list, so shown entries must sit together without gaps.
    Entries Rows(ui::UIWidget* panel) {
        Entries rows;
        for (int i = 1; i <= editor::TextSelect::kRows; ++i) {
            const std::string text = panel->FindChildF("Entry%i", i)->GetText();
            if (text.empty()) break;
            rows.push_back(text);
        }
        return rows;
    }
    // The developer types into the box and presses return.
    void EnterFilter(ui::UIWidget* panel, const std::string& text) {
        ui::UIWidget* box = panel->FindChild("Filter");
        box->SetText(text);
        box->FireEvent(ui::kEventTextEnter);
    }

    // A member, so it outlives the picker that a test body creates with a pointer to it.
    KindBrush m_brush;
};

TEST_F(WVHEditorPanelTest, FilterTaShowsTableOnlyAndAnEmptyFilterShowsAll) {
    wvh::WVHTextSelect picker(*m_manager, &m_brush, "Props");
    ui::UIWidget* panel = picker.GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), "editor_selection_wvh");
    EXPECT_EQ(panel->FindChild("Filter")->GetTextBlock().GetMaxInput(), wvh::WVHTextSelect::kFilterLength);
    picker.SetEntries({"Stall", "table", "Table", "Tall_Table"}, true);
    EXPECT_EQ(Rows(panel), (Entries{"Stall", "table", "Table", "Tall_Table"}));

    EnterFilter(panel, "Ta");
    // The match minds letter case: "Stall" and "table" contain only a small "ta" and drop out.
    EXPECT_EQ(Rows(panel), (Entries{"Table", "Tall_Table"}));
    // "Table" was third in the full list and is now in the first row, so a click must resolve to
    // the row's filtered entry.
    ClickWidget(panel, "Entry1");
    EXPECT_EQ(m_brush.m_Picked, Entries{"Table"});

    EnterFilter(panel, "");
    EXPECT_EQ(Rows(panel).size(), 4u);
}

}  // namespace wvheditorpaneltest
