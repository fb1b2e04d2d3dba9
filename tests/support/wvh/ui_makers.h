#pragma once
// Takes every maker the UI layer connects off the framework factory again (HUD, help, tips,
// level popups, shop, profile, world map, the slide-out menus and their settings page) and the
// actors' speech-bubble maker, for tests that connected the layer (directly or through the
// game's factory) and leave the process to suites whose levels must not make them. The
// level-life hook stays: it only tells a living help screen that its level went.

#include "wvh/data/wvh_config.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace uitest {

inline void DisconnectUiMakers() {
    wvh::WVHConfig::SetFrameworkGameUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkHelpUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkTipPopupMaker(nullptr);
    wvh::WVHConfig::SetFrameworkStartLevelUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkReplayLevelUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkEndLevelUIMaker(nullptr);
    wvh::WVHActor::SetDialogBubbleMaker(nullptr);
    wvh::WVHConfig::SetFrameworkMinigameUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkUpgradeUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkUpgradeItemUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkMenuSelectUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkPropMenuUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkProfileUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkMapMaker(nullptr);
    wvh::WVHConfig::SetFrameworkMapUIMaker(nullptr);
    wvh::WVHConfig::SetFrameworkSubpanelSettingsMaker(nullptr);
    wvh::WVHConfig::SetFrameworkFoldoutMenuGameMaker(nullptr);
    wvh::WVHConfig::SetFrameworkFoldoutMenuMainMaker(nullptr);
    wvh::WVHLevel::SetModeQueueBuilder(nullptr);
}

}  // namespace uitest
