/*
 * Sets up the shared dialogs, logs their opening and closing, and registers the screens with the
 * flow manager. Logging a close can span several frames: LogPopupClosed writes the line at once
 * when the panel is already gone, and otherwise leaves the name in ClosingPopups.
 * LogDialogsClosed, called once per frame, writes the delayed line when the panel has disappeared.
 * SetupDialogs subscribes the two event handlers, so popup events are logged only after it has
 * run.
 */
#include "demos/wv1/wv1_states.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demos/wv1/devtools/wv1_devtools.h"
#include "demos/wv1/game/wv1_game_state.h"
#include "demos/wv1/game/wv1_main_menu_state.h"
#include "demos/wv1/ui/wv1_credit_state.h"
#include "demos/wv1/ui/wv1_map_state.h"
#include "engine/core/log/logger.h"
#include "engine/gameflow/achievements/achievements.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/achievements/wvh_achievement_state.h"

namespace wv1 {

namespace {

constexpr const char* kSettingsPopup = "settings";

// Each popup's opening and closing goes to the log: the process tests follow the dialogs.
void LogPopupOpened(gameflow::UIPopup* popup, void*, uint32_t) {
    if (!popup) return;
    LOG_COMMENT << "Popup opened: " << popup->GetName();
    gameflow::GameApp* app = gameflow::GameApp::Instance();
    gameflow::Achievements* achievements = app ? app->GetAchievements() : nullptr;
    // Without achievements the opening is still logged and just the keyword is left out.
    if (achievements && gameflow::SamePopupName(popup->GetName(), kSettingsPopup)) achievements->SetKeyword(kSettingsOpenedKeyword);
}

// Popups told closed while their exit animation still shows them; logged once it ended.
std::vector<std::string>& ClosingPopups() {
    // Names are kept instead of pointers, so a popup that is removed during its exit animation
    // leaves no dangling entry; LogDialogsClosed looks each one up again.
    static std::vector<std::string> names;
    return names;
}

// A popup closes when it leaves the screen: a panel that plays its exit animation is still
// there when the popup manager reports the close.
void LogPopupClosed(gameflow::UIPopup* popup, void*, uint32_t) {
    if (!popup) return;
    const ui::UIWidget* panel = popup->GetPanel();
    if (popup->IsPanelWidget() && panel && panel->IsVisible()) {
        std::vector<std::string>& closing = ClosingPopups();
        // A second close report during the same animation adds no second entry, so the log gets
        // one line for it.
        if (std::find(closing.begin(), closing.end(), popup->GetName()) == closing.end())
            closing.push_back(popup->GetName());
        return;
    }
    LOG_COMMENT << "Popup closed: " << popup->GetName();
}

// The in-level and world-map states' names, kept for the buttons' user data.
const char* GameStateName() {
    // The static string keeps the characters alive for the returned pointer; c_str() of a
    // temporary would dangle. The name is read from the configuration once, at the first call.
    static const std::string name = wvh::WVHConfig::GetGameStateName();
    return name.c_str();
}

const char* MapStateName() {
    static const std::string name = wvh::WVHConfig::GetMapStateName();
    return name.c_str();
}

}  // namespace

void SetupDialogs() {
    gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    popups.CreatePopup("ui/yesno.ui", "");
    popups.CreatePopup("ui/prompt.ui", "btn_ok");
    popups.SetDimPanel(ui::UIManager::GetInstance().AddPanel("ui/popup_dim.ui"));
    popups.SetDimColor(1.0f, 1.0f, 1.0f, 0.5f);
    popups.SetBackKeyCloses(true);
    popups.GetEvent(gameflow::UIPopupManager::kOpened).Subscribe(&popups, &LogPopupOpened, 0);
    popups.GetEvent(gameflow::UIPopupManager::kClosed).Subscribe(&popups, &LogPopupClosed, 0);
}

void LogDialogsClosed() {
    std::vector<std::string>& closing = ClosingPopups();
    const gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
    // The predicate also writes the log line. That works because remove_if applies it exactly once
    // to each name, and a logged name is erased in the same pass.
    closing.erase(std::remove_if(closing.begin(), closing.end(),
                                 [&popups](const std::string& name) {
                                     // A popup that can no longer be found, or has no panel,
                                     // counts as closed, so its name cannot stay in the list for
                                     // good.
                                     const gameflow::UIPopup* popup = popups.FindPopup(name);
                                     const ui::UIWidget* panel = popup ? popup->GetPanel() : nullptr;
                                     if (panel && panel->IsVisible()) return false;
                                     LOG_COMMENT << "Popup closed: " << name;
                                     return true;
                                 }),
                  closing.end());
}

// The flow manager takes ownership of each state. The shop, the menu and the showcase screens
// receive the listener; the map, the trophy room and the credits are built without it. The names
// must match those used to change screens, such as kMainMenuState, which LevelState sets as its
// back state.
void RegisterStates(camera::AbstractCamera* camera, const StepListener& onStep) {
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    flow.AddTransitionState(GameStateName(), std::make_unique<WV1GameState>(camera, onStep));
    flow.AddTransitionState(kMainMenuState, std::make_unique<WV1MainMenuState>(camera, onStep));
    flow.AddTransitionState(MapStateName(), std::make_unique<WV1MapState>(camera));
    flow.AddTransitionState(wvh::WVHAchievementState::kStateName, std::make_unique<wvh::WVHAchievementState>(camera));
    flow.AddTransitionState(kCreditsState, std::make_unique<WV1CreditState>(camera));
    devtools::RegisterStates(camera, onStep);
}

}  // namespace wv1
