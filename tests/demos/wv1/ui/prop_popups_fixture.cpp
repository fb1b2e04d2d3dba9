/*
 * Sets up a running level over small tables and panels written as text, and takes it all down
 * again for the next suite. SetUp empties the shared managers, installs the test's config, writes
 * and loads the tables, writes the panels and only then makes the level, whose HUD comes from that
 * config. The helpers then place props, run frames and read what the popups show. Tables, managers
 * and config are process-wide, so TearDown has to undo what SetUp installed.
 */
#include "tests/demos/wv1/ui/prop_popups_fixture.h"

#include "engine/gameflow/popup/ui_popup.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/wvh/made_object.h"
#include "tests/support/wvh/ui_makers.h"
#include "tools/bcolpack/table_writer.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/wvh_obj_factory.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/popups/wvh_popup.h"
#include "wvh/ui/wvh_ui_connect.h"

namespace propuitest {

namespace {

// The suits come first: an item both like is theirs.
constexpr const char* kCustomers =
    "Customers = {\n"
    "  { Name = 'Suits', Likes = 'Tea, Coffee, Jam, Soup, Pie, Toast, Bagel' },\n"
    "  { Name = 'env1_casuals', Likes = 'Cake, Scone, Muffin, Tea' },\n"
    "}\n";

// Holds every item that a prop below grants. Fudge and Bun appear in no group's likes, which gives
// the tests choices that please nobody.
constexpr const char* kItems =
    "Items = {\n"
    "  { Name = 'Tea' }, { Name = 'Cake' }, { Name = 'Scone' }, { Name = 'Coffee' }, { Name = 'Jam' },\n"
    "  { Name = 'Fudge' }, { Name = 'Soup' }, { Name = 'Pie' }, { Name = 'Bun' }, { Name = 'Toast' },\n"
    "  { Name = 'Muffin' }, { Name = 'Bagel' },\n"
    "}\n";

// Each slot has two props, matching the two choice widgets in the panels. Whom a prop suits
// follows from its item: CakeStand grants Cake, which only the casuals like, while TeaPot grants
// Tea, which both groups list.
constexpr const char* kProps =
    "Props = {\n"
    "  { Name = 'TeaPot', States = 'idle', GrantItem = 'Tea', Slot = 1 },\n"
    "  { Name = 'CakeStand', States = 'idle', GrantItem = 'Cake', Slot = 1 },\n"
    "  { Name = 'SconeBasket', States = 'idle', GrantItem = 'Scone', Slot = 2 },\n"
    "  { Name = 'CoffeeUrn', States = 'idle', GrantItem = 'Coffee', Slot = 2 },\n"
    "  { Name = 'JamJar', States = 'idle', GrantItem = 'Jam', Slot = 3 },\n"
    "  { Name = 'FudgeTray', States = 'idle', GrantItem = 'Fudge', Slot = 3 },\n"
    "  { Name = 'SoupPot', States = 'idle', GrantItem = 'Soup', Slot = 4 },\n"
    "  { Name = 'PieDish', States = 'idle', GrantItem = 'Pie', Slot = 4 },\n"
    "  { Name = 'BunTray', States = 'idle', GrantItem = 'Bun', Slot = 5 },\n"
    "  { Name = 'ToastRack', States = 'idle', GrantItem = 'Toast', Slot = 5 },\n"
    "  { Name = 'MuffinTin', States = 'idle', GrantItem = 'Muffin', Slot = 6 },\n"
    "  { Name = 'BagelBin', States = 'idle', GrantItem = 'Bagel', Slot = 6 },\n"
    "}\n";

// The fixture starts at stage index 1, which lies in the range 1 to 3 of the first five slots but
// not in the 2 to 3 of the muffins. A test that waits for slot 6 has to raise the index.
constexpr const char* kPropMenu =
    "PropMenu = {\n"
    "  { Name = 'Teas', Slot = 1, AvailableFromIndex = 1, AvailableUntilIndex = 3 },\n"
    "  { Name = 'Scones', Slot = 2, AvailableFromIndex = 1, AvailableUntilIndex = 3 },\n"
    "  { Name = 'Jams', Slot = 3, AvailableFromIndex = 1, AvailableUntilIndex = 3 },\n"
    "  { Name = 'Soups', Slot = 4, AvailableFromIndex = 1, AvailableUntilIndex = 3 },\n"
    "  { Name = 'Buns', Slot = 5, AvailableFromIndex = 1, AvailableUntilIndex = 3 },\n"
    "  { Name = 'Muffins', Slot = 6, AvailableFromIndex = 2, AvailableUntilIndex = 3 },\n"
    "}\n";

// One widget as panel text. Numbers get six decimals, so 0.85 becomes 0.850000. The trailing comma
// lets boxes be joined directly, and extra must begin with its own comma because it follows the
// size.
std::string Box(const std::string& name, float x, float y, float width, float height, const std::string& extra = "") {
    return "{ Name = \"" + name + "\", Pos = { " + std::to_string(x) + ", " + std::to_string(y) + " }, Size = { " +
           std::to_string(width) + ", " + std::to_string(height) + " }" + extra + " },\n";
}

}  // namespace

// Notes the arguments and then shows the real tip with the same values. The fields keep the last
// call only, while shows counts them all; the callback is passed on without being recorded.
void RecordingTip::Show(const std::string& styleName, const std::u16string& tipText, const std::u16string& tipTitle,
                        wvh::WVHObj* attentionObject, const wvh::WVHPopupCallback& callback, const math::Vec2& target,
                        float width, bool undimmed) {
    ++shows;
    style = styleName;
    text = tipText;
    title = tipTitle;
    attention = attentionObject;
    position = target;
    textWidth = width;
    noDarkening = undimmed;
    WVHTipPopupUI::Show(styleName, tipText, tipTitle, attentionObject, callback, target, width, undimmed);
}

void RecordingTip::Render(const math::Vec2& camera, float zoom) {
    // Render calls on a closed tip are passed on but not counted, so renders tells how often an
    // open tip was drawn.
    if (IsOpen()) ++renders;
    WVHTipPopupUI::Render(camera, zoom);
}

wvh::Made<wvh::WVHGameUIBase> PopupConfig::CreateGameUI(wvh::WVHLevelBase* level) {
    // The HUD needs a WVHLevel; for another kind of level the cast is null and no HUD is made.
    auto* running = dynamic_cast<wvh::WVHLevel*>(level);
    return running ? std::make_unique<TestHud>(running) : nullptr;
}

wvh::Made<wvh::WVHTipPopup> PopupConfig::CreateTipPopup(wvh::WVHLevelBase* level) {
    return std::make_unique<RecordingTip>(dynamic_cast<wvh::WVHLevel*>(level));
}

void PropPopupsTest::SetUp() {
    SpriteTest::SetUp();
    // The process's managers outlive the tests: each test starts them empty.
    Popups().Clear();
    UI().RemoveAllPanels();
    ui::WidgetHost::SetCurrent(&UI());
    // Must come before the level is made: the HUD check at the end of SetUp passes only if this
    // config's factory supplied the HUD.
    wvh::WVHConfig::SetInstance(&m_config);
    wvh::ConnectUiLayer();
    wvh::ConnectObjectsLayer();
    // The string table starts empty, so texts are there only for the tests that call UseTexts.
    lang::StrMan::Instance().Clear();

    const std::pair<const char*, const char*> tables[] = {
        {wvh::WVHCustomerGroupData::kFileName, kCustomers},
        {wvh::WVHItemData::kFileName, kItems},
        {wvh::WVHPropStateData::kFileName, "PropStates = {\n  { Name = 'idle' },\n}\n"},
        {wvh::WVHPropData::kFileName, kProps},
        {wvh::WVHPropMenuData::kFileName, kPropMenu},
        {wvh::WVHUpgradeData::kFileName, "Upgrades = {\n}\n"},
    };
    // All files are written before the first Load, so no table is read from a file an earlier test
    // left.
    for (const auto& [file, text] : tables) WriteFile(file, text);
    wvh::WVHCustomerGroupData::Instance().Load();
    wvh::WVHItemData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropMenuData::Instance().Load();
    wvh::WVHUpgradeData::Instance().Load();

    // The panel with the tip's anchor is the default; a test that wants it without calls the
    // writer again with false.
    WriteMenuItemPanel(true);
    // The scroll list names "row" as its sample, so that widget must exist in the same panel, with
    // menu1 and menu2 for the two props of a slot.
    WritePanel(
        "menu_screen", "menu_screen",
        Box("btn_close", 0.85f, 0.05f, 0.05f, 0.05f) +
            Box("menu_scrolllist", 0.2f, 0.1f, 0.6f, 0.8f, ", Type = \"scrolllist\", ColC = 1, Sample = \"row\"") +
            "{ Name = \"row\", Pos = { 0.2, 0.9 }, Size = { 0.6, 0.15 }, Children = {\n" +
            Box("menu1", 0.05f, 0.02f, 0.2f, 0.1f) + Box("menu2", 0.35f, 0.02f, 0.2f, 0.1f) + "} },\n");
    // The file and the panel inside it differ in case here, which is why WritePanel takes both
    // names.
    WritePanel("prompt", "Prompt",
               Box("namebox", 0.3f, 0.3f, 0.4f, 0.05f) + Box("messagebox", 0.3f, 0.4f, 0.4f, 0.1f) +
                   Box("btn_ok", 0.45f, 0.6f, 0.1f, 0.05f));

    // The level keeps a pointer to this record, not a copy. A test can therefore change
    // m_Stage.index later and the level sees the new stage.
    m_Stage.name = names::HashedName("stage_1");
    m_Stage.index = 1;
    m_Level = std::make_unique<TestLevel>();
    m_Level->UseStage(&m_Stage);
    // The level's content: the controller and the HUD with its prop-menu popup.
    m_Level->Clear();
    // Hud() dereferences this same cast without a check, so a wrong or missing HUD has to stop the
    // test here.
    ASSERT_NE(dynamic_cast<TestHud*>(m_Level->GetHUD()), nullptr);
}

// The level goes first, while the popups, panels and config its HUD was built on still exist.
void PropPopupsTest::TearDown() {
    m_Level.reset();
    Popups().Clear();
    UI().RemoveAllPanels();
    lang::StrMan::Instance().Clear();
    // The tables are empty again for the suites that follow.
    WriteFile(wvh::WVHPropMenuData::kFileName, "PropMenu = {\n}\n");
    // Load reads from the files, so the empty versions are written first, and all of it happens
    // before the base fixture's TearDown.
    WriteFile(wvh::WVHPropData::kFileName, "Props = {\n}\n");
    WriteFile(wvh::WVHCustomerGroupData::kFileName, "Customers = {\n}\n");
    wvh::WVHPropMenuData::Instance().Load();
    wvh::WVHPropData::Instance().Load();
    wvh::WVHCustomerGroupData::Instance().Load();
    uitest::DisconnectUiMakers();
    // m_config is a member of the fixture, so the process-wide pointer to it must not outlive the
    // test.
    wvh::WVHConfig::SetInstance(nullptr);
    SpriteTest::TearDown();
}

void PropPopupsTest::WriteMenuItemPanel(bool withTipAnchor) {
    // A popup already made keeps the panel it loaded: the next one loads this file.
    Popups().Clear();
    // A panel already loaded under this name is dropped too, so that the next popup does not get
    // the old one.
    if (ui::UIWidget* old = UI().GetPanel("menu_item")) UI().RemovePanel(old, true);
    std::string children = withTipAnchor ? Box("ui_menu_bg", 0.3f, 0.2f, 0.4f, 0.6f) : "";
    children += Box("btn_close", 0.72f, 0.2f, 0.04f, 0.04f);
    // The two choices are 0.2 wide each and stand side by side, filling the group's width of 0.4.
    children += "{ Name = \"item_group\", Pos = { 0.3, 0.3 }, Size = { 0.4, 0.4 }, Children = {\n" +
                Box("menu1", 0.0f, 0.0f, 0.2f, 0.4f) + Box("menu2", 0.2f, 0.0f, 0.2f, 0.4f) + "} },\n";
    WritePanel("menu_item", "menu_item", children);
}

// For example, file "prompt" and name "Prompt" give "ui/prompt.ui" holding a full-size panel
// called "Prompt". The children must already be complete entries, each with its trailing comma.
void PropPopupsTest::WritePanel(const std::string& file, const std::string& name, const std::string& children) {
    WriteFile("ui/" + file + ".ui", "Panel = { Name = \"" + name +
                                        "\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n" + children + "} }\n");
    UI().ForgetInvalidPanels();
}

// Builds a binary string table in memory, writes it to the working folder and loads it by the
// returned path. The previous strings are cleared first, so these three are the only ones.
void PropPopupsTest::UseTexts() {
    bcolpack::TableWriter table;
    table.AddRecord(u"txt_tutorial_select_casual", u"Pick what the casual guests like!");
    table.AddRecord(u"txt_tutorial", u"Tutorial");
    table.AddRecord(u"txt_choose_casual", u"Choose the casual guests' treat first.");
    lang::StrMan::Instance().Clear();
    // A failed assertion leaves only this helper; the calling test goes on without texts.
    ASSERT_TRUE(lang::StrMan::Instance().AddLangBin(WriteFile("english.bin", table.GetBytes())));
}

// The level's scene holds the prop. A test that reuses the level for another case removes it
// through the level's objects.
wvh::WVHProp* PropPopupsTest::AddProp(const std::string& kind, int32_t x, int32_t y) {
    return testsupport::PlaceOnTile<wvh::WVHProp>("prop", m_Level.get(), kind, x, y);
}

std::vector<std::string> PropPopupsTest::PropsInSlot(int32_t slot) {
    std::vector<wvh::WVHProp*> props;
    m_Level->GetPropsInSlot(slot, props);
    std::vector<std::string> names;
    for (const wvh::WVHProp* prop : props) names.push_back(prop->GetDataName());
    return names;
}

// Popups run before panels, so a popup opened in this frame has its panel ticked in the same
// frame.
void PropPopupsTest::Frame() {
    Popups().Tick(0.05f);
    UI().Tick(0.05f);
}

bool PropPopupsTest::IsPromptOpen() const { return Popups().IsPopupOpen(gameflow::UIPopupManager::kPromptPopup); }

std::u16string PropPopupsTest::PromptMessage() const {
    gameflow::UIPopup* prompt = Popups().FindPopup(gameflow::UIPopupManager::kPromptPopup);
    ui::UIWidget* message = prompt ? prompt->GetWidget("messagebox") : nullptr;
    // The placeholder sets a missing prompt or message box apart from a prompt whose message is
    // empty.
    return message ? message->GetTextBlock().GetText() : u"<no prompt>";
}

const wvh::WVHPropMenuInfo* PropPopupsTest::Entry(const char* name) {
    return wvh::WVHPropMenuData::Instance().FindByName(name);
}

ui::UIWidget* PropPopupsTest::Widget(const wvh::WVHPopup& popup, const std::string& name) {
    // Null while the popup has no panel behind it, so tests can ask before the first Show.
    return popup.GetPopup() ? popup.GetPopup()->GetWidget(name) : nullptr;
}

// Valid between SetUp and TearDown only, since it goes through m_Level.
TestHud& PropPopupsTest::Hud() const { return *dynamic_cast<TestHud*>(m_Level->GetHUD()); }

}  // namespace propuitest
