/*
 * Supplies the framework with the game's own objects through one factory that lives as long as the
 * process. Install puts that factory in place and connects the UI and object layers; from then on
 * the framework's requests arrive at the Create overrides. Those whose game class needs a running
 * level test the level's type first and otherwise pass the request to the base factory, while the
 * others build the game's class directly. The Register hooks forward to the registration functions
 * of the actions and logics.
 */
#include "demos/wv1/wv1_config.h"

#include <algorithm>
#include <memory>

#include "demos/wv1/actions/wv1_actions.h"
#include "demos/wv1/actors/wv1_actor.h"
#include "demos/wv1/actors/wv1_cat_logic.h"
#include "demos/wv1/level/wv1_controller.h"
#include "demos/wv1/level/wv1_item_balancer.h"
#include "demos/wv1/logics/wv1_prop_logic.h"
#include "demos/wv1/ui/wv1_end_level_ui.h"
#include "demos/wv1/ui/wv1_foldout_menus.h"
#include "demos/wv1/ui/wv1_map.h"
#include "demos/wv1/ui/wv1_prop_menu_ui.h"
#include "demos/wv1/ui/wv1_subpanel_settings.h"
#include "demos/wv1/wv1_customer_group.h"
#include "demos/wv1/wv1_states.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/wvh_obj_factory.h"
#include "wvh/ui/wvh_ui_connect.h"

namespace wv1 {

void WV1Config::Install() {
    // The object is held by reference and never deleted, so no destructor runs at process exit and
    // the pointer given to SetInstance cannot dangle. The static is initialized once; a second
    // call passes the same object again.
    static WV1Config& config = *new WV1Config();
    wvh::WVHConfig::SetInstance(&config);
    wvh::ConnectUiLayer();
    // The framework's actors, cutscene manager and level-event manager from the first level
    // on, not only once some object has been made.
    wvh::ConnectObjectsLayer();
}

// The cast decides the case: WV1Controller takes a WVHLevel, so a level of another type, or a null
// pointer, gives null and falls through to the base. The other level-bound creators below follow
// the same pattern.
wvh::Made<wvh::WVHControllerBase> WV1Config::CreateController(wvh::WVHLevelBase* level) {
    if (auto* running = dynamic_cast<wvh::WVHLevel*>(level)) return std::make_unique<wv1::WV1Controller>(running);
    return wvh::WVHConfig::CreateController(level);
}

wvh::Made<wvh::WVHEndLevelUI> WV1Config::CreateEndLevelUI(wvh::WVHLevelBase* level) {
    if (auto* running = dynamic_cast<wvh::WVHLevel*>(level)) return std::make_unique<wv1::WV1EndLevelUI>(running);
    return wvh::WVHConfig::CreateEndLevelUI(level);
}

wvh::Made<wvh::WVHPropMenuUI> WV1Config::CreatePropMenuUI(wvh::WVHLevelBase* level) {
    if (auto* running = dynamic_cast<wvh::WVHLevel*>(level)) return std::make_unique<wv1::WV1PropMenuUI>(running);
    return wvh::WVHConfig::CreatePropMenuUI(level);
}

wvh::Made<wvh::WVHCustomerGroupBase> WV1Config::CreateCustomerGroup(wvh::WVHLevelBase* level) {
    if (auto* running = dynamic_cast<wvh::WVHLevel*>(level)) return std::make_unique<wv1::WV1CustomerGroup>(running);
    return wvh::WVHConfig::CreateCustomerGroup(level);
}

wvh::Made<wvh::WVHFoldoutMenuGame> WV1Config::CreateFoldoutMenuGame(wvh::WVHLevelBase* level) {
    if (auto* running = dynamic_cast<wvh::WVHLevel*>(level)) return std::make_unique<wv1::WV1FoldoutMenuGame>(running);
    return wvh::WVHConfig::CreateFoldoutMenuGame(level);
}

wvh::Made<wvh::WVHFoldoutMenuMain> WV1Config::CreateFoldoutMenuMain() { return std::make_unique<wv1::WV1FoldoutMenuMain>(); }

wvh::Made<wvh::WVHSubpanelSettings> WV1Config::CreateSubpanelSettings(ui::UIWidget* parent) {
    return std::make_unique<wv1::WV1SubpanelSettings>(parent);
}

wvh::Made<wvh::WVHMap> WV1Config::CreateMap() { return std::make_unique<wv1::WV1Map>(); }

// No cast is needed here, because WV1Actor accepts the base level type.
wvh::Made<wvh::WVHActor> WV1Config::CreateActor(wvh::WVHLevelBase* level) { return std::make_unique<wv1::WV1Actor>(level); }

std::unique_ptr<wvh::WVHItemBalancer> WV1Config::CreateItemBalancer() {
    return std::make_unique<wv1::WV1ItemBalancer>();
}

void WV1Config::RegisterActions() { wv1::RegisterWV1Actions(); }

void WV1Config::RegisterActorLogics() { wv1::WV1CatLogic::Register(); }

void WV1Config::RegisterPropLogics() { wv1::RegisterRefillLogics(); }

// Profiles are made while the save store loads, before the loading screen reads the
// tables: the first stage's Index is the game's constant, not looked up.
std::unique_ptr<wvh::WVHProfile> WV1Config::CreateProfile() {
    std::unique_ptr<wvh::WVHProfile> profile = wvh::WVHConfig::CreateProfile();
    // Raises the value but never lowers it: with a first index of 1, a base profile at 0 becomes
    // 1, while one at 3 would stay 3.
    profile->m_HighestStageUnlocked = std::max(profile->m_HighestStageUnlocked, kFirstStageIndex);
    profile->m_LastVisitedLevel = kFirstStage;
    return profile;
}

std::string WV1Config::GetMenuStateName() const { return wv1::kMainMenuState; }

}  // namespace wv1
