/*
 * Supplies the concrete UI classes to the config, level and actor classes as plain function
 * pointers. Each small maker builds one object and passes its ownership to the caller;
 * ConnectUiLayer registers them all. Makers that receive a base level narrow it with dynamic_cast,
 * and then either refuse to build or build with a null level. ConnectUiLayer has to run before a
 * caller needs one of these makers, since registration happens nowhere else in this code.
 */
#include "wvh/ui/wvh_ui_connect.h"

#include "wvh/data/wvh_config.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/ui/foldouts/wvh_foldout_menu_game.h"
#include "wvh/ui/foldouts/wvh_foldout_menu_main.h"
#include "wvh/ui/help/wvh_help_ui.h"
#include "wvh/ui/hints/wvh_dialog_bubble_ui.h"
#include "wvh/ui/hints/wvh_tip_popup_ui.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/map/wvh_map.h"
#include "wvh/ui/map/wvh_map_ui.h"
#include "wvh/ui/minigame/wvh_minigame_ui.h"
#include "wvh/ui/modes/wvh_mode_queue.h"
#include "wvh/ui/popups/wvh_level_popups.h"
#include "wvh/ui/shop/wvh_menu_select_ui.h"
#include "wvh/ui/shop/wvh_profile_ui.h"
#include "wvh/ui/shop/wvh_prop_menu_ui.h"
#include "wvh/ui/shop/wvh_upgrade_item_ui.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"
#include "wvh/ui/subpanels/wvh_subpanel_settings.h"

namespace wvh {

namespace {

Made<WVHGameUIBase> MakeFrameworkGameUI(WVHLevelBase* level) {
    // The cast gives null both for a null level and for a level of another class. The HUD is then
    // not made, so callers must expect an empty result.
    auto* running = dynamic_cast<WVHLevel*>(level);
    return running ? std::make_unique<WVHGameUI>(running) : nullptr;
}

Made<WVHHelpUI> MakeFrameworkHelpUI() { return std::make_unique<WVHHelpUI>(); }
Made<WVHStartLevelUI> MakeStartLevelUI() { return std::make_unique<WVHStartLevelUI>(); }

Made<WVHReplayLevelUI> MakeReplayLevelUI() { return std::make_unique<WVHReplayLevelUI>(); }

// Outside a running level the popup has no level: it opens but shows nothing of a result.
Made<WVHEndLevelUI> MakeEndLevelUI(WVHLevelBase* level) {
    // Unlike the HUD's maker, this one builds the popup even when the cast fails, so WVHEndLevelUI
    // must cope with a null level.
    return std::make_unique<WVHEndLevelUI>(dynamic_cast<WVHLevel*>(level));
}

// The bubble takes its level from the speaking actor at Init.
std::unique_ptr<WVHDialogBubble> MakeDialogBubble() { return std::make_unique<WVHDialogBubbleUI>(); }

// Outside a running level the tip pauses nothing.
Made<WVHTipPopup> MakeTipPopup(WVHLevelBase* level) { return std::make_unique<WVHTipPopupUI>(dynamic_cast<WVHLevel*>(level)); }
// The HUD's level-event popup; outside a running level it has no level to close tips of.
Made<WVHMinigameUIBase> MakeMinigameUI(WVHLevelBase* level) {
    return std::make_unique<WVHMinigameUI>(dynamic_cast<WVHLevel*>(level));
}

// The shop's popups belong to a running level's HUD; the profile popup to no level.
Made<WVHUpgradeUI> MakeUpgradeUI(WVHLevelBase* level) { return std::make_unique<WVHUpgradeUI>(dynamic_cast<WVHLevel*>(level)); }
// A failed cast reaches the constructor as null here too; the maker itself returns an object in
// either case.
Made<WVHUpgradeItemUI> MakeUpgradeItemUI(WVHLevelBase* level) {
    return std::make_unique<WVHUpgradeItemUI>(dynamic_cast<WVHLevel*>(level));
}
Made<WVHMenuSelectUI> MakeMenuSelectUI(WVHLevelBase* level) {
    return std::make_unique<WVHMenuSelectUI>(dynamic_cast<WVHLevel*>(level));
}
Made<WVHPropMenuUI> MakePropMenuUI(WVHLevelBase* level) { return std::make_unique<WVHPropMenuUI>(dynamic_cast<WVHLevel*>(level)); }
Made<WVHProfileUI> MakeProfileUI() { return std::make_unique<WVHProfileUI>(); }

Made<WVHMap> MakeMap() { return std::make_unique<WVHMap>(); }
Made<WVHMapUI> MakeMapUI() { return std::make_unique<WVHMapUI>(); }

// The parent goes to the page as its holder, below which the page looks for its widgets. It is
// passed on untested because the page's Init accepts null.
Made<WVHSubpanelSettings> MakeSubpanelSettings(ui::UIWidget* parent) { return std::make_unique<WVHSubpanelSettings>(parent); }

// The in-level menu pauses a running level; there is none to pause outside one.
Made<WVHFoldoutMenuGame> MakeFoldoutMenuGame(WVHLevelBase* level) {
    // Follows the HUD's rule and not the popups': without a WVHLevel the result is empty.
    auto* running = dynamic_cast<WVHLevel*>(level);
    return running ? std::make_unique<WVHFoldoutMenuGame>(running) : nullptr;
}
Made<WVHFoldoutMenuMain> MakeFoldoutMenuMain() { return std::make_unique<WVHFoldoutMenuMain>(); }

}  // namespace

// Stores addresses of functions and builds no UI object itself, so it needs no level or window. A
// new maker above has no effect until it is registered here, with the setter whose product and
// parameters it matches.
void ConnectUiLayer() {
    WVHConfig::SetFrameworkGameUIMaker(&MakeFrameworkGameUI);
    WVHConfig::SetFrameworkHelpUIMaker(&MakeFrameworkHelpUI);
    // A hook and not a maker: the level calls WVHHelpUI through it, without having to name that
    // class.
    WVHLevel::SetLifeHook(&WVHHelpUI::OnLevelLife);
    // Registered on the level class itself, like the hook above, and not through the config.
    WVHLevel::SetModeQueueBuilder(&BuildFrameworkModeQueue);
    WVHConfig::SetFrameworkStartLevelUIMaker(&MakeStartLevelUI);
    WVHConfig::SetFrameworkReplayLevelUIMaker(&MakeReplayLevelUI);
    WVHConfig::SetFrameworkEndLevelUIMaker(&MakeEndLevelUI);
    // The actor class holds this maker, and it returns a plain std::unique_ptr to the base
    // WVHDialogBubble, so actors need not know WVHDialogBubbleUI.
    WVHActor::SetDialogBubbleMaker(&MakeDialogBubble);
    WVHConfig::SetFrameworkTipPopupMaker(&MakeTipPopup);
    WVHConfig::SetFrameworkMinigameUIMaker(&MakeMinigameUI);
    WVHConfig::SetFrameworkUpgradeUIMaker(&MakeUpgradeUI);
    WVHConfig::SetFrameworkUpgradeItemUIMaker(&MakeUpgradeItemUI);
    WVHConfig::SetFrameworkMenuSelectUIMaker(&MakeMenuSelectUI);
    WVHConfig::SetFrameworkPropMenuUIMaker(&MakePropMenuUI);
    WVHConfig::SetFrameworkProfileUIMaker(&MakeProfileUI);
    WVHConfig::SetFrameworkMapMaker(&MakeMap);
    WVHConfig::SetFrameworkMapUIMaker(&MakeMapUI);
    // The maker makes the framework's WVHSubpanelSettings; its argument is a widget, where the
    // level makers take a level.
    WVHConfig::SetFrameworkSubpanelSettingsMaker(&MakeSubpanelSettings);
    WVHConfig::SetFrameworkFoldoutMenuGameMaker(&MakeFoldoutMenuGame);
    WVHConfig::SetFrameworkFoldoutMenuMainMaker(&MakeFoldoutMenuMain);
}

}  // namespace wvh
