#pragma once
// gameflow::UIState: the base of every screen of the game. A state made of UI panels loaded
// from ".ui" files (owned by the UI manager, shown while the state is entered and hidden
// when it is left), with a background scene, a default camera, a fade sprite, navigation
// between chosen widgets by keys or a gamepad, the developer screenshot tool, and three
// input-listener faces (mouse, keyboard, gesture) that pass the input the UI does not take
// on to the scene. The faces listen only between OnEnter and OnExit.
//
// Per visit the game-flow manager calls Init, OnEnter, then every frame Tick (TickTransition
// while a screen transition runs) and Render, and OnExit when the state is left.
//
// Enter and exit scripts, and the scripts of the panels' widgets, run through the UI
// manager's script runner (the console). Next to a panel file "<name>.ui" the scene data
// "<name>.luac" and "<name>.lua" are read when they exist.
//
// Files: ui_state.cpp (building, panels, enter and exit, the frame), ui_state_render.cpp
// (drawing), ui_state_input.cpp (navigation and the listener faces), ui_state_hooks.cpp.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/flow/transition_runner.h"
#include "engine/gameflow/flow/ui_state_hooks.h"
#include "engine/gameflow/flow/ui_state_scene.h"
#include "engine/ui/input/gesture_listener.h"
#include "engine/ui/input/keyboard_listener.h"
#include "engine/ui/input/mouse_listener.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/widget/widget.h"

namespace camera {
class AbstractCamera;
}
namespace ui {
class UIManager;
}

namespace gameflow {

// A timed overlay drawn over a UI state's frame with the state's fade settings. Nothing in
// the engine installs one; a game may (UIState::SetFadeOverlay).
class UIStateFadeOverlay {
public:
    virtual ~UIStateFadeOverlay() = default;
    virtual void Tick(float dt) = 0;
    // `fadeTime` is the state's GetFadeTime, in seconds.
    virtual void Render(float settingA, float settingB, float fadeTime) = 0;
};

class UIState : public GameState,
                public input::MouseListener,
                public input::KeyboardListener,
                public input::GestureListener {
public:
    // The two values of GetFadeSettings.
    struct FadeSettings {
        float first = 0.6f;
        float second = 0.1f;
    };

    // The gesture kinds of OnGesture.
    static constexpr int32_t kGestureHeld = 1;
    static constexpr int32_t kGestureDown = 2;
    static constexpr int32_t kGestureUp = 3;
    static constexpr int32_t kGestureMove = 4;

    // The navigation's button values (OnUIEvent): press the selected widget, go back.
    static constexpr int32_t kNavigationPress = 1;
    static constexpr int32_t kNavigationBack = -1;

    // The scene's step at construction and in Init (seconds).
    static constexpr float kSceneWarmUpStep = 0.1f;

    static constexpr const char* kFadeImage = "ui_img/fade_bg.png";

    // The process-wide unload-on-exit flag: while set, a state that is left lets its panels
    // unload their images. Off at start; the game sets it once its main menu is set up.
    static void SetUnloadOnExit(bool on);
    static bool GetUnloadOnExit();
    // The UI manager the states' panels live in: the process's, unless another is given
    // (null goes back to the process's). Not owned.
    static void SetUIManager(ui::UIManager* manager);

    // The camera is not owned (null: the game-flow manager's camera is used). A non-empty
    // panel file is loaded at once (LoadPanelFile); the scripts are console lines run on
    // OnEnter and OnExit (empty: none).
    UIState(camera::AbstractCamera* camera, const std::string& panelFile, const std::string& script = std::string(),
            const std::string& exitScript = std::string());
    ~UIState() override;

    // ---- GameState ---------------------------------------------------------------------------

    // Shows the panels, starts the music, OnEnterUI, runs the script, sets up the fade sprite,
    // hands the state's camera (when it has one) to the UI manager and points it at the
    // screen, and starts listening. True.
    bool OnEnter() override;
    // Stops listening, hides the panels (unloading their images under the unload-on-exit
    // flag), runs the exit script and closes the screenshot tool. True.
    bool OnExit() override;
    // The frame: the screenshot tool while it is open (then false, nothing else runs), else
    // the scene, the UI manager, the camera and OnFirstTick once. dt in seconds.
    bool Tick(float dt) override;
    // Clears the first-tick flag so that OnFirstTick runs again after the transition. True.
    bool TickTransition(float dt) override;
    // The screenshot tool, else RenderDirect, else through the screen scaler's target when
    // it has one. False when the camera could not begin.
    bool Render() override;
    // Focuses the selected navigation widget, warms the scene up and reloads the panels'
    // images.
    void Init() override;
    // RenderScene at (0, 0) and scale 1.
    void RenderContent(bool drawUI, bool drawAbove) override;
    std::string GetTypeName() const override { return "ui_state"; }
    // Navigation: button kNavigationBack goes back (when a back state is set); `step` moves
    // the selection through the navigation list (wrapping at both ends); kNavigationPress
    // clicks the selected widget; `horizontal` -1 or 1 sends it the left or right key.
    void OnUIEvent(int32_t horizontal, int32_t step, int32_t button) override;
    bool HasScreenshotTool() const override { return m_screenshotTool != nullptr; }

    // ---- Virtual operations of UI states ---------------------------------------------------

    // The scene placed at the offset, RenderBelowUI, the UI (drawUI), then (drawAbove) the
    // scene's top layer and RenderAboveUI.
    virtual void RenderScene(const math::Vec2& offset, float scale, bool drawUI, bool drawAbove);
    // Opens the developer screenshot tool when none is open and cheats are allowed.
    virtual void OpenScreenshotTool();
    // Drawn after the scene, before the UI. True.
    virtual bool RenderBelowUI() { return true; }
    // Drawn after the scene's top layer. True.
    virtual bool RenderAboveUI() { return true; }
    // Called by OnEnter after the music starts. True.
    virtual bool OnEnterUI() { return true; }
    // Called by the first Tick after entering or after a transition.
    virtual void OnFirstTick() {}
    virtual FadeSettings GetFadeSettings() const { return FadeSettings(); }
    // Seconds.
    virtual float GetFadeTime() const { return 0.04f; }

    // ---- Panels and widgets ----------------------------------------------------------------

    // Loads a panel through the UI manager (with `replace`, the state's panel list is emptied
    // first), keeps it hidden until OnEnter and reads the scene data next to it. False when
    // the panel does not load (the state has one panel fewer).
    bool LoadPanelFile(const std::string& file, bool replace);
    // Loads a further panel, left as it is (visible) and without scene data. True.
    bool AddPanelFile(const std::string& file);
    // The first panel (in load order) with a descendant of that name; null and logged
    // (ERROR) when none has one.
    ui::UIWidget* GetWidget(const std::string& name) const;
    // Sets the handler of one event of the named widget; false when it does not exist.
    bool SetWidgetHandler(const std::string& widgetName, int32_t eventId, const ui::UIWidget::EventHandler& handler);
    // A click on the named widget opens the named popup; false when the widget does not exist.
    bool SetWidgetPopup(const std::string& widgetName, const std::string& popupName, void* userData,
                        UIStateHooks::BindingCallback callback, int32_t arg1, int32_t arg2);
    // A click on the named widget starts a screen transition towards the target state;
    // false (logged) when the widget does not exist.
    bool SetupTransition(const std::string& widgetName, const std::string& targetState,
                         const std::string& transition, void* userData, UIStateHooks::BindingCallback callback,
                         const TransitionHandler& completion = {});
    // Draws the frame straight to the window between the camera's begin and present. False
    // when the camera could not begin.
    bool RenderDirect();
    // With a back state: a transition towards it.
    void GoBack();

    // The root panels still held by the UI manager, in load order.
    std::vector<ui::UIWidget*> GetPanels() const;
    const std::vector<std::string>& GetPanelFiles() const { return m_panelFiles; }

    // ---- Navigation ------------------------------------------------------------------------

    // Widgets reachable by the navigation keys, in order; a null widget is not added.
    void AddNavigationWidget(ui::UIWidget* widget);
    void ClearNavigation();
    const std::vector<ui::UIWidget*>& GetNavigationList() const { return m_navigation; }
    int32_t GetNavigationIndex() const { return m_navigationIndex; }
    void SetNavigationIndex(int32_t index) { m_navigationIndex = index; }

    // ---- Settings and state ------------------------------------------------------------------

    using GameState::IsActive;
    // The three listener faces listen (between OnEnter and OnExit).
    bool IsListening() const;

    camera::AbstractCamera* GetCamera() const { return m_camera; }
    const std::string& GetScript() const { return m_script; }
    void SetScript(const std::string& line) { m_script = line; }
    const std::string& GetExitScript() const { return m_exitScript; }
    void SetExitScript(const std::string& line) { m_exitScript = line; }
    // A music set started on OnEnter (empty: the music is left as it is).
    const std::string& GetMusic() const { return m_music; }
    void SetMusic(const std::string& name) { m_music = name; }
    ui::UISprite& GetFadeSprite() { return m_fadeSprite; }
    UIStateScene& GetScene() { return *m_scene; }
    // Replaces the scene (null: an empty one).
    void SetScene(std::unique_ptr<UIStateScene> scene);
    // Off: the scene is ticked, drawn and gets input; on: it is skipped.
    bool IsSceneOff() const { return m_sceneOff; }
    void SetSceneOff(bool off) { m_sceneOff = off; }
    // The running screen transition is drawn after the state (on at start).
    bool GetTransitionsOnTop() const { return m_transitionsOnTop; }
    void SetTransitionsOnTop(bool on) { m_transitionsOnTop = on; }
    // Developer overlays, off at start.
    void SetShowFps(bool on) { m_showFps = on; }
    void SetShowMouse(bool on) { m_showMouse = on; }
    void SetShowProfiler(bool on) { m_showProfiler = on; }
    bool IsInRender() const { return m_inRender; }
    // Frames drawn since OnEnter.
    int32_t GetFramesDrawn() const { return m_framesDrawn; }
    // -1 after OnEnter; then 0.1 x dt + 0.9 x the previous value.
    float GetSmoothedStep() const { return m_smoothedStep; }
    // The frame clock's time at OnEnter (seconds).
    float GetEnterClockTime() const { return m_enterClockTime; }
    bool IsFirstTickDone() const { return m_firstTickDone; }
    // Owned; ticked and drawn over the frame.
    void SetFadeOverlay(std::unique_ptr<UIStateFadeOverlay> overlay) { m_fadeOverlay = std::move(overlay); }

    // ---- Mouse face: the scene gets the input the UI does not take ------------------------

    using input::MouseListener::OnMouseDown;
    using input::MouseListener::OnMouseHeld;
    using input::MouseListener::OnMouseMove;
    using input::MouseListener::OnMouseUp;
    using input::MouseListener::OnMouseWheel;
    // A press or release over the UI is the UI's; the scene does not see it.
    void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) override;
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) override;
    void OnMouseWheel(int32_t sign, const input::MousePointer& pointer, int32_t id) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position, int32_t id) override;
    int32_t GetPriority() override { return 0; }

    // ---- Keyboard face -------------------------------------------------------------------------

    // Escape and Enter go to the popups' back key first, then the scene; Ctrl+Alt+S (or five
    // pointers down) opens the screenshot tool. Ignored while the console is open or a text
    // is being edited.
    void OnKeyDown(const input::KeyState& key) override;
    void OnKeyHeld(const input::KeyState& key) override;

    // ---- Gesture face: each gesture becomes the matching mouse call ---------------------------

    // A gesture already handled (flag not 0) is skipped.
    void OnGesture(int32_t gesture, const math::Vec2& position, int32_t flag) override;
    // A wheel turn by the amount (truncated) at the point.
    void OnZoom(float x, float y, float amount) override;

protected:
    // The UI manager the state's panels live in (see SetUIManager).
    static ui::UIManager& UI();
    // The state's camera, else the game-flow manager's; may be null.
    camera::AbstractCamera* GetDrawCamera() const;
    // The point lies over a visible, active panel's widget.
    static bool IsOverUI(const math::Vec2& point);

private:
    void SetListening(bool on);
    // Loads the scene data "<base>.luac" then "<base>.lua" next to a panel file, those that exist.
    void LoadSceneData(const std::string& panelFile);
    // Closes and deletes the screenshot tool.
    void CloseScreenshotTool();
    // Part of the frame shared by both drawing paths.
    void RenderDebugOverlays();
    void RenderTransitionOnTop();
    bool RenderScaled();
    bool RenderTool();
    // Navigation: fires an event on the selected widget and plays the press sound when it
    // was handled.
    bool FireNavigationEvent(ui::UIWidget* widget, int32_t eventId);
    void FollowFocus(ui::UIWidget* selected);

    camera::AbstractCamera* m_camera = nullptr;
    // Owned by the UI manager; read through GetPanels, which drops panels it no longer holds.
    std::vector<ui::UIWidget*> m_panels;
    std::vector<std::string> m_panelFiles;
    std::string m_script;
    std::string m_exitScript;
    std::string m_music;
    ui::UISprite m_fadeSprite;
    std::unique_ptr<UIStateScene> m_scene;
    bool m_sceneOff = false;
    std::vector<ui::UIWidget*> m_navigation;
    int32_t m_navigationIndex = 0;
    bool m_transitionsOnTop = true;
    bool m_showFps = false;
    bool m_showMouse = false;
    bool m_showProfiler = false;
    bool m_inRender = false;
    int32_t m_framesDrawn = 0;
    float m_smoothedStep = -1.0f;  // seconds
    float m_enterClockTime = 0.0f;
    bool m_firstTickDone = false;
    std::unique_ptr<UIStateTool> m_screenshotTool;
    std::unique_ptr<UIStateFadeOverlay> m_fadeOverlay;
    math::Vec2 m_lastGesturePosition{0.0f, 0.0f};
};

}  // namespace gameflow
