// The cutscene editors' key strip on its demo panel (offscreen device): frame and row keys as
// an owning editor forwards them, key jumps, the rows drawn, and keys picked, moved and
// deleted with the mouse at the places the strip drew them.

#include "engine/editor/cutscene_timeline_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/timeline/cutscene_timeline.h"
#include "engine/cutscene/timeline/timeline_key_tracks.h"
#include "engine/editor/editor_main.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/engine/editor/editor_gl_test.h"

namespace timelineeditortest {

using cutscene::CutsceneTimeline;
using cutscene::CutsceneTimelineEditor;
using math::Vec2;

// Colours are ARGB. Green and red tint the two tracks; grey is the label colour expected of a
// greyed row.
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGrey = 0xFF787878u;

// Records the row names drawn with it; one line is 20 pixels.
class LabelFont : public fonts::Font {
public:
    struct Label {
        std::string text;
        Vec2 position;
        uint32_t colour;
    };
    // Registered as the default font, so that text the strip draws directly ends up in a list the
    // tests can compare. Wide text is dropped.
    LabelFont() : Font("labels") {}
    void DrawW(const std::u16string&, const Vec2&, const Vec2&, int32_t, uint32_t) override {}
    void Draw(const std::string& text, const Vec2& position, const Vec2&, int32_t, uint32_t colour) override {
        labels.push_back({text, position, colour});
    }
    void BindTexture(bool) override {}
    float GetHeightNormalised() override { return 20.0f / 768.0f; }

    // Kept in drawing order and never emptied by the font, so a test clears it just before the
    // Render it wants to look at.
    std::vector<Label> labels;
};

// A timeline with a "Pos" track keyed at 10 and 20 and an "Alpha" track keyed at 40.
struct KeyedTimeline {
    // The tracks are added before the keys, which address them by name. The keys are spread over
    // two tracks so that key jumps and the property filter have something to tell apart.
    KeyedTimeline() {
        timeline.AddTimeline("Pos", std::make_unique<cutscene::TimelineFloatKey>(), kGreen);
        timeline.AddTimeline("Alpha", std::make_unique<cutscene::TimelineFloatKey>(), kRed);
        timeline.SetFloatKey("Pos", 10, 1.0f);
        timeline.SetFloatKey("Pos", 20, 2.0f);
        timeline.SetFloatKey("Alpha", 40, 1.0f);
    }
    CutsceneTimeline timeline;
};

// Owns a strip, the timelines its rows point to and the list of frames the strip reported. Keys
// and mouse events go straight to the strip's handlers, while the font manager, UI manager and
// keyboard are process-wide, so SetUp and TearDown must leave them as the next test expects them.
class CutsceneTimelineEditorTest : public editortest::EditorGlTest {
protected:
    void SetUp() override {
        EditorGlTest::SetUp();
        input::Keyboard::GetInstance().Reset();
        // The default font is global and m_font lives only as long as this fixture, so the
        // previous one is remembered and put back in TearDown.
        m_previousFont = fonts::FontManager::Instance().GetDefaultFont();
        fonts::FontManager::Instance().SetDefaultFont(&m_font);
        m_strip = std::make_unique<CutsceneTimelineEditor>();
        m_strip->SetFrameCallback(&CutsceneTimelineEditorTest::OnFrame, this);
    }
    void TearDown() override {
        // The strip goes first, while its panel, the font and the timelines still exist. Left to
        // the destructor it would outlive the timelines, since m_timelines is declared after
        // m_strip and is destroyed before it.
        m_strip.reset();
        fonts::FontManager::Instance().SetDefaultFont(m_previousFont);
        ui::UIManager::GetInstance().RemoveAllPanels();
        input::Keyboard::GetInstance().Reset();
        EditorGlTest::TearDown();
    }
    // Static because the callback is a plain function with a context pointer; SetUp passes the
    // fixture as that pointer.
    static void OnFrame(int32_t frame, void* self) {
        static_cast<CutsceneTimelineEditorTest*>(self)->m_told.push_back(frame);
    }

    void AddRows(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            // The rows keep raw pointers to the timelines. Holding each one by unique_ptr keeps
            // its address fixed when the vector grows.
            m_timelines.push_back(std::make_unique<KeyedTimeline>());
            m_strip->AddRow("row" + std::to_string(i), &m_timelines.back()->timeline, static_cast<int32_t>(i));
        }
    }
    void Press(int32_t key, int32_t times = 1) {
        for (int32_t i = 0; i < times; ++i) m_strip->OnKeyDown(key);
    }
    void CtrlPress(int32_t key) {
        // The strip's handler receives one key at a time, so Ctrl is held in the shared keyboard
        // around the call. It is let go at once, or the next plain Press would count as a Ctrl
        // press.
        input::Keyboard::GetInstance().OnKeyDown(editor::EditorMain::kKeyCtrl);
        m_strip->OnKeyDown(key);
        input::Keyboard::GetInstance().OnKeyUp(editor::EditorMain::kKeyCtrl);
    }
    // The middle of a key's box as the last drawing placed it.
    Vec2 KeyCentre(size_t rowIndex, const std::string& track, int32_t frame) {
        // The row's stored view is what Render last used, so a test renders again after a change
        // of selection or keys before asking for a place. The row and the track must exist;
        // neither is checked.
        CutsceneTimelineEditor::Row& row = *m_strip->GetRow(rowIndex);
        Vec2 min, max;
        row.timeline->GetKeyRect(frame, row.timeline->FindTrack(track), min, max, row.view);
        return (min + max) * 0.5f;
    }
    static std::vector<int32_t> KeyFrames(CutsceneTimeline& timeline, const std::string& track) {
        std::vector<int32_t> frames;
        // The range covers all frames the tests use, and sorting makes the comparison independent
        // of how the track stores its keys.
        timeline.FindTrack(track)->GetKeyFrames(0, 1000, frames);
        std::sort(frames.begin(), frames.end());
        return frames;
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> names;
        for (const auto& label : m_font.labels) names.push_back(label.text);
        return names;
    }

    LabelFont m_font;
    fonts::Font* m_previousFont = nullptr;
    std::unique_ptr<CutsceneTimelineEditor> m_strip;
    std::vector<std::unique_ptr<KeyedTimeline>> m_timelines;
    std::vector<int32_t> m_told;
};

TEST_F(CutsceneTimelineEditorTest, LoadsItsPanelWithTheScrubSliderAndRowButtons) {
    ui::UIWidget* panel = m_strip->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsVisible());
    for (const char* name : {"scrub", "ArrowUp", "ArrowDown", "ScrubTxt"})
        EXPECT_NE(panel->FindChild(name), nullptr) << name;
    // The text is written by Update, not on loading. It reads first frame, last frame, then
    // current frame, which starts at 1.
    m_strip->Update(0.0f);
    EXPECT_EQ(panel->FindChild("ScrubTxt")->GetText(), "0..90 : 1");
}

TEST_F(CutsceneTimelineEditorTest, ZoomAndPageKeysKeepTheirRanges) {
    AddRows(1);
    // A press widens the view by 5 frames: 90 + 6 * 5 = 120. The limit of 300 is reached 36
    // presses later and the rest do nothing. With Ctrl it narrows by 5, so 58 of the 60 presses
    // bring it down to 10.
    Press(CutsceneTimelineEditor::kKeyX, 6);
    EXPECT_EQ(m_strip->GetVisibleFrames(), 120);
    Press(CutsceneTimelineEditor::kKeyX, 60);
    EXPECT_EQ(m_strip->GetVisibleFrames(), 300);
    for (int i = 0; i < 60; ++i) CtrlPress(CutsceneTimelineEditor::kKeyX);
    EXPECT_EQ(m_strip->GetVisibleFrames(), 10);
    CtrlPress(CutsceneTimelineEditor::kKeyX);
    EXPECT_EQ(m_strip->GetVisibleFrames(), 10);

    // A page is 30 frames even though just 10 are visible here. The first frame stops at 300 after
    // ten presses.
    std::vector<int32_t> firsts;
    for (int i = 0; i < 12; ++i) {
        Press(CutsceneTimelineEditor::kKeyP);
        firsts.push_back(m_strip->GetFirstFrame());
    }
    EXPECT_EQ(firsts, (std::vector<int32_t>{30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 300, 300}));
    // The current frame is kept inside the visible frames as they move.
    EXPECT_EQ(m_strip->GetCurrentFrame(), 300);
    Press(CutsceneTimelineEditor::kKeyO, 9);
    EXPECT_EQ(m_strip->GetFirstFrame(), 30);
    Press(CutsceneTimelineEditor::kKeyO);
    EXPECT_EQ(m_strip->GetFirstFrame(), 0);
    Press(CutsceneTimelineEditor::kKeyO);
    EXPECT_EQ(m_strip->GetFirstFrame(), 0);
}

TEST_F(CutsceneTimelineEditorTest, FrameStepsStayInsideTheVisibleFramesAndTellTheOwner) {
    AddRows(1);
    // From frame 1 it takes 89 steps to reach 90; the other presses are held at the end.
    Press(CutsceneTimelineEditor::kKeyRight, 95);
    EXPECT_EQ(m_strip->GetCurrentFrame(), 90);  // the last visible frame
    ASSERT_FALSE(m_told.empty());
    EXPECT_EQ(m_told.back(), 90);
    auto* slider = dynamic_cast<ui::UISliderBase*>(m_strip->GetPanel()->FindChild("scrub"));
    ASSERT_NE(slider, nullptr);
    // The slider follows the keys as a share of the visible frames: 90 of 90 is 1, and frame 0 is
    // 0.
    EXPECT_FLOAT_EQ(slider->GetValue(true), 1.0f);
    Press(CutsceneTimelineEditor::kKeyLeft, 100);
    EXPECT_EQ(m_strip->GetCurrentFrame(), 0);
    EXPECT_FLOAT_EQ(slider->GetValue(true), 0.0f);
}

TEST_F(CutsceneTimelineEditorTest, PageKeysJumpToTheNearestKey) {
    Press(CutsceneTimelineEditor::kKeyPageDown);  // no rows: nothing to jump to
    EXPECT_EQ(m_strip->GetCurrentFrame(), 1);
    AddRows(2);
    std::vector<int32_t> frames;
    for (int i = 0; i < 4; ++i) {
        Press(CutsceneTimelineEditor::kKeyPageDown);
        frames.push_back(m_strip->GetCurrentFrame());
    }
    // Both tracks count, as 40 is keyed in Alpha alone. The two rows hold the same keys, yet a
    // shared frame is one stop. Past the last key the frame stays at 40.
    EXPECT_EQ(frames, (std::vector<int32_t>{10, 20, 40, 40}));
    Press(CutsceneTimelineEditor::kKeyPageUp);
    EXPECT_EQ(m_strip->GetCurrentFrame(), 20);
    EXPECT_EQ(m_told.back(), 20);
}

TEST_F(CutsceneTimelineEditorTest, UpAndDownSelectRowsAndCtrlSwapsThem) {
    AddRows(3);
    CutsceneTimeline* first = &m_timelines[0]->timeline;
    CutsceneTimeline* second = &m_timelines[1]->timeline;
    CtrlPress(CutsceneTimelineEditor::kKeyUp);  // the top row stays on top
    EXPECT_EQ(m_strip->GetSelectedRow(), 0);
    EXPECT_FALSE(m_strip->GetOrderChanged());
    EXPECT_EQ(m_strip->GetRow(0)->timeline, first);

    Press(CutsceneTimelineEditor::kKeyDown, 5);
    EXPECT_EQ(m_strip->GetSelectedRow(), 2);
    Press(CutsceneTimelineEditor::kKeyUp);
    EXPECT_EQ(m_strip->GetSelectedRow(), 1);
    // The selection travels with the moved row: the second timeline goes from index 1 to 0 and
    // stays selected.
    CtrlPress(CutsceneTimelineEditor::kKeyUp);
    EXPECT_EQ(m_strip->GetSelectedRow(), 0);
    EXPECT_TRUE(m_strip->GetOrderChanged());
    EXPECT_EQ(m_strip->GetRow(0)->timeline, second);
    EXPECT_EQ(m_strip->GetRow(1)->timeline, first);
    EXPECT_EQ(m_strip->GetSelectedTimeline(), second);

    // Locked keys: rows and zoom stay, frame keys still work.
    m_strip->SetKeysLocked(true);
    Press(CutsceneTimelineEditor::kKeyDown);
    Press(CutsceneTimelineEditor::kKeyX);
    Press(CutsceneTimelineEditor::kKeyRight);
    EXPECT_EQ(m_strip->GetSelectedRow(), 0);
    EXPECT_EQ(m_strip->GetVisibleFrames(), 90);
    EXPECT_EQ(m_strip->GetCurrentFrame(), 2);

    // Names match regardless of case, and selecting by name works while the keys are locked. An
    // unknown name clears the selection instead of keeping the old one.
    m_strip->SelectRowByName("ROW2");
    EXPECT_EQ(m_strip->GetSelectedRow(), 2);
    m_strip->SelectRowByName("none");
    EXPECT_EQ(m_strip->GetSelectedRow(), -1);
    EXPECT_EQ(m_strip->GetSelectedTimeline(), nullptr);
}

TEST_F(CutsceneTimelineEditorTest, DrawsSixRowsFromOneAboveTheSelectedAndTheFilterText) {
    AddRows(7);
    m_strip->GetRow(2)->greyed = true;
    m_strip->SelectRowByName("row1");
    m_strip->SetPropertyText("Pos");
    fonts::FontManager::Instance().RenderCache();  // whatever an earlier test queued
    // Cleared after RenderCache, since queued texts drawn with the default font may land in the
    // same list.
    m_font.labels.clear();
    m_strip->Render();
    // The selected row shows one line per track the filter lets through, with its name.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"row0", "Pos", ">row1", "row2", "row3", "row4", "row5"}));
    EXPECT_EQ(m_strip->GetFirstRow(), 0);
    // Index 3 is row2, because the selected row put its track line "Pos" ahead of its own name.
    EXPECT_EQ(m_font.labels[3].colour, kGrey);
    EXPECT_EQ(m_font.labels[0].colour, 0xFFFFFFFFu);
    bool filterShown = false;
    // The filter text goes through the print queue rather than straight to the font, so it is
    // missing from the labels and has to be looked up here.
    for (const auto& record : fonts::FontManager::Instance().GetPrintQueue())
        filterShown = filterShown || record.text == "Editing property Pos";
    EXPECT_TRUE(filterShown);
    for (size_t i = 1; i < 6; ++i) EXPECT_GT(m_strip->GetRow(i)->rectMin.y, m_strip->GetRow(i - 1)->rectMin.y) << i;
    EXPECT_EQ(m_strip->GetRow(6)->rectMax.y, 0.0f);  // the seventh row is not reached

    // Selecting the last row draws from the one above it.
    m_strip->SelectRowByName("row6");
    m_font.labels.clear();
    m_strip->Render();
    EXPECT_EQ(m_strip->GetFirstRow(), 5);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"row5", "Pos", ">row6"}));
}

TEST_F(CutsceneTimelineEditorTest, MouseGrabsMovesAndDeletesKeys) {
    AddRows(2);
    CutsceneTimeline& second = m_timelines[1]->timeline;
    m_strip->Render();
    // A left click on a key of the second row grabs it and selects the row.
    m_strip->OnMouseDown(0, KeyCentre(1, "Pos", 10));
    EXPECT_EQ(m_strip->GetSelectedRow(), 1);
    ASSERT_TRUE(m_strip->GetRow(1)->selection.active);
    m_strip->Update(0.0f);
    auto* slider = dynamic_cast<ui::UISliderBase*>(m_strip->GetPanel()->FindChild("scrub"));
    ASSERT_NE(slider, nullptr);

    // Dropped on the frame of the other key: refused, both keys stay.
    m_strip->OnMouseHeld(0, KeyCentre(1, "Pos", 20));
    m_strip->OnMouseUp(0, KeyCentre(1, "Pos", 20));
    EXPECT_EQ(KeyFrames(second, "Pos"), (std::vector<int32_t>{10, 20}));
    EXPECT_FALSE(m_strip->GetRow(1)->selection.active);

    // Dropped on a free frame: the key moves there.
    m_strip->Render();
    // Measured after a new Render: selecting the second row gave it a line per track, which moved
    // the keys from where the first drawing had them.
    const Vec2 grab = KeyCentre(1, "Pos", 10);
    m_strip->OnMouseDown(0, grab);
    Vec2 min, max;
    CutsceneTimelineEditor::Row& row = *m_strip->GetRow(1);
    // Frame 15 has no key to ask for, so its box is computed. Only the x is taken from it; the y
    // of the grab keeps the pointer level.
    row.timeline->KeyBox(15, 1, min, max, row.view);
    const Vec2 target{(min.x + max.x) * 0.5f, grab.y};
    m_strip->OnMouseHeld(0, target);
    m_strip->OnMouseUp(0, target);
    EXPECT_EQ(KeyFrames(second, "Pos"), (std::vector<int32_t>{15, 20}));

    // A right click on a key deletes it; the row selection stays where it was.
    m_strip->Render();
    m_strip->OnMouseDown(1, KeyCentre(1, "Pos", 20));
    EXPECT_EQ(KeyFrames(second, "Pos"), (std::vector<int32_t>{15}));
    // Each row has its own timeline, so a deletion in the second leaves the same frame in the
    // first alone.
    EXPECT_EQ(KeyFrames(m_timelines[0]->timeline, "Pos"), (std::vector<int32_t>{10, 20}));
    EXPECT_FALSE(m_strip->GetRow(1)->selection.active);

    // A left click in the first row's label area selects it.
    m_strip->Render();
    const CutsceneTimelineEditor::Row& top = *m_strip->GetRow(0);
    m_strip->OnMouseDown(0, {(top.rectMin.x + top.rectMax.x) * 0.5f, (top.rectMin.y + top.rectMax.y) * 0.5f});
    EXPECT_EQ(m_strip->GetSelectedRow(), 0);
    // The top left corner belongs to the row, and RowAt returns the stored row itself, not a copy.
    EXPECT_EQ(m_strip->RowAt(top.rectMin), &top);
}

TEST_F(CutsceneTimelineEditorTest, ScrubSliderAndRowButtonsAsTheirWidgetsReport) {
    AddRows(8);
    ui::UIWidget* panel = m_strip->GetPanel();
    auto* slider = dynamic_cast<ui::UISliderBase*>(panel->FindChild("scrub"));
    ASSERT_NE(slider, nullptr);
    Press(CutsceneTimelineEditor::kKeyP);
    slider->SetValue(0.5f);
    // Setting the value is followed by the event a dragged slider would report. Half of the 90
    // visible frames is 45, counted from the first frame, 30, and not from 0.
    slider->FireEvent(ui::kEventSliderChange);
    EXPECT_EQ(m_strip->GetCurrentFrame(), 30 + 45);
    EXPECT_EQ(m_told.back(), 75);

    std::vector<int32_t> firstRows;
    for (int i = 0; i < 4; ++i) {
        panel->FindChild("ArrowDown")->FireEvent(ui::kEventLmbRelease);
        firstRows.push_back(m_strip->GetFirstRow());
    }
    for (int i = 0; i < 4; ++i) {
        panel->FindChild("ArrowUp")->FireEvent(ui::kEventLmbRelease);
        firstRows.push_back(m_strip->GetFirstRow());
    }
    // With eight rows scrolling down stops at 3, which leaves rows 3 to 7 in reach; scrolling up
    // stops at 0.
    EXPECT_EQ(firstRows, (std::vector<int32_t>{1, 2, 3, 3, 2, 1, 0, 0}));
}

TEST_F(CutsceneTimelineEditorTest, RowsBelowThePanelAreNotDrawn) {
    // A panel six lines high: the top row and the selected row fit, the rest do not.
    m_strip.reset();
    ui::UIManager::GetInstance().RemoveAllPanels();
    const std::string file = WriteFile("ui/short_timeline.ui", R"(Panel = {
        Name = "editor_timeline", Pos = { 0, 600 / 768 }, Size = { 1, 120 / 768 },
        Children = {
            { Type = "slider", Name = "scrub", Pos = { 120 / 1366, 0 }, Size = { 1100 / 1366, 16 / 768 } },
        },
    })");
    // The panel has to be in the manager before the new strip is made, which then uses it in place
    // of the demo panel. It has no arrow buttons and no text, so the strip must manage without
    // them.
    ASSERT_NE(ui::UIManager::GetInstance().AddPanelEx(file), nullptr);
    m_strip = std::make_unique<CutsceneTimelineEditor>();
    AddRows(6);
    m_strip->SetPropertyText("Pos");
    m_font.labels.clear();
    m_strip->Render();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Pos", ">row0", "row1"}));
    // Rows that are not drawn are still given a place, one below the other. The panel ends at 600
    // + 120 = 720 pixels, and the last row starts beyond that.
    for (size_t i = 1; i < 6; ++i) EXPECT_GT(m_strip->GetRow(i)->rectMin.y, m_strip->GetRow(i - 1)->rectMin.y) << i;
    EXPECT_GT(m_strip->GetRow(5)->rectMin.y, 720.0f / 768.0f);
}

TEST_F(CutsceneTimelineEditorTest, ClearRowsResetsTheView) {
    AddRows(2);
    Press(CutsceneTimelineEditor::kKeyX);
    Press(CutsceneTimelineEditor::kKeyP);
    m_strip->SetPropertyText("Pos");
    // Rows are removed by timeline, not by index, and the ones after it move up.
    m_strip->RemoveRow(&m_timelines[0]->timeline);
    ASSERT_EQ(m_strip->GetRowCount(), 1u);
    EXPECT_EQ(m_strip->GetRow(0)->timeline, &m_timelines[1]->timeline);
    // A row without a timeline is refused and the count stays.
    m_strip->AddRow("none", nullptr, 0);
    EXPECT_EQ(m_strip->GetRowCount(), 1u);
    m_strip->ClearRows();
    EXPECT_EQ(m_strip->GetRowCount(), 0u);
    EXPECT_EQ(m_strip->GetVisibleFrames(), 90);
    EXPECT_EQ(m_strip->GetFirstFrame(), 0);
    // Clearing sets the current frame to 0, unlike a new strip, which starts at 1.
    EXPECT_EQ(m_strip->GetCurrentFrame(), 0);
    EXPECT_TRUE(m_strip->GetPropertyText().empty());
    // No rows were swapped here; removing and clearing rows is enough to leave the order marked as
    // changed.
    EXPECT_TRUE(m_strip->GetOrderChanged());
}

}  // namespace timelineeditortest
