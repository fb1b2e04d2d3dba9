#include "demos/wv1/wv1_states.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demos/wv1/game/wv1_main_menu_state.h"
#include "demos/wv1/wv1_level_state.h"
#include "demos/wv1/wv1_lists.h"
#include "demos/wv1/wv1_text_page.h"
#include "engine/core/log/logger.h"
#include "engine/core/script/load_progress.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/boot/boot_loader.h"
#include "engine/gameflow/boot/boot_loader_state.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/cutscene_tables.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/map/wvh_map_state.h"

namespace wv1 {

namespace {

// Each popup's opening and closing goes to the log: the process tests follow the dialogs.
void LogPopupOpened(gameflow::UIPopup* popup, void*, uint32_t) {
    if (popup) LOG_COMMENT << "Popup opened: " << popup->GetName();
}

void LogPopupClosed(gameflow::UIPopup* popup, void*, uint32_t) {
    if (popup) LOG_COMMENT << "Popup closed: " << popup->GetName();
}

// The in-level and world-map states' names, kept for the buttons' user data.
const char* GameStateName() {
    static const std::string name = wvh::WVHConfig::GetGameStateName();
    return name.c_str();
}

const char* MapStateName() {
    static const std::string name = wvh::WVHConfig::GetMapStateName();
    return name.c_str();
}

void Report(const StepListener& onStep, const char* step) {
    if (onStep) onStep(step);
}

}  // namespace

LoadingScreen::LoadingScreen(camera::AbstractCamera* camera, StepListener onStep)
    : LoadingState(camera), m_onStep(std::move(onStep)) {}

bool LoadingScreen::Tick(float dt) {
    const gameflow::BootLoader* boot = GetBootLoader();
    const gameflow::BootLoaderState* page = boot ? boot->GetCurrentPage() : nullptr;
    if (page && page->GetAlpha() >= 1.0f) Report(m_onStep, "boot");
    return LoadingState::Tick(dt);
}

bool LoadingScreen::TickStage3(float) {
    // The progress reports go to this screen's bar for the length of the preload, then back
    // to whoever had them.
    const script::LoadProgress::Callback previous = script::LoadProgress::GetCallback();
    void* previousUser = script::LoadProgress::GetUser();
    const bool entriesWereOn = script::LoadProgress::IsEntryProgressOn();
    script::LoadProgress::SetCallback(&LoadingState::OnLoadingHook, this);
    script::LoadProgress::SetEntryProgressOn(true);
    wvh::PreloadFrameworkTables();
    wvh::PreloadCutsceneTables();
    script::LoadProgress::SetEntryProgressOn(entriesWereOn);
    script::LoadProgress::SetCallback(previous, previousUser);
    return true;
}

void LoadingScreen::SetupDone() {
    LoadingState::SetupDone();
    Report(m_onStep, "loading");
    if (m_leaving) return;
    m_leaving = true;
    gameflow::GameFlowManager::Instance().StartTransition(kScreenTransition, kMainMenuState, "");
}

void RegisterStates(camera::AbstractCamera* camera, const StepListener& onStep) {
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    popups.CreatePopup("ui/yesno.ui", "");
    popups.CreatePopup("ui/prompt.ui", "btn_ok");
    popups.SetDimPanel(ui::UIManager::GetInstance().AddPanel("ui/popup_dim.ui"));
    popups.SetDimColor(1.0f, 1.0f, 1.0f, 0.5f);
    popups.SetBackKeyCloses(true);
    popups.GetEvent(gameflow::UIPopupManager::kOpened).Subscribe(&popups, &LogPopupOpened, 0);
    popups.GetEvent(gameflow::UIPopupManager::kClosed).Subscribe(&popups, &LogPopupClosed, 0);

    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    flow.AddTransitionState(kLoadingState, std::make_unique<LoadingScreen>(camera, onStep));
    flow.AddTransitionState(kMainMenuState, std::make_unique<WV1MainMenuState>(camera, onStep));
    flow.AddTransitionState(GameStateName(), std::make_unique<LevelState>(camera, onStep));
    flow.AddTransitionState(MapStateName(), std::make_unique<wvh::WVHMapState>(camera));
    flow.AddTransitionState(kListsState, std::make_unique<ListsState>(camera));
    flow.AddTransitionState(kTextPageState, std::make_unique<TextPageState>(camera, onStep));
}

}  // namespace wv1
