// The achievements' list panel on the real popup and UI managers: a scroll list whose items
// are the listed records, or numbered rows paged with the scroll buttons; hidden
// achievements, icons, progress bars and the share buttons of each row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "tests/engine/gameflow/achievements/achievements_test_support.h"

namespace achtest {
namespace {

// Checks the achievements' list panel in its two layouts, chosen by what the panel file contains:
// a scroll list with one item per listed record, or fixed numbered rows that page through the
// records. Each test writes a panel file first, then opens the panel, and reads back texts, icons
// and visibility from the widgets. Award levels and counters live in the stores, so after a change
// the panel is opened again or its rows refilled before the next look. Clicks go through the real
// UI, after at least one frame has run.
constexpr const char* kAchievements = R"(
    { Name = "Coins", Header = "COINS_H", Body = "COINS_B", Icon = "coins[_a|_b]" },
    { Name = "Secret", Header = "SECRET_H", Body = "SECRET_B", Icon = "secret", Hidden = true },
    { Name = "Plain", Header = "PLAIN_H", Body = "PLAIN_B", Icon = "plain" },
    { Name = "Last", Header = "LAST_H", Body = "LAST_B", Icon = "last" },
)";
// Coins is the only record with a counter goal, so it alone has a progress bar to show. The others
// are awarded directly by the tests.
constexpr const char* kTriggers = R"(
    { Name = "Coins", CounterAbove = "coins[10]" },
)";

// A cell of the scroll list as the sample widget "Cell" of the panel.
constexpr const char* kScrollPanel = R"(
    { Name = "scrolllist", Type = "scrolllist", Pos = { 0.1, 0.1 }, Size = { 0.6, 0.8 }, CanScrollVert = 1,
      Sample = "Cell" },
    { Name = "Cell", Pos = { 0.75, 0.1 }, Size = { 0.6, 0.15 }, Children = {
        { Name = "achievement_header", Pos = { 0, 0 }, Size = { 0.3, 0.05 } },
        { Name = "achievement_body", Pos = { 0, 0.05 }, Size = { 0.3, 0.05 } },
        { Name = "achievement_progress", Type = "progress", Pos = { 0.3, 0 }, Size = { 0.2, 0.05 } },
        { Name = "achievement_icon", Pos = { 0.5, 0 }, Size = { 0.05, 0.05 } },
        { Name = "achievement_tweet", Pos = { 0.55, 0 }, Size = { 0.05, 0.05 } },
    } },
    { Name = "achievement_close", Pos = { 0.9, 0.9 }, Size = { 0.05, 0.05 } },
)";

class AchievementsListTest : public AchievementsTest {
protected:
    void SetUp() override {
        AchievementsTest::SetUp();
        // Needs the base SetUp first, because the achievements object is built over the popup
        // manager and the save store prepared there.
        UseData(kAchievements, kTriggers);
        // Both forms of each icon are registered where a test looks for them: coins_a and coins_b
        // for the two alternatives, plain and plain_locked for the locked mode.
        RegisterIcons({"coins_a", "coins_b", "plain", "plain_locked", "last", "secret"});
    }

    // Two numbered rows (header, body, progress, icon) and the scroll buttons.
    void WriteRowPanel() {
        std::string rows;
        for (int k = 1; k <= 2; ++k) {
            // Widgets are found by name plus a two-digit row number, so row 1 gives
            // achievement_header01 at y 0.2 and row 2 gives achievement_header02 at y 0.4.
            const std::string n = "0" + std::to_string(k);
            const std::string y = std::to_string(0.2 * k);
            for (const char* part : {"header", "body", "progress", "icon"})
                rows += "{ Name = \"achievement_" + std::string(part) + n + "\", Pos = { 0.1, " + y +
                        " }, Size = { 0.1, 0.05 } },\n";
        }
        WritePanel("show_achievement", "AchievementList",
                   rows + R"(
            { Name = "achievement_scrollup", Pos = { 0.8, 0.1 }, Size = { 0.1, 0.1 } },
            { Name = "achievement_scrolldown", Pos = { 0.8, 0.7 }, Size = { 0.1, 0.1 } },
            { Name = "achievement_close", Pos = { 0.9, 0.9 }, Size = { 0.05, 0.05 } },)");
    }

    // An item's key is the address of its record stored as an integer, so it is cast back to reach
    // the name. The panel must be open with a scroll list, as the pointer is not checked.
    std::vector<std::string> ItemNames() const {
        std::vector<std::string> names;
        const ui::UIScrollList* list = m_achievements->GetScrollList();
        for (size_t i = 0; i < list->GetItemCount(); ++i)
            names.push_back(reinterpret_cast<gameflow::AchievementInfo*>(list->GetItem(int32_t(i))->key)->name);
        return names;
    }
    // Finds the cell by the same key, the record's address. The result is null when the item has
    // no widget yet or no such child, so a test should check it once before reading texts.
    ui::UIWidget* ItemChild(const std::string& record, const std::string& child) const {
        ui::UIWidget* cell = m_achievements->GetScrollList()->GetItemWidgetByKey(reinterpret_cast<uintptr_t>(Record(record)));
        return cell ? cell->FindChild(child) : nullptr;
    }
    std::vector<std::string> RowHeaders() const {
        std::vector<std::string> headers;
        for (const auto& row : m_achievements->GetListRows())
            headers.push_back(row.Get(gameflow::Achievements::kRowHeader)->GetText());
        return headers;
    }
    ui::UIWidget* ListWidget(const std::string& name) const { return m_achievements->GetListPopup()->GetWidget(name); }
};

TEST_F(AchievementsListTest, TheScrollListHoldsTheListedRecordsInLoadOrder) {
    WritePanel("show_achievement", "AchievementList", kScrollPanel);
    Ach().OpenListPanel();
    ASSERT_NE(Ach().GetScrollList(), nullptr);
    // The items exist as soon as the panel opens, before any frame has run; only their widgets
    // come later.
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"Coins", "Plain", "Last"})) << "Secret is hidden";
    Frame();
    EXPECT_TRUE(Ach().GetListPopup()->IsOpen());
    EXPECT_TRUE(Ach().GetListPopup()->IsDialog());
    EXPECT_TRUE(Ach().GetListPopup()->IsBackClosable());

    Ach().Award(Record("Secret"), 1);
    // Opening again rebuilds the items. Secret takes its place between Coins and Plain instead of
    // being added at the end.
    Ach().OpenListPanel();
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"Coins", "Secret", "Plain", "Last"}))
        << "listed once awarded, in load order";
}

TEST_F(AchievementsListTest, ScrollListItemsShowProgressIconAndShareButtons) {
    WritePanel("show_achievement", "AchievementList", kScrollPanel);
    Ach().SetCounter("coins", 3);
    Ach().OpenListPanel();
    Frame();
    Frame();
    ASSERT_NE(ItemChild("Coins", "achievement_header"), nullptr) << "the items are filled by the list's tick";
    EXPECT_EQ(ItemChild("Coins", "achievement_header")->GetText(), "COINS_H");
    EXPECT_EQ(ItemChild("Coins", "achievement_body")->GetText(), "COINS_B");
    auto* bar = static_cast<ui::UIProgress*>(ItemChild("Coins", "achievement_progress"));
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(bar->GetText(), "3/10 ");
    // The bar's target is the counter over its goal: 3 of 10 gives 0.3.
    EXPECT_FLOAT_EQ(bar->GetTarget(), 0.3f);
    EXPECT_FALSE(ItemChild("Plain", "achievement_progress")->IsVisible()) << "no goals: the bar is hidden";
    // The icon text coins[_a|_b] means the base plus one of two endings: the first while
    // unawarded, giving coins_a, and the second once awarded, giving coins_b.
    EXPECT_EQ(Icon(ItemChild("Coins", "achievement_icon")), "coins_a") << "unawarded";
    EXPECT_FALSE(ItemChild("Coins", "achievement_tweet")->IsVisible());

    // Unlike a direct Set on the store, SetCounter also runs the triggers, and reaching the goal
    // of 10 is enough for the award.
    Ach().SetCounter("coins", 10);  // awards Coins
    ASSERT_TRUE(Ach().IsAwarded("Coins", 1));
    // The cells are filled again only after a new opening and the frames that follow it, so
    // widgets fetched earlier are not reused here.
    Ach().OpenListPanel();
    Frame();
    Frame();
    EXPECT_EQ(Icon(ItemChild("Coins", "achievement_icon")), "coins_b") << "awarded";
    EXPECT_FLOAT_EQ(static_cast<ui::UIProgress*>(ItemChild("Coins", "achievement_progress"))->GetTarget(), 1.0f);
    ui::UIWidget* tweet = ItemChild("Coins", "achievement_tweet");
    ASSERT_TRUE(tweet->IsVisible());
    ClickWidget(tweet);
    EXPECT_EQ(Ach().tweets, (std::vector<std::string>{"Coins"})) << "the record of the item holding the button";
}

TEST_F(AchievementsListTest, NumberedRowsPageThroughTheListedRecords) {
    WriteRowPanel();
    Ach().OpenListPanel();
    // Without a scroll list widget in the panel file the numbered rows are used, and their count
    // comes from the widgets found: two here.
    EXPECT_EQ(Ach().GetScrollList(), nullptr);
    ASSERT_EQ(Ach().GetListRows().size(), 2u);
    EXPECT_EQ(RowHeaders(), (std::vector<std::string>{"COINS_H", "PLAIN_H"}));
    EXPECT_FALSE(ListWidget("achievement_scrollup")->IsVisible());
    EXPECT_TRUE(ListWidget("achievement_scrolldown")->IsVisible());
    Frame();

    ClickWidget(ListWidget("achievement_scrolldown"));
    // One click moves by a single record, not by a whole page. With three listed records and two
    // rows, 1 is the last useful start, so the down button goes away.
    EXPECT_EQ(Ach().GetFirstShown(), 1);
    EXPECT_EQ(RowHeaders(), (std::vector<std::string>{"PLAIN_H", "LAST_H"}));
    EXPECT_TRUE(ListWidget("achievement_scrollup")->IsVisible());
    EXPECT_FALSE(ListWidget("achievement_scrolldown")->IsVisible()) << "three listed records, two rows";

    ClickWidget(ListWidget("achievement_scrollup"));
    EXPECT_EQ(RowHeaders(), (std::vector<std::string>{"COINS_H", "PLAIN_H"}));
    EXPECT_FALSE(ListWidget("achievement_scrollup")->IsVisible());
}

TEST_F(AchievementsListTest, RowsPastTheLastRecordAreEmptied) {
    WriteRowPanel();
    Ach().OpenListPanel();
    Frame();
    ClickWidget(ListWidget("achievement_scrolldown"));
    ASSERT_EQ(RowHeaders(), (std::vector<std::string>{"PLAIN_H", "LAST_H"}));

    // With Last hidden only Coins and Plain are listed: the second row shows nothing.
    Record("Last")->hidden = true;
    // The refill keeps the first shown index at 1. Of the two records still listed, index 1 is
    // Plain, and the second row has nothing left to show.
    Ach().FillListRows();
    EXPECT_EQ(RowHeaders(), (std::vector<std::string>{"PLAIN_H", ""}));
    // An emptied row must also drop its record, text and icon, or it would go on showing Last.
    const auto& empty = Ach().GetListRows()[1];
    EXPECT_EQ(empty.record, nullptr);
    EXPECT_EQ(empty.Get(gameflow::Achievements::kRowBody)->GetText(), "");
    EXPECT_EQ(Icon(empty.Get(gameflow::Achievements::kRowIcon)), "");
}

TEST_F(AchievementsListTest, LockedBodiesAndIconsWhileUnawarded) {
    WriteRowPanel();
    Ach().lockedBodies = true;
    Ach().lockedIcons = true;
    Ach().OpenListPanel();
    // The reference is kept across the refill below, so this relies on FillListRows updating the
    // rows in place and not rebuilding the list of rows.
    const auto& plain = Ach().GetListRows()[1];
    EXPECT_EQ(plain.Get(gameflow::Achievements::kRowBody)->GetText(), "PLAIN_B_locked");
    EXPECT_EQ(Icon(plain.Get(gameflow::Achievements::kRowIcon)), "plain_locked");
    // Sets the level without triggers or a pop-up; FillListRows then reads it and drops the
    // _locked ending from both the body key and the icon.
    SetLevel("Plain", 1);
    Ach().FillListRows();
    EXPECT_EQ(plain.Get(gameflow::Achievements::kRowBody)->GetText(), "PLAIN_B");
    EXPECT_EQ(Icon(plain.Get(gameflow::Achievements::kRowIcon)), "plain");
}

}  // namespace
}  // namespace achtest
