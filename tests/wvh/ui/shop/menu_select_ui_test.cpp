// The menu-select popup of one prop-menu slot over a running level: the locked view with
// the stage the slot opens at, the two options with their items, the customers who like
// them and which one stands in the shop, the placeholder texts of an item nobody likes, a
// slot without its pair, and a choice's images, sound and the shop page's counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/audio/listed_audio_data.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/ui/shop/shop_fixture.h"
#include "tools/bcolpack/table_writer.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace {

using Select = wvh::WVHMenuSelectUI;

// Opens the menu-select popup through the HUD for one prop-menu entry at a time and reads its
// widgets back. The tests set the stage, the props in the shop or a recorded rename before
// opening, because these decide whether the slot is locked and which option is marked. A derived
// fixture adds a working audio manager, so that a click can be followed from the release event to
// the stored choice, the images, the sound and the counters on the shop page behind the popup.
class MenuSelectUiTest : public shoptest::ShopTest {
protected:
    // The string manager is a singleton, so texts added by UseTexts would otherwise still be there
    // for the next test.
    void TearDown() override {
        lang::StrMan::Instance().Clear();
        ShopTest::TearDown();
    }
    // Gives the table's own entry and not a copy, which lets the tests compare it by address with
    // a widget's user data.
    static const wvh::WVHPropMenuInfo* Entry(const char* name) {
        return wvh::WVHPropMenuData::Instance().FindByName(name);
    }
    // A failed ASSERT in a helper returns from the helper only; the calling test goes on after it.
    void Open(const char* entry) {
        Hud().ShowMenuSelect(Entry(entry));
        Frame();
        ASSERT_TRUE(MenuSelect().IsOpen());
    }
    // Builds a small binary string table in memory and loads it from a file. The opening stage's
    // name replaces %Level%: a slot that opens at stage 2 reads "Opens at Mill Lane!".
    void UseTexts() {
        bcolpack::TableWriter table;
        table.AddRecord(u"txt_unlock_at_level", u"Opens at %Level%!");
        table.AddRecord(u"stage_2", u"Mill Lane");
        lang::StrMan::Instance().Clear();
        ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(WriteFile("english.bin", table.GetBytes())));
    }
    // Keeps the text as UTF-16, so that it can be compared directly with the description the
    // controller returns.
    static std::u16string WideText(const wvh::WVHPopup& popup, const std::string& name) {
        ui::UIWidget* widget = Widget(popup, name);
        return widget ? widget->GetTextBlock().GetText() : u"<missing>";
    }
};

TEST_F(MenuSelectUiTest, ASlotOutsideItsStagesShowsWhenItOpensAndNoOptions) {
    UseTexts();
    // Sweets is offered from stage 2 to stage 4.
    for (int32_t index : {1, 5}) {
        SCOPED_TRACE(index);
        // Stage 1 lies just before the slot's range and stage 5 just after it, so both ends are
        // covered.
        m_Stage.index = index;
        Open("Sweets");
        EXPECT_FALSE(Visible(MenuSelect(), "menu1"));
        EXPECT_FALSE(Visible(MenuSelect(), "menu2"));
        EXPECT_TRUE(Visible(MenuSelect(), "menu_locked"));
        // The text is the same on both sides: even past stage 4 it names the stage where the slot
        // opens.
        EXPECT_EQ(Text(MenuSelect(), "menu_locked_desc"), "Opens at Mill Lane!");
        // Hiding the option is not enough; a locked slot must not have a click handler either.
        EXPECT_FALSE(Widget(MenuSelect(), "menu1")->HasEventHandler(ui::kEventLmbRelease));
        MenuSelect().Hide();
        Frame();
    }
}

TEST_F(MenuSelectUiTest, TheOptionsShowTheirItemsTheirCustomersAndWhichStandsInTheShop) {
    // The tea pot standing in the shop is what makes the second option the selected one in the
    // table below.
    AddProp("TeaPot", 2, 2);
    Open("Sweets");
    EXPECT_FALSE(Visible(MenuSelect(), "menu_locked"));
    // The prefix is also the stem of the option's other widgets, such as menu1_itemicon and
    // menu1_customername.
    const struct {
        const char* prefix;
        const char* image;
        const char* icon;
        const char* name;
        const char* customer;
        const char* customerIcon;
    } options[] = {{"menu1", Select::kFirstUnselected, "item_cake", "CakeStand", "Ann", "cust_ann"},
                   {"menu2", Select::kSecondSelected, "item_tea", "TeaPot", "Bob", "cust_bob"}};
    // The expected description is asked of the controller, so the test checks that the popup shows
    // it without fixing its wording.
    wvh::WVHController* controller = wvh::WVHController::Of(m_Level.get());
    for (const auto& o : options) {
        const std::string p = o.prefix;
        SCOPED_TRACE(p);
        EXPECT_TRUE(Visible(MenuSelect(), p));
        EXPECT_EQ(Image(MenuSelect(), p), o.image);
        EXPECT_EQ(Widget(MenuSelect(), p)->GetUserData(), Entry("Sweets"));
        EXPECT_TRUE(Widget(MenuSelect(), p)->HasEventHandler(ui::kEventLmbRelease));
        EXPECT_EQ(Image(MenuSelect(), p + "_itemicon"), o.icon);
        // A filled item icon is scaled to 0.8; the placeholder test below relies on an untouched
        // icon staying at 1.0.
        EXPECT_FLOAT_EQ(Widget(MenuSelect(), p + "_itemicon")->GetImageScale(), 0.8f);
        EXPECT_EQ(Text(MenuSelect(), p + "_itemname"), o.name);
        EXPECT_EQ(Text(MenuSelect(), p + "_customername"), o.customer);
        EXPECT_EQ(Image(MenuSelect(), p + "_customericon"), o.customerIcon);
        EXPECT_EQ(WideText(MenuSelect(), p + "_customerdesc"),
                  controller->GetCustomerDescription(wvh::WVHCustomerGroupData::Instance().FindByName(o.customer)));
    }
    // The user data is the table's entry: the widget does not free it when it goes.
    MenuSelect().Hide();
    Frame();
}

TEST_F(MenuSelectUiTest, TheSelectedOptionFollowsTheShopsPropThroughItsRename) {
    const struct {
        const char* name;
        const char* prop;  // in slot 3; none for ""
        // BigCounter appears twice to show what the rename does. Recorded as the new name of
        // CakeStand, it marks the first option; with no such record, the same prop matches neither
        // option.
        const char* renameCakeStandTo;
        const char* first;
        const char* second;
    } cases[] = {
        {"no prop in the slot", "", "", Select::kFirstUnselected, Select::kSecondUnselected},
        {"the cake stand", "CakeStand", "", Select::kFirstSelected, Select::kSecondUnselected},
        {"the cake stand replaced by an upgrade", "BigCounter", "BigCounter", Select::kFirstSelected,
         Select::kSecondUnselected},
        {"a prop of neither kind", "BigCounter", "", Select::kFirstUnselected, Select::kSecondUnselected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level for each case drops the earlier prop and rename. The last case depends on
        // this, as it expects BigCounter no longer to count as the cake stand.
        StartLevel();
        if (*c.prop) AddProp(c.prop, 2, 2)->SetSlot(3);
        // The rename has to be recorded before Open, because the images are picked when the popup
        // is set up.
        if (*c.renameCakeStandTo) Controller().RecordPropRename("CakeStand", c.renameCakeStandTo);
        Open("Sweets");
        EXPECT_EQ(Image(MenuSelect(), "menu1"), c.first);
        EXPECT_EQ(Image(MenuSelect(), "menu2"), c.second);
        MenuSelect().Hide();
        Frame();
    }
}

TEST_F(MenuSelectUiTest, AnItemNobodyLikesShowsThePlaceholderTextsAsTheyStand) {
    Open("Bakes");
    ui::UIWidget* icon = Widget(MenuSelect(), "menu1_customericon");
    // Plants a customer's picture in the icon before the popup is opened again, so that the empty
    // image expected below also covers a picture left from an earlier showing.
    ASSERT_TRUE(icon->SetSpriteImage(0, "cust_dee"));
    MenuSelect().Hide();
    Frame();
    Open("Bakes");
    for (const char* p : {"menu1", "menu2"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(Text(MenuSelect(), std::string(p) + "_customername"), "(no customer");
        EXPECT_EQ(WideText(MenuSelect(), std::string(p) + "_customerdesc"), u"FIX! NO CUSTOMER LIKES THIS ITEM!!!");
        EXPECT_EQ(Image(MenuSelect(), std::string(p) + "_customericon"), "");
    }
    // Scones have no picture, buns no Items entry: the icons are left as they were.
    EXPECT_FLOAT_EQ(Widget(MenuSelect(), "menu2_itemicon")->GetImageScale(), 1.0f);
    // The name is shown all the same: a missing Items entry costs the option its picture only.
    EXPECT_EQ(Text(MenuSelect(), "menu2_itemname"), "BunTray");
}

TEST_F(MenuSelectUiTest, ASlotWithoutItsPairIsReportedAndLeftAsItIs) {
    // The capture has to exist before Open, since the report is written while the popup is being
    // set up.
    testsupport::LogCapture log;
    Open("Soups");
    EXPECT_TRUE(log.Contains("Only one, or zero props are set for slot: 5"));
    EXPECT_EQ(Text(MenuSelect(), "menu1_itemname"), "");
    EXPECT_FALSE(Widget(MenuSelect(), "menu1")->HasEventHandler(ui::kEventLmbRelease));

    const ui::UIWidget::EventHandler none;
    // Called directly, the static set-up tells its outcome by its result: false for a null item,
    // false for the entry without its pair and true for Sweets. The last two calls use the same
    // widget, so the difference between them comes from the entry alone.
    EXPECT_FALSE(Select::SetupPropMenuItem(nullptr, Entry("Sweets"), m_Level.get(), none, none));
    EXPECT_FALSE(
        Select::SetupPropMenuItem(Widget(MenuSelect(), "item_group"), Entry("Soups"), m_Level.get(), none, none));
    EXPECT_TRUE(
        Select::SetupPropMenuItem(Widget(MenuSelect(), "item_group"), Entry("Sweets"), m_Level.get(), none, none));
}

// The real audio manager with the choice's sound, on the dummy device.
class MenuSelectChoiceTest : public MenuSelectUiTest {
protected:
    // The sound bank and its wave file have to be on disk before Init is given the bank's path,
    // and the base set-up runs before anything is written.
    void SetUp() override {
        MenuSelectUiTest::SetUp();
        WriteFile("sounds/product_upgrade.wav", testsupport::QuietWav(0.5f));
        WriteFile("sounds/soundbank.lua",
                  "SoundBank = { { Name = \"product_upgrade\", Filename = \"sounds/product_upgrade.wav\" } }");
        audio::Audio::Instance().Init("sounds/soundbank.lua", false);
        // Focus is reported as held, so the test does not depend on a real window having it.
        audio::AudioManager::Instance().SetFocusQuery([] { return true; });
        ASSERT_TRUE(audio::AudioManager::Instance().Load(
            new testsupport::ListedAudioData({.sounds = {"product_upgrade"}}), true, false));
    }
    // The manager is unloaded before the audio layer beneath it is freed. Both are singletons that
    // outlast the test, so the focus query is taken back too.
    void TearDown() override {
        audio::AudioManager::Instance().Unload();
        audio::AudioManager::Instance().SetFocusQuery(nullptr);
        audio::Audio::Instance().Free();
        MenuSelectUiTest::TearDown();
    }
};

TEST_F(MenuSelectChoiceTest, AChoiceSwitchesTheImagesPlaysItsSoundAndRecountsTheShopsMenu) {
    audio::AudioManager& sound = audio::AudioManager::Instance();
    // Ann likes the cake stand and Bob the tea pot. With the cake stand chosen for slot 3 the
    // counters start at 1 and 0, and switching to the tea pot must turn them into 0 and 1.
    m_Stage.customers.Parse("Ann[1], Bob[1]");
    Profile().SetMenuChoice(3, "CakeStand");
    AddProp("CakeStand", 2, 2);
    // The shop page is opened first and left open, so the counters checked after the click show
    // that it is refreshed without being shown again.
    Hud().ShowPropMenuShop({});
    Frame();
    ASSERT_EQ(Text(Shop(), "customer1_menu_item_counter"), "1");
    ASSERT_EQ(Text(Shop(), "customer2_menu_item_counter"), "0");
    Open("Sweets");
    ASSERT_EQ(Image(MenuSelect(), "menu1"), Select::kFirstSelected);

    // The second prop: the tea pot, which Bob likes. The controller stores the choice.
    ASSERT_TRUE(Widget(MenuSelect(), "menu2")->FireEvent(ui::kEventLmbRelease));
    // Index 3 is the slot of the Sweets entry.
    EXPECT_EQ(Profile().m_Menu[3], "TeaPot");
    EXPECT_EQ(Image(MenuSelect(), "menu1"), Select::kFirstUnselected);
    EXPECT_EQ(Image(MenuSelect(), "menu2"), Select::kSecondSelected);
    EXPECT_TRUE(sound.HasSound("product_upgrade"));
    EXPECT_EQ(Text(Shop(), "customer1_menu_item_counter"), "0");
    EXPECT_EQ(Text(Shop(), "customer2_menu_item_counter"), "1");
    EXPECT_TRUE(MenuSelect().IsOpen()) << "a choice keeps the popup open";

    // The same option again: applied, heard and counted again.
    sound.StopAll();
    // The earlier sound must be gone first, or the check after the second click would pass on what
    // the first one started.
    ASSERT_FALSE(sound.HasSound("product_upgrade"));
    ASSERT_TRUE(Widget(MenuSelect(), "menu2")->FireEvent(ui::kEventLmbRelease));
    EXPECT_TRUE(sound.HasSound("product_upgrade"));
    EXPECT_EQ(Image(MenuSelect(), "menu2"), Select::kSecondSelected);

    // The close button hides it.
    ASSERT_TRUE(Widget(MenuSelect(), "btn_close")->FireEvent(ui::kEventLmbRelease));
    Frame();
    EXPECT_FALSE(MenuSelect().IsOpen());
    // Closing does not clear the entry the popup was last shown with.
    EXPECT_EQ(MenuSelect().GetEntry(), Entry("Sweets"));
}

}  // namespace
