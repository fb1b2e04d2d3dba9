/*
 * Gives the mode tests a running level with small data tables, a controller they can add parties
 * to, and a queue of the play mode followed by the end-of-level mode. SetUp writes each table file
 * and loads it into its singleton, but leaves the queue unbuilt. StartQueue then starts the level,
 * builds the queue and enters the first mode; the controller and the placed objects belong to that
 * running level. Parties are handed to the controller, and their group state is worked out from
 * the states a test gives their members.
 */
#include "tests/wvh/ui/modes/modes_fixture.h"

#include <memory>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "tests/support/wvh/made_object.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/upgrades/wvh_upgrade_system.h"
#include "wvh/ui/modes/wvh_end_level_mode.h"
#include "wvh/ui/modes/wvh_play_mode.h"

namespace modestest {

namespace {

// The chef serves (actor group "self"); guests are customers. Tables are cleaned after a
// party; the stove's click runs an action; the plain crate does nothing.
constexpr const char* kActors =
    "Actors = {\n"
    "  { Name = 'Chef', Groups = 'self', WalkSpeed = 1 },\n"
    "  { Name = 'Guest', Groups = 'customer' },\n"
    "}\n";

constexpr const char* kProps =
    "Props = {\n"
    "  { Name = 'Table', States = 'table_ready, table_cleaning' },\n"
    "  { Name = 'Stove', States = 'stove_idle' },\n"
    "  { Name = 'Crate', States = 'crate' },\n"
    "  { Name = 'Curtain', States = 'crate', HideDuringCutscene = 1 },\n"
    "}\n";

// Only the states with an OnClick leave a flag behind, which is how a test sees that a click
// arrived. The stove's ActivationTime of 2 is the base value an upgrade scales.
constexpr const char* kPropStates =
    "PropStates = {\n"
    "  { Name = 'table_ready', OnClick = 'set_flag[table_clicked]' },\n"
    "  { Name = 'table_cleaning' },\n"
    "  { Name = 'stove_idle', OnClick = 'set_flag[stove_clicked]', ActivationTime = 2 },\n"
    "  { Name = 'crate' },\n"
    "}\n";

constexpr const char* kEffects =
    "SpecialFX = {\n"
    "  { Name = 'popup_levelstart', Type = 'SOUND', Sound = 'none' },\n"
    "  { Name = 'popup_levelend', Type = 'SOUND', Sound = 'none' },\n"
    "}\n";

}  // namespace

void Party::Enter(const names::HashedName& state) {
    // All members change before the group state is worked out, so it is never computed from a mix
    // of old and new states.
    for (Member& member : m_Members) member.state = state;
    UpdateGroupState();
}

wvh::Made<wvh::WVHControllerBase> ModesConfig::CreateController(wvh::WVHLevelBase* level) {
    auto* running = dynamic_cast<wvh::WVHLevel*>(level);
    // A level that is not a WVHLevel gets no controller.
    return running ? std::make_unique<ModesController>(running) : nullptr;
}

void ModesLevel::BuildModeQueue() {
    DeleteModes();
    m_ModeQueue.push_back(std::make_unique<wvh::WVHPlayMode>(this));
    m_ModeQueue.push_back(std::make_unique<wvh::WVHEndLevelMode>(this));
    // The queue owns the modes and m_CurrentMode only points into it. The order matters to the
    // tests, which find the play mode at index 0.
    m_CurrentMode = m_ModeQueue.front().get();
}

void ModesTest::SetUp() {
    HudLevelTest::SetUp();
    // This must follow the base SetUp and come before the level starts, because Control() counts
    // on the controller being the one ModesConfig creates.
    wvh::WVHConfig::SetInstance(&m_modesConfig);
    m_Level = std::make_unique<ModesLevel>();
    m_Level->UseStage(&m_Stage);
    m_Level->UseStageName("s1");
    m_Level->UseTileSize(0.05f);
    WriteFile(wvh::WVHActorData::kFileName, kActors);
    WriteFile(wvh::WVHPropData::kFileName, kProps);
    WriteFile(wvh::WVHPropStateData::kFileName, kPropStates);
    wvh::WVHActorData::Instance().Load();
    wvh::WVHPropData::Instance().Load();
    wvh::WVHPropStateData::Instance().Load();
    WriteFile(vfx::VFXSystemData::kFileName, kEffects);
    vfx::VFXSystemData::Instance().Load();
    vfx::VFXSystem::Instance().Reset();
}

void ModesTest::TearDown() {
    // Active effects sit in a singleton and would otherwise change the tables of the next test.
    wvh::WVHUpgradeSystem::Instance().ClearActiveEffects();
    vfx::VFXSystem::Instance().Clear();
    HudLevelTest::TearDown();
    // Panels a test left out on purpose may be there for the suites that follow.
    UI().ForgetInvalidPanels();
}

void ModesTest::StartQueue() {
    StartLevel();
    Level().BuildModeQueue();
    // A failed ASSERT returns from this helper only, so the caller goes on running and has to
    // check for itself.
    ASSERT_NE(Level().GetCurrentMode(), nullptr);
    Level().GetCurrentMode()->OnEnter();
}

// The cast result is dereferenced unchecked, so the level must already have its ModesController.
ModesController& ModesTest::Control() { return *dynamic_cast<ModesController*>(m_Level->GetController()); }

wvh::WVHProp* ModesTest::AddProp(const std::string& kind, int32_t x, int32_t y) {
    return testsupport::PlaceOnTile<wvh::WVHProp>("prop", m_Level.get(), kind, x, y);
}

wvh::WVHActor* ModesTest::AddActor(const std::string& kind, int32_t x, int32_t y) {
    return testsupport::PlaceOnTile<wvh::WVHActor>("actor", m_Level.get(), kind, x, y);
}

Party* ModesTest::AddParty(const std::vector<wvh::WVHActor*>& members) {
    // The controller takes ownership, and the returned pointer is only for the test's use. Members
    // join with an empty state, so a test calls Enter before it relies on the group's state.
    auto* party = static_cast<Party*>(Control().AdoptGroup(std::make_unique<Party>(m_Level.get())));
    for (wvh::WVHActor* member : members) party->Join(member);
    return party;
}

void ModesTest::Frame() {
    Popups().Tick(0.05f);
    UI().Tick(0.05f);
}

bool ModesTest::Playing(const char* effect) { return vfx::VFXSystem::Instance().IsPlaying(names::HashedName(effect)); }

}  // namespace modestest
