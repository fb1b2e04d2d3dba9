// The shop's cheat pages and the level picker on the process's UI manager, with a Stages
// table read from a real file and a real profile: row order and labels, what the rows do,
// the picker's order and pick, and nothing at all without cheats.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/names/name_hash.h"
#include "engine/gameflow/cheat/game_cheat_ui.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/objects/developer/wvh_debug_flags.h"
#include "wvh/objects/developer/wvh_game_cheat_ui.h"
#include "wvh/objects/developer/wvh_stages_select.h"
#include "tests/support/gameflow/cheat_hooks.h"

namespace {

using gameflow::GameCheatUI;

using gameflowtest::CheatHooks;

// The UI manager, cheat registry, debug flags, stages table and save data are shared by the whole
// process. Each test therefore starts and ends by emptying them, or its pages, switches and
// profile would show up in the next one.
class CheatRowsTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        UI().RemoveAllPanels();
        // Widgets are built against the current host, so it is set before a test calls Build.
        ui::WidgetHost::SetCurrent(&UI());
        ResetFlags();
        LoadStages("{ Name = 'first', Index = 1 }, { Name = 'second', Index = 2 }");
        wvh::WVHSaveData::Instance().Clear();
        // The save data takes ownership of the new profile in slot 0. The slot must also be made
        // current, since Profile() and the cheat rows work on the current profile.
        wvh::WVHSaveData::Instance().SetProfileAt(std::make_unique<wvh::WVHProfile>(), 0);
        wvh::WVHSaveData::Instance().SetCurrentProfile(0);
    }
    void TearDown() override {
        // Torn down from the users to what they use: the flags release what they hold, the rows go
        // before the panel whose buttons they point to, and the sprite support underneath goes
        // last.
        ResetFlags();
        GameCheatUI::Registry& registry = GameCheatUI::Instance();
        registry.rows.clear();
        registry.pages.clear();
        registry.panel.reset();
        registry.visible = false;
        wvh::WVHSaveData::Instance().Clear();
        // Writes an empty table and loads it, which needs the test's folder and so has to happen
        // before the base class cleans up.
        LoadStages("");
        UI().RemoveAllPanels();
        ui::WidgetHost::SetCurrent(nullptr);
        SpriteTest::TearDown();
    }
    static void ResetFlags() {
        wvh::DebugFlags& flags = Flags();
        flags.Release();
        for (bool& on : flags.m_Switches) on = false;
        flags.m_SelectedLevel.clear();
    }
    // Goes through a real file, and each load replaces the table read before. An empty string
    // gives a table without stages.
    void LoadStages(const std::string& entries) {
        WriteFile(wvh::WVHStagesData::kFileName, "Stages = { " + entries + " }\n");
        wvh::WVHStagesData::Instance().Load();
    }
    static ui::UIManager& UI() { return ui::UIManager::GetInstance(); }
    static wvh::DebugFlags& Flags() { return wvh::GetDebugFlags(); }
    // Dereferences the current profile unchecked, so it must not be used after the save data has
    // been cleared.
    static wvh::WVHProfile& Profile() { return *wvh::WVHSaveData::Instance().GetCurrentProfile(); }

    // The label after applying (or refreshing) every entry of a page, in order.
    static std::vector<std::string> Labels(const std::string& page, bool apply) {
        std::vector<std::string> labels;
        // A page that does not exist gives an empty list, which a comparison then reports, instead
        // of a crash.
        const gameflow::CheatPage* found = GameCheatUI::FindPage(page);
        if (!found) return labels;
        // With apply false a callback just returns its label; with true it acts first and returns
        // the label that holds afterwards.
        for (const auto& entry : found->entries) labels.push_back(entry->callback(apply, entry->user));
        return labels;
    }
    // The page has to exist, as the pointer is not checked. An index past the last entry throws
    // from at().
    static gameflow::CheatEntry& Entry(const std::string& page, size_t index) {
        return *GameCheatUI::FindPage(page)->entries.at(index);
    }
    static std::string Apply(const std::string& page, size_t index) {
        gameflow::CheatEntry& entry = Entry(page, index);
        return entry.callback(true, entry.user);
    }
    // False both for a picker that was never built and for one that is hidden.
    static bool PickerShown() { return Flags().m_StagesSelect && Flags().m_StagesSelect->IsVisible(); }

    // Answers whether cheats are allowed. They are on unless a test clears the flag, which has to
    // happen before the first Build or Tick.
    CheatHooks m_hooks;
};

TEST_F(CheatRowsTest, PagesRowsAndLabelsInTheirOrderAndClosedAfterBuilding) {
    // Opened before Build on purpose: building must leave the panel closed even if it was asked
    // for earlier.
    Flags().SetCheatPanelOpen(true);
    Flags().Build();
    ASSERT_NE(GameCheatUI::Instance().panel, nullptr);
    EXPECT_EQ(GameCheatUI::Instance().panel->GetRowCount(), 12);
    EXPECT_EQ(GameCheatUI::Instance().panel->GetButtonOffImage(), "framework/dark.png");
    EXPECT_FALSE(Flags().IsCheatPanelOpen());
    EXPECT_FALSE(GameCheatUI::Instance().panel->IsVisible());

    std::vector<std::string> pages;
    for (const auto& page : GameCheatUI::Instance().pages) pages.push_back(page->name);
    EXPECT_EQ(pages, (std::vector<std::string>{"dd", "level", "cheats"}));

    const std::vector<std::string> names = {"DRAW_FPS",         "DRAW_GRID",        "DRAW_CUSTOMER_DEBUG",
                                            "DRAW_PATHS",       "DRAW_PROP_DEBUG",  "DRAW_ACTOR_DEBUG",
                                            "DRAW_DECO_DEBUG",  "DRAW_WAYPOINTS"};
    // Switch index for each row above. Rows and switches part ways after DRAW_PATHS: rows 4, 5 and
    // 6 drive switches 5, 6 and 4, so a row number cannot be used as a switch index.
    const std::vector<int> indices = {0, 1, 2, 3, 5, 6, 4, 7};
    std::vector<std::string> expected;
    for (const std::string& name : names) expected.push_back("Toggle " + name + " : <OFF>");
    EXPECT_EQ(Labels("dd", false), expected);
    // Each row drives its own switch: applying row i turns on exactly that index.
    for (size_t row = 0; row < names.size(); ++row) {
        SCOPED_TRACE(names[row]);
        EXPECT_EQ(Apply("dd", row), "Toggle " + names[row] + " : <ON>");
        for (int i = 0; i < 8; ++i) EXPECT_EQ(Flags().m_Switches[i], i == indices[row]) << i;
        EXPECT_EQ(Apply("dd", row), "Toggle " + names[row] + " : <OFF>");
    }
    EXPECT_EQ(Labels("level", false), std::vector<std::string>{"select level"});
    EXPECT_EQ(Labels("cheats", false),
              (std::vector<std::string>{"add 5000 cash", "unlock all levels", "reset tip popups"}));
}

TEST_F(CheatRowsTest, ARefreshNeverTogglesAndTheShownRowsFollowTheSwitches) {
    Flags().Build();
    Flags().m_Switches[wvh::DRAW_GRID] = true;
    // The odd number matters: if a refresh toggled, three of them would leave the switch off,
    // while two would cancel out and hide it.
    for (int refresh = 0; refresh < 3; ++refresh) Labels("dd", false);
    EXPECT_TRUE(Flags().m_Switches[wvh::DRAW_GRID]);
    for (int i = 0; i < wvh::DebugFlags::kSwitchCount; ++i)
        EXPECT_EQ(Flags().m_Switches[i], i == wvh::DRAW_GRID) << i;

    // Through the panel itself: open the "dd" page and click the DRAW_GRID row.
    GameCheatUI::Registry& registry = GameCheatUI::Instance();
    Flags().SetCheatPanelOpen(true);
    Flags().Tick(0.016f);  // shows the panel on its page list
    // Sets the page directly instead of clicking its row in the page list.
    registry.currentPage = "dd";
    // A negative remainder makes the refresh timer due, so the next tick rewrites the row labels
    // at once instead of waiting out the interval.
    registry.refresh.m_remaining = -1.0f;
    Flags().Tick(0.016f);
    ASSERT_GE(registry.rows.size(), 2u);
    EXPECT_EQ(registry.rows[1]->button->GetText(), "Toggle DRAW_GRID : <ON>");
    // Calls the handler with the arguments a released left button would bring. The switch was on,
    // so the click turns it off.
    GameCheatUI::OnRowClicked(&registry, ui::kEventLmbRelease, registry.rows[1]->button);
    EXPECT_FALSE(Flags().m_Switches[wvh::DRAW_GRID]);
    registry.refresh.m_remaining = -1.0f;
    Flags().Tick(0.016f);
    EXPECT_EQ(registry.rows[1]->button->GetText(), "Toggle DRAW_GRID : <OFF>");
}

TEST_F(CheatRowsTest, CheatRowsChangeTheCurrentProfileOnlyWhenApplied) {
    // Index values 2, 9 and 4 tell the candidates apart: the highest is 9, the count is 3, and the
    // entry read last has 4.
    LoadStages("{ Name = 'a', Index = 2 }, { Name = 'b', Index = 9 }, { Name = 'c', Index = 4 }");
    Flags().Build();
    Profile().m_Money = 100;
    Profile().m_HighestStageUnlocked = 1;
    Profile().SetTipShown("tip_a", true);
    // A refresh of the whole page comes first and must leave money, stage and tips alone.
    Labels("cheats", false);
    EXPECT_EQ(Profile().m_Money, 100);
    EXPECT_EQ(Profile().m_HighestStageUnlocked, 1);

    Apply("cheats", 0);
    Apply("cheats", 0);
    EXPECT_EQ(Profile().m_Money, 10100) << "5000 twice";
    Apply("cheats", 1);
    EXPECT_EQ(Profile().m_HighestStageUnlocked, 4) << "the entry read last, not the highest Index";
    Apply("cheats", 2);
    // The tip is set by name but asked for by the hash of that name.
    EXPECT_FALSE(Profile().IsTipShown(names::HashedName("tip_a").hash));

    // Without a profile, or with no stages, the rows do nothing and keep their labels.
    LoadStages("");
    Apply("cheats", 1);
    EXPECT_EQ(Profile().m_HighestStageUnlocked, 4);
    // From here there is no current profile, so only the labels are compared. The rows are still
    // applied, and must cope with finding none.
    wvh::WVHSaveData::Instance().Clear();
    EXPECT_EQ(Labels("cheats", true),
              (std::vector<std::string>{"add 5000 cash", "unlock all levels", "reset tip popups"}));
}

TEST_F(CheatRowsTest, PickerListsStagesByIndexAndHandsThePickToTheRecord) {
    // Written in the order 3, 1, 2, so a picker that kept the file's order would fail the
    // comparison with the sorted names.
    LoadStages("{ Name = 'three', Index = 3 }, { Name = 'one', Index = 1 }, { Name = 'two', Index = 2 }");
    Flags().Build();
    ASSERT_NE(Flags().m_StagesSelect, nullptr);
    wvh::WVHStagesSelect& picker = *Flags().m_StagesSelect;
    ASSERT_NE(picker.GetPanelWidget(), nullptr);
    EXPECT_EQ(picker.GetPanelWidget()->GetName(), "CombatScroll");
    EXPECT_FALSE(PickerShown()) << "built hidden";
    // The rows are a fixed set of 12, and stages fill them from the top. With three stages, rows 3
    // to 11 stay blank.
    ASSERT_EQ(picker.GetRows().size(), 12u);

    const std::vector<std::string> sorted = {"one", "two", "three"};
    // Opened twice to show that the list is rebuilt each time: names appended on the second
    // opening would make six.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Flags().SetCheatPanelOpen(true);
        EXPECT_EQ(Apply("level", 0), "select level");
        EXPECT_TRUE(PickerShown());
        EXPECT_FALSE(Flags().IsCheatPanelOpen()) << "the picker is left alone on screen";
        EXPECT_EQ(picker.GetStageNames(), sorted);
        for (size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(picker.GetRows()[i].button->GetText(), sorted[i]);
        EXPECT_EQ(picker.GetRows()[3].text, "");
        // Hidden by hand so that the next round is a real opening, because "select level" does not
        // fill a picker that is already on screen.
        picker.GetPanelWidget()->SetVisible(false);
    }

    // "select level" with the picker on screen only closes the cheat panel.
    Apply("level", 0);
    // Opening the cheat panel does not hide the picker by itself; that is done in Tick. With no
    // tick in between, both are up when the row is applied.
    Flags().SetCheatPanelOpen(true);
    Apply("level", 0);
    EXPECT_TRUE(PickerShown());
    EXPECT_FALSE(Flags().IsCheatPanelOpen());

    // Opening the cheat panel puts the picker away.
    Flags().SetCheatPanelOpen(true);
    // Zero seconds is enough, since the picker is put away by state and not by a timer.
    Flags().Tick(0.0f);
    EXPECT_FALSE(PickerShown());

    // A click on a row picks its stage and hides the list; a second pick replaces the first;
    // a row past the list leaves nothing waiting.
    Apply("level", 0);
    // Row 1 counts from zero in the sorted list, which makes it "two".
    picker.GetRows()[1].button->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(Flags().m_SelectedLevel, "two");
    EXPECT_FALSE(PickerShown());
    picker.OnRowSelected(2);
    EXPECT_EQ(Flags().m_SelectedLevel, "three");
    // Row 5 exists among the 12 but has no stage behind it. Picking it clears the earlier "three"
    // instead of keeping it.
    picker.OnRowSelected(5);
    EXPECT_EQ(Flags().m_SelectedLevel, "");
}

TEST_F(CheatRowsTest, WithoutCheatsThereIsNoPanelNoRowsAndNoPicker) {
    // Cleared before the first tick, because that tick does the building. The flags then count as
    // built, so later ticks do not try again, but no panel, page or picker comes of it.
    m_hooks.cheats = false;
    Flags().Tick(0.016f);
    EXPECT_TRUE(Flags().IsBuilt());
    EXPECT_EQ(GameCheatUI::Instance().panel, nullptr);
    EXPECT_TRUE(GameCheatUI::Instance().pages.empty());
    EXPECT_EQ(Flags().m_StagesSelect, nullptr);
    EXPECT_EQ(UI().GetPanel("CombatScroll"), nullptr);
    // The switches still work for the editors and the drawing.
    Flags().m_Switches[wvh::DRAW_PATHS] = true;
    EXPECT_TRUE(wvh::IsDebugSwitchOn(wvh::DRAW_PATHS));
    // The count is one past the last switch, and asking for it must answer false instead of
    // reading beyond the array.
    EXPECT_FALSE(wvh::IsDebugSwitchOn(wvh::DebugFlags::kSwitchCount));
}

TEST_F(CheatRowsTest, AnAttachedPanelKeepsItsPagesAndGainsTheShopsPages) {
    GameCheatUI::Attach(std::make_unique<wvh::WVHGameCheatUI>());
    GameCheatUI::AddEntry("Demo", &wvh::DebugFlags::AddCashCheat, 0);
    // Remembered as a plain pointer to show that Build keeps the attached panel and does not put a
    // new one in its place.
    GameCheatUI* attached = GameCheatUI::Instance().panel.get();
    Flags().Build();
    EXPECT_EQ(GameCheatUI::Instance().panel.get(), attached);
    std::vector<std::string> pages;
    for (const auto& page : GameCheatUI::Instance().pages) pages.push_back(page->name);
    // Pages keep the order in which they were added, so "Demo" stays in front and the shop's three
    // follow.
    EXPECT_EQ(pages, (std::vector<std::string>{"Demo", "dd", "level", "cheats"}));
}

}  // namespace
