#include "demos/wv1/wv1_config.h"

#include <algorithm>

#include "demos/wv1/game/wv1_game_state.h"
#include "demos/wv1/ui/wv1_prop_menu_ui.h"
#include "demos/wv1/wv1_customer_group.h"
#include "demos/wv1/wv1_states.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/wvh_obj_factory.h"
#include "wvh/ui/wvh_ui_connect.h"

void WV1Config::Install() {
    static WV1Config config;
    wvh::WVHConfig::SetInstance(&config);
    wvh::ConnectUiLayer();
    // The framework's actors, cutscene manager and level-event manager from the first level
    // on, not only once some object has been made.
    wvh::ConnectObjectsLayer();
}

wvh::WVHCustomerGroupBase* WV1Config::CreateCustomerGroup(wvh::WVHLevelBase* level) {
    if (auto* running = dynamic_cast<wvh::WVHLevel*>(level)) return new wv1::WV1CustomerGroup(running);
    return wvh::WVHConfig::CreateCustomerGroup(level);
}

wvh::WVHPropMenuUI* WV1Config::CreatePropMenuUI(wvh::WVHLevelBase* level) {
    if (auto* running = dynamic_cast<wvh::WVHLevel*>(level)) return new wv1::WV1PropMenuUI(running);
    return wvh::WVHConfig::CreatePropMenuUI(level);
}

// Profiles are made while the save store loads, before the loading screen reads the
// tables: the first stage's Index is the game's constant, not looked up.
wvh::WVHProfile* WV1Config::CreateProfile() {
    wvh::WVHProfile* profile = wvh::WVHConfig::CreateProfile();
    profile->m_HighestStageUnlocked = std::max(profile->m_HighestStageUnlocked, wv1::kFirstStageIndex);
    profile->m_LastVisitedLevel = wv1::kFirstStage;
    return profile;
}

std::string WV1Config::GetMenuStateName() const { return wv1::kMainMenuState; }
