// The demo's editor panels: the text picker's and the sprite picker's panel files hold the
// widgets their pickers look up, and the pickers work on them through the real mouse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/editor/editor_brush.h"
#include "engine/editor/text_select.h"
#include "engine/editor/ui_sprite_set.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/engine/editor/editor_gl_test.h"
#include "tests/support/log_capture.h"

namespace editorpanelstest {

using Names = std::vector<std::string>;

// Keeps the picked entries in the order they arrive, so a test can compare the whole list: one
// click must leave exactly one name, and a close without a choice must leave none.
class ListBrush : public editor::EditorBrush {
public:
    void OnPickerSelect(const std::string& entry) override { m_Picked.push_back(entry); }
    Names m_Picked;
};

// Errors and warnings of a panel's load (the tests' folder has no string tables).
std::string Problems(const testsupport::LogCapture& log) {
    std::string problems;
    for (const auto& entry : log.Entries()) {
        const bool problem = entry.level == util::MSG_ERROR || entry.level == util::MSG_WARNING ||
                             entry.level == util::MSG_BADDATA || entry.level == util::MSG_FATAL;
        // The missing string tables are reported with ui_localization in the text, so those
        // messages are skipped. What remains is joined into one string that a failed comparison
        // with "" prints in full.
        if (problem && entry.text.find("ui_localization") == std::string::npos) problems += entry.text + "\n";
    }
    return problems;
}

// Counting from 100 keeps the names at three digits and ties each to its index: Numbered(25) runs
// from Entry_100 at index 0 to Entry_124 at index 24.
Names Numbered(int count) {
    Names entries;
    for (int i = 0; i < count; ++i) entries.push_back("Entry_" + std::to_string(100 + i));
    return entries;
}

class EditorPanelsTest : public editortest::EditorGlTest {
protected:
    // ASSERT macros need a void function, so a failed load is only recorded here and null is
    // returned; the caller has to check the result before using it.
    ui::UIWidget* Load(const std::string& file) {
        ui::UIWidget* panel = m_manager->AddPanelEx(file);
        EXPECT_NE(panel, nullptr) << file;
        return panel;
    }
    // Rows count from 0 but the widgets from 1, so row 18 reads Entry19. The child is not checked
    // for null, so the row must exist in the panel.
    std::string RowText(ui::UIWidget* panel, int row) { return panel->FindChildF("Entry%i", row + 1)->GetText(); }
    void ClickRow(ui::UIWidget* panel, int row) { ClickWidget(panel, "Entry" + std::to_string(row + 1)); }

    // The pickers are locals of the test bodies and get a pointer to this brush; as a fixture
    // member it outlives them.
    ListBrush m_brush;
};

TEST_F(EditorPanelsTest, PanelFilesHoldTheWidgetsTheirPickersLookUp) {
    struct Panel {
        const char* file;
        const char* name;
        int entries;
        bool captions, slider, filter;
    };
    const Panel panels[] = {
        {"framework/editor_selection.ui", "editor_selection", 19, false, true, false},
        {"framework/editor_selection_wvh.ui", "editor_selection_wvh", 19, false, true, true},
        {"framework/editor_panel.ui", "editor_panel", 36, true, false, false},
    };
    for (const Panel& p : panels) {
        // A new capture for each panel, opened before the load, ties the reported problems to that
        // one file.
        testsupport::LogCapture log;
        ui::UIWidget* panel = Load(p.file);
        EXPECT_EQ(Problems(log), "") << p.file;
        ASSERT_NE(panel, nullptr) << p.file;
        EXPECT_EQ(m_manager->GetPanel(p.name), panel) << p.file;
        for (const char* button : {"ArrowUp", "ArrowDown", "Exit"}) {
            EXPECT_NE(panel->FindChild(button), nullptr) << p.file << " " << button;
        }
        for (int i = 1; i <= p.entries; ++i) {
            ui::UIWidget* entry = panel->FindChildF("Entry%i", i);
            ASSERT_NE(entry, nullptr) << p.file << " Entry" << i;
            // Names are shown as they are, never translated.
            if (p.captions) {
                EXPECT_NE(panel->FindChildF("Text%i", i), nullptr) << p.file << " Text" << i;
            } else {
                EXPECT_FALSE(entry->GetTextBlock().IsLocalize()) << p.file << " Entry" << i;
            }
        }
        // The entry after the last must be absent, which makes the count exact: with 19 entries,
        // Entry20 may not exist.
        EXPECT_EQ(panel->FindChildF("Entry%i", p.entries + 1), nullptr) << p.file;
        // The cast gives null both for a missing child and for one that is not a slider, so either
        // counts as having no slider.
        auto* slider = dynamic_cast<ui::UISliderBase*>(panel->FindChild("Slider"));
        EXPECT_EQ(slider != nullptr, p.slider) << p.file;
        if (slider) {
            EXPECT_TRUE(slider->IsVertical()) << p.file;
        }
        ui::UIWidget* filter = panel->FindChild("Filter");
        EXPECT_EQ(filter != nullptr, p.filter) << p.file;
        if (filter) {
            EXPECT_TRUE(filter->GetTextBlock().IsEditable());
        }
        panel->SetVisible(false);
    }
}

TEST_F(EditorPanelsTest, TextPickerScrollsPicksAndClosesOnItsPanel) {
    editor::TextSelect picker(*m_manager, &m_brush, "Load level");
    ui::UIWidget* panel = picker.GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetText(), "Load level");
    picker.SetEntries(Numbered(25), false);

    // With 25 entries on 19 rows the first visible entry can be at most 25 - 19 = 6. Eight clicks
    // are two more than needed, so they also check the stop at the end; the last row then shows
    // index 6 + 18 = 24.
    for (int i = 0; i < 8; ++i) ClickWidget(panel, "ArrowDown");
    EXPECT_EQ(picker.GetFirstVisible(), 6);
    EXPECT_EQ(RowText(panel, 18), "Entry_124");
    for (int i = 0; i < 8; ++i) ClickWidget(panel, "ArrowUp");
    EXPECT_EQ(picker.GetFirstVisible(), 0);

    // The slider: its middle shows half the hidden entries, dragged past its foot the last
    // ones.
    auto* slider = dynamic_cast<ui::UISliderBase*>(panel->FindChild("Slider"));
    ASSERT_NE(slider, nullptr);
    const math::Vec2 middle = slider->GetPos() + slider->GetSize() * 0.5f;
    PressAt(middle);
    EXPECT_EQ(picker.GetFirstVisible(), 3);
    // One slider height below the middle is half a height past the foot. The button is still down
    // from PressAt, so this move is a drag.
    const math::Vec2 below = middle + math::Vec2(0.0f, slider->GetSize().y);
    PointAt(below);
    ReleaseAt(below);
    EXPECT_EQ(picker.GetFirstVisible(), 6);
    EXPECT_EQ(RowText(panel, 0), "Entry_106");

    // The list still starts at index 6, so row 2 is index 8, Entry_108.
    ClickRow(panel, 2);
    EXPECT_EQ(m_brush.m_Picked, Names{"Entry_108"});
    // The picker is given a tick after the click before its done and shown states are read.
    picker.Tick(0.016f);
    EXPECT_TRUE(picker.IsDone());
    EXPECT_FALSE(picker.IsShown());
}

TEST_F(EditorPanelsTest, EmptyRowOfTheTextPickerClosesItAndFinishesTheBrush) {
    // The UI starts switched off so that both changes show: the open picker has it enabled, and
    // closing the picker must bring back the disabled state.
    m_manager->SetEnabled(false);
    editor::TextSelect picker(*m_manager, &m_brush, "");
    picker.SetEntries(Numbered(3), false);
    EXPECT_TRUE(m_manager->IsEnabled());
    // Three entries fill rows 0 to 2, so row 3 is the first empty one.
    ClickRow(picker.GetPanel(), 3);
    EXPECT_TRUE(m_brush.m_Picked.empty());
    EXPECT_FALSE(picker.IsShown());
    EXPECT_TRUE(m_brush.IsFinished());
    EXPECT_FALSE(m_manager->IsEnabled());
}

}  // namespace editorpanelstest
