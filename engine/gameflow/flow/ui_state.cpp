// UIState: building, the panels and their widgets, entering and leaving, and the frame.
#include "engine/gameflow/flow/ui_state.h"

#include <algorithm>

#include "engine/audio/manager/audio_manager.h"
#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/time/clock.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/graphics/camera/abstract_camera.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/ui_manager.h"

namespace gameflow {

namespace {

bool g_unloadOnExit = false;
ui::UIManager* g_uiManager = nullptr;

constexpr uint32_t kWhite = 0xFFFFFFFF;

// The camera looks at the screen plane from in front of it.
const math::Vec3 kCameraEye(0.0f, 0.0f, -20.0f);
const math::Vec3 kCameraTarget(0.0f, 0.0f, 0.0f);
const math::Vec3 kCameraUp(0.0f, 1.0f, 0.0f);

float ClockTime() { return GameFlowManager::Instance().GetClock().GetTime(); }

}  // namespace

void UIState::SetUnloadOnExit(bool on) { g_unloadOnExit = on; }

bool UIState::GetUnloadOnExit() { return g_unloadOnExit; }

void UIState::SetUIManager(ui::UIManager* manager) { g_uiManager = manager; }

// Resolved on each call, so a manager given to SetUIManager takes effect at once for states that
// already exist. GetPanels then asks the new manager about panels that were loaded through the
// former one.
ui::UIManager& UIState::UI() { return g_uiManager ? *g_uiManager : ui::UIManager::GetInstance(); }

UIState::UIState(camera::AbstractCamera* camera, const std::string& panelFile, const std::string& script,
                 const std::string& exitScript)
    : m_camera(camera), m_script(script), m_exitScript(exitScript), m_scene(UIStateScene::Create()) {
    // The three listener faces stay off until OnEnter, so a state that is built but not yet
    // current takes no input.
    SetListening(false);
    if (!panelFile.empty()) {
        // Recorded before the load and kept even if the panel does not load, so m_panelFiles can
        // hold more entries than m_panels.
        m_panelFiles.push_back(panelFile);
        LoadPanelFile(panelFile, false);
    }
    // Runs after LoadPanelFile so that the step also covers scene data read from beside the panel.
    if (!m_sceneOff) m_scene->Tick(kSceneWarmUpStep);
}

UIState::~UIState() {
    m_fadeOverlay.reset();
    CloseScreenshotTool();
}

// ---- Panels and widgets ------------------------------------------------------------------

bool UIState::LoadPanelFile(const std::string& file, bool replace) {
    // Only this state's pointers are dropped: the panels stay with the UI manager, and
    // m_panelFiles keeps its names. Because the list is cleared before the load, a failed replace
    // leaves it empty.
    if (replace) m_panels.clear();
    ui::UIWidget* panel = UI().AddPanel(file);
    if (!panel) return false;
    panel->Hide();
    m_panels.push_back(panel);
    LoadSceneData(file);
    return true;
}

void UIState::LoadSceneData(const std::string& panelFile) {
    // For "menu/main.ui" the base is "menu/main", which gives "menu/main.luac" and "menu/main.lua"
    // below.
    const std::string base = util::StripFileExtension(panelFile);
    if (base.empty()) return;
    vfs::VFS& files = vfs::VFS::Instance();
    // Both are read when both exist, the compiled one first.
    for (const char* extension : {".luac", ".lua"}) {
        const std::string file = base + extension;
        if (files.FileExists(file)) m_scene->Load(file);
    }
}

bool UIState::AddPanelFile(const std::string& file) {
    if (file.empty()) return true;
    m_panelFiles.push_back(file);
    if (ui::UIWidget* panel = UI().AddPanel(file)) m_panels.push_back(panel);
    return true;
}

std::vector<ui::UIWidget*> UIState::GetPanels() const {
    // The UI manager may have deleted a panel (the game's unload empties it).
    std::vector<ui::UIWidget*> live;
    const ui::UIManager& manager = UI();
    // A pointer in m_panels may be stale, so it is handed to IsPanel before anything dereferences
    // it. Stale entries stay in m_panels; loop over this filtered copy, not over the member.
    for (ui::UIWidget* panel : m_panels)
        if (manager.IsPanel(panel)) live.push_back(panel);
    return live;
}

ui::UIWidget* UIState::GetWidget(const std::string& name) const {
    for (ui::UIWidget* panel : GetPanels())
        if (ui::UIWidget* found = panel->FindChild(name)) return found;
    LOG_ERROR << "No ui Widget " << name << " exists in the panel/state " << GetName();
    return nullptr;
}

bool UIState::SetWidgetHandler(const std::string& widgetName, int32_t eventId,
                               const ui::UIWidget::EventHandler& handler) {
    ui::UIWidget* widget = GetWidget(widgetName);
    if (!widget) return false;
    widget->SetEventHandler(eventId, handler);
    return true;
}

bool UIState::SetWidgetPopup(const std::string& widgetName, const std::string& popupName, void* userData,
                             UIStateHooks::BindingCallback callback, int32_t arg1, int32_t arg2) {
    ui::UIWidget* widget = GetWidget(widgetName);
    if (!widget) return false;
    UIStateHooks::Get().SetWidgetPopup(*widget, popupName, userData, callback, arg1, arg2);
    return true;
}

bool UIState::SetupTransition(const std::string& widgetName, const std::string& targetState,
                              const std::string& transition, void* userData, UIStateHooks::BindingCallback callback,
                              const TransitionHandler& completion) {
    ui::UIWidget* widget = GetWidget(widgetName);
    if (!widget) return false;
    UIStateHooks::Get().SetupTransition(*widget, targetState, transition, userData, callback, completion);
    return true;
}

void UIState::GoBack() {
    if (!GetBackState().empty()) GameFlowManager::Instance().StartTransition("", GetBackState(), "");
}

void UIState::SetScene(std::unique_ptr<UIStateScene> scene) {
    // m_scene must never be null, because Init, Tick and GetScene dereference it without a test.
    // The former scene is destroyed here, so references taken earlier from GetScene become
    // invalid.
    m_scene = scene ? std::move(scene) : std::make_unique<UIStateScene>();
}

// ---- Entering and leaving ----------------------------------------------------------------

bool UIState::IsListening() const { return input::KeyboardListener::IsActive(); }

// The three faces are switched together, which is why IsListening can ask the keyboard face alone.
void UIState::SetListening(bool on) {
    input::MouseListener::SetActive(on);
    input::KeyboardListener::SetActive(on);
    input::GestureListener::SetActive(on);
}

bool UIState::OnEnter() {
    GameState::OnEnter();
    for (ui::UIWidget* panel : GetPanels()) panel->Show();
    UI().RequestMouseRefresh();
    if (!m_music.empty()) audio::AudioManager::Instance().SetMusic(m_music, true);
    // The hook sees the panels shown and the music set; the enter script comes after it and can
    // act on what it prepared.
    OnEnterUI();
    if (!m_script.empty()) UI().RunScript(m_script);
    m_fadeSprite.SetImageUV(kFadeImage, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    m_fadeSprite.SetRect(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0.0f, kWhite);
    if (m_camera) {
        UI().SetCamera(m_camera);
        m_camera->LookAt(kCameraEye, kCameraTarget, kCameraUp);
    }
    // Comes after the panels, script and camera are set up, so no input arrives at a half-entered
    // state.
    SetListening(true);
    // A negative value means no step has been measured yet; the next full Tick replaces it with
    // its dt.
    m_smoothedStep = -1.0f;
    m_framesDrawn = 0;
    m_enterClockTime = ClockTime();
    m_firstTickDone = false;
    return true;
}

bool UIState::OnExit() {
    GameState::OnExit();
    // Input stops before the panels are hidden and the exit script runs.
    SetListening(false);
    for (ui::UIWidget* panel : GetPanels()) {
        panel->Hide();
        if (g_unloadOnExit) panel->UnloadImages();
    }
    UI().RequestMouseRefresh();
    if (!m_exitScript.empty()) UI().RunScript(m_exitScript);
    CloseScreenshotTool();
    return true;
}

void UIState::CloseScreenshotTool() { m_screenshotTool.reset(); }

void UIState::OpenScreenshotTool() {
    if (m_screenshotTool) return;
    UIStateHooks& hooks = UIStateHooks::Get();
    if (!hooks.CheatsAllowed()) return;
    m_screenshotTool = hooks.CreateScreenshotTool();
}

// ---- The frame ---------------------------------------------------------------------------

void UIState::Init() {
    OnUIEvent(0, 0, 0);
    m_scene->Tick(kSceneWarmUpStep);
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (graphics && graphics->IsInScene()) {
        // Loads what the scene draws before the first frame needs it.
        m_scene->SetOffset(math::Vec2(0.0f, 0.0f));
        m_scene->Render(1.0f);
        m_scene->RenderAbove(1.0f);
    }
    // Counterpart of UnloadImages in OnExit. The manager calls Init before OnEnter, so the images
    // are requested again before the panels are shown.
    for (ui::UIWidget* panel : GetPanels()) panel->ReloadImages();
}

bool UIState::Tick(float dt) {
    // Runs ahead of the screenshot tool's early return, so warnings and cursor requests are still
    // served while the tool is open.
    GameState::Tick(dt);
    if (m_screenshotTool) {
        m_screenshotTool->Tick(dt);
        if (m_screenshotTool->IsFinished()) CloseScreenshotTool();
        // Also taken on the frame in which the tool finishes; the scene and UI resume on the next
        // Tick, and a pending OnFirstTick waits until then.
        return false;
    }
    if (!m_sceneOff) {
        m_scene->Tick(dt);
        // Edge scrolling moves by the frame clock's own step, not by dt, which can be 0 during the
        // focus pause.
        if (m_scene->ScrollsByEdge())
            m_scene->ScrollByEdge(input::Mouse::GetInstance().GetPosition(), GameFlowManager::Instance().GetClock().GetDt());
    }
    const std::vector<ui::UIWidget*> panels = GetPanels();
    // While the scene scrolls by edge, the first panel is inactive; later panels are left alone.
    if (!panels.empty()) panels.front()->SetActive(!m_scene->ScrollsByEdge());
    UI().Tick(dt);
    if (camera::AbstractCamera* camera = GetDrawCamera()) camera->Tick(dt);
    if (m_fadeOverlay) m_fadeOverlay->Tick(dt);
    // Smooths the step: a first dt of 0.02 is taken whole, then a dt of 0.04 gives 0.004 + 0.018 =
    // 0.022.
    m_smoothedStep = m_smoothedStep < 0.0f ? dt : 0.1f * dt + 0.9f * m_smoothedStep;
    if (!m_firstTickDone) {
        // Set before the call, so that if OnFirstTick leads to the flag being cleared, the
        // clearing is not overwritten.
        m_firstTickDone = true;
        OnFirstTick();
    }
    return true;
}

bool UIState::TickTransition(float dt) {
    // Neither the scene nor the UI is ticked here. A transition that leaves this state clears the
    // flag too, so OnFirstTick can run more than once per visit.
    m_firstTickDone = false;
    return true;
}

camera::AbstractCamera* UIState::GetDrawCamera() const {
    return m_camera ? m_camera : GameFlowManager::Instance().GetCamera();
}

bool UIState::IsOverUI(const math::Vec2& point) { return UI().IsMouseOverUI(point); }

}  // namespace gameflow
