/*
 * Extends the mode tests' level for the modes that use the shop page, upgrades and the prop menu.
 * SetUp lets the base fixture prepare its tables, then swaps in a ShopLevel, loads wider prop
 * tables and creates a current profile. A test fills in its own upgrades, menu entries or stages
 * and starts the level, which makes the HUD that the shop helpers look up. ShopLevel records
 * upgrades, tips and actor resets in lists that tests read, and it moves held-back objects into
 * the scene when an upgrade calls for them. The overlay helpers read a fade's strength from the
 * recorded draws.
 */
#include "tests/wvh/ui/modes/shop_modes_fixture.h"

#include <algorithm>
#include <memory>

#include "tests/support/wvh/made_object.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/wvh_obj_factory.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"
#include "wvh/ui/wvh_ui_connect.h"

namespace modestest {

namespace {

// The mode tests' kinds, and the counters, bar and machines the upgrades and the prop menu change.
constexpr const char* kShopProps =
    "Props = {\n"
    "  { Name = 'Table', States = 'table_ready, table_cleaning' },\n"
    "  { Name = 'Stove', States = 'stove_idle' },\n"
    "  { Name = 'Crate', States = 'crate' },\n"
    "  { Name = 'Curtain', States = 'crate', HideDuringCutscene = 1 },\n"
    "  { Name = 'Counter', States = 'crate' },\n"
    "  { Name = 'BigCounter', States = 'crate' },\n"
    "  { Name = 'Espresso', States = 'crate' },\n"
    "  { Name = 'Bar', States = 'crate' },\n"
    "}\n";

constexpr const char* kDecos =
    "Decos = {\n"
    "  { Name = 'Plant' },\n"
    "  { Name = 'Palm' },\n"
    "}\n";

bool Holds(const wvh::WVHLevel::ObjectList& list, const wvh::WVHObj* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

}  // namespace

// Every upgrade is recorded, but only replaceProp entries named new have an effect. With the key
// BigCounter and the name new, each held-back object whose data name is BigCounter moves into the
// scene.
void ShopLevel::ApplyUpgrade(const wvh::WVHUpgradeInfo& upgrade) {
    applied.push_back(upgrade.name.name);
    for (const names::KeyedName& entry : upgrade.replaceProp) {
        if (entry.name.hash != names::HashedNameKey("new")) continue;
        // Matches are collected first because MoveTo takes objects out of m_HiddenObjects, which
        // must not change while it is being looped over.
        std::vector<wvh::WVHObj*> named;
        for (wvh::WVHObj* held : m_HiddenObjects)
            if (held->GetDataName() == entry.key) named.push_back(held);
        for (wvh::WVHObj* held : named) {
            m_HiddenObjects.MoveTo(held, m_Objects);
        }
    }
}

// Only the tip's name and target are kept. The callback is never called, so a mode waiting for it
// would not go on.
void ShopLevel::TriggerTipPopup(const std::string& tip, bool, wvh::WVHObj* target, void*, TipCallback,
                                wvh::WVHObj*) {
    tips.push_back(Tip{tip, target});
}

// No actor is moved; the list shows how often a reset was asked for and with which flag.
int32_t ShopLevel::ResetActors(bool place) {
    resets.push_back(place);
    return 0;
}

void ShopLevel::DropCutsceneManager() {
    m_CutsceneManager.reset();
}

bool ShopLevel::InScene(const wvh::WVHObj* object) const { return Holds(m_Objects, object); }

bool ShopLevel::IsHeldBack(const wvh::WVHObj* object) const { return Holds(m_HiddenObjects, object); }

void ShopModesTest::SetUp() {
    ModesTest::SetUp();
    // This destroys the level the base SetUp made, so the stage, stage name and tile size have to
    // be given again.
    m_Level = std::make_unique<ShopLevel>();
    m_Level->UseStage(&m_Stage);
    m_Level->UseStageName("s1");
    m_Level->UseTileSize(0.05f);
    m_Stage.index = 1;
    // The level's next content (StartLevel) takes the objects layer's cutscene manager.
    wvh::ConnectObjectsLayer();
    wvh::ConnectUiLayer();
    WriteFile(wvh::WVHPropData::kFileName, kShopProps);
    wvh::WVHPropData::Instance().Load();
    WriteFile(wvh::WVHDecoData::kFileName, kDecos);
    wvh::WVHDecoData::Instance().Load();
    LoadUpgrades("");
    LoadPropMenu("");
    // This yields one stage named s1 with index 1, matching the name and index the level was given
    // above.
    LoadStages({1});
    wvh::WVHSaveData::Instance().Clear();
    // The profile has to be in slot 0 before that slot is made current, and Profile() dereferences
    // the current one unchecked.
    wvh::WVHSaveData::Instance().SetProfileAt(std::make_unique<wvh::WVHProfile>(), 0);
    wvh::WVHSaveData::Instance().SetCurrentProfile(0);
    WritePanel("upgrade_menu", "upgrade_menu", "{ Name = \"btn_play\", Pos = { 0.9, 0.9 }, Size = { 0.05, 0.05 } },");
    // The levels made so far asked for the shop page before its panel was written; the popup
    // manager would keep that empty record. The level's next HUD (StartLevel) asks anew.
    Popups().Clear();
}

void ShopModesTest::TearDown() {
    // The builder is set on the class and not on one level, so it would outlive this test.
    wvh::WVHLevel::SetModeQueueBuilder(nullptr);
    // A test's query may capture its own local variables by reference, so it is removed before the
    // base teardown runs.
    Popups().SetStateChangeQuery({});
    ModesTest::TearDown();
    // Save data goes last, so the profile is still there during the base teardown.
    wvh::WVHSaveData::Instance().Clear();
}

void ShopModesTest::LoadUpgrades(const std::string& upgrades, const std::string& effects) {
    WriteFile(wvh::WVHUpgradeData::kFileName, "Upgrades = {\n" + upgrades + "\n}\n");
    wvh::WVHUpgradeData::Instance().Load();
    WriteFile(wvh::WVHUpgradeEffectData::kFileName, "UpgradeEffects = {\n" + effects + "\n}\n");
    wvh::WVHUpgradeEffectData::Instance().Load();
}

// Rows keep the order given here, and that order counts: a click on a prop selects the first entry
// of its slot.
void ShopModesTest::LoadPropMenu(const std::string& entries) {
    WriteFile(wvh::WVHPropMenuData::kFileName, "PropMenu = {\n" + entries + "\n}\n");
    wvh::WVHPropMenuData::Instance().Load();
}

// Names follow the position and not the index: {4, 7} gives s1 with index 4 and s2 with index 7.
void ShopModesTest::LoadStages(const std::vector<int32_t>& indices) {
    std::string entries;
    for (size_t i = 0; i < indices.size(); ++i)
        entries += "  { Name = 's" + std::to_string(i + 1) + "', Index = " + std::to_string(indices[i]) + " },\n";
    WriteFile(wvh::WVHStagesData::kFileName, "Stages = {\n" + entries + "}\n");
    wvh::WVHStagesData::Instance().Load();
}

// Null when the level has no HUD or one of another type, so the level must be started before the
// page is used.
wvh::WVHUpgradeUI* ShopModesTest::ShopPage() {
    auto* hud = dynamic_cast<wvh::WVHGameUI*>(m_Level->GetHUD());
    return hud ? hud->GetUpgradeShop() : nullptr;
}

bool ShopModesTest::ShopShown() {
    auto* hud = dynamic_cast<wvh::WVHGameUI*>(m_Level->GetHUD());
    return hud && hud->IsPopupShown(wvh::WVHGameUI::kPopupUpgradeShop);
}

wvh::WVHProfile& ShopModesTest::Profile() { return *wvh::WVHSaveData::Instance().GetCurrentProfile(); }

// The prop goes to the level's held-back objects, which own it, and stays out of the scene until
// an upgrade brings it in. The result is null if the prop could not be made.
wvh::WVHProp* ShopModesTest::AddHeldBackProp(const std::string& kind, int32_t x, int32_t y) {
    std::unique_ptr<wvh::WVHProp> made = testsupport::MakeOnTile<wvh::WVHProp>("prop", m_Level.get(), kind, x, y);
    wvh::WVHProp* prop = made.get();
    if (prop) Shop().HoldBack(std::move(made));
    return prop;
}

wvh::WVHDeco* ShopModesTest::AddDeco(const std::string& kind, int32_t x, int32_t y) {
    return testsupport::PlaceOnTile<wvh::WVHDeco>("deco", m_Level.get(), kind, x, y);
}

CountingProp* ShopModesTest::AddCountingProp(const std::string& kind, int32_t x, int32_t y) {
    auto ownedProp = std::make_unique<CountingProp>(m_Level.get());
    // The plain pointer is taken before the move below, which leaves ownedProp empty. A failed
    // EXPECT does not stop the helper, so the prop is added and returned even then.
    auto* prop = ownedProp.get();
    EXPECT_TRUE(prop->Init(kind)) << kind;
    EXPECT_TRUE(prop->SetTilePosition(x, y)) << kind;
    m_Level->AddObject(std::move(ownedProp));
    return prop;
}

CountingActor* ShopModesTest::AddCountingActor(const std::string& kind, int32_t x, int32_t y) {
    auto ownedActor = std::make_unique<CountingActor>(m_Level.get());
    auto* actor = ownedActor.get();
    EXPECT_TRUE(actor->Init(kind)) << kind;
    EXPECT_TRUE(actor->SetTilePosition(x, y)) << kind;
    m_Level->AddObject(std::move(ownedActor));
    return actor;
}

std::vector<testsupport::RecordingGraphics::Draw> ShopModesTest::OverlayDraws(wvh::WVHLevelMode& mode) {
    // Earlier draws are dropped, so the result holds the overlay's draws alone.
    Gfx().ClearRecord();
    mode.RenderOverlay(math::Vec2(0.0f, 0.0f), 1.0f);
    return Gfx().Draws();
}

// Answers -1 unless the overlay is exactly one untextured shape covering the 1000 by 500 screen.
// An alpha of 0 therefore means a full-screen quad was drawn fully transparent, not that nothing
// was drawn.
int ShopModesTest::OverlayAlpha(wvh::WVHLevelMode& mode) {
    const auto draws = OverlayDraws(mode);
    if (draws.size() != 1 || draws[0].texture0 || draws[0].vertices.empty()) return -1;
    const auto box = draws[0].Bounds();
    // The renderer's half-pixel offset moves the quad by half a pixel.
    const auto near = [](float a, float b) { return a > b - 1.0f && a < b + 1.0f; };
    if (!near(box.left, 0.0f) || !near(box.top, 0.0f) || !near(box.right, 1000.0f) || !near(box.bottom, 500.0f))
        return -1;
    // Alpha is the top byte of the colour, so 0x7F000000 gives 127. Only the first vertex is read.
    return static_cast<int>(draws[0].vertices[0].colour >> 24);
}

}  // namespace modestest
