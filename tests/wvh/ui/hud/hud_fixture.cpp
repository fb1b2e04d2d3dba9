#include "tests/wvh/ui/hud/hud_fixture.h"

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "wvh/data/service_tables.h"
#include "wvh/ui/popups/wvh_popup_kinds.h"

namespace gameuitest {

namespace {

// Coffee and milk make a latte; the latte's bubble sits one tile right of and two tiles
// above its prop.
const char* const kItems =
    "Items = {\n"
    "  { Name = 'coffee', Sprite = 'coffee.png' }, { Name = 'milk', Sprite = 'milk.png' },\n"
    "  { Name = 'sugar', Sprite = 'sugar.png' }, { Name = 'tea', Sprite = 'tea.png' },\n"
    "  { Name = 'cake', Sprite = 'cake.png' }, { Name = 'pie', Sprite = 'pie.png' },\n"
    "  { Name = 'latte', Sprite = 'latte.png', AutoForm = 'coffee, milk',\n"
    "    AutoFormBubbleOffsetX = 1, AutoFormBubbleOffsetY = -2 },\n"
    "}\n";

const char* const kEffects =
    "SpecialFX = { { Name = 'fx_discard', Type = 'SPRITE', File = 'puff.png', Layer = 'UI' } }\n";

// Every picture file named by the tables above, the sprite list in SetUp or the tests' panels;
// SetUp gives each one a size of 50 x 50.
const char* const kPictures[] = {"coffee.png", "milk.png", "sugar.png", "tea.png", "cake.png",
                                 "pie.png",    "latte.png", "puff.png",  "bg.png",  "bg_horz.png"};

// The factory methods receive the base type, but the popups are built on a WVHLevel; a level of
// another kind comes out as null.
wvh::WVHLevel* Running(wvh::WVHLevelBase* level) { return dynamic_cast<wvh::WVHLevel*>(level); }

}  // namespace

// Every slot is written on each call, so nothing stays from an earlier one: {"coffee"} fills slot
// 0 and clears the others. Names past kInventorySlots are ignored.
void HudController::SetSlots(const std::vector<std::string>& names) {
    for (int32_t i = 0; i < kInventorySlots; ++i)
        m_Inventory[i] = i < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(i)] : "";
}

// Ten tiles of 0.05 from the origin make the grid 0.5 wide and 0.5 high.
HudLevel::HudLevel() {
    ResizeGrid(10, 10);
    m_GridOrigin = math::Vec2(0.0f, 0.0f);
    m_TileWidth = kTile;
    m_TileHeight = kTile;
}

// The stage and the controller belong to the fixture. The objects go while the lent controller is
// still in place, and the loan ends before the base destructor runs.
HudLevel::~HudLevel() {
    m_Stage = nullptr;
    m_Objects.Clear();
    EndControllerLoan();
}

// The flag is read at each call, so a change takes effect at the next set-up, not on popups
// already made.
wvh::Made<wvh::WVHEndLevelUI> HudConfig::CreateEndLevelUI(wvh::WVHLevelBase* level) {
    return makePopups ? std::make_unique<FlagPopup<wvh::WVHEndLevelUI>>(Running(level)) : nullptr;
}
wvh::Made<wvh::WVHUpgradeUI> HudConfig::CreateUpgradeUI(wvh::WVHLevelBase* level) {
    return makePopups ? std::make_unique<FlagPopup<wvh::WVHUpgradeUI>>(Running(level)) : nullptr;
}
wvh::Made<wvh::WVHUpgradeItemUI> HudConfig::CreateUpgradeItemUI(wvh::WVHLevelBase* level) {
    return makePopups ? std::make_unique<FlagPopup<wvh::WVHUpgradeItemUI>>(Running(level)) : nullptr;
}
wvh::Made<wvh::WVHFoldoutMenuGame> HudConfig::CreateFoldoutMenuGame(wvh::WVHLevelBase* level) {
    return makePopups ? std::make_unique<FlagPopup<wvh::WVHFoldoutMenuGame>>(Running(level)) : nullptr;
}
wvh::Made<wvh::WVHMenuSelectUI> HudConfig::CreateMenuSelectUI(wvh::WVHLevelBase* level) {
    return makePopups ? std::make_unique<FlagPopup<wvh::WVHMenuSelectUI>>(Running(level)) : nullptr;
}
wvh::Made<wvh::WVHPropMenuUI> HudConfig::CreatePropMenuUI(wvh::WVHLevelBase* level) {
    return makePopups ? std::make_unique<FlagPopup<wvh::WVHPropMenuUI>>(Running(level)) : nullptr;
}
wvh::Made<wvh::WVHMinigameUIBase> HudConfig::CreateMinigameUI(wvh::WVHLevelBase*) {
    return makePopups ? std::make_unique<FlagEventPopup>() : nullptr;
}

// State 2 with coffee and milk becomes "State 2 coffee milk"; without items only the number
// follows.
void RecordingBubble::SetState(int32_t state, const std::vector<std::string>& items) {
    std::string line = "State " + std::to_string(state);
    for (const std::string& item : items) line += " " + item;
    m_journal->push_back(line);
}

void HudTest::SetUp() {
    SpriteTest::SetUp();
    for (const char* picture : kPictures) Gfx().AddPicture(picture, 50, 50);
    wvh::WVHConfig::SetInstance(&config);
    // Suites that ran before may have asked for the panel where there was none.
    ui::UIManager::GetInstance().ForgetInvalidPanels();
    wvh::WVHConfig::SetFrameworkGameUIMaker(nullptr);
    WriteFile(wvh::WVHItemData::kFileName, kItems);
    wvh::WVHItemData::Instance().Load();
    WriteFile("infos/specialfx.lua", kEffects);
    vfx::VFXSystemData::Instance().Load();
    vfx::VFXSystem::Instance().Reset();
    // The inventory boards by slot count: "bg.png" upright, "bg_horz.png" lying.
    std::string sprites = "Sprites = {\n";
    for (int32_t slots = 1; slots <= 6; ++slots) {
        const std::string name = "ui_panel_inventory" + std::to_string(slots);
        sprites += "  { Name = '" + name + "', ImageFile = 'bg.png', SpriteC = 1 },\n";
        sprites += "  { Name = '" + name + "_horz', ImageFile = 'bg_horz.png', SpriteC = 1 },\n";
    }
    WriteFile("sprites.lua", sprites + "}\n");
    ui::SpriteSet::GetInstance().AddSet("sprites.lua", false);
    // The controller's constructor takes the level, so the level comes first and borrows the
    // controller afterwards.
    stage.name = names::HashedName("Rooftop");
    level = std::make_unique<HudLevel>();
    level->UseStage(&stage);
    controller = std::make_unique<HudController>(level.get());
    level->UseController(controller.get());
}

void HudTest::TearDown() {
    // The level must go before the controller, as its destructor still has the loan to end.
    hud.reset();
    props.clear();
    level.reset();
    controller.reset();
    // Only this suite's panels go: other suites of the process keep theirs.
    ui::UIManager& manager = ui::UIManager::GetInstance();
    for (const char* name : {"gamescreen", "elsewhere"})
        if (ui::UIWidget* panel = manager.GetPanel(name)) manager.RemovePanel(panel, true);
    vfx::VFXSystem::Instance().Reset();
    // The config is a member of this fixture, so the global pointer must not outlive it.
    wvh::WVHConfig::SetInstance(nullptr);
    SpriteTest::TearDown();
}

// Slots, their auto-form part images, the clock holder and the rest, all 0.05 square.
void HudTest::WritePanel(const std::string& background, int32_t slots) {
    std::string children;
    auto add = [&children](const std::string& name, float x, float y, const std::string& extra) {
        children += "    { Name = '" + name + "', Pos = { " + std::to_string(x) + ", " + std::to_string(y) +
                    " }, Size = { 0.05, 0.05 }" + extra + " },\n";
    };
    add("inventory_bg", 0.0f, 0.8f, background.empty() ? "" : ", MouseOff = '" + background + "'");
    for (int32_t n = 1; n <= slots; ++n) {
        const float x = 0.1f * static_cast<float>(n);
        add("Slot" + std::to_string(n), x, 0.9f, "");
        // The part images stack upwards above their slot: for slot 2, x is 0.2 and y is 0.75, 0.70
        // and 0.65.
        for (int32_t part = 1; part <= 3; ++part)
            add("item" + std::to_string(n) + "_autoform" + std::to_string(part), x, 0.8f - 0.05f * part, "");
    }
    add("timer", 0.0f, 0.0f, "");
    add("button_pause", 0.9f, 0.0f, "");
    add("LEVEL_NUMBER", 0.5f, 0.0f, "");
    add("easteregg_found", 0.6f, 0.0f, "");
    WriteFile("ui/gamescreen.ui", "Panel = { Type = 'panel', Name = 'gamescreen', Pos = { 0, 0 }, Size = { 1, 1 },\n"
                                  "  Children = {\n" +
                                      children + "  },\n}\n");
}

// The new HUD is built before the assignment destroys the old one, whose destructor removes the
// panel; a test making a second HUD resets hud first.
void HudTest::MakeHUD() { hud = std::make_unique<TestHUD>(level.get()); }

// A missing HUD or widget fails the test without stopping it, and null is still returned.
ui::UIWidget* HudTest::Widget(const std::string& name) {
    ui::UIWidget* widget = hud ? hud->FindWidget(name) : nullptr;
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

const wvh::WVHItemInfo* HudTest::Item(const std::string& name) {
    const wvh::WVHItemInfo* item = wvh::WVHItemData::Instance().FindByName(name);
    EXPECT_NE(item, nullptr) << name;
    return item;
}

// The fixture owns the prop, and the pointer stays good until TearDown even when more props are
// added.
wvh::WVHProp* HudTest::Prop(int32_t x, int32_t y) {
    props.push_back(std::make_unique<wvh::WVHProp>(level.get()));
    EXPECT_TRUE(props.back()->SetTilePosition(x, y));
    return props.back().get();
}

}  // namespace gameuitest
