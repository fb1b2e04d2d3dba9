/*
 * Runs one level from the state's entry to its exit. OnEnter takes the pending stage, builds the
 * level and sets the view, then Tick, RenderBelowUI and the input handlers pass their calls on to
 * it until OnExit destroys it. Outside that span m_level is null, so the forwarding methods test
 * it first. Ticks and input reach the base UI state before the level. The camera position and zoom
 * live here and go to the level both when it is set up and at each draw.
 */
#include "demos/wv1/wv1_level_state.h"

#include <utility>

#include "demos/wv1/wv1_level.h"
#include "demos/wv1/wv1_play_report.h"
#include "demos/wv1/wv1_states.h"
#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/strings/unicode.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/settings/game_settings.h"
#include "engine/text/localization/localize.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/popups/wvh_level_popups.h"

namespace wv1 {

namespace {

// The default player name of the settings' profile dialog, in the current language.
std::string DefaultPlayerName(GameApp& app) {
    const std::string key = app.GetSettings() ? app.GetSettings()->GetDefaultProfileName() : "DEFAULT_NAME";
    return util::WideToUtf8(LocalizeW(key, "Player"));
}

// Where the level's view starts so that a grid smaller than the screen (1 x 1 screen units
// at zoom 1) sits in its middle; 0 along a side the grid fills.
float CentreOffset(float gridSize, float zoom) {
    // The margin is worked out in screen units and divided by the zoom to give level units. A grid
    // 0.8 wide at zoom 1 gives -(1 - 0.8) * 0.5 = -0.1, so 0.1 stays free on both sides. A grid of
    // size 0 gives 0.
    const float shown = gridSize * zoom;
    return shown > 0.0f && shown < 1.0f ? -(1.0f - shown) * 0.5f / zoom : 0.0f;
}

}  // namespace

wvh::WVHProfile* EnsureCurrentProfile(GameRMS& store, const std::string& name) {
    wvh::WVHSaveData& list = wvh::WVHSaveData::Instance();
    if (list.GetCurrentProfile()) return list.GetCurrentProfile();
    if (store.GetProfileCount() > 0) {
        store.SetProfile(0);
    } else if (store.AddProfile(name, store.GetLanguage(), "")) {
        LOG_COMMENT << "Made a profile to play with: " << name;
    }
    // The list is read again because the store's calls return no profile; the result is whichever
    // one they made current, or null.
    return list.GetCurrentProfile();
}

// With no next stage and a last visited level "demo_03" the result is "demo_03"; with a null
// profile it is "demo_01". The name is not checked here, so SetStage may still refuse it.
std::string ChooseStage(const std::string& nextStage, const wvh::WVHProfile* profile) {
    if (!nextStage.empty()) return nextStage;
    if (profile && !profile->m_LastVisitedLevel.empty()) return profile->m_LastVisitedLevel;
    return kFirstStage;
}

LevelState::LevelState(camera::AbstractCamera* camera, StepListener onStep)
    : UIState(camera, ""), m_onStep(std::move(onStep)) {
    SetBackState(kMainMenuState);
}

LevelState::~LevelState() = default;

std::string LevelState::TakeStageToPlay() {
    std::string next;
    // Swapping with an empty string reads and clears the request in one step, so it serves a
    // single entry and a later one falls back to the profile.
    next.swap(m_NextStage);
    GameApp* app = GameApp::Instance();
    GameRMS* store = app ? app->GetSaveStore() : nullptr;
    // This runs even when a next stage is set, so a profile is also ensured for a stage chosen
    // elsewhere. Without an application or store the profile is null and ChooseStage copes with
    // that.
    const wvh::WVHProfile* profile = store ? EnsureCurrentProfile(*store, DefaultPlayerName(*app)) : nullptr;
    return ChooseStage(next, profile);
}

bool LevelState::OnEnter() {
    const bool entered = UIState::OnEnter();
    const std::string stage = TakeStageToPlay();
    LOG_COMMENT << "Playing stage " << stage;
    m_level = std::make_unique<WV1Level>();
    m_endReported = false;
    GameApp* app = GameApp::Instance();
    m_report = app && app->DeveloperMode() ? std::make_unique<PlayReport>() : nullptr;
    m_cameraPos = math::Vec2(0.0f, 0.0f);
    m_zoom = 1.0f;
    // The camera is set twice: the grid's size is read only after SetStage, so the stage starts
    // with the view at the origin and is centred afterwards.
    m_level->SetCamera(m_cameraPos, m_zoom);
    // A refused stage does not fail the entry: the level object stays, with its view at the
    // origin, and the base state's result is returned.
    if (!m_level->SetStage(stage)) return entered;
    m_cameraPos = math::Vec2(CentreOffset(m_level->GetWidth() * m_level->GetTileWidth(), m_zoom),
                             CentreOffset(m_level->GetHeight() * m_level->GetTileHeight(), m_zoom));
    m_level->SetCamera(m_cameraPos, m_zoom);
    return entered;
}

bool LevelState::OnExit() {
    // After these resets m_level is null, so a late tick, draw or input event no longer reaches a
    // level.
    m_report.reset();
    m_level.reset();
    return UIState::OnExit();
}

bool LevelState::Tick(float dt) {
    const bool ticked = UIState::Tick(dt);
    // The level moves first, so the report and the end-of-day check below see this frame's state.
    if (m_level) m_level->Tick(dt);
    if (m_level && m_report) {
        GameApp* app = GameApp::Instance();
        m_report->Tick(dt, *m_level, WindowMapping::Of(app ? app->GetWindowHandler() : nullptr));
    }
    ReportEndOfDay();
    return ticked;
}

void LevelState::ReportEndOfDay() {
    if (m_endReported || !m_onStep || !m_level) return;
    // A missing HUD or one of another type turns into null here, and the check then ends without a
    // report.
    const auto* hud = dynamic_cast<const wvh::WVHGameUI*>(m_level->GetHUD());
    const auto* popup =
        hud ? dynamic_cast<const wvh::WVHEndLevelUI*>(hud->GetPopup(wvh::WVHGameUI::kPopupEndLevel)) : nullptr;
    // The count is done only once the timer has dropped below zero: at exactly 0.0 it still waits,
    // at -0.01 it reports.
    if (!popup || !popup->IsOpen() || popup->GetCountTimer().m_remaining >= 0.0f) return;
    // Set before the call, so a listener that leads back here cannot get the step twice.
    m_endReported = true;
    m_onStep("endlevel");
}

bool LevelState::RenderBelowUI() {
    if (!m_level) return true;
    m_level->Render(m_cameraPos, m_zoom);
    m_level->RenderOverlay(m_cameraPos, m_zoom);
    return true;
}

void LevelState::OnPause() {
    if (m_level) m_level->OnAppPause();
}

void LevelState::OnResume() {
    if (m_level) m_level->OnAppResume();
}

// ---- Input: the level decides itself what the UI keeps ------------------------------------------

void LevelState::OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) {
    UIState::OnMouseDown(button, position, id);
    if (m_level) m_level->OnMouseDown(button, position);
}

void LevelState::OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) {
    UIState::OnMouseUp(button, pointer, id);
    if (m_level) m_level->OnMouseUp(button, pointer.position);
}

void LevelState::OnMouseHeld(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) {
    UIState::OnMouseHeld(button, pointer, id);
    if (m_level) m_level->OnMouseHeld(button, pointer.position);
}

void LevelState::OnMouseMove(const math::Vec2& previous, const math::Vec2& position, int32_t id) {
    UIState::OnMouseMove(previous, position, id);
    if (m_level) m_level->OnMouseMove(previous, position);
}

void LevelState::OnMouseWheel(int32_t sign, const input::MousePointer& pointer, int32_t id) {
    UIState::OnMouseWheel(sign, pointer, id);
    if (m_level) m_level->OnMouseWheel(sign, 0);
}

void LevelState::OnKeyDown(const input::KeyState& key) {
    // Asked before the base acts: the base's back key closes the popup that would take it.
    const bool popupTakesEscape = key.key == kEscapeKey && gameflow::UIPopupManager::Instance().HandleBackKey(true);
    UIState::OnKeyDown(key);
    if (m_level) m_level->OnKeyDown(key);
    // Going back comes last because leaving the state ends in OnExit, which destroys the level
    // used just above.
    if (key.key == kEscapeKey && !popupTakesEscape) GoBack();
}

void LevelState::OnKeyHeld(const input::KeyState& key) {
    UIState::OnKeyHeld(key);
    if (m_level) m_level->OnKeyHeld(key);
}

}  // namespace wv1
