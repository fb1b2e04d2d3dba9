#include "demos/wv1/game/wv1_game_state.h"

#include <algorithm>
#include <utility>

#include "demos/wv1/devtools/wv1_devtools.h"
#include "demos/wv1/wv1_app.h"
#include "demos/wv1/wv1_config.h"
#include "demos/wv1/wv1_level.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/strings/unicode.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/settings/game_settings.h"
#include "engine/text/localization/localize.h"
#include "engine/ui/manager/ui_manager.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/developer/wvh_debug_flags.h"
#include "wvh/objects/interfaces/wvh_tip_popup.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/popups/wvh_level_popups.h"

namespace wv1 {

namespace {

// The default player name of the settings' profile dialog, in the current language.
std::string DefaultPlayerName(gameflow::GameApp& app) {
    const std::string key = app.GetSettings() ? app.GetSettings()->GetDefaultProfileName() : "DEFAULT_NAME";
    return util::WideToUtf8(LocalizeW(key, "Player"));
}

// Where the level's view starts so that a grid smaller than the screen (1 x 1 screen units
// at zoom 1) sits in its middle; 0 along a side the grid fills.
float CentreOffset(float gridSize, float zoom) {
    const float shown = gridSize * zoom;
    return shown > 0.0f && shown < 1.0f ? -(1.0f - shown) * 0.5f / zoom : 0.0f;
}

// The game's application, when one runs.
const WV1App* App() { return dynamic_cast<const WV1App*>(gameflow::GameApp::Instance()); }

}  // namespace

wvh::WVHProfile* EnsureCurrentProfile(save::GameRMS& store, const std::string& name) {
    wvh::WVHSaveData& list = wvh::WVHSaveData::Instance();
    if (list.GetCurrentProfile()) return list.GetCurrentProfile();
    if (store.GetProfileCount() > 0) {
        store.SetProfile(0);
    } else if (store.AddProfile(name, store.GetLanguage(), "")) {
        LOG_COMMENT << "Made a profile to play with: " << name;
    }
    return list.GetCurrentProfile();
}

float FitZoom(float gridWidth, float gridHeight, float zoom) {
    float fitted = zoom;
    if (gridWidth > 0.0f) fitted = std::min(fitted, 1.0f / gridWidth);
    if (gridHeight > 0.0f) fitted = std::min(fitted, 1.0f / gridHeight);
    return fitted;
}

std::string ChooseStage(const std::string& nextStage, const wvh::WVHProfile* profile) {
    if (!nextStage.empty()) return nextStage;
    if (profile && !profile->m_LastVisitedLevel.empty()) return profile->m_LastVisitedLevel;
    return WV1Config::kFirstStage;
}

WV1GameState::WV1GameState(camera::AbstractCamera* camera, StepListener onStep)
    : UIState(camera, ""), m_onStep(std::move(onStep)) {
    SetBackState(kMainMenuState);
}

WV1GameState::~WV1GameState() = default;

math::Vec2 WV1GameState::GetViewPosition() const {
    const WV1App* app = App();
    return (app ? app->GetPlayfieldOffset() : math::Vec2(0.0f, 0.0f)) + m_ViewOffset;
}

float WV1GameState::GetViewZoom() const {
    const WV1App* app = App();
    return (app ? app->GetPlayfieldZoom() : 1.0f) + m_zoomOffset;
}

std::unique_ptr<WV1Level> WV1GameState::MakeLevel() { return std::make_unique<WV1Level>(); }

void WV1GameState::ApplyView() { m_Level->SetCamera(GetViewPosition(), GetViewZoom()); }

std::string WV1GameState::TakeStageToPlay() {
    std::string next;
    next.swap(m_NextStage);
    gameflow::GameApp* app = gameflow::GameApp::Instance();
    save::GameRMS* store = app ? app->GetSaveStore() : nullptr;
    const wvh::WVHProfile* profile = store ? EnsureCurrentProfile(*store, DefaultPlayerName(*app)) : nullptr;
    return ChooseStage(next, profile);
}

void WV1GameState::Init() {
    UIState::Init();
    const std::string stage = TakeStageToPlay();
    LOG_COMMENT << "Playing stage " << stage;
    if (!m_Level) m_Level = MakeLevel();
    m_endReported = false;
    m_ViewOffset = math::Vec2(0.0f, 0.0f);
    m_zoomOffset = 0.0f;
    ApplyView();
    if (!m_Level->SetStage(stage)) return;
    // The demo's grids are measured in screen units: one larger than the screen is shrunk
    // until it fits, one smaller than the play field is centred on it. A shrunk grid stays at
    // the top of the screen: the room left below it is where the bottom panels stand.
    const float gridWidth = m_Level->GetWidth() * m_Level->GetTileWidth();
    const float gridHeight = m_Level->GetHeight() * m_Level->GetTileHeight();
    const float playfieldZoom = GetViewZoom();
    m_zoomOffset = FitZoom(gridWidth, gridHeight, playfieldZoom) - playfieldZoom;
    const float zoom = GetViewZoom();
    m_ViewOffset =
        math::Vec2(CentreOffset(gridWidth, zoom), zoom < playfieldZoom ? 0.0f : CentreOffset(gridHeight, zoom));
    ApplyView();
}

bool WV1GameState::OnEnter() {
    const bool entered = UIState::OnEnter();
    gameflow::GameApp* app = gameflow::GameApp::Instance();
    m_report = app && app->DeveloperMode() ? devtools::MakePlayReport() : nullptr;
    return entered;
}

bool WV1GameState::OnExit() {
    m_report = nullptr;
    UI().HideAllPanels();
    util::Logger::Instance().SetCallbackC({});
    return UIState::OnExit();
}

bool WV1GameState::Tick(float dt) {
    wvh::DebugFlags& flags = wvh::GetDebugFlags();
    if (!flags.m_SelectedLevel.empty()) {
        m_NextStage = flags.m_SelectedLevel;
        flags.m_SelectedLevel.clear();
    }
    if (!m_NextStage.empty())
        gameflow::GameFlowManager::Instance().StartTransition(kScreenTransition, wvh::WVHConfig::GetGameStateName(),
                                                              "");
    if (m_Level) m_Level->Tick(dt);
    const bool ticked = UIState::Tick(dt);
    if (m_Level && m_report) {
        gameflow::GameApp* app = gameflow::GameApp::Instance();
        m_report(dt, *m_Level, app ? app->GetWindowHandler() : nullptr);
    }
    ReportEndOfDay();
    return ticked;
}

void WV1GameState::ReportEndOfDay() {
    if (m_endReported || !m_onStep || !m_Level) return;
    const auto* hud = dynamic_cast<const wvh::WVHGameUI*>(m_Level->GetHUD());
    const auto* popup =
        hud ? dynamic_cast<const wvh::WVHEndLevelUI*>(hud->GetPopup(wvh::WVHGameUI::kPopupEndLevel)) : nullptr;
    if (!popup || !popup->IsOpen() || popup->GetCountTimer().m_remaining >= 0.0f) return;
    m_endReported = true;
    m_onStep("endlevel");
}

bool WV1GameState::Render() {
    if (!m_Level) return true;
    return UIState::Render();
}

bool WV1GameState::RenderBelowUI() {
    if (!m_Level) return true;
    const math::Vec2 position = GetViewPosition();
    const float zoom = GetViewZoom();
    m_Level->Render(position, zoom);
    // Through the same view: the actors' bubbles and floating texts stand at level points.
    m_Level->RenderOverlay(position, zoom);
    return true;
}

bool WV1GameState::RenderAboveUI() {
    if (m_Level) m_Level->RenderTips(GetViewPosition(), GetViewZoom());
    return true;
}

void WV1GameState::OnPause() {
    if (m_Level) m_Level->OnAppPause();
}

void WV1GameState::OnResume() {
    if (m_Level) m_Level->OnAppResume();
}

// ---- Input: the level decides itself what the UI keeps ------------------------------------------

void WV1GameState::OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) {
    // An open tip lies above the panels: a press on it goes to no panel beneath.
    if (m_Level && m_Level->OfferPressToTip()) return;
    UIState::OnMouseDown(button, position, id);
    if (m_Level) m_Level->OnMouseDown(button, position);
}

void WV1GameState::OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) {
    UIState::OnMouseUp(button, pointer, id);
    if (m_Level) m_Level->OnMouseUp(button, pointer.position);
}

void WV1GameState::OnMouseHeld(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) {
    UIState::OnMouseHeld(button, pointer, id);
    if (m_Level) m_Level->OnMouseHeld(button, pointer.position);
}

void WV1GameState::OnMouseMove(const math::Vec2& previous, const math::Vec2& position, int32_t id) {
    UIState::OnMouseMove(previous, position, id);
    if (m_Level) m_Level->OnMouseMove(previous, position);
}

void WV1GameState::OnMouseWheel(int32_t sign, const input::MousePointer& pointer, int32_t id) {
    UIState::OnMouseWheel(sign, pointer, id);
    if (m_Level) m_Level->OnMouseWheel(sign, 0);
}

void WV1GameState::OnMouseLeave(const input::MousePointer&, int32_t id) {
    if (m_Level) m_Level->OnMouseLeave(id);
}

void WV1GameState::OnKeyDown(const input::KeyState& key) {
    // An open tip takes Escape and Return before anything else, as a popup would: the key
    // closes it and goes no further (it would leave the day otherwise).
    if ((key.key == kEscapeKey || key.key == kReturnKey) && CloseOpenTip()) return;
    // Asked before the base acts: the base's back key closes the popup that would take it.
    const bool popupTakesEscape = key.key == kEscapeKey && gameflow::UIPopupManager::Instance().HandleBackKey(true);
    UIState::OnKeyDown(key);
    if (!m_Level) return;
    m_Level->OnKeyDown(key);
    if (key.key == kReloadKey) ReloadAndRestart();
    if (key.key == kEscapeKey && !popupTakesEscape) GoBack();
}

bool WV1GameState::CloseOpenTip() {
    wvh::WVHTipPopup* tip = m_Level ? m_Level->GetTipPopup() : nullptr;
    if (!tip || !tip->IsOpen()) return false;
    m_Level->CloseTipPopup();
    return true;
}

void WV1GameState::ReloadAndRestart() {
    gameflow::GameApp* app = gameflow::GameApp::Instance();
    if (!app || !app->CheatsAllowed() || m_Level->IsEditing()) return;
    LOG_COMMENT << "Reloading the data tables and restarting the stage";
    // Reads the framework's tables and both cutscene tables again; the level starts its
    // stage afresh at the end of its next tick.
    m_Level->StartLevel(true);
    if (auto* game = dynamic_cast<WV1App*>(app)) game->ReloadPlayspace();
}

void WV1GameState::OnKeyHeld(const input::KeyState& key) {
    UIState::OnKeyHeld(key);
    if (m_Level) m_Level->OnKeyHeld(key);
}

}  // namespace wv1
