#pragma once
// WVHConfig: the framework's factory. Every framework object that a game may replace with a
// class of its own is made through one virtual creation operation here, and every keyword
// factory of the framework gives the game one chance to add or replace keywords through one
// registration hook (run by OneShotHook, one_shot_hook.h). The game derives its own factory,
// overrides what it extends and installs it with SetInstance before anything of the
// framework exists; everything else reaches it through Instance and never keeps the pointer.
//
// Each creation operation allocates a new object with its constructor's defaults; the caller
// owns the product and deletes it through its virtual destructor, the factory keeps nothing.
// A product this layer defines (the profile, the item balancer) comes as a std::unique_ptr.
// The others are only declared here, the layers above define them: they come as a Made<T>
// (wvh_made.h), an owning pointer that carries the deleter of the layer that made it and
// passes into the caller's std::unique_ptr. An override makes its product with
// std::make_unique and returns it as it is. An operation whose product is not built yet
// logs one WARNING naming itself and answers null.

#include <memory>
#include <string>

#include "engine/core/names/name_hash.h"
#include "wvh/data/wvh_made.h"

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHActor;
class WVHControllerBase;
class WVHCustomerGroupBase;
class WVHCutsceneManager;
class WVHEndLevelUI;
class WVHEventManager;
class WVHFloaterBase;
class WVHFoldoutMenuGame;
class WVHFoldoutMenuMain;
class WVHGameUIBase;
class WVHHelpUI;
class WVHItemBalancer;
class WVHLevelBase;
class WVHMap;
class WVHMapUI;
class WVHMenuSelectUI;
class WVHMinigameUIBase;
class WVHProfile;
class WVHProfileUI;
class WVHPropMenuUI;
class WVHReplayLevelUI;
class WVHStartLevelUI;
class WVHSubpanelSettings;
class WVHTipPopup;
class WVHUpgradeItemUI;
class WVHUpgradeUI;

class WVHConfig {
public:
    WVHConfig() = default;
    virtual ~WVHConfig() = default;
    WVHConfig(const WVHConfig&) = delete;
    WVHConfig& operator=(const WVHConfig&) = delete;

    // ---- Creation operations; the caller owns what they answer --------------------------
    virtual Made<WVHLevelBase> CreateLevel();
    virtual std::unique_ptr<WVHProfile> CreateProfile();
    virtual Made<WVHControllerBase> CreateController(WVHLevelBase* level);
    virtual Made<WVHEventManager> CreateEventManager(WVHLevelBase* level);
    virtual Made<WVHGameUIBase> CreateGameUI(WVHLevelBase* level);
    virtual Made<WVHStartLevelUI> CreateStartLevelUI();
    virtual Made<WVHReplayLevelUI> CreateReplayLevelUI();
    virtual Made<WVHEndLevelUI> CreateEndLevelUI(WVHLevelBase* level);
    // The in-level pause menu is the foldout menu: a game that replaces
    // CreateFoldoutMenuGame replaces this answer as well.
    virtual Made<WVHFoldoutMenuGame> CreatePauseMenu(WVHLevelBase* level);
    virtual Made<WVHCutsceneManager> CreateCutsceneManager();
    virtual Made<WVHUpgradeUI> CreateUpgradeUI(WVHLevelBase* level);
    virtual Made<WVHProfileUI> CreateProfileUI();
    virtual Made<WVHUpgradeItemUI> CreateUpgradeItemUI(WVHLevelBase* level);
    virtual Made<WVHMapUI> CreateMapUI();
    virtual Made<WVHMenuSelectUI> CreateMenuSelectUI(WVHLevelBase* level);
    virtual Made<WVHPropMenuUI> CreatePropMenuUI(WVHLevelBase* level);
    virtual Made<WVHTipPopup> CreateTipPopup(WVHLevelBase* level);
    virtual Made<WVHMinigameUIBase> CreateMinigameUI(WVHLevelBase* level);
    // The settings subpanel of the in-level and main-menu foldout menus, on their widget.
    virtual Made<WVHSubpanelSettings> CreateSubpanelSettings(ui::UIWidget* parent);
    virtual Made<WVHCustomerGroupBase> CreateCustomerGroup(WVHLevelBase* level);
    virtual Made<WVHHelpUI> CreateHelpUI();
    virtual Made<WVHMap> CreateMap();
    // The floating texts of one actor.
    virtual Made<WVHFloaterBase> CreateFloater();
    virtual Made<WVHFoldoutMenuGame> CreateFoldoutMenuGame(WVHLevelBase* level);
    virtual Made<WVHFoldoutMenuMain> CreateFoldoutMenuMain();
    virtual Made<WVHActor> CreateActor(WVHLevelBase* level);
    // The framework's balancer rejects nothing (wvh_item_balancer.h).
    virtual std::unique_ptr<WVHItemBalancer> CreateItemBalancer();

    // ---- Names of the game's screens ------------------------------------------------------
    // The registered name of the main menu's state, where the world map's menu button leads.
    virtual std::string GetMenuStateName() const { return "menu"; }

    // ---- Registration hooks: each runs once per process, on the first use of its keyword
    // factory, after the framework's keywords are in place. The framework adds nothing.
    virtual void RegisterActions() {}
    virtual void RegisterPropActions() {}
    virtual void RegisterActorLogics() {}
    virtual void RegisterPropLogics() {}
    virtual void RegisterTileLogics() {}

    // ---- The framework's own products made by layers above this one ------------------------
    // The framework's actor class lives above this layer: the objects layer installs its
    // maker when it is connected. Without one the default CreateActor logs its WARNING and
    // answers null; a game's override of CreateActor does not depend on it. Null removes it.
    using ActorMaker = Made<WVHActor> (*)(WVHLevelBase* level);
    static void SetFrameworkActorMaker(ActorMaker maker);
    // The same for the framework's cutscene manager (CreateCutsceneManager).
    using CutsceneManagerMaker = Made<WVHCutsceneManager> (*)();
    static void SetFrameworkCutsceneManagerMaker(CutsceneManagerMaker maker);
    // The same for the framework's event manager (CreateEventManager).
    using EventManagerMaker = Made<WVHEventManager> (*)(WVHLevelBase* level);
    static void SetFrameworkEventManagerMaker(EventManagerMaker maker);
    // ---- controller life cycle ----
    // The same for the framework's controller (CreateController) and customer group
    // (CreateCustomerGroup); the level layer installs them when a level is made.
    using ControllerMaker = Made<WVHControllerBase> (*)(WVHLevelBase* level);
    static void SetFrameworkControllerMaker(ControllerMaker maker);
    using CustomerGroupMaker = Made<WVHCustomerGroupBase> (*)(WVHLevelBase* level);
    static void SetFrameworkCustomerGroupMaker(CustomerGroupMaker maker);
    // ---- HUD and floating texts ----
    // The framework's floating texts (CreateFloater; the level layer installs it) and in-level
    // HUD (CreateGameUI; installed by wvh::ConnectUiLayer).
    using FloaterMaker = Made<WVHFloaterBase> (*)();
    static void SetFrameworkFloaterMaker(FloaterMaker maker);
    using GameUIMaker = Made<WVHGameUIBase> (*)(WVHLevelBase* level);
    static void SetFrameworkGameUIMaker(GameUIMaker maker);
    // ---- help screen ----
    // The framework's help screen (CreateHelpUI; installed by wvh::ConnectUiLayer).
    using HelpUIMaker = Made<WVHHelpUI> (*)();
    static void SetFrameworkHelpUIMaker(HelpUIMaker maker);
    // ---- level popups ----
    // The framework's start, replay and end-of-level popups (CreateStartLevelUI,
    // CreateReplayLevelUI, CreateEndLevelUI; installed by wvh::ConnectUiLayer).
    using StartLevelUIMaker = Made<WVHStartLevelUI> (*)();
    static void SetFrameworkStartLevelUIMaker(StartLevelUIMaker maker);
    using ReplayLevelUIMaker = Made<WVHReplayLevelUI> (*)();
    static void SetFrameworkReplayLevelUIMaker(ReplayLevelUIMaker maker);
    using EndLevelUIMaker = Made<WVHEndLevelUI> (*)(WVHLevelBase* level);
    static void SetFrameworkEndLevelUIMaker(EndLevelUIMaker maker);
    // ---- guidance ----
    // The framework's tip popup (CreateTipPopup) and level-event popup (CreateMinigameUI);
    // installed by wvh::ConnectUiLayer.
    using TipPopupMaker = Made<WVHTipPopup> (*)(WVHLevelBase* level);
    static void SetFrameworkTipPopupMaker(TipPopupMaker maker);
    using MinigameUIMaker = Made<WVHMinigameUIBase> (*)(WVHLevelBase* level);
    static void SetFrameworkMinigameUIMaker(MinigameUIMaker maker);
    // ---- before the day ----
    // The upgrade shop, buy-item, menu-select and prop-menu popups and the profile popup;
    // installed by wvh::ConnectUiLayer.
    using UpgradeUIMaker = Made<WVHUpgradeUI> (*)(WVHLevelBase* level);
    static void SetFrameworkUpgradeUIMaker(UpgradeUIMaker maker);
    using UpgradeItemUIMaker = Made<WVHUpgradeItemUI> (*)(WVHLevelBase* level);
    static void SetFrameworkUpgradeItemUIMaker(UpgradeItemUIMaker maker);
    using MenuSelectUIMaker = Made<WVHMenuSelectUI> (*)(WVHLevelBase* level);
    static void SetFrameworkMenuSelectUIMaker(MenuSelectUIMaker maker);
    using PropMenuUIMaker = Made<WVHPropMenuUI> (*)(WVHLevelBase* level);
    static void SetFrameworkPropMenuUIMaker(PropMenuUIMaker maker);
    using ProfileUIMaker = Made<WVHProfileUI> (*)();
    static void SetFrameworkProfileUIMaker(ProfileUIMaker maker);
    // ---- world map ----
    // The framework's world map (CreateMap) and its panel (CreateMapUI); installed by
    // wvh::ConnectUiLayer.
    using MapMaker = Made<WVHMap> (*)();
    static void SetFrameworkMapMaker(MapMaker maker);
    using MapUIMaker = Made<WVHMapUI> (*)();
    static void SetFrameworkMapUIMaker(MapUIMaker maker);
    // ---- settings subpanel ----
    // The framework's settings page of the foldout menus (CreateSubpanelSettings); installed
    // by wvh::ConnectUiLayer.
    using SubpanelSettingsMaker = Made<WVHSubpanelSettings> (*)(ui::UIWidget* parent);
    static void SetFrameworkSubpanelSettingsMaker(SubpanelSettingsMaker maker);
    // ---- slide-out menus ----
    // The framework's in-level and main-menu slide-out menus (CreateFoldoutMenuGame,
    // CreateFoldoutMenuMain); installed by wvh::ConnectUiLayer.
    using FoldoutMenuGameMaker = Made<WVHFoldoutMenuGame> (*)(WVHLevelBase* level);
    static void SetFrameworkFoldoutMenuGameMaker(FoldoutMenuGameMaker maker);
    using FoldoutMenuMainMaker = Made<WVHFoldoutMenuMain> (*)();
    static void SetFrameworkFoldoutMenuMainMaker(FoldoutMenuMainMaker maker);

    // ---- The installed factory ------------------------------------------------------------
    // Installs the process's factory; the caller keeps it alive while it is installed. Null
    // puts the framework's own factory back.
    static void SetInstance(WVHConfig* config);
    // The installed factory; the framework's own while none is installed.
    static WVHConfig& Instance();

    // ---- Names several screens share; they read nothing of the factory ----------------
    // The registered name of the in-level game state.
    static std::string GetGameStateName() { return "game"; }
    // The registered name of the world-map game state.
    static std::string GetMapStateName() { return "map"; }
    // The object of a prop's vertex animation that shows an item placed on the prop:
    // "itemplacementx1", hashed without regard to case, built on the first call.
    static const names::HashedName& GetItemPlacementId();
};

}  // namespace wvh
