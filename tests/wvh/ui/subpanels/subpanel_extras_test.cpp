// The three pages of the slide-out menus that only show data, on panels of the process's UI
// manager and the sprite tests' recording renderer, with their tables written as real files:
// the customers of the level's stage (with the real controller's descriptions), the who's-who
// characters with their swap and biographies, and the our-stories list with its hidden link
// buttons and the link they open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/window/window_handler.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/ui/score/hud_level_fixture.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/ui/subpanels/wvh_subpanel_customers.h"
#include "wvh/ui/subpanels/wvh_subpanel_ourstories.h"
#include "wvh/ui/subpanels/wvh_subpanel_whoswho.h"

namespace {

using wvh::WVHSubpanelCustomers;
using wvh::WVHSubpanelOurstories;
using wvh::WVHSubpanelWhoswho;

// A panel "extras" holding the page's widgets in the holder "page".
std::string PagePanel(const std::string& children) {
    // The children text is spliced in unchanged, so every entry in it has to end with its own
    // comma. The closing text then shuts the holder's list, the holder, the panel's list and the
    // panel, in that order.
    return "Panel = { Name = \"extras\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n"
           "  { Name = \"page\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n" +
           children + "  } },\n} }\n";
}

// Every page test runs on the HUD tests' level (a real controller) and its managers.
class SubpanelExtrasTest : public hudtest::HudLevelTest {
protected:
    // The UI manager belongs to the process and outlives the test, so the panel has to go before
    // the base fixture takes its managers down. The pointer is null when a test made no page or
    // has already removed its panel.
    void TearDown() override {
        if (m_Panel) UI().RemovePanel(m_Panel, true);  // deletes the page with its holder
        m_Panel = nullptr;
        HudLevelTest::TearDown();
    }

    // The table class supplies both the file name and the instance, so one helper serves every
    // table. A call overwrites the file, and the records are those of the process-wide instance
    // that pages and tests look up.
    template <class Table>
    void Load(const std::string& text) {
        WriteFile(Table::kFileName, text);
        Table::Instance().Load();
    }

    // Loads the page's panel and gives the holder a page of that kind.
    template <class Page>
    Page* MakePage(const std::string& children) {
        // Each call rewrites the same file and overwrites m_Panel. A test that wants a second page
        // must remove the first panel itself, or TearDown will know only the last one.
        WriteFile("ui/extras.ui", PagePanel(children));
        m_Panel = UI().AddPanel("ui/extras.ui");
        // ASSERT_NE cannot be used here, because it returns without a value and this method
        // returns a pointer.
        EXPECT_NE(m_Panel, nullptr);
        ui::UIWidget* holder = m_Panel ? m_Panel->FindChild("page") : nullptr;
        EXPECT_NE(holder, nullptr);
        auto made = std::make_unique<Page>(holder);
        // The plain pointer is taken before the move, since made is empty afterwards. It stays
        // usable only until the panel is removed, because the holder then deletes the page.
        Page* page = made.get();
        wvh::WVHSubpanel::GiveToHolder(holder, std::move(made));
        return page;
    }

    // Gives null without a panel, and tests also check for null where a widget may be absent. Most
    // callers use the result directly, so the name has to be in the layout they wrote.
    ui::UIWidget* Widget(const std::string& name) const { return m_Panel ? m_Panel->FindChild(name) : nullptr; }

    ui::UIWidget* m_Panel = nullptr;
};

// ---- Customers ----

// Ten slots, each with its picture, name and description.
std::string CustomerSlots(int32_t count) {
    // Slots are numbered from 1, and slot i starts at 0.08 * (i - 1). Slot 3 is at 0.16 and, being
    // 0.07 high, ends at 0.23, just before slot 4 at 0.24.
    std::string text;
    for (int32_t i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        const std::string y = std::to_string(0.08 * (i - 1));
        text += "    { Name = \"c_info_bg_" + n + "\", Pos = { 0, " + y + " }, Size = { 0.5, 0.07 }, Children = {\n" +
                "      { Name = \"c_img_" + n + "\", Pos = { 0, 0 }, Size = { 0.05, 0.05 } },\n" +
                "      { Name = \"c_name_" + n + "\", Pos = { 0.06, 0 }, Size = { 0.2, 0.03 } },\n" +
                "      { Name = \"c_desc_" + n + "\", Pos = { 0.06, 0.03 }, Size = { 0.4, 0.03 } },\n" + "    } },\n";
    }
    return text;
}

// One page is opened again for each case, so the order of the cases matters. The second must hide
// slot 2, which the first filled with Ann, and the third must hide slots 1 and 3 again.
TEST_F(SubpanelExtrasTest, TheStagesCustomerKindsFillTheFirstSlotsInOrder) {
    for (const char* icon : {"pics/ann.png", "pics/bob.png", "pics/cid.png"}) Gfx().AddPicture(icon, 10, 10);
    Load<wvh::WVHCustomerGroupData>(
        "Customers = {\n"
        "  { Name = 'Ann', Icon = 'pics/ann.png', Likes = 'Cake', WaitCycle = 20 },\n"
        "  { Name = 'Bob', Icon = 'pics/bob.png', Likes = 'Tea' },\n"
        "  { Name = 'Cid', Icon = 'pics/cid.png', Likes = 'Cake, Tea' },\n"
        "}\n");
    // The customer table is loaded before the level starts, and the controller fetched next is the
    // source of the expected descriptions.
    StartLevel();
    wvh::WVHController* controller = wvh::WVHController::Of(m_Level.get());
    ASSERT_NE(controller, nullptr);

    const struct {
        const char* name;
        const char* customers;           // the stage's Customers list
        std::vector<const char*> shown;  // the kinds of slots 1, 2, ... ("" a hidden slot)
    } cases[] = {
        {"three kinds", "Bob[2], Ann[1], Cid[1]", {"Bob", "Ann", "Cid"}},
        {"a kind the table lacks keeps its slot hidden", "Ann[1], Zed[1], Cid[1]", {"Ann", "", "Cid"}},
        {"no customers", "", {}},
    };
    auto* page = MakePage<WVHSubpanelCustomers>(CustomerSlots(WVHSubpanelCustomers::kMaxSlots));
    // The page only borrows the level; the fixture goes on owning it.
    page->m_Level = m_Level.get();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stage's list has to be replaced before Init, because opening the page is what brings
        // the slots up to date.
        m_Stage.customers.Parse(c.customers);
        page->Init();
        for (int32_t i = 1; i <= WVHSubpanelCustomers::kMaxSlots; ++i) {
            SCOPED_TRACE(i);
            const std::string n = std::to_string(i);
            // An empty string stands for a hidden slot in two ways: as an entry, like slot 2 of
            // the second case, or because the slot lies past the end of the list, like slot 4
            // there.
            const char* kind = i <= static_cast<int32_t>(c.shown.size()) ? c.shown[i - 1] : "";
            ASSERT_NE(Widget("c_info_bg_" + n), nullptr);
            EXPECT_EQ(Widget("c_info_bg_" + n)->IsVisible(), *kind != '\0');
            // Only visibility counts for a hidden slot; its picture and texts may still be those
            // of an earlier case.
            if (!*kind) continue;
            // The record is used without a null check, so each name expected in a visible slot
            // must be in the table loaded at the start of the test.
            const wvh::WVHCustomerGroupInfo* info = wvh::WVHCustomerGroupData::Instance().FindByName(kind);
            EXPECT_EQ(Widget("c_img_" + n)->GetSprite(0).GetName(), info->icon);
            EXPECT_EQ(Widget("c_name_" + n)->GetText(), kind);
            EXPECT_EQ(Widget("c_desc_" + n)->GetTextBlock().GetText(), controller->GetCustomerDescription(info));
            // The comparison before this would also pass if both texts were empty, so the text is
            // checked for content as well.
            EXPECT_FALSE(Widget("c_desc_" + n)->GetTextBlock().GetText().empty());
        }
    }
}

TEST_F(SubpanelExtrasTest, TheCustomerSlotsEndWhereTheLayoutsNumbersStopAndWaitForALevel) {
    Load<wvh::WVHCustomerGroupData>("Customers = {\n  { Name = 'Ann' },\n  { Name = 'Bob' },\n}\n");
    StartLevel();
    m_Stage.customers.Parse("Ann[1], Bob[1]");
    // Slot 2 is missing: slot 3 is left as the layout has it.
    auto* page = MakePage<WVHSubpanelCustomers>(
        CustomerSlots(1) + "    { Name = \"c_info_bg_3\", Pos = { 0, 0.5 }, Size = { 0.5, 0.07 } },\n");
    page->Init();  // no level yet: nothing changes
    EXPECT_TRUE(Widget("c_info_bg_1")->IsVisible());
    // The layout shows the slot by default, so a visible slot proves little. Hiding it by hand
    // makes the next Init tell: a page that filled its slots without a level would show it again.
    Widget("c_info_bg_1")->SetVisible(false);
    page->Init();
    EXPECT_FALSE(Widget("c_info_bg_1")->IsVisible());

    page->m_Level = m_Level.get();
    page->Init();
    EXPECT_TRUE(Widget("c_info_bg_1")->IsVisible());
    // There are two kinds and no third, so a page that carried on past the gap would hide slot 3.
    // That it is still visible shows the loop ended at number 2, and Bob gets no slot.
    EXPECT_TRUE(Widget("c_info_bg_3")->IsVisible()) << "beyond the first missing number";
    EXPECT_EQ(Widget("c_name_1")->GetText(), "Ann");
}

// ---- Who's who ----

// Characters 1 to 3 side by side, each with a fitted caption; the biography below.
std::string WhoswhoPage(bool withFirst, bool withBio) {
    // The characters stand at x = 0.2, 0.4 and 0.6 on one line. Without the first, numbering
    // starts at 2, so the name ww_char1 is missing while the others keep their places.
    std::string text;
    for (int32_t i = withFirst ? 1 : 2; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        text += "    { Name = \"ww_char" + n + "\", Pos = { " + std::to_string(0.2 * i) +
                ", 0.1 }, Size = { 0.1, 0.2 }, Children = {\n" + "      { Name = \"ww_caption" + n +
                "\", Pos = { 0, 0.15 }, Size = { 0.1, 0.05 }, Text = \"caption\" },\n    } },\n";
    }
    if (withBio) text += "    { Name = \"ww_desc_text\", Pos = { 0.1, 0.5 }, Size = { 0.8, 0.3 } },\n";
    return text;
}

// The table differs from the layout on purpose: the second name is in capitals, to show that
// letter case does not matter in the match, and ww_char3 is left out to reach the missing text.
constexpr const char* kWhoswho =
    "Whoswho = {\n"
    "  { Name = 'ww_char1', BioText = 'bio_first' },\n"
    "  { Name = 'WW_CHAR2', BioText = 'bio_second' },\n"
    "}\n";

class WhoswhoTest : public SubpanelExtrasTest {
protected:
    void SetUp() override {
        SubpanelExtrasTest::SetUp();
        Load<wvh::WVHWhoswhoData>(kWhoswho);
    }
    // The characters are all direct children of the holder, so their offsets share one origin and
    // can be compared and averaged.
    math::Vec2 Place(const std::string& name) const { return Widget(name)->GetOffsetFromParent(); }
    std::string Bio() const { return Widget("ww_desc_text")->GetText(); }
    // The event must report true even for a click the page ignores, so a failure means the event
    // was not taken. ASSERT_TRUE leaves only this helper, and the test itself runs on.
    static void Click(ui::UIWidget* widget) { ASSERT_TRUE(widget->FireEvent(ui::kEventLmbRelease)); }
};

// Places are interpolated in floating point, so they are compared with a small tolerance.
void ExpectPlace(const math::Vec2& actual, const math::Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST_F(WhoswhoTest, AClickSwapsTheTwoPlacesThenShowsTheBiographyOrTheMissingText) {
    auto* page = MakePage<WVHSubpanelWhoswho>(WhoswhoPage(true, true));
    page->Init();
    EXPECT_EQ(Bio(), "bio_first");
    EXPECT_EQ(page->m_Featured, 0);
    const math::Vec2 first = Place("ww_char1");
    const math::Vec2 second = Place("ww_char2");
    const math::Vec2 third = Place("ww_char3");

    Click(Widget("ww_char1"));  // the featured one: nothing
    page->Tick(0.1f);
    EXPECT_EQ(page->m_MovingOut, nullptr);
    ExpectPlace(Place("ww_char1"), first);

    // Second (its entry's name in other letters): halfway after 0.15 s, exchanged after 0.3 s.
    Click(Widget("ww_char2"));
    // The featured index counts from 0 and changes with the click, while the biography still shows
    // the old character until the swap has ended.
    EXPECT_EQ(page->m_Featured, 1);
    page->Tick(0.15f);
    // Half of the 0.3 s has passed, so both are at the midpoint: from (0.2, 0.1) and (0.4, 0.1)
    // that is (0.3, 0.1).
    ExpectPlace(Place("ww_char1"), (first + second) * 0.5f);
    ExpectPlace(Place("ww_char2"), (first + second) * 0.5f);
    Click(Widget("ww_char3"));  // during the swap: ignored
    EXPECT_EQ(page->m_MovingIn, Widget("ww_char2"));
    EXPECT_EQ(Bio(), "bio_first");
    // This brings the total to 0.35 s, beyond the swap's length, so the places checked next also
    // show that the movement stops at its targets and does not overshoot.
    page->Tick(0.2f);
    ExpectPlace(Place("ww_char1"), second);
    ExpectPlace(Place("ww_char2"), first);
    // Both pointers being null marks the end of a swap, and from then on a click is accepted
    // again.
    EXPECT_EQ(page->m_MovingOut, nullptr);
    EXPECT_EQ(page->m_MovingIn, nullptr);
    EXPECT_EQ(Bio(), "bio_second");

    // Third has no entry.
    Click(Widget("ww_char3"));
    EXPECT_EQ(page->m_Featured, 2);
    page->Tick(0.2f);
    page->Tick(0.2f);
    ExpectPlace(Place("ww_char3"), first);
    // The swap works from where the widgets stand now, not from the layout. The second character
    // held the first place, so it is the one that goes to the third place.
    ExpectPlace(Place("ww_char2"), third);
    EXPECT_EQ(Bio(), WVHSubpanelWhoswho::kMissingBio);
}

TEST_F(WhoswhoTest, ReopeningFeaturesTheFirstCharacterAgainInTheLayoutsPlaces) {
    auto* page = MakePage<WVHSubpanelWhoswho>(WhoswhoPage(true, true));
    page->Init();
    const math::Vec2 first = Place("ww_char1");
    const math::Vec2 second = Place("ww_char2");
    Click(Widget("ww_char2"));
    page->Tick(0.2f);
    page->Tick(0.2f);
    ASSERT_EQ(Bio(), "bio_second");

    // The widgets have been moved by now, so Init cannot take their current offsets as the
    // layout's places; it has to bring back the original ones.
    page->Init();
    EXPECT_EQ(page->m_Featured, 0);
    ExpectPlace(Place("ww_char1"), first);
    ExpectPlace(Place("ww_char2"), second);
    EXPECT_EQ(Bio(), "bio_first");
    for (int32_t a = 0; a < 3; ++a) {
        SCOPED_TRACE(a);
        ASSERT_NE(page->m_Characters[a], nullptr);
        // The index itself is stored in the pointer-sized user data, which ties each widget to its
        // place in m_Characters. For the first character that value is a null pointer.
        EXPECT_EQ(page->m_Characters[a]->GetUserData(), reinterpret_cast<void*>(static_cast<intptr_t>(a)));
        EXPECT_TRUE(page->m_Characters[a]->HasEventHandler(ui::kEventLmbRelease));
    }
    // The layout has only three characters, so the remaining entries of the array must stay null.
    for (int32_t a = 3; a < WVHSubpanelWhoswho::kCharacterCount; ++a) EXPECT_EQ(page->m_Characters[a], nullptr);

    // The first one is featured again: clicking it does nothing, clicking the second swaps.
    Click(Widget("ww_char1"));
    EXPECT_EQ(page->m_MovingIn, nullptr);
    Click(Widget("ww_char2"));
    EXPECT_EQ(page->m_MovingIn, Widget("ww_char2"));
    EXPECT_EQ(page->m_MovingOut, Widget("ww_char1"));
}

TEST_F(WhoswhoTest, ALayoutWithoutTheFirstCharacterOrTheBiographyIsSkipped) {
    const struct {
        const char* name;
        bool first;
        bool bio;
    } cases[] = {{"no first character", false, true}, {"no biography text", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture starts before the page is made, so it also covers messages logged while the
        // layout loads, and each case gets a new one.
        testsupport::LogCapture log;
        auto* page = MakePage<WVHSubpanelWhoswho>(WhoswhoPage(c.first, c.bio));
        page->Init();
        EXPECT_EQ(page->m_Featured, 0);
        EXPECT_TRUE(log.Contains(c.first ? "ww_desc_text" : "ww_char1")) << log.Text();
        if (c.bio) {
            EXPECT_EQ(Bio(), "");
        }
        // Without a featured character nothing swaps; without the text the swap still runs.
        const math::Vec2 third = Place("ww_char3");
        // Without the first character nobody can move, so the third is expected to stay where it
        // is. Otherwise it ends in the first character's place.
        const math::Vec2 featured = c.first ? Place("ww_char1") : third;
        Click(Widget("ww_char3"));
        page->Tick(0.2f);
        page->Tick(0.2f);
        EXPECT_EQ(page->m_MovingIn, nullptr);
        // The index stays 0 when the first character is missing, so 0 alone does not mean that a
        // character is featured.
        EXPECT_EQ(page->m_Featured, c.first ? 2 : 0);
        ExpectPlace(Place("ww_char3"), featured);
        if (c.bio) {
            EXPECT_EQ(Bio(), "");
        }
        // The next case makes its own panel, so this one goes now. The pointer is cleared so that
        // TearDown does not remove the last case's panel a second time.
        UI().RemovePanel(m_Panel, true);
        m_Panel = nullptr;
    }
}

// ---- Our stories ----

constexpr const char* kStoriesPage =
    "    { Type = \"scrolllist\", Name = \"os_scrolllist\", Pos = { 0.1, 0.1 }, Size = { 0.6, 0.8 },\n"
    "      CanScrollVert = 1, ColC = 1, VisColC = 1, SpacingY = 0, Sample = \"os_item\" },\n"
    "    { Name = \"os_item\", Pos = { 0.1, 0.1 }, Size = { 0.6, 0.2 }, Children = {\n"
    "      { Name = \"os_gameicon\", Pos = { 0, 0 }, Size = { 0.1, 0.1 } },\n"
    "      { Name = \"os_gamename\", Pos = { 0.12, 0 }, Size = { 0.3, 0.05 } },\n"
    "      { Name = \"os_gamedesc\", Pos = { 0.12, 0.05 }, Size = { 0.4, 0.1 } },\n"
    "      { Name = \"os_upsell\", Pos = { 0.5, 0.1 }, Size = { 0.1, 0.05 } },\n"
    "    } },\n";

// Records the addresses the game asks the window to open.
class RecordingWindow : public graphics::WindowHandler {
public:
    // Replaces the real opening of an address, so the test can read the link and no browser
    // starts.
    void OpenURL(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

class OurstoriesTest : public SubpanelExtrasTest {
protected:
    void SetUp() override {
        SubpanelExtrasTest::SetUp();
        for (const char* icon : {"pics/orchard.png", "pics/harbour.png"}) Gfx().AddPicture(icon, 10, 10);
        Load<wvh::WVHOurStoriesData>(
            "OurStories = {\n"
            "  { Name = 'story_orchard', Description = 'story_orchard_desc', Icon = 'pics/orchard.png', GameID = "
            "'orchard' },\n"
            "  { Name = 'story_harbour', Description = 'story_harbour_desc', Icon = 'pics/harbour.png',\n"
            "    GameID = 'harbour&x=1 #2' },\n"
            "}\n");
    }
    // The cast gives null both when the widget is missing and when it has that name but is another
    // kind of widget.
    ui::UIScrollList* List() const { return dynamic_cast<ui::UIScrollList*>(Widget("os_scrolllist")); }
};

TEST_F(OurstoriesTest, TheListShowsEveryStoryInTableOrderWithTheLinkButtonsHidden) {
    auto* page = MakePage<WVHSubpanelOurstories>(kStoriesPage);
    ASSERT_NE(List(), nullptr);
    // The page is opened twice to show that Init refills the list: if it appended, the second
    // round would count four items.
    for (int32_t opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        page->Init();
        // The item widgets are read only after a UI tick, and a length of zero lets no time pass.
        UI().Tick(0.0f);
        ASSERT_EQ(List()->GetItemCount(), 2u);
        const char* names[] = {"story_orchard", "story_harbour"};
        for (int32_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const wvh::WVHOurStoriesInfo* entry = wvh::WVHOurStoriesData::Instance().GetByIndex(i);
            // The key is the address of the table's record, so the records must stay where they
            // are for as long as the list refers to them.
            EXPECT_EQ(List()->GetItem(i)->key, reinterpret_cast<uintptr_t>(entry));
            EXPECT_EQ(List()->GetItem(i)->freeFunction, nullptr) << "the table's records are not the list's";
            ui::UIWidget* item = List()->GetItemWidget(i);
            ASSERT_NE(item, nullptr);
            // The top byte of the colour is alpha: 0.7 * 255 is 178.5, which is cut down to 178.
            EXPECT_EQ(item->GetColor() >> 24, 178u);  // 0.7 alpha
            EXPECT_EQ(item->FindChild("os_gamename")->GetText(), names[i]);
            EXPECT_EQ(item->FindChild("os_gamedesc")->GetText(), entry->description);
            EXPECT_EQ(item->FindChild("os_gameicon")->GetSprite(0).GetName(), entry->icon);
            ui::UIWidget* link = item->FindChild("os_upsell");
            EXPECT_FALSE(link->IsVisible());
            // The button carries its story's record, which is how a click can be traced to the
            // right game id.
            EXPECT_EQ(link->GetUserData(), entry);
            EXPECT_TRUE(link->HasEventHandler(ui::kEventLmbRelease));
        }
    }
}

TEST_F(OurstoriesTest, ALinkOpensThroughTheWindowWithTheGameIdEncoded) {
    // The handler is a process-wide pointer and the recording window is a local, so the earlier
    // handler is kept here and put back once the click has been made.
    graphics::WindowHandler* previous = graphics::WindowHandler::Instance();
    RecordingWindow window;
    graphics::WindowHandler::SetInstance(&window);
    auto* page = MakePage<WVHSubpanelOurstories>(kStoriesPage);
    page->Init();
    UI().Tick(0.0f);
    // Item 1 is the story whose game id holds reserved characters. Its button is hidden, but
    // firing the event directly still reaches the handler.
    ui::UIWidget* link = List()->GetItemWidget(1) ? List()->GetItemWidget(1)->FindChild("os_upsell") : nullptr;
    ASSERT_NE(link, nullptr);
    link->FireEvent(ui::kEventLmbRelease);
    graphics::WindowHandler::SetInstance(previous);
    ASSERT_EQ(window.opened.size(), 1u);
    const std::string& url = window.opened[0];
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_NE(url.find("ac=up&"), std::string::npos) << url;
    // In the id, & becomes %26, = becomes %3D, the space %20 and # %23. Left as it is, the & would
    // begin a new parameter and the # would end the query. The & on either side shows that the
    // whole id is one value.
    EXPECT_NE(url.find("&id=harbour%26x%3D1%20%232&"), std::string::npos) << url;
    EXPECT_NE(url.find(std::string("game=") + WVHSubpanelOurstories::kLinkGameId), std::string::npos) << url;
}

TEST_F(OurstoriesTest, APageWithoutItsListDoesNothing) {
    auto* page =
        MakePage<WVHSubpanelOurstories>("    { Name = \"os_scrolllist\", Pos = { 0.1, 0.1 }, Size = { 0.6, 0.8 } },\n");
    page->Init();  // a widget of that name that is no list
    UI().Tick(0.0f);
    // The widget has the right name but no list type, so the page must leave it without any items.
    EXPECT_EQ(Widget("os_scrolllist")->GetChildCount(), 0u);
}

}  // namespace
