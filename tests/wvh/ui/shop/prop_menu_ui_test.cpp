// The prop-menu popup over the real popup and UI managers in a running level: its scroll
// list in ascending AvailableFromIndex, refilled without doubles on every opening, and the
// candidate buttons' clicks: the two state images, the choice passed on at once, the sound
// and the upgrade shop's menu counters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/manager/audio_manager.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/wvh/ui/shop/shop_popups_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/shop/wvh_prop_menu_ui.h"

namespace {

using shoppopuptest::ShopPopupsTest;

// Checks the scroll list and the clicks of the prop-menu popup, first with entries supplied by a
// subclass and at the end with the plain popup over tables loaded from files. The subclass
// replaces the collecting step and records choices on their way to the base class, so sorting and
// clicking are tested apart from the region lookup. List items carry the address of their entry as
// key, so entries must live as long as a list refers to them. An opening is Show followed by one
// Frame, and the list is read after that.
constexpr const char* kSound = "product_upgrade";

// The popup with the region's entries given by the test and its choices recorded before
// they go on to the controller.
class TestPropMenu : public wvh::WVHPropMenuUI {
public:
    using WVHPropMenuUI::WVHPropMenuUI;

    // Holds pointers only; the entries belong to the fixture. A test may change this between
    // openings to stand for another region.
    std::vector<const wvh::WVHPropMenuInfo*> entries;
    std::vector<std::pair<int32_t, bool>> choices;  // slot, first

protected:
    // Appends the entries in the order the test gave them and leaves the sorting to the popup.
    void CollectEntries(std::vector<const wvh::WVHPropMenuInfo*>& out) const override {
        out.insert(out.end(), entries.begin(), entries.end());
    }
    // Records the choice first and then lets the base class act on it, so the usual effects of a
    // choice still take place.
    void ChooseOption(const wvh::WVHPropMenuInfo& entry, bool first) override {
        choices.emplace_back(entry.slot, first);
        WVHPropMenuUI::ChooseOption(entry, first);
    }
};

wvh::WVHPropMenuInfo Entry(const char* name, int32_t slot, int32_t from) {
    wvh::WVHPropMenuInfo entry;
    entry.name = names::HashedName(name);
    entry.slot = slot;
    // The sorting goes by this value. The end is set five higher, so Drinks runs from 5 to 10.
    entry.availableFromIndex = from;
    entry.availableUntilIndex = from + 5;
    return entry;
}

class PropMenuTest : public ShopPopupsTest {
protected:
    void SetUp() override {
        ShopPopupsTest::SetUp();
        // A column of items; the sample "item" holds the two candidate buttons.
        WritePanel("menu_screen", "menu_screen",
                   "{ Name = \"btn_close\", Pos = { 0.85, 0.05 }, Size = { 0.05, 0.05 } },\n"
                   "{ Type = \"scrolllist\", Name = \"menu_scrolllist\", Pos = { 0.2, 0.1 }, Size = { 0.6, 0.8 },"
                   "  CanScrollVert = 1, ColC = 1, Sample = \"item\" },\n"
                   "{ Name = \"item\", Pos = { 0.2, 0.9 }, Size = { 0.6, 0.15 }, Children = {\n"
                   "  { Name = \"menu1\", Pos = { 0.05, 0.02 }, Size = { 0.2, 0.1 } },\n"
                   "  { Name = \"menu2\", Pos = { 0.35, 0.02 }, Size = { 0.2, 0.1 } } } },");
        StartLevel();
        // The click test counts refreshes on the shop, so the set-up stops here if there is none.
        ASSERT_NE(Shop(), nullptr);
    }

    void Open(TestPropMenu& popup) {
        popup.Show();
        Frame();
        ASSERT_TRUE(popup.IsOpen());
    }
    // Gives null for a missing widget as well as for one of another type.
    static ui::UIScrollList* ScrollList(const wvh::WVHPopup& popup) {
        return dynamic_cast<ui::UIScrollList*>(Widget(popup, "menu_scrolllist"));
    }
    // The names of the list's entries in the list's order.
    static std::vector<std::string> Listed(const wvh::WVHPopup& popup) {
        std::vector<std::string> names;
        const ui::UIScrollList* list = ScrollList(popup);
        // Without a list the loop does not run and the result is empty. An empty result alone
        // therefore does not prove that the list exists, which is why the first test asserts the
        // list separately.
        for (size_t i = 0; list && i < list->GetItemCount(); ++i) {
            // The key is the entry's address stored as an integer, so casting it back is valid
            // only while the entry lives.
            const auto* entry = reinterpret_cast<const wvh::WVHPropMenuInfo*>(list->GetItem(int32_t(i))->key);
            names.push_back(entry->NameText());
        }
        return names;
    }
    // The button has to exist under the item, as the result of FindChild is used directly.
    static std::string Image(ui::UIWidget* item, const char* button) {
        return item->FindChild(button)->GetSprite(0).GetName();
    }

    // The start indices are 5, 1, 3, 3 and 2: neither sorted nor free of ties, since Tea and Soup
    // share 3.
    wvh::WVHPropMenuInfo m_drinks = Entry("Drinks", 1, 5);
    wvh::WVHPropMenuInfo m_cakes = Entry("Cakes", 2, 1);
    wvh::WVHPropMenuInfo m_tea = Entry("Tea", 3, 3);
    wvh::WVHPropMenuInfo m_soup = Entry("Soup", 4, 3);
    wvh::WVHPropMenuInfo m_bread = Entry("Bread", 5, 2);
};

TEST_F(PropMenuTest, TheListRunsInAscendingAvailableFromIndexAndIsRefilledOnEveryShow) {
    TestPropMenu popup(m_Level.get());
    popup.entries = {&m_drinks, &m_cakes, &m_tea, &m_soup};
    Open(popup);
    ASSERT_NE(ScrollList(popup), nullptr);
    // Tea and Soup share their index and keep the order they came in.
    const std::vector<std::string> sorted = {"Cakes", "Tea", "Soup", "Drinks"};
    EXPECT_EQ(Listed(popup), sorted);
    EXPECT_NE(ScrollList(popup)->GetItemWidget(0), nullptr);

    // Shown again, open or not: the same list, no doubles.
    popup.Show();
    // This Show met an open popup, so the refill has to drop the old items before adding the same
    // entries again.
    Frame();
    EXPECT_EQ(Listed(popup), sorted);
    popup.Hide();
    Frame();
    Open(popup);
    EXPECT_EQ(Listed(popup), sorted);

    // The region's entries changed: the list holds exactly the new ones.
    popup.Hide();
    Frame();
    // Tea starts at 3 and Bread at 2, so the order given here is the reverse of the one expected,
    // and none of the other earlier entries may remain.
    popup.entries = {&m_tea, &m_bread};
    Open(popup);
    EXPECT_EQ(Listed(popup), (std::vector<std::string>{"Bread", "Tea"}));

    // With no entries at all, the refill still has to remove the two items of the previous
    // opening.
    popup.entries.clear();
    popup.Hide();
    Frame();
    Open(popup);
    EXPECT_TRUE(Listed(popup).empty());
}

TEST_F(PropMenuTest, TheListsSortFunctionLetsAnEntryFollowOneWithAnIndexNoHigher) {
    // The list hands its sort function integer keys, so the entries are passed the same way, as
    // addresses.
    const auto key = [](const wvh::WVHPropMenuInfo& entry) { return reinterpret_cast<uintptr_t>(&entry); };
    // True means that the first entry may stand after the second: Drinks at 5 may follow Cakes at
    // 1, but not the other way round. For the tie at 3 it is true in both directions, so this is
    // not the strict ordering that std::sort requires.
    EXPECT_TRUE(wvh::WVHPropMenuUI::CompareEntries(key(m_drinks), key(m_cakes), 0));
    EXPECT_FALSE(wvh::WVHPropMenuUI::CompareEntries(key(m_cakes), key(m_drinks), 0));
    EXPECT_TRUE(wvh::WVHPropMenuUI::CompareEntries(key(m_tea), key(m_soup), 0));
    EXPECT_TRUE(wvh::WVHPropMenuUI::CompareEntries(key(m_soup), key(m_tea), 0));
}

TEST_F(PropMenuTest, ACandidateClickMarksItRecordsTheChoicePlaysTheSoundAndRefreshesTheShop) {
    AddSprites({"ui_menu_choice1_slot_selected", "ui_menu_choice1_slot_unselected", "ui_menu_choice2_slot_selected",
                "ui_menu_choice2_slot_unselected"});
    TestPropMenu popup(m_Level.get());
    popup.entries = {&m_tea};
    Open(popup);
    // The buttons are taken from the list's own copy for the entry, not from the sample in the
    // panel.
    ui::UIWidget* item = ScrollList(popup)->GetItemWidget(0);
    ASSERT_NE(item, nullptr);
    ui::UIWidget* first = item->FindChild("menu1");
    ui::UIWidget* second = item->FindChild("menu2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The item's set-up gives both buttons the slot's entry.
    first->SetUserData(&m_tea, nullptr, false);
    second->SetUserData(&m_tea, nullptr, false);

    const struct {
        const char* name;
        bool first;
        // Without an entry the images, the sound and the refresh still follow the click; only the
        // choice is left out, as there is no slot to record.
        bool withEntry;
        const char* image1;
        const char* image2;
        // The whole record up to and including this click, not only what the click adds. Choosing
        // the same option again adds a second {3, true}.
        std::vector<std::pair<int32_t, bool>> choices;
    } clicks[] = {
        {"first", true, true, "ui_menu_choice1_slot_selected", "ui_menu_choice2_slot_unselected", {{3, true}}},
        {"first again", true, true, "ui_menu_choice1_slot_selected", "ui_menu_choice2_slot_unselected",
         {{3, true}, {3, true}}},
        {"second", false, true, "ui_menu_choice1_slot_unselected", "ui_menu_choice2_slot_selected",
         {{3, true}, {3, true}, {3, false}}},
        {"first without an entry", true, false, "ui_menu_choice1_slot_selected", "ui_menu_choice2_slot_unselected",
         {{3, true}, {3, true}, {3, false}}},
    };
    audio::AudioManager& audio = audio::AudioManager::Instance();
    // Counting starts from the present number, so refreshes made before the clicks do not matter.
    int refreshes = Shop()->refreshes;
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        ui::UIWidget* button = click.first ? first : second;
        // The entry is not given back afterwards, so the case without one has to come last.
        if (!click.withEntry) button->SetUserData(nullptr, nullptr, false);
        // Silences the sound of the previous click, so that HasSound can only report this one's.
        audio.StopAll();
        if (click.first)
            popup.OnFirstChoiceClicked(ui::kEventLmbRelease, button);
        else
            popup.OnSecondChoiceClicked(ui::kEventLmbRelease, button);
        EXPECT_EQ(Image(item, "menu1"), click.image1);
        EXPECT_EQ(Image(item, "menu2"), click.image2);
        EXPECT_EQ(popup.choices, click.choices);
        EXPECT_TRUE(audio.HasSound(kSound));
        // The expected number rises by one per case, so a click that refreshes twice fails as well
        // as one that does not refresh.
        EXPECT_EQ(Shop()->refreshes, ++refreshes);
        // The choice takes effect at the click: the popup stays open.
        EXPECT_TRUE(popup.IsOpen());
    }
}

TEST_F(PropMenuTest, ThePopupPausesTheLevelUntilItsCloseButton) {
    TestPropMenu popup(m_Level.get());
    popup.entries = {&m_tea};
    Open(popup);
    EXPECT_TRUE(m_Level->IsPaused());
    ui::UIWidget* close = Widget(popup, "btn_close");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->FireEvent(ui::kEventLmbRelease));
    EXPECT_EQ(popup.GetPopup(), nullptr);
    // The level runs again as soon as the click returns, without waiting for a frame.
    EXPECT_FALSE(m_Level->IsPaused());
}

TEST_F(PropMenuTest, TheRegionsSlotsAreListedAndAClickStoresTheChoiceInTheProfile) {
    // The props below name the state 'idle', so the states are written here and loaded before the
    // props.
    WriteFile(wvh::WVHPropStateData::kFileName, "PropStates = { { Name = 'idle' } }\n");
    // Two props share each slot, and their order in the table decides the buttons: in slot 7
    // SconeTray belongs to menu1 and BunTray to menu2.
    WriteFile(wvh::WVHPropData::kFileName,
              "Props = {\n  { Name = 'SconeTray', States = 'idle', Slot = 7 },\n"
              "  { Name = 'BunTray', States = 'idle', Slot = 7 },\n  { Name = 'CakeStand', States = 'idle', Slot = 3 },\n"
              "  { Name = 'TeaPot', States = 'idle', Slot = 3 },\n}\n");
    WriteFile(wvh::WVHMapRegionData::kFileName,
              "MapRegions = { { Name = 'Town', FirstLevelID = 1, LastLevelID = 4 },"
              " { Name = 'Hills', FirstLevelID = 5, LastLevelID = 6 } }\n");
    // Bakes stands before Sweets in the file but starts later, at 3 against 1, so the list has to
    // swap them. Sweets ends at stage 2 and must still be listed at stage 3, because the region,
    // stages 1 to 4, decides and not the slot's own range.
    WriteFile(wvh::WVHPropMenuData::kFileName,
              "PropMenu = {\n"
              "  { Name = 'Bakes', Slot = 7, AvailableFromIndex = 3, AvailableUntilIndex = 4 },\n"
              "  { Name = 'Far', Slot = 9, AvailableFromIndex = 5, AvailableUntilIndex = 6 },\n"
              "  { Name = 'Sweets', Slot = 3, AvailableFromIndex = 1, AvailableUntilIndex = 2 },\n}\n");
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHPropData::Instance().Load();
    wvh::WVHMapRegionData::Instance().Load();
    wvh::WVHPropMenuData::Instance().Load();
    m_Stage.index = 3;
    // The choice is stored in the current profile, so there has to be one before the clicks.
    AddProfile("Ann", "face_1");
    // The plain popup is used here, so the entries come from the loaded tables and not from the
    // test.
    wvh::WVHPropMenuUI popup(m_Level.get());
    popup.Show();
    Frame();
    // The region of stage 3 holds both of its slots; the far region's slot stays out.
    ASSERT_EQ(Listed(popup), (std::vector<std::string>{"Sweets", "Bakes"}));
    // Item 1 is Bakes, the second in the sorted list, whose slot is 7.
    ui::UIWidget* item = ScrollList(popup)->GetItemWidget(1);
    ASSERT_NE(item, nullptr);
    // The second option is clicked first and the first one after it, which shows that a later
    // choice replaces the stored one for the same slot.
    ASSERT_TRUE(item->FindChild("menu2")->FireEvent(ui::kEventLmbRelease));
    EXPECT_EQ(List().GetCurrentProfile()->m_Menu[7], "BunTray");
    ASSERT_TRUE(item->FindChild("menu1")->FireEvent(ui::kEventLmbRelease));
    EXPECT_EQ(List().GetCurrentProfile()->m_Menu[7], "SconeTray");
}

}  // namespace
