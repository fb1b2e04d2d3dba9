/*
 * Decides which concrete objects the framework works with. Most Create functions pass the call to
 * a maker kept in a file-level variable, which the matching SetFramework function fills in, so
 * this code needs no knowledge of the classes being made. Where no maker is set, the call logs a
 * warning and answers null, which callers must expect. Profiles and item balancers are built
 * directly. Instance gives the factory installed through SetInstance, or else a built-in one; the
 * makers are shared by both, since they belong to no particular WVHConfig object.
 */
#include "wvh/data/wvh_config.h"

#include "engine/core/log/logger.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/wvh_item_balancer.h"

namespace wvh {

namespace {

// Null means that nothing is installed and Instance answers the built-in factory. The pointer is
// not owned.
WVHConfig* g_installed = nullptr;
// This and the makers below stay null until their SetFramework function is called, and each Create
// function tests its own one on every call. Setting a maker late therefore works, but only for
// objects created afterwards.
WVHConfig::ActorMaker g_actorMaker = nullptr;
WVHConfig::CutsceneManagerMaker g_cutsceneManagerMaker = nullptr;
WVHConfig::EventManagerMaker g_eventManagerMaker = nullptr;  // level events
WVHConfig::ControllerMaker g_controllerMaker = nullptr;
WVHConfig::CustomerGroupMaker g_customerGroupMaker = nullptr;
WVHConfig::FloaterMaker g_floaterMaker = nullptr;
WVHConfig::GameUIMaker g_gameUIMaker = nullptr;
WVHConfig::HelpUIMaker g_helpUIMaker = nullptr;
// level popups
WVHConfig::StartLevelUIMaker g_startLevelUIMaker = nullptr;
WVHConfig::ReplayLevelUIMaker g_replayLevelUIMaker = nullptr;
WVHConfig::EndLevelUIMaker g_endLevelUIMaker = nullptr;
WVHConfig::TipPopupMaker g_tipPopupMaker = nullptr;
WVHConfig::MinigameUIMaker g_minigameUIMaker = nullptr;
WVHConfig::UpgradeUIMaker g_upgradeUIMaker = nullptr;
WVHConfig::UpgradeItemUIMaker g_upgradeItemUIMaker = nullptr;
WVHConfig::MenuSelectUIMaker g_menuSelectUIMaker = nullptr;
WVHConfig::PropMenuUIMaker g_propMenuUIMaker = nullptr;
WVHConfig::ProfileUIMaker g_profileUIMaker = nullptr;
WVHConfig::MapMaker g_mapMaker = nullptr;
WVHConfig::MapUIMaker g_mapUIMaker = nullptr;
WVHConfig::SubpanelSettingsMaker g_subpanelSettingsMaker = nullptr;  // settings subpanel
// Serves CreatePauseMenu as well as CreateFoldoutMenuGame, so replacing it changes both menus.
WVHConfig::FoldoutMenuGameMaker g_foldoutMenuGameMaker = nullptr;
WVHConfig::FoldoutMenuMainMaker g_foldoutMenuMainMaker = nullptr;

// The answer of an operation whose product the framework does not build yet.
std::nullptr_t NotBuiltYet(const char* operation) {
    // Logged on every call, not just the first, so a caller that keeps retrying fills the log. The
    // std::nullptr_t result lets one helper serve all the Create functions, whatever product type
    // each one returns.
    LOG_WARNING << "wvh::WVHConfig::" << operation << " has no product yet and answers null";
    return nullptr;
}

}  // namespace

// There is no maker to set for levels: this answers null every time, whatever has been registered.
Made<WVHLevelBase> WVHConfig::CreateLevel() { return NotBuiltYet("CreateLevel"); }
// Needs no registration, because the profile class is known to this file; each call gives a new
// profile that the caller owns.
std::unique_ptr<WVHProfile> WVHConfig::CreateProfile() { return std::make_unique<WVHProfile>(); }
Made<WVHControllerBase> WVHConfig::CreateController(WVHLevelBase* level) {
    // The pattern of the functions below: a maker that is set has the last word. If it answers
    // null itself, that null goes to the caller without the warning, so a silent null points to
    // the maker and a logged one to a missing registration.
    if (g_controllerMaker) return g_controllerMaker(level);
    return NotBuiltYet("CreateController");
}
Made<WVHEventManager> WVHConfig::CreateEventManager(WVHLevelBase* level) {
    // The level is handed on unchecked here and in the other functions that take one, so a maker
    // has to cope with whatever the caller passed.
    if (g_eventManagerMaker) return g_eventManagerMaker(level);
    return NotBuiltYet("CreateEventManager");
}
Made<WVHGameUIBase> WVHConfig::CreateGameUI(WVHLevelBase* level) {
    if (g_gameUIMaker) return g_gameUIMaker(level);
    return NotBuiltYet("CreateGameUI");
}
Made<WVHStartLevelUI> WVHConfig::CreateStartLevelUI() {
    if (g_startLevelUIMaker) return g_startLevelUIMaker();
    return NotBuiltYet("CreateStartLevelUI");
}
Made<WVHReplayLevelUI> WVHConfig::CreateReplayLevelUI() {
    if (g_replayLevelUIMaker) return g_replayLevelUIMaker();
    return NotBuiltYet("CreateReplayLevelUI");
}
Made<WVHEndLevelUI> WVHConfig::CreateEndLevelUI(WVHLevelBase* level) {
    if (g_endLevelUIMaker) return g_endLevelUIMaker(level);
    return NotBuiltYet("CreateEndLevelUI");
}
// The pause menu is the in-game foldout menu and has no maker of its own. When that maker is
// missing, the log names CreateFoldoutMenuGame even though CreatePauseMenu was called.
Made<WVHFoldoutMenuGame> WVHConfig::CreatePauseMenu(WVHLevelBase* level) { return CreateFoldoutMenuGame(level); }
Made<WVHCutsceneManager> WVHConfig::CreateCutsceneManager() {
    if (g_cutsceneManagerMaker) return g_cutsceneManagerMaker();
    return NotBuiltYet("CreateCutsceneManager");
}
Made<WVHUpgradeUI> WVHConfig::CreateUpgradeUI(WVHLevelBase* level) {
    if (g_upgradeUIMaker) return g_upgradeUIMaker(level);
    return NotBuiltYet("CreateUpgradeUI");
}
Made<WVHProfileUI> WVHConfig::CreateProfileUI() {
    if (g_profileUIMaker) return g_profileUIMaker();
    return NotBuiltYet("CreateProfileUI");
}
Made<WVHUpgradeItemUI> WVHConfig::CreateUpgradeItemUI(WVHLevelBase* level) {
    if (g_upgradeItemUIMaker) return g_upgradeItemUIMaker(level);
    return NotBuiltYet("CreateUpgradeItemUI");
}
Made<WVHMapUI> WVHConfig::CreateMapUI() {
    if (g_mapUIMaker) return g_mapUIMaker();
    return NotBuiltYet("CreateMapUI");
}
Made<WVHMenuSelectUI> WVHConfig::CreateMenuSelectUI(WVHLevelBase* level) {
    if (g_menuSelectUIMaker) return g_menuSelectUIMaker(level);
    return NotBuiltYet("CreateMenuSelectUI");
}
Made<WVHPropMenuUI> WVHConfig::CreatePropMenuUI(WVHLevelBase* level) {
    if (g_propMenuUIMaker) return g_propMenuUIMaker(level);
    return NotBuiltYet("CreatePropMenuUI");
}
Made<WVHTipPopup> WVHConfig::CreateTipPopup(WVHLevelBase* level) {
    if (g_tipPopupMaker) return g_tipPopupMaker(level);
    return NotBuiltYet("CreateTipPopup");
}
Made<WVHMinigameUIBase> WVHConfig::CreateMinigameUI(WVHLevelBase* level) {
    if (g_minigameUIMaker) return g_minigameUIMaker(level);
    return NotBuiltYet("CreateMinigameUI");
}
Made<WVHSubpanelSettings> WVHConfig::CreateSubpanelSettings(ui::UIWidget* parent) {
    // The only maker that receives a widget instead of a level; the parent is passed on as given,
    // without a null test.
    if (g_subpanelSettingsMaker) return g_subpanelSettingsMaker(parent);
    return NotBuiltYet("CreateSubpanelSettings");
}
Made<WVHCustomerGroupBase> WVHConfig::CreateCustomerGroup(WVHLevelBase* level) {
    if (g_customerGroupMaker) return g_customerGroupMaker(level);
    return NotBuiltYet("CreateCustomerGroup");
}
Made<WVHHelpUI> WVHConfig::CreateHelpUI() {
    if (g_helpUIMaker) return g_helpUIMaker();
    return NotBuiltYet("CreateHelpUI");
}
Made<WVHMap> WVHConfig::CreateMap() {
    if (g_mapMaker) return g_mapMaker();
    return NotBuiltYet("CreateMap");
}
Made<WVHFloaterBase> WVHConfig::CreateFloater() {
    if (g_floaterMaker) return g_floaterMaker();
    return NotBuiltYet("CreateFloater");
}
Made<WVHFoldoutMenuGame> WVHConfig::CreateFoldoutMenuGame(WVHLevelBase* level) {
    if (g_foldoutMenuGameMaker) return g_foldoutMenuGameMaker(level);
    return NotBuiltYet("CreateFoldoutMenuGame");
}
Made<WVHFoldoutMenuMain> WVHConfig::CreateFoldoutMenuMain() {
    // Unlike the in-game foldout menu, this one is made without a level, so it can be asked for
    // while none exists.
    if (g_foldoutMenuMainMaker) return g_foldoutMenuMainMaker();
    return NotBuiltYet("CreateFoldoutMenuMain");
}
Made<WVHActor> WVHConfig::CreateActor(WVHLevelBase* level) {
    if (g_actorMaker) return g_actorMaker(level);
    return NotBuiltYet("CreateActor");
}

// Each of these setters replaces the earlier maker for the whole process, whichever factory is
// installed. Passing null takes the maker away, and the matching Create function goes back to the
// warning and null. Objects already made are not touched.
void WVHConfig::SetFrameworkActorMaker(ActorMaker maker) { g_actorMaker = maker; }
void WVHConfig::SetFrameworkCutsceneManagerMaker(CutsceneManagerMaker maker) { g_cutsceneManagerMaker = maker; }
void WVHConfig::SetFrameworkEventManagerMaker(EventManagerMaker maker) { g_eventManagerMaker = maker; }
void WVHConfig::SetFrameworkControllerMaker(ControllerMaker maker) { g_controllerMaker = maker; }
void WVHConfig::SetFrameworkCustomerGroupMaker(CustomerGroupMaker maker) { g_customerGroupMaker = maker; }
void WVHConfig::SetFrameworkFloaterMaker(FloaterMaker maker) { g_floaterMaker = maker; }
void WVHConfig::SetFrameworkGameUIMaker(GameUIMaker maker) { g_gameUIMaker = maker; }
void WVHConfig::SetFrameworkHelpUIMaker(HelpUIMaker maker) { g_helpUIMaker = maker; }
void WVHConfig::SetFrameworkStartLevelUIMaker(StartLevelUIMaker maker) { g_startLevelUIMaker = maker; }
void WVHConfig::SetFrameworkReplayLevelUIMaker(ReplayLevelUIMaker maker) { g_replayLevelUIMaker = maker; }
void WVHConfig::SetFrameworkEndLevelUIMaker(EndLevelUIMaker maker) { g_endLevelUIMaker = maker; }
void WVHConfig::SetFrameworkTipPopupMaker(TipPopupMaker maker) { g_tipPopupMaker = maker; }
void WVHConfig::SetFrameworkMinigameUIMaker(MinigameUIMaker maker) { g_minigameUIMaker = maker; }
void WVHConfig::SetFrameworkUpgradeUIMaker(UpgradeUIMaker maker) { g_upgradeUIMaker = maker; }
void WVHConfig::SetFrameworkUpgradeItemUIMaker(UpgradeItemUIMaker maker) { g_upgradeItemUIMaker = maker; }
void WVHConfig::SetFrameworkMenuSelectUIMaker(MenuSelectUIMaker maker) { g_menuSelectUIMaker = maker; }
void WVHConfig::SetFrameworkPropMenuUIMaker(PropMenuUIMaker maker) { g_propMenuUIMaker = maker; }
void WVHConfig::SetFrameworkProfileUIMaker(ProfileUIMaker maker) { g_profileUIMaker = maker; }
void WVHConfig::SetFrameworkMapMaker(MapMaker maker) { g_mapMaker = maker; }
void WVHConfig::SetFrameworkMapUIMaker(MapUIMaker maker) { g_mapUIMaker = maker; }
void WVHConfig::SetFrameworkSubpanelSettingsMaker(SubpanelSettingsMaker maker) { g_subpanelSettingsMaker = maker; }
void WVHConfig::SetFrameworkFoldoutMenuGameMaker(FoldoutMenuGameMaker maker) { g_foldoutMenuGameMaker = maker; }
void WVHConfig::SetFrameworkFoldoutMenuMainMaker(FoldoutMenuMainMaker maker) { g_foldoutMenuMainMaker = maker; }
// Built directly like the profile, so it never answers null; every call gives a separate balancer
// owned by the caller.
std::unique_ptr<WVHItemBalancer> WVHConfig::CreateItemBalancer() { return std::make_unique<WVHItemBalancer>(); }

// Only the address is stored, so the installed factory must outlive its use here: install null or
// another one before destroying it. Null brings the built-in factory back.
void WVHConfig::SetInstance(WVHConfig* config) { g_installed = config; }

WVHConfig& WVHConfig::Instance() {
    // Tools and tests that install nothing still find a factory behind every hook.
    static WVHConfig& framework = *new WVHConfig();
    // Chosen anew on each call, so a reference kept from before SetInstance still means the
    // earlier factory. The built-in one is created on the first call even if another is installed,
    // and it is never deleted, so it can still be used while static objects are being destroyed at
    // exit.
    return g_installed ? *g_installed : framework;
}

const names::HashedName& WVHConfig::GetItemPlacementId() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference and the name is not constructed again on each request.
    static const names::HashedName id("itemplacementx1");
    return id;
}

}  // namespace wvh
