/*
 * Turns constant Lua tables and generated panels into a running level whose HUD can open the shop
 * popups. SetUp installs the config that makes the popups, loads the tables, registers the sprites
 * and writes the panels, and only then starts the level. A test places props, asks the HUD for a
 * popup, calls Frame to let it open and reads its widgets back through Text, Visible and Image.
 * The tables, the sprites and the config are reached through process-wide instances, so what one
 * suite loads can still be there for the next.
 */
#include "tests/wvh/ui/shop/shop_fixture.h"

#include <vector>

#include "engine/gameflow/popup/ui_popup.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/wvh/made_object.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace shoptest {

namespace {

// Pictures by image name: (width, height) in pixels on the 1000 x 500 test screen.
struct Picture {
    const char* name;
    uint32_t width;
    uint32_t height;
};
// Tests derive drawn sizes from these: the tag is 40 / 1000 = 0.04 wide and 20 / 500 = 0.04 high,
// the menu switch 0.02 by 0.04, each then multiplied by the level's zoom.
constexpr Picture kPictures[] = {
    {"tag", 40, 20},
    {"ui_menu_switch", 20, 20},
    {"ui_menu_choice1_slot_selected", 10, 10},
    {"ui_menu_choice1_slot_unselected", 10, 10},
    {"ui_menu_choice2_slot_selected", 10, 10},
    {"ui_menu_choice2_slot_unselected", 10, 10},
    {"item_cake", 10, 10},
    {"item_tea", 10, 10},
    {"cust_ann", 10, 10},
    {"cust_bob", 10, 10},
    {"cust_dee", 10, 10},
};

// Ann likes cake, Bob tea, Cid (no icon) cake and tea, Dee soup.
constexpr const char* kCustomers =
    "Customers = {\n"
    "  { Name = 'Ann', Icon = 'cust_ann', Likes = 'Cake', WaitCycle = 110 },\n"
    "  { Name = 'Bob', Icon = 'cust_bob', Likes = 'Tea' },\n"
    "  { Name = 'Cid', Icon = '', Likes = 'Cake, Tea' },\n"
    "  { Name = 'Dee', Icon = 'cust_dee', Likes = 'Soup' },\n"
    "}\n";

// Scone has a row but no sprite, while Bun and Soup, which props below grant, have no row at all.
constexpr const char* kItems =
    "Items = {\n"
    "  { Name = 'Cake', Sprite = 'item_cake' },\n"
    "  { Name = 'Tea', Sprite = 'item_tea' },\n"
    "  { Name = 'Scone' },\n"
    "}\n";

// Slot 3 holds the cake stand or the teapot; slot 5 has only one prop.
constexpr const char* kProps =
    "Props = {\n"
    "  { Name = 'CakeStand', States = 'idle', GrantItem = 'Cake', Slot = 3 },\n"
    "  { Name = 'TeaPot', States = 'idle', GrantItem = 'Tea', Slot = 3 },\n"
    "  { Name = 'SconeTray', States = 'idle', GrantItem = 'Scone', Slot = 7 },\n"
    "  { Name = 'BunTray', States = 'idle', GrantItem = 'Bun', Slot = 7 },\n"
    "  { Name = 'SoupPot', States = 'idle', GrantItem = 'Soup', Slot = 5 },\n"
    "  { Name = 'Counter', States = 'idle' },\n"
    "  { Name = 'BigCounter', States = 'idle' },\n"
    "  { Name = 'Oven', States = 'idle' },\n"
    "  { Name = 'wvh_gift_box', States = 'idle' },\n"
    "}\n";

// The one state that every row of the props table names.
constexpr const char* kPropStates = "PropStates = {\n  { Name = 'idle' },\n}\n";

// The ranges differ so that a stage can drop one slot: stage 5 is past the end of Sweets but still
// within Bakes and Soups.
constexpr const char* kPropMenu =
    "PropMenu = {\n"
    "  { Name = 'Sweets', Slot = 3, AvailableFromIndex = 2, AvailableUntilIndex = 4 },\n"
    "  { Name = 'Bakes', Slot = 7, AvailableFromIndex = 1, AvailableUntilIndex = 9 },\n"
    "  { Name = 'Soups', Slot = 5, AvailableFromIndex = 1, AvailableUntilIndex = 9 },\n"
    "}\n";

// Two kinds, so that an upgrade can swap one for the other, as in 'Poster[Lamp]'.
constexpr const char* kDecos =
    "Decos = {\n"
    "  { Name = 'Poster', Sprite = 'poster.png' },\n"
    "  { Name = 'Lamp', Sprite = 'lamp.png' },\n"
    "}\n";

// The regions adjoin without a gap: stage 3 is the last of Town, stage 4 the first of Harbour, and
// a stage such as 9 belongs to neither.
constexpr const char* kRegions =
    "MapRegions = {\n"
    "  { Name = 'Town', FirstLevelID = 1, LastLevelID = 3 },\n"
    "  { Name = 'Harbour', FirstLevelID = 4, LastLevelID = 6 },\n"
    "}\n";

// The result ends in a comma and a newline, so boxes can be joined by plain concatenation and
// passed as the children of another box.
std::string Box(const std::string& name, float x, float y, const std::string& children = "") {
    std::string box = "{ Name = \"" + name + "\", Pos = { " + std::to_string(x) + ", " + std::to_string(y) +
                      " }, Size = { 0.05, 0.04 }";
    // A box without children gets no Children key rather than an empty list.
    if (!children.empty()) box += ", Children = {\n" + children + "}";
    return box + " },\n";
}

// The widgets inside "chapters" must keep the names of the MapRegions rows, since the tests look
// for a region's picture under its name.
std::string ShopPanel() {
    std::string children = Box("btn_play", 0.9f, 0.9f) + Box("level_name_txt", 0.1f, 0.02f) +
                           Box("shopping_money_txt", 0.3f, 0.02f) + Box("upgrade_screen_bg", 0.5f, 0.02f) +
                           Box("chapters", 0.7f, 0.02f, Box("Town", 0.7f, 0.02f) + Box("Harbour", 0.75f, 0.02f)) +
                           Box("customer_bg", 0.1f, 0.5f);
    // Runs to the same count as kSlots, numbering from 1. The slots stand at x = 0.3, 0.5 and 0.7,
    // and the four widgets of a slot are 0.05 apart, more than their height of 0.04.
    for (int i = 1; i <= 3; ++i) {
        const std::string slot = "customer" + std::to_string(i);
        const float x = 0.1f + 0.2f * static_cast<float>(i);
        children += Box(slot, x, 0.6f) + Box(slot + "_icon", x, 0.65f) + Box(slot + "_percent_forecast", x, 0.7f) +
                    Box(slot + "_menu_item_counter", x, 0.75f);
    }
    return children;
}

std::string MenuItemPanel() {
    std::string group;
    float y = 0.1f;
    // Fourteen names in steps of 0.05 put the last one at y = 0.75.
    for (const char* name : {"menu1", "menu2", "menu1_itemicon", "menu2_itemicon", "menu1_itemname", "menu2_itemname",
                             "menu1_customername", "menu2_customername", "menu1_customericon", "menu2_customericon",
                             "menu1_customerdesc", "menu2_customerdesc", "menu_locked", "menu_locked_desc"}) {
        group += Box(name, 0.2f, y);
        y += 0.05f;
    }
    return Box("btn_close", 0.9f, 0.05f) + Box("item_group", 0.1f, 0.1f, group);
}

}  // namespace

// The factory interface passes the base type, so the level is cast down; a level of another type
// becomes a null pointer for the constructor.
wvh::Made<wvh::WVHUpgradeUI> ShopConfig::CreateUpgradeUI(wvh::WVHLevelBase* level) {
    return std::make_unique<wvh::WVHUpgradeUI>(dynamic_cast<wvh::WVHLevel*>(level));
}

wvh::Made<wvh::WVHMenuSelectUI> ShopConfig::CreateMenuSelectUI(wvh::WVHLevelBase* level) {
    return std::make_unique<wvh::WVHMenuSelectUI>(dynamic_cast<wvh::WVHLevel*>(level));
}

// PropMenu() casts to this counting type, so both have to change together.
wvh::Made<wvh::WVHPropMenuUI> ShopConfig::CreatePropMenuUI(wvh::WVHLevelBase* level) {
    return std::make_unique<CountingPropMenu>(dynamic_cast<wvh::WVHLevel*>(level));
}

void ShopTest::SetUp() {
    HudLevelTest::SetUp();
    // Must come after the base set-up and before StartLevel, whose HUD is to get its popups from
    // this config.
    wvh::WVHConfig::SetInstance(&m_shopConfig);
    m_Level->UseTileSize(0.05f);
    // Stage 3 lies in Town and inside the range of every prop-menu row, so all three slots are on
    // offer unless a test changes the index.
    m_Stage.index = 3;

    WriteFile("save/keep", "");
    // A failure here leaves SetUp at once; the test body is then skipped, but TearDown still runs.
    ASSERT_TRUE(m_store.Open(Folder().File("save")));

    // Tables that others refer to by name go first: items before customers and props, prop states
    // before props.
    Load<wvh::WVHItemData>(kItems);
    Load<wvh::WVHCustomerGroupData>(kCustomers);
    Load<wvh::WVHPropStateData>(kPropStates);
    Load<wvh::WVHPropData>(kProps);
    Load<wvh::WVHPropMenuData>(kPropMenu);
    Load<wvh::WVHDecoData>(kDecos);
    Load<wvh::WVHMapRegionData>(kRegions);
    Load<wvh::WVHUpgradeData>("Upgrades = {\n}\n");

    std::string sprites = "Sprites = {\n";
    // The pictures exist only in the recording renderer. The sprite entry has to name the same
    // path, for example "ui_img/tag.png", to find its size.
    for (const Picture& picture : kPictures) {
        const std::string file = std::string("ui_img/") + picture.name + ".png";
        Gfx().AddPicture(file, picture.width, picture.height);
        sprites += std::string("  { Name = \"") + picture.name + "\", ImageFile = \"" + file + "\", SpriteC = 1 },\n";
    }
    WriteFile("sprites.lua", sprites + "}\n");
    ui::SpriteSet::GetInstance().AddSet("sprites.lua", true);

    WritePanel("gamescreen", "gamescreen", "");
    WritePanel("upgrade_menu", "upgrade_menu", ShopPanel());
    WritePanel("menu_item", "menu_item", MenuItemPanel());
    // A level made while an earlier suite's shop makers were still connected asked for these
    // panels before they were written: the popup manager keeps such a request without its
    // panel. The HUD of StartLevel asks again.
    Popups().Clear();
    StartLevel();
}

void ShopTest::TearDown() {
    // The prop menu and the upgrades are empty again for the suites that follow.
    Load<wvh::WVHPropMenuData>("PropMenu = {\n}\n");
    Load<wvh::WVHUpgradeData>("Upgrades = {\n}\n");
    HudLevelTest::TearDown();
    ui::SpriteSet::GetInstance().Clear();
    m_store.Close();
}

wvh::WVHProp* ShopTest::AddProp(const std::string& kind, int32_t x, int32_t y) {
    return testsupport::PlaceOnTile<wvh::WVHProp>("prop", m_Level.get(), kind, x, y);
}

wvh::WVHDeco* ShopTest::AddDeco(const std::string& kind, int32_t x, int32_t y) {
    return testsupport::PlaceOnTile<wvh::WVHDeco>("deco", m_Level.get(), kind, x, y);
}

// The popup manager ticks first, so a popup it opens is already part of the UI tick that follows,
// and one call is enough after a request.
void ShopTest::Frame() {
    Popups().Tick(0.05f);
    UI().Tick(0.05f);
}

// Nothing is checked here: the HUD must already have been made with a shop page.
wvh::WVHUpgradeUI& ShopTest::Shop() { return *Hud().GetUpgradeShop(); }

wvh::WVHMenuSelectUI& ShopTest::MenuSelect() {
    return *dynamic_cast<wvh::WVHMenuSelectUI*>(Hud().GetPopup(wvh::WVHGameUI::kPopupMenuSelect));
}

CountingPropMenu& ShopTest::PropMenu() {
    return *dynamic_cast<CountingPropMenu*>(Hud().GetPopup(wvh::WVHGameUI::kPopupPropMenu));
}

wvh::WVHProfile& ShopTest::Profile() { return *wvh::WVHSaveData::Instance().GetCurrentProfile(); }

ui::UIWidget* ShopTest::Widget(const wvh::WVHPopup& popup, const std::string& name) {
    return popup.GetPopup() ? popup.GetPopup()->GetWidget(name) : nullptr;
}

// The marker keeps a missing widget apart from one whose text is empty, and shows up in the failed
// comparison.
std::string ShopTest::Text(const wvh::WVHPopup& popup, const std::string& name) {
    ui::UIWidget* widget = Widget(popup, name);
    return widget ? widget->GetText() : "<missing>";
}

// A missing widget counts as hidden, so expecting false also passes when the name is misspelt or
// the popup is closed.
bool ShopTest::Visible(const wvh::WVHPopup& popup, const std::string& name) {
    ui::UIWidget* widget = Widget(popup, name);
    return widget && widget->IsVisible();
}

std::string ShopTest::Image(const wvh::WVHPopup& popup, const std::string& name) {
    ui::UIWidget* widget = Widget(popup, name);
    return widget ? widget->GetSprite(0).GetName() : "<missing>";
}

}  // namespace shoptest
