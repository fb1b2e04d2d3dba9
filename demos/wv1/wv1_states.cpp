#include "demos/wv1/wv1_states.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demos/wv1/game/wv1_game_state.h"
#include "demos/wv1/game/wv1_loading_state.h"
#include "demos/wv1/wv1_developer.h"
#include "demos/wv1/wv1_lists.h"
#include "demos/wv1/wv1_text_page.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/script/load_progress.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/boot/boot_loader.h"
#include "engine/gameflow/boot/boot_loader_state.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/data/cutscene_tables.h"
#include "wvh/data/framework_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/map/wvh_map_state.h"
#include "wvh/ui/shop/wvh_profile_ui.h"

namespace wv1 {

namespace {

constexpr const char* kMainMenuPanel = "ui/main_menu.ui";
constexpr const char* kMusicBox = "MusicCheckBox";
constexpr const char* kVolumeSlider = "VolumeSlider";

// The widget's release changes the screen to the state named by the user data.
bool GoToScreen(void* userData, int32_t, ui::UIWidget*) {
    gameflow::GameFlowManager::Instance().StartTransition(kScreenTransition, static_cast<const char*>(userData), "");
    return true;
}

// Play counts towards the demo's achievement for coming back to play, then leaves for the
// world map.
bool OnPlay(void* userData, int32_t eventId, ui::UIWidget* widget) {
    GameApp* app = GameApp::Instance();
    if (app && app->GetAchievements()) app->GetAchievements()->IncCounter(kPlayCounter);
    return GoToScreen(userData, eventId, widget);
}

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

void Bind(gameflow::UIState& state, const char* widget, ui::UIWidget::EventCallback callback,
          const char* userData = nullptr) {
    ui::UIWidget::EventHandler handler;
    handler.callback = callback;
    handler.userData = const_cast<char*>(userData);
    state.SetWidgetHandler(widget, ui::kEventLmbRelease, handler);
}

}  // namespace

MainMenuState::MainMenuState(camera::AbstractCamera* camera, StepListener onStep)
    : UIState(camera, kMainMenuPanel), m_onStep(std::move(onStep)) {
    Bind(*this, "PlayButton", &OnPlay, MapStateName());
    Bind(*this, "ListsButton", &GoToScreen, kListsState);
    SetMusic(kMenuMusic);
    ui::UIWidget::EventHandler handler;
    handler.callback = &MainMenuState::OnSoundControl;
    handler.userData = this;
    SetWidgetHandler(kMusicBox, ui::kEventLmbRelease, handler);
    SetWidgetHandler(kVolumeSlider, ui::kEventSliderChange, handler);
}

MainMenuState::~MainMenuState() = default;

bool MainMenuState::OnEnterUI() {
    GameApp* app = GameApp::Instance();
    const GameRMS* store = app ? app->GetSaveStore() : nullptr;
    const bool firstVisit = !m_entered;
    m_entered = true;
    // A player without a profile makes one first: a picture and a difficulty.
    if (firstVisit && store && store->GetProfileCount() == 0) {
        m_profileWanted = true;
        ShowProfileUI();
    }
    if (firstVisit && app && (!store || store->WasRecreated())) {
        ApplySoundControls(*app, ReadControls());
    } else {
        ShowControls(ReadSoundControls());
    }
    return UIState::OnEnterUI();
}

bool MainMenuState::OnSoundControl(void* state, int32_t, ui::UIWidget*) {
    GameApp* app = GameApp::Instance();
    if (app) ApplySoundControls(*app, static_cast<MainMenuState*>(state)->ReadControls());
    return true;
}

SoundControls MainMenuState::ReadControls() const {
    SoundControls controls;
    if (const auto* box = dynamic_cast<const ui::UICheckBox*>(GetWidget(kMusicBox))) controls.music = box->IsChecked();
    if (const auto* slider = dynamic_cast<const ui::UISlider*>(GetWidget(kVolumeSlider))) {
        controls.volume = slider->GetValue(false);
    }
    return controls;
}

void MainMenuState::ShowControls(const SoundControls& controls) {
    if (auto* box = dynamic_cast<ui::UICheckBox*>(GetWidget(kMusicBox))) box->SetChecked(controls.music);
    if (auto* slider = dynamic_cast<ui::UISlider*>(GetWidget(kVolumeSlider))) slider->SetValue(controls.volume);
}

void MainMenuState::ShowProfileUI() {
    if (!m_profileUI) {
        m_profileUI.reset(wvh::WVHConfig::Instance().CreateProfileUI());
        if (!m_profileUI) {
            // The factory logged why; asking again on every tick would only repeat it.
            m_profileWanted = false;
            return;
        }
        m_profileUI->SetCallback({this, &MainMenuState::OnProfileDone});
    }
    m_profileUI->Show();
    m_profileWanted = m_profileUI->GetPopup() == nullptr;
}

// The store is written at once, as a quit would write it: the new player is kept even when
// the game does not end normally.
bool MainMenuState::OnProfileDone(void*, int32_t, ui::UIWidget*) {
    GameApp* app = GameApp::Instance();
    GameRMS* store = app ? app->GetSaveStore() : nullptr;
    // Without a save folder (the player was told at start) nothing is written.
    if (!store || !store->IsLoaded() || store->GetFolder().empty()) return true;
    if (!store->Save()) LOG_WARNING << "The new player could not be saved yet: " << store->GetPath();
    return true;
}

void MainMenuState::OnFirstTick() { Report(m_onStep, "menu"); }

bool MainMenuState::Tick(float dt) {
    const bool ticked = UIState::Tick(dt);
    if (m_profileWanted) {
        GameApp* app = GameApp::Instance();
        const GameRMS* store = app ? app->GetSaveStore() : nullptr;
        if (store && store->GetProfileCount() == 0)
            ShowProfileUI();
        else
            m_profileWanted = false;
    }
    if (m_profileUI && m_profileUI->IsOpen()) m_profileUI->Tick(dt);
    const float before = m_shownFor;
    m_shownFor += dt;
    if (before < kMenuLaterSeconds && m_shownFor >= kMenuLaterSeconds) Report(m_onStep, "menu_later");
    return ticked;
}

void MainMenuState::OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) {
    if (IsSceneOff()) return;
    // A widget of the menu, or anything over the menu (a popup), keeps the click.
    const ui::UIWidget* hit = UI().WidgetAt(pointer.position, true, nullptr);
    const std::vector<ui::UIWidget*> panels = GetPanels();
    if (hit && std::find(panels.begin(), panels.end(), hit) == panels.end()) return;
    GetScene().OnMouseUp(button, pointer, id);
}

bool MainMenuState::RenderAboveUI() {
    DeveloperTools::RenderViews();
    return true;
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
    flow.AddTransitionState(kLoadingState, std::make_unique<WV1LoadingState>(camera, "version", onStep));
    flow.AddTransitionState(kMainMenuState, std::make_unique<MainMenuState>(camera, onStep));
    flow.AddTransitionState(GameStateName(), std::make_unique<WV1GameState>(camera, onStep));
    flow.AddTransitionState(MapStateName(), std::make_unique<wvh::WVHMapState>(camera));
    flow.AddTransitionState(kListsState, std::make_unique<ListsState>(camera));
    flow.AddTransitionState(kTextPageState, std::make_unique<TextPageState>(camera, onStep));
}

}  // namespace wv1
