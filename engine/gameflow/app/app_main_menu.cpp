// AppServices::SetupDefaultMainMenu: the main menu's standard buttons lead to the settings
// object's dialogs, the quit question, the achievements list and the more-games panel, and
// the credits screen joins the game flow with its way back to the menu's settings panel.

#include <memory>
#include <string>

#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/credits/credit_state.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/widget/widget_names.h"

namespace gameflow {

namespace {

constexpr const char* kMainMenuState = "MainMenu";
constexpr const char* kMainMenuPanel = "ui/main_menu.ui";
constexpr const char* kCreditsState = "credits";
constexpr const char* kCreditsFile = "scripts/credits.lua";

// Each button's release reaches the application of the process, which may have been
// replaced since the menu was bound.
bool OpenSettings(void*, int32_t, ui::UIWidget*) {
    GameApp* app = GameApp::Instance();
    if (app && app->GetSettings()) app->GetSettings()->OpenSettingsPanel();
    return true;
}

bool OpenProfiles(void*, int32_t, ui::UIWidget*) {
    GameApp* app = GameApp::Instance();
    if (app && app->GetSettings()) app->GetSettings()->OpenProfilePanel();
    return true;
}

bool RequestQuit(void*, int32_t, ui::UIWidget*) {
    GameApp* app = GameApp::Instance();
    if (!app || app->OnQuitRequest(0, 0)) return true;
    if (app->GetSettings()) app->GetSettings()->AskQuit();
    return true;
}

bool OpenAchievements(void*, int32_t, ui::UIWidget*) {
    GameApp* app = GameApp::Instance();
    if (app && app->GetAchievements()) app->GetAchievements()->OpenListPanel();
    return true;
}

bool OpenMoreGamesEntry(void*, int32_t, ui::UIWidget*) {
    GameApp* app = GameApp::Instance();
    if (app) AppServices::Get().OpenMoreGames(app->GetMoreGamesKey());
    return true;
}

// A menu shows the standard buttons it wants: one it leaves out is no fault.
bool HasWidget(const UIState& state, const char* name) {
    for (ui::UIWidget* panel : state.GetPanels()) {
        if (panel->FindChild(name)) return true;
    }
    return false;
}

void BindRelease(UIState& state, const char* widget, ui::UIWidget::EventCallback callback) {
    if (!HasWidget(state, widget)) return;
    ui::UIWidget::EventHandler handler;
    handler.callback = callback;
    state.SetWidgetHandler(widget, ui::kEventLmbRelease, handler);
}

// On the way back from the credits the settings panel opens again, as it was left.
void ReopenSettings() {
    GameApp* app = GameApp::Instance();
    GameSettings* settings = app ? app->GetSettings() : nullptr;
    if (!settings) return;
    if (UIPopup* popup = UIPopupManager::Instance().StartPopup(GameSettings::kSettingsPopup)) {
        settings->SetupSettingsPanel(popup, false);
    }
}

// The credits screen of the default menu. The screen takes its return widget's click for
// OnReturn when it is first entered, so a binding made on the widget beforehand would be
// lost: the way back to the menu is made here.
class MenuCreditState : public CreditState {
public:
    using CreditState::CreditState;
    void OnReturn(int32_t, ui::UIWidget*) override {
        ReopenSettings();
        GameFlowManager::Instance().StartTransition("", kMainMenuState, "");
    }
};

}  // namespace

void AppServices::SetupDefaultMainMenu(GameApp& app) {
    GameFlowManager& flow = GameFlowManager::Instance();
    GameState* state = flow.FindState(kMainMenuState);
    if (!state) {
        state = flow.AddTransitionState(kMainMenuState, std::make_unique<UIState>(app.GetCamera(), kMainMenuPanel));
    }
    if (auto* menu = dynamic_cast<UIState*>(state)) {
        if (HasWidget(*menu, "HIGHSCORE")) menu->SetWidgetPopup("HIGHSCORE", "createprofile", nullptr, nullptr, 0, 0);
        if (app.GetSettings()) BindRelease(*menu, "SETTINGS", &OpenSettings);
        BindRelease(*menu, "CHANGE_USER", &OpenProfiles);
        BindRelease(*menu, "QUIT_GAME", &RequestQuit);
        BindRelease(*menu, "ACHIEVEMENTS", &OpenAchievements);
        BindRelease(*menu, "MORE_GAMES", &OpenMoreGamesEntry);
    }
    flow.AddTransitionState(kCreditsState, std::make_unique<MenuCreditState>(app.GetCamera(), kCreditsFile));
    LoadMoreGamesPanels();
}

}  // namespace gameflow
