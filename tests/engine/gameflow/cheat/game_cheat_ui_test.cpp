// The cheat panel through the process's UI manager: its pages, rows and buttons, Ctrl+C,
// and the refusals without cheats.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/cheat/game_cheat_ui.h"
#include "engine/ui/code/ui_code_panel.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/modifier_keys.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/ui/input_test_support.h"
#include "tests/support/gameflow/cheat_hooks.h"

namespace {

using gameflow::GameCheatUI;

using gameflowtest::CheatHooks;

// Drives the cheat panel by calling its static handlers and ticks directly, then checks the pages,
// row texts, buttons and visibility that result. Entries added under a name gather into pages;
// attaching builds a panel with as many rows as the subclass here reports, and a tick fills the
// row texts from the page list or the open page. A test therefore clicks first and runs a frame
// before it reads texts. The UI manager, the registry and the list of activations outlive a test,
// so the fixture resets them.
class TestCheatUI : public GameCheatUI {
public:
    explicit TestCheatUI(int32_t rows) : m_rows(rows) {}
    int32_t GetRowCount() const override { return m_rows; }
    math::Vec2 GetSizeFactors() const override { return {0.8f, 1.0f}; }

private:
    int32_t m_rows;
};

// Labels report the user value; activating counts.
std::vector<uint32_t> g_activated;
// One callback serves both drawing and clicking: with activate false it only answers the text, so
// refreshing the rows leaves the list untouched. Recording the user value shows which entry ran,
// not just that one did.
std::string Label(bool activate, uint32_t user) {
    if (activate) g_activated.push_back(user);
    return "cheat " + std::to_string(user);
}

class CheatPanel : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        UI().RemoveAllPanels();
        ui::WidgetHost::SetCurrent(&UI());
        g_activated.clear();
        GameCheatUI::Instance().visible = false;
    }
    void TearDown() override {
        GameCheatUI::Registry& registry = GameCheatUI::Instance();
        // Rows hold plain pointers to button widgets, so they go before the panel. The UI manager
        // is emptied before it stops being the current host.
        registry.rows.clear();
        registry.pages.clear();
        registry.panel.reset();
        registry.visible = false;
        UI().RemoveAllPanels();
        ui::WidgetHost::SetCurrent(nullptr);
        SpriteTest::TearDown();
    }
    static ui::UIManager& UI() { return ui::UIManager::GetInstance(); }
    static GameCheatUI::Registry& Registry() { return GameCheatUI::Instance(); }

    void AttachWithRows(int32_t rows) { GameCheatUI::Attach(std::make_unique<TestCheatUI>(rows)); }
    // One frame after a forced refresh.
    static void Frame() {
        // The row texts are refreshed on a timer. A negative remainder makes the next tick refresh
        // at once, where a single 16 ms tick might otherwise leave the old texts standing.
        Registry().refresh.m_remaining = -1.0f;
        GameCheatUI::Tick(0.016f);
    }
    static void Show() {
        Registry().visible = true;
        Frame();
    }
    static std::vector<std::string> RowTexts() {
        std::vector<std::string> texts;
        // A row without a button yields "?", which matches neither a blank row nor a label, so a
        // missing button shows up in the comparison.
        for (const auto& row : Registry().rows) texts.push_back(row->button ? row->button->GetText() : "?");
        return texts;
    }
    // Null before a panel is attached as well as for an unknown name.
    static ui::UIWidget* Button(const std::string& name) {
        ui::UIWidget* panel = Registry().panel ? Registry().panel->GetPanelWidget() : nullptr;
        return panel ? panel->FindChild(name) : nullptr;
    }
    // Calls the handler with what a left-button release would bring. The row index is not checked,
    // so it must be below the attached row count.
    static void ClickRow(int32_t row) { GameCheatUI::OnRowClicked(&Registry(), ui::kEventLmbRelease, Registry().rows[row]->button); }
    static void Down() { GameCheatUI::OnDown(&Registry(), ui::kEventLmbRelease, Button("__DOWN")); }
    static void Up() { GameCheatUI::OnUp(&Registry(), ui::kEventLmbRelease, Button("__UP")); }
    static void Quit() { GameCheatUI::OnQuit(&Registry(), ui::kEventLmbRelease, Button("__QUIT")); }

    // Built anew with the fixture for each test; clearing its cheats flag turns cheats off for the
    // rest of that test.
    CheatHooks m_hooks;
};

TEST_F(CheatPanel, AttachBuildsTheRowsAndButtonsAndDropsEntriesAddedBefore) {
    GameCheatUI::AddEntry("Early", &Label, 1);
    AttachWithRows(12);
    EXPECT_EQ(GameCheatUI::FindPage("Early"), nullptr) << "attaching drops every page";
    ASSERT_NE(Registry().panel, nullptr);
    ASSERT_NE(Registry().panel->GetPanelWidget(), nullptr);
    EXPECT_EQ(Registry().panel->GetPanelWidget()->GetName(), "__CHEAT_PANEL");
    ASSERT_EQ(Registry().rows.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_NE(Button("_ROW_" + std::to_string(i)), nullptr) << i;
    for (const char* name : {"__UP", "__DOWN", "__QUIT"}) EXPECT_NE(Button(name), nullptr) << name;
    // Rows are stacked down the panel; the buttons stand to their right.
    EXPECT_LT(Button("_ROW_0")->GetPos().y, Button("_ROW_1")->GetPos().y);
    EXPECT_GE(Button("__UP")->GetPos().x, Button("_ROW_0")->GetPos().x + Button("_ROW_0")->GetSize().x);
    // The first tick hides the panel while it is not wanted.
    GameCheatUI::Tick(0.016f);
    EXPECT_FALSE(Registry().panel->IsVisible());
}

TEST_F(CheatPanel, PagesListFirstAndOpenByRowAndNamesMatchWithoutCase) {
    AttachWithRows(12);
    GameCheatUI::AddEntry("Demo", &Label, 1);
    GameCheatUI::AddEntry("demo", &Label, 2);  // the same page
    GameCheatUI::AddEntry("Tools", nullptr, 3);
    GameCheatUI::AddEntry("Level", &Label, 4);
    Show();
    ASSERT_EQ(Registry().pages.size(), 3u);
    // "demo" joined "Demo" under the first spelling, leaving three pages; resize pads the list
    // with empty strings up to the twelve rows.
    std::vector<std::string> expected = {"Demo", "Tools", "Level"};
    expected.resize(12);
    EXPECT_EQ(RowTexts(), expected) << "rows 3 to 11 are blank";
    Down();  // 0 is not below 3 - 12
    EXPECT_EQ(Registry().pageListScroll, 0);

    ClickRow(0);
    Frame();
    EXPECT_EQ(Registry().currentPage, "Demo");
    EXPECT_EQ(RowTexts()[0], "cheat 1");
    EXPECT_EQ(RowTexts()[1], "cheat 2");
    ClickRow(1);
    // The frames before asked for labels without activating, so the click on the second entry adds
    // the only value, 2.
    EXPECT_EQ(g_activated, std::vector<uint32_t>{2});

    // An entry without a callback keeps its text and does nothing.
    Quit();
    Frame();
    ClickRow(1);
    Frame();
    // This is the text an entry starts with; having no callback, nothing replaces it.
    EXPECT_EQ(RowTexts()[0], "nothing yet");
    ClickRow(0);
    EXPECT_EQ(g_activated.size(), 1u);

    // Quit goes from a page to the list, and from the list to hidden.
    Quit();
    EXPECT_TRUE(Registry().currentPage.empty());
    Quit();
    EXPECT_FALSE(Registry().visible);
    // The panel follows the visible flag in a tick, so one must run before its own visibility is
    // checked.
    GameCheatUI::Tick(0.016f);
    EXPECT_FALSE(Registry().panel->IsVisible());
}

TEST_F(CheatPanel, APageOfFourteenEntriesScrollsDownTwiceInTwelveRows) {
    AttachWithRows(12);
    for (uint32_t i = 0; i < 14; ++i) GameCheatUI::AddEntry("Many", &Label, i);
    Show();
    ClickRow(0);
    // Scrolling down stops at 14 - 12 = 2, so three of the five clicks change nothing. The first
    // row then shows entry 2 and the last one entry 2 + 11 = 13.
    for (int i = 0; i < 5; ++i) Down();
    Frame();
    EXPECT_EQ(GameCheatUI::FindPage("many")->scroll, 2);
    EXPECT_EQ(RowTexts().front(), "cheat 2");
    EXPECT_EQ(RowTexts().back(), "cheat 13");
    for (int i = 0; i < 5; ++i) Up();
    Frame();
    EXPECT_EQ(GameCheatUI::FindPage("many")->scroll, 0);
}

TEST_F(CheatPanel, AnEntryLabelledAsAPageOpensThatPage) {
    AttachWithRows(4);
    GameCheatUI::AddEntry("First", nullptr, 0);
    GameCheatUI::AddEntry("Second", nullptr, 0);
    // Without a callback the entry keeps this text. It differs from the page's name in case, so
    // opening it also relies on the lookup ignoring case.
    Registry().pages[0]->entries[0]->text = "SECOND";
    Show();
    ClickRow(0);
    Frame();
    ClickRow(0);  // shows "SECOND"
    EXPECT_EQ(Registry().currentPage, "SECOND");
    // The current page holds the label's spelling, not the page's, so it has to be resolved
    // through the lookup rather than compared by name.
    EXPECT_EQ(GameCheatUI::FindPage(Registry().currentPage), Registry().pages[1].get());
}

TEST_F(CheatPanel, CtrlCTogglesUnlessATextIsEditedOrCheatsAreOff) {
    inputtest::FakeInputHost host;
    AttachWithRows(4);
    input::Keyboard& keyboard = input::Keyboard::GetInstance();
    // Control is read from the host while C arrives as a keyboard event. The tick has to fall
    // between press and release to see the key down; the release and update afterwards let the
    // next call count as a new press.
    const auto pressCtrlC = [&] {
        host.systemKeysDown = {input::kVkLeftControl};
        keyboard.OnKeyDown(67);
        GameCheatUI::Tick(0.016f);
        keyboard.OnKeyUp(67);
        keyboard.Update(0.016f);
        host.systemKeysDown.clear();
    };
    GameCheatUI::Tick(0.016f);  // hides the panel the attach built
    pressCtrlC();
    EXPECT_TRUE(Registry().visible);
    GameCheatUI::Tick(0.016f);
    EXPECT_TRUE(Registry().panel->IsVisible());

    // While a text is edited the keys belong to it, and the rows keep their texts.
    ui::UICodePanel form;
    form.CreatePanel("Form", {0.0f, 0.0f}, nullptr);
    UI().SetEditFocus(form.AddTextEntry("Field", {0.0f, 0.0f}, {-1.0f, -1.0f}, nullptr, nullptr));
    ASSERT_NE(UI().GetEditedText(), nullptr);
    pressCtrlC();
    EXPECT_TRUE(Registry().visible);
    UI().SetEditFocus(nullptr);
    // With the focus gone the same keys toggle again, taking the flag from true to false.
    pressCtrlC();
    EXPECT_FALSE(Registry().visible);
    GameCheatUI::Tick(0.016f);
    EXPECT_FALSE(Registry().panel->IsVisible());

    // Without cheats nothing toggles and the panel is neither shown nor hidden.
    m_hooks.cheats = false;
    pressCtrlC();
    EXPECT_FALSE(Registry().visible);
    // The keys cannot set the flag now, so it is set by hand; the panel was hidden before and the
    // tick leaves it that way.
    Registry().visible = true;
    GameCheatUI::Tick(0.016f);
    EXPECT_FALSE(Registry().panel->IsVisible());
    // Nor can a panel be attached.
    GameCheatUI::AddEntry("Kept", nullptr, 0);
    AttachWithRows(4);
    // A successful attach would have dropped every page, so the surviving page proves the refusal.
    EXPECT_NE(GameCheatUI::FindPage("Kept"), nullptr);
}

}  // namespace
