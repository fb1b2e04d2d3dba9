// The level with a level editor open: opening and closing it, the frame that stops after the
// objects and ticks the editor, the drawing that yields to an open picker and obeys the
// editor's hide switches, the stage set-up that skips play, and the editor's deletion.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recording_graphics.h"
#include "tests/wvh/level/level/level_fixture.h"

namespace level_editor_test {

using leveltest::LevelTest;
using leveltest::RecordingEditor;
using leveltest::RecordingHint;
using leveltest::RecordingMode;
using leveltest::RecordingTip;
using leveltest::TestLevel;
using leveltest::TickEntries;
using Lines = std::vector<std::string>;

class LevelEditorTest : public LevelTest {
protected:
    // A level with a tip popup, mode "m", a hint and actor "a", and its editor open.
    TestLevel& MakeEditedLevel() {
        TestLevel& level = MakeLevel();
        level.SetTipPopup(std::make_unique<RecordingTip>(&m_journal));
        m_Mode = Mode("m");
        level.UseModes({m_Mode});
        level.AddHint(std::make_unique<RecordingHint>(&level, &m_journal));
        level.AddObjects({Object("a", "ACTOR", 0.0f)});
        level.editorJournal = &m_journal;
        level.OpenEditor();
        m_journal.Clear();
        return level;
    }

    RecordingMode* m_Mode = nullptr;
};

TEST_F(LevelEditorTest, OpeningTakesTheFactorysEditorAndDropsTheCutscenes) {
    TestLevel& level = MakeLevel();
    // The framework's factory answers none: nothing changes.
    level.OpenEditor();
    EXPECT_EQ(level.GetEditor(), nullptr);
    EXPECT_FALSE(level.IsEditing());
    EXPECT_NE(level.GetCutsceneManager(), nullptr);

    level.editorJournal = &m_journal;
    level.OpenEditor();
    ASSERT_NE(level.GetEditor(), nullptr);
    EXPECT_EQ(level.GetEditor(), level.lastEditor);
    EXPECT_EQ(level.GetEditor()->GetLevel(), &level);
    EXPECT_TRUE(level.IsEditing());
    EXPECT_EQ(level.GetCutsceneManager(), nullptr);
    // A Clear under the editor makes no cutscene manager, event manager or HUD.
    level.Clear();
    EXPECT_EQ(level.GetCutsceneManager(), nullptr);
    EXPECT_EQ(level.GetEventManager(), nullptr);
    EXPECT_EQ(level.GetHUD(), nullptr);
    EXPECT_NE(level.GetController(), nullptr);

    // Opening again replaces the editor; closing deletes it and asks for a restart.
    m_journal.Clear();
    level.OpenEditor();
    EXPECT_EQ(m_journal.entries, (Lines{"editor.deleted"}));
    m_journal.Clear();
    level.CloseEditor();
    EXPECT_EQ(m_journal.entries, (Lines{"editor.deleted"}));
    EXPECT_EQ(level.GetEditor(), nullptr);
    EXPECT_FALSE(level.IsEditing());
    EXPECT_TRUE(level.IsRestartRequested());
}

// The objects get their step, then the editor; the hints, the mode queue and a requested
// restart wait until the editor closes.
TEST_F(LevelEditorTest, TickStopsAfterTheObjectsAndTicksTheEditor) {
    TestLevel& level = MakeEditedLevel();
    m_Mode->finishOnEnter = true;
    m_Mode->OnEnter();
    level.RequestRestart();
    m_journal.Clear();
    level.Tick(0.5f);
    EXPECT_EQ(TickEntries(m_journal),
              (Lines{"hud.Tick 0.5", "tip.Tick 0.5", "m.Tick 0.5", "a.Tick 0.5", "editor.Tick 0.5"}));
    EXPECT_TRUE(m_journal.With("m.OnExit").empty());
    EXPECT_EQ(level.GetCurrentMode(), m_Mode);
    EXPECT_EQ(level.HintCount(), 1u);
    EXPECT_TRUE(level.IsRestartRequested());
}

TEST_F(LevelEditorTest, DrawingWithTheEditorAndWithAPickerOpen) {
    testsupport::ScopedRecordingGraphics graphics;
    TestLevel& level = MakeEditedLevel();
    // Picker closed: the whole frame, the editor drawing where the HUD's popup backgrounds go.
    level.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(m_journal.entries, (Lines{"a.Shadow", "a.Render", "m.Render", "a.Debug", "controller.RenderDebug",
                                        "editor.Render", "hint.Render", "m.RenderOverlay"}));
    // Picker open: the editor draws alone, and the debug pass and the tips draw nothing.
    level.lastEditor->pickerOpen = true;
    m_journal.Clear();
    level.Render({3.0f, 4.0f}, 2.0f);
    level.RenderTips({3.0f, 4.0f}, 2.0f);
    EXPECT_EQ(m_journal.entries, (Lines{"editor.Render"}));
    EXPECT_EQ(level.GetCameraPos().x, 3.0f);
    EXPECT_EQ(level.GetZoom(), 2.0f);
    m_journal.Clear();
    level.RenderDebug({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(m_journal.entries.empty());
}

TEST_F(LevelEditorTest, HideSwitchesSkipPropsOrTheOtherObjectsInBothPasses) {
    struct Case {
        bool hideProps;
        bool hideOthers;
        Lines drawn;
    };
    const Case cases[] = {
        {false, false, {"p.Shadow", "a.Shadow", "d.Shadow", "p.Render", "a.Render", "d.Render"}},
        {true, false, {"a.Shadow", "d.Shadow", "a.Render", "d.Render"}},
        {false, true, {"p.Shadow", "p.Render"}},
        {true, true, {}},
    };
    testsupport::ScopedRecordingGraphics graphics;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hideProps) + "/" + std::to_string(c.hideOthers));
        TestLevel& level = MakeLevel();
        level.editorJournal = &m_journal;
        level.OpenEditor();
        level.AddObjects({Object("p", "PROP", 0.0f), Object("a", "ACTOR", 1.0f), Object("d", "DECO", 2.0f)});
        level.lastEditor->HideProps(c.hideProps);
        level.lastEditor->HideOtherObjects(c.hideOthers);
        m_journal.Clear();
        level.Render({0.0f, 0.0f}, 1.0f);
        Lines drawn;
        for (const std::string& entry : m_journal.entries)
            if (entry.ends_with(".Shadow") || (entry.ends_with(".Render") && entry.size() == 8)) drawn.push_back(entry);
        EXPECT_EQ(drawn, c.drawn);
        // The debug pass still sees every object.
        EXPECT_EQ(m_journal.With("p.Debug").size(), 1u);
    }
}

// Under an editor a stage only loads: no clearing, no mode queue, no play start, no first
// frame and no tip popup; a restart under the editor settles no reward.
TEST_F(LevelEditorTest, SetStageAndRestartSkipThePlaySetUp) {
    TestLevel& level = MakeLevel();
    level.loadAnswers = true;
    level.queueModes = [this](TestLevel&) { return std::vector<wvh::WVHLevelMode*>{Mode("m")}; };
    level.editorJournal = &m_journal;
    level.OpenEditor();
    level.AddObjects({Object("kept", "PROP", 0.0f)});
    m_journal.Clear();
    EXPECT_TRUE(level.SetStage("s1"));
    EXPECT_EQ(m_journal.entries, Lines{});
    EXPECT_EQ(level.GetCurrentMode(), nullptr);
    EXPECT_TRUE(level.Modes().empty());
    EXPECT_EQ(level.GetTipPopup(), nullptr);
    EXPECT_EQ(level.ObjectOrder(), (Lines{"kept"}));
    EXPECT_FALSE(level.CanOpenPauseMenu());

    EXPECT_TRUE(level.DoRestartLevel());
    EXPECT_TRUE(m_journal.entries.empty());
    EXPECT_FALSE(level.IsRestartRequested());
}

TEST_F(LevelEditorTest, TheLevelDeletesItsEditor) {
    MakeEditedLevel();
    m_Level.reset();
    EXPECT_EQ(m_journal.With("editor."), (Lines{"editor.deleted"}));
}

}  // namespace level_editor_test
