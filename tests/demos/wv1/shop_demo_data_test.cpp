// The demo's data for the shop before the day, as the game's loaders read it: the counter
// upgrade, its effects and its card; the menu spot with its two products, their items and
// the customers who like them, held back in both demo levels; the gift box and the tip of an
// unchosen spot; every text key these show in both languages. On the offscreen device: the
// five shop panels load with the widgets the popups look for and without a problem line, the
// shop page lets clicks through to the shop, and every picture the popups name is a sprite
// the loading screen loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/script/read_lua.h"
#include "engine/gameflow/loading/asset_list.h"
#include "engine/gameflow/loading/loading_state.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/core/table_fields.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"

namespace {

using namespace wvh;

// The stages the demo plays: a new player's first, the main menu's and the process test's.
const std::vector<std::string> kDemoStages = {"STAGE_1", "demo_01", "demo_test"};

// The new panels and the widgets their popups look up in them.
struct PanelWidgets {
    const char* file;
    std::vector<std::string> widgets;
};

std::vector<std::string> MenuOptionWidgets() {
    std::vector<std::string> names = {"menu1", "menu2", "menu_locked", "menu_locked_desc"};
    for (const char* option : {"menu1", "menu2"})
        for (const char* part : {"_itemicon", "_itemname", "_customername", "_customericon", "_customerdesc"})
            names.push_back(std::string(option) + part);
    return names;
}

std::vector<PanelWidgets> ShopPanels() {
    std::vector<std::string> shop = {"btn_play",  "level_name_txt", "shopping_money_txt", "upgrade_screen_bg",
                                     "chapters", "customer_bg"};
    for (int i = 1; i <= 3; ++i) {
        const std::string customer = "customer" + std::to_string(i);
        for (const char* part : {"", "_icon", "_percent_forecast", "_menu_item_counter"}) shop.push_back(customer + part);
    }
    std::vector<std::string> item = MenuOptionWidgets();
    item.push_back("btn_close");
    item.push_back("item_group");
    std::vector<std::string> profile = {"selector_widget", "DIFFEASY_ON", "DIFFNORMAL_ON", "DIFFHARD_ON", "OKWidget",
                                        "CancelButton"};
    for (int i = 1; i <= 5; ++i) profile.push_back("pic" + std::to_string(i));
    return {
        {"ui/upgrade_menu.ui", shop},
        {"ui/menu_item.ui", item},
        {"ui/menu_screen.ui", {"btn_close", "menu_scrolllist"}},
        {"ui/upgrade_item.ui",
         {"btn_close", "buy_btn", "item_name_txt", "item_desc_txt", "store_amount_container_txt", "upgrade_img"}},
        {"ui/selectprofilepic.ui", profile},
    };
}

// The Text keys of a panel file (numbers, shown as they are, left out).
std::vector<std::string> PanelTextKeys(const std::string& file) {
    const std::string source = testsupport::TempDir::Read(file);
    EXPECT_FALSE(source.empty()) << file;
    std::vector<std::string> keys;
    const std::regex text("Text = \"([^\"]+)\"");
    for (auto at = std::sregex_iterator(source.begin(), source.end(), text); at != std::sregex_iterator(); ++at)
        keys.push_back((*at)[1]);
    return keys;
}

// How many objects of the kind a level file places, read as the level reads it (a level file
// may run a shared file of the room or of another level first).
int CountPlaced(const std::string& levelFile, const std::string& kind) {
    script::ReadLua reader;
    EXPECT_TRUE(reader.Open(levelFile)) << levelFile;
    int count = 0;
    if (reader.BeginTable("WVH") && reader.BeginTable("Objs") && reader.StartTableIteration(0)) {
        do {
            std::string data;
            reader.ReadString("Data", data, "");
            count += data == kind ? 1 : 0;
        } while (reader.NextTableElement());
        reader.EndTableIteration();
    }
    return count;
}

// ---- Tables and texts (data folder only) ------------------------------------------------------

class ShopDemoData : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Ok());
        testsupport::LogCapture log;
        ReloadFrameworkTables();
        WVHUpgradeEffectData::Instance().Load();
        for (const auto& entry : log.Entries()) {
            EXPECT_NE(entry.level, util::MSG_ERROR) << entry.text;
            EXPECT_NE(entry.level, util::MSG_BADDATA) << entry.text;
        }
    }

    static const WVHStagesInfo& Stage(const std::string& name) {
        const WVHStagesInfo* stage = WVHStagesData::Instance().FindByName(name);
        EXPECT_NE(stage, nullptr) << name;
        static const WVHStagesInfo none;
        return stage ? *stage : none;
    }

    static std::map<std::string, std::string> Sprites(const std::string& file) {
        return scripttest::FieldOf(file, "Sprites", "ImageFile");
    }

    scripttest::WorkingFolder m_folder{WV_DEMO_DATA_DIR};
};

// The counter upgrade is on sale at both demo stages, one star of a day pays for it, it
// turns the counter both levels place into the brass counter, and its card's picture is a
// sprite.
TEST_F(ShopDemoData, TheCounterUpgradeSwapsTheCounterOfBothLevelsForOneStarsMoney) {
    const WVHUpgradeInfo* upgrade = WVHUpgradeData::Instance().FindByName("upgrade_counter");
    ASSERT_NE(upgrade, nullptr);
    for (const std::string& name : kDemoStages) {
        SCOPED_TRACE(name);
        const WVHStagesInfo& stage = Stage(name);
        EXPECT_LE(upgrade->availableFromIndex, stage.index);
        EXPECT_GE(upgrade->availableUntilIndex, stage.index);
        ASSERT_EQ(upgrade->replaceProp.size(), 1u);
        EXPECT_EQ(CountPlaced(stage.levelFile, upgrade->replaceProp[0].name.name), 1);
    }
    const std::map<std::string, std::string> constants =
        scripttest::FieldOf("infos/constants.lua", "Constants", "ValueStr");
    ASSERT_EQ(constants.count("CASH_REWARD_1STAR"), 1u);
    EXPECT_GT(upgrade->cost, 0);
    EXPECT_LE(upgrade->cost, std::atoi(constants.at("CASH_REWARD_1STAR").c_str()));

    // Old and new are counters granting the same item, each drawn for every state.
    const WVHPropInfo* before = WVHPropData::Instance().FindByName(upgrade->replaceProp[0].name.name);
    const WVHPropInfo* after = WVHPropData::Instance().FindByName(upgrade->replaceProp[0].key);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(before, after);
    EXPECT_EQ(after->grantItem.hash, before->grantItem.hash);
    EXPECT_EQ(after->slot, 0);
    // The brass counter brews in less time.
    const WVHPropStateInfo* plain = WVHPropStateData::Instance().FindByHash(before->states.front().name.hash);
    const WVHPropStateInfo* brass = WVHPropStateData::Instance().FindByHash(after->states.front().name.hash);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(brass, nullptr);
    EXPECT_LT(brass->activationTime, plain->activationTime);

    EXPECT_EQ(Sprites("ui_img/shop/sprites.lua").count(upgrade->upgradeImage), 1u) << upgrade->upgradeImage;
}

// Every effect group an upgrade names has its first entry; every entry edits a field its
// target kind has, of targets that exist: the heroine of both shops walks faster, the demo
// shop's guests wait longer.
TEST_F(ShopDemoData, TheUpgradesEffectGroupsExistAndReachExistingTargets) {
    const std::map<std::string, std::set<std::string>> fields = {
        {"actors", {"Groups", "WalkSpeed", "Logic"}},
        {"customers", {"Likes", "Dislikes", "LowPatienceThreshold", "WaitCycle", "WorkCycle"}},
    };
    std::vector<std::string> groups;
    WVHUpgradeData::Instance().ForEach([&](const WVHUpgradeInfo& upgrade) {
        for (const names::HashedName& name : upgrade.globalEffect) groups.push_back(name.name);
        if (!upgrade.localEffect.IsEmpty()) groups.push_back(upgrade.localEffect.name);
    });
    ASSERT_FALSE(groups.empty());
    for (const std::string& group : groups)
        EXPECT_NE(WVHUpgradeEffectData::Instance().FindByName(group + "1"), nullptr) << group;

    std::set<std::string> reached;
    WVHUpgradeEffectData::Instance().ForEach([&](const WVHUpgradeEffectInfo& effect) {
        SCOPED_TRACE(effect.name.name);
        const auto kind = fields.find(effect.affectsWhere.name);
        ASSERT_NE(kind, fields.end()) << effect.affectsWhere.name;
        EXPECT_EQ(kind->second.count(effect.affectsWhat.name), 1u) << effect.affectsWhat.name;
        for (const names::HashedName& who : effect.affectsWho) {
            const bool found = kind->first == "actors" ? WVHActorData::Instance().FindByHash(who.hash) != nullptr
                                                        : WVHCustomerGroupData::Instance().FindByHash(who.hash) != nullptr;
            EXPECT_TRUE(found) << who.name;
            reached.insert(kind->first + ":" + effect.affectsWhat.name + ":" + who.name);
        }
    });
    for (const char* wanted : {"actors:WalkSpeed:Chef", "actors:WalkSpeed:Heroine", "customers:WaitCycle:Visitor"})
        EXPECT_EQ(reached.count(wanted), 1u) << wanted;
}

// The menu spot: open at both demo stages, each in a map region, two products with
// items of their own that different customer kinds like first, one of them placed (and so
// held back) in each demo level, the gift box and the unchosen spot's tip.
TEST_F(ShopDemoData, TheMenuSpotOffersTwoProductsLikedByDifferentCustomersInBothLevels) {
    ASSERT_EQ(WVHPropMenuData::Instance().GetCount(), 1);
    const WVHPropMenuInfo* entry = WVHPropMenuData::Instance().GetByIndex(0);
    ASSERT_GT(entry->slot, 0);
    const auto [first, second] = WVHPropData::Instance().GetSlot(entry->slot);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    const std::map<std::string, std::string> itemSprites = Sprites("ui_img/props/sprites.lua");
    const std::map<std::string, std::string> shopSprites = Sprites("ui_img/shop/sprites.lua");
    std::set<int32_t> items, customers;
    for (const WVHPropInfo* product : {first, second}) {
        SCOPED_TRACE(product->name.name);
        const WVHItemInfo* item = WVHItemData::Instance().FindByHash(product->grantItem.hash);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(itemSprites.count(item->sprite), 1u) << item->sprite;
        items.insert(item->name.hash);
        const WVHCustomerGroupInfo* fan = FindCustomerGroupLikingItem(product->grantItem);
        ASSERT_NE(fan, nullptr);
        customers.insert(fan->name.hash);
        EXPECT_EQ(shopSprites.count(fan->icon), 1u) << fan->icon;
    }
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(customers.size(), 2u);

    for (const std::string& name : kDemoStages) {
        SCOPED_TRACE(name);
        const WVHStagesInfo& stage = Stage(name);
        EXPECT_LE(entry->availableFromIndex, stage.index);
        EXPECT_GE(entry->availableUntilIndex, stage.index);
        EXPECT_NE(FindMapRegion(stage.index), nullptr);
        // One product stands on the spot; the choice turns it into the other.
        EXPECT_EQ(CountPlaced(stage.levelFile, first->name.name) + CountPlaced(stage.levelFile, second->name.name), 1);
    }

    const WVHPropInfo* box = WVHPropData::Instance().FindByName("wvh_gift_box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->slot, 0);
    EXPECT_NE(WVHTutorialPopupData::Instance().FindByName("tip_unselected_prop"), nullptr);
}

// Every text the shop's panels, its popups and its data show is in both languages, and the
// locked spot's text has the stage's place in it.
TEST_F(ShopDemoData, EveryTextTheShopShowsIsInBothLanguages) {
    std::vector<std::string> wanted;
    for (const PanelWidgets& panel : ShopPanels()) {
        const std::vector<std::string> keys = PanelTextKeys(panel.file);
        wanted.insert(wanted.end(), keys.begin(), keys.end());
    }
    for (const char* key : {"txt_unlock_at_level", "txt_need_profile", "txt_need_create_a_profile", "OK_TXT",
                            "txt_no_help_available_atm"})
        wanted.push_back(key);
    WVHStagesData::Instance().ForEach(
        [&](const WVHStagesInfo& stage) { wanted.push_back("stage_" + std::to_string(stage.index)); });
    WVHUpgradeData::Instance().ForEach([&](const WVHUpgradeInfo& upgrade) {
        wanted.push_back(upgrade.name.name);
        wanted.push_back(upgrade.upgradeDesc);
    });
    WVHPropMenuData::Instance().ForEach([&](const WVHPropMenuInfo& entry) {
        const auto [first, second] = WVHPropData::Instance().GetSlot(entry.slot);
        for (const WVHPropInfo* product : {first, second}) {
            if (!product) continue;
            wanted.push_back(product->name.name);
            if (const WVHCustomerGroupInfo* fan = FindCustomerGroupLikingItem(product->grantItem))
                wanted.push_back(fan->name.name);
        }
    });
    const WVHTutorialPopupInfo* tip = WVHTutorialPopupData::Instance().FindByName("tip_unselected_prop");
    ASSERT_NE(tip, nullptr);
    wanted.push_back(tip->promptTitle);
    wanted.push_back(tip->promptText);

    for (const char* language : {"english", "french"}) {
        SCOPED_TRACE(language);
        const std::set<std::string> keys = demotest::StringTableKeys(language);
        ASSERT_FALSE(keys.empty());
        for (const std::string& key : wanted) EXPECT_EQ(keys.count(key), 1u) << key;
        const std::string table = testsupport::TempDir::Read("localization/" + std::string(language) + ".txt");
        EXPECT_TRUE(std::regex_search(table, std::regex("\ntxt_unlock_at_level = [^\n]*%level%"))) << language;
    }
}

// ---- Panels and sprites (offscreen device) -----------------------------------------------------

class ShopDemoGl : public demotest::DemoShopGl {
protected:
    ShopDemoGl() : demotest::DemoShopGl({"infos", "ui", "ui_img", "effects", "vanim", "fonts"}, {}) {}

    void SetUp() override {
        demotest::DemoShopGl::SetUp();
        if (HasFatalFailure()) return;
        // Panels build their children through the manager, as in the game (an earlier test
        // of the process may have left another widget host current).
        ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
        // The sprite sets the loading screen loads, as its asset list names them.
        std::vector<gameflow::AssetEntry> entries;
        ASSERT_TRUE(gameflow::AssetList::Load(entries, gameflow::LoadingState::kAssetListFile, {}));
        for (const gameflow::AssetEntry& entry : entries) {
            if (entry.kind == gameflow::kAssetSpriteSet) ui::SpriteSet::GetInstance().AddSet(entry.name, false);
        }
    }

    // Whether every part of the widget lies on the screen as the panel file places it
    // (children from their parent's corner).
    static bool OnScreen(const ui::UIWidget& widget) {
        const math::Vec2 pos = widget.GetLayoutPos(true);
        const math::Vec2 size = widget.GetLayoutSize();
        const float slack = 0.001f;
        return pos.x >= -slack && pos.y >= -slack && pos.x + size.x <= 1.0f + slack && pos.y + size.y <= 1.0f + slack;
    }
};

TEST_F(ShopDemoGl, EveryShopPanelLoadsWithTheWidgetsItsPopupLooksFor) {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    for (const PanelWidgets& panel : ShopPanels()) {
        SCOPED_TRACE(panel.file);
        testsupport::LogCapture log;
        ui::UIWidget* root = manager.AddPanel(panel.file);
        ASSERT_NE(root, nullptr);
        root->Tick(0.0f);
        for (const std::string& name : panel.widgets) {
            ui::UIWidget* widget = root->FindChild(name);
            ASSERT_NE(widget, nullptr) << name;
            EXPECT_GT(widget->GetLayoutSize().x, 0.0f) << name;
            EXPECT_TRUE(OnScreen(*widget)) << name;
        }
        for (const auto& entry : log.Entries()) {
            EXPECT_NE(entry.level, util::MSG_ERROR) << entry.text;
            EXPECT_NE(entry.level, util::MSG_BADDATA) << entry.text;
        }
        manager.RemovePanel(root, true);
    }
}

// The shop page: its region pictures are named by the map regions, each customer slot holds
// its own parts (so that hiding the slot hides them), and the page lets a click in the
// middle of the screen through to the shop.
TEST_F(ShopDemoGl, TheShopPageKnowsTheRegionsAndLetsTheShopBeClicked) {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    ui::UIWidget* page = manager.AddPanel("ui/upgrade_menu.ui");
    ASSERT_NE(page, nullptr);
    page->Tick(0.0f);
    ui::UIWidget* chapters = page->FindChild("chapters");
    ASSERT_NE(chapters, nullptr);
    ReloadFrameworkTables();
    WVHMapRegionData::Instance().ForEach([&](const WVHMapRegionInfo& region) {
        ui::UIWidget* picture = chapters->FindChild(region.name.name);
        ASSERT_NE(picture, nullptr) << region.name.name;
        EXPECT_EQ(picture->GetParent(), chapters);
        EXPECT_EQ(picture->GetName(), region.name.name);
    });
    for (int i = 1; i <= 3; ++i) {
        const std::string customer = "customer" + std::to_string(i);
        ui::UIWidget* slot = page->FindChild(customer);
        ASSERT_NE(slot, nullptr);
        for (const char* part : {"_icon", "_percent_forecast", "_menu_item_counter"})
            EXPECT_NE(slot->FindChild(customer + part), nullptr) << customer + part;
    }
    // Slots enough for every customer kind of a demo stage.
    for (const std::string& name : kDemoStages) {
        const WVHStagesInfo* stage = WVHStagesData::Instance().FindByName(name);
        ASSERT_NE(stage, nullptr);
        EXPECT_LE(stage->customers.size(), 3u) << name;
    }
    // With the play button bound as the popup binds it, only the button takes the click.
    ui::UIWidget* play = page->FindChild("btn_play");
    ASSERT_NE(play, nullptr);
    play->SetEventHandler(ui::kEventLmbRelease, {[](void*, int32_t, ui::UIWidget*) { return true; }, nullptr});
    EXPECT_FALSE(page->IsBlockAll());
    EXPECT_FALSE(manager.IsMouseOverUI({0.5f, 0.5f}));
    EXPECT_TRUE(manager.IsMouseOverUI({1250.0f / 1366.0f, 716.0f / 768.0f}));
    manager.RemovePanel(page, true);
}

// The menu list's rows are copies of a template holding both products' cards.
TEST_F(ShopDemoGl, TheMenuListsRowsHoldBothProductsCards) {
    ui::UIManager& manager = ui::UIManager::GetInstance();
    ui::UIWidget* screen = manager.AddPanel("ui/menu_screen.ui");
    ASSERT_NE(screen, nullptr);
    auto* list = dynamic_cast<ui::UIScrollList*>(screen->FindChild("menu_scrolllist"));
    ASSERT_NE(list, nullptr);
    const std::string& sample = list->GetControlName(ui::UIScrollList::kSample);
    ui::UIWidget* row = screen->FindChild(sample);
    ASSERT_NE(row, nullptr) << sample;
    for (const std::string& name : MenuOptionWidgets()) EXPECT_NE(row->FindChild(name), nullptr) << name;
    manager.RemovePanel(screen, true);
}

// Every picture the shop's popups and the level name by sprite name is loaded with the
// game's sprite sets and has a size.
TEST_F(ShopDemoGl, EveryPictureTheShopNamesIsALoadedSprite) {
    ReloadFrameworkTables();
    std::vector<std::string> names = {"tag",
                                      "ui_menu_switch",
                                      "ui_menu_choice1_slot_selected",
                                      "ui_menu_choice1_slot_unselected",
                                      "ui_menu_choice2_slot_selected",
                                      "ui_menu_choice2_slot_unselected"};
    WVHUpgradeData::Instance().ForEach([&](const WVHUpgradeInfo& upgrade) { names.push_back(upgrade.upgradeImage); });
    WVHCustomerGroupData::Instance().ForEach([&](const WVHCustomerGroupInfo& group) { names.push_back(group.icon); });
    WVHItemData::Instance().ForEach([&](const WVHItemInfo& item) { names.push_back(item.sprite); });
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_NE(ui::SpriteSet::GetInstance().GetSprite(name), nullptr);
        ui::UISprite sprite;
        ASSERT_TRUE(sprite.SetImageUV(name, {0.0f, 0.0f}, {1.0f, 1.0f}, false));
        ASSERT_NE(sprite.GetImage(), nullptr);
        math::Vec2 size{0.0f, 0.0f};
        sprite.GetSize(size, 1.0f);
        EXPECT_GT(size.x, 0.0f);
        EXPECT_GT(size.y, 0.0f);
    }
}

}  // namespace
