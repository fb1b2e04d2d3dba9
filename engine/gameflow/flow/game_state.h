#pragma once
// gameflow::GameState: one screen of the game (loading screen, main menu, world map,
// level, credits). The game-flow manager registers states by name, owns them, and drives
// the current one: Init and OnEnter when it becomes current, a Tick (or TickTransition
// while a screen transition runs) and a Render every frame, OnExit when it is left.
// Window focus changes reach it as OnPause and OnResume.
//
// The base logs the enter and exit, keeps the time of entry and the active flag (the
// manager draws only an active state), plays the screen-change sound on exit, and shows
// the application's deferred warnings from the first state that takes them. Main thread
// only.

#include <cstdint>
#include <string>

namespace gameflow {

class GameState {
public:
    GameState() = default;
    virtual ~GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // ---- Virtual operations, in table order --------------------------------------------

    // Logs "Entering game state " + name (COMMENT), stamps the entry time, becomes active
    // and clears the cursor requests. The first state entered after the application's
    // start-up that shows warnings takes the deferred ones. True.
    virtual bool OnEnter();
    // Logs "Exiting game state " + name (COMMENT), plays "screen_transition", clears the
    // cursor requests and becomes inactive. True.
    virtual bool OnExit();
    virtual void OnLanguageChanged() {}
    // Shows the application's warnings while this state holds them, then updates the
    // cursor requests. dt in seconds, 0 while the focus pause holds. True.
    virtual bool Tick(float dt);
    // The frame while a screen transition runs over this state.
    virtual bool TickTransition(float dt) { return true; }
    // False when nothing could be drawn (the manager then runs the render fallback).
    virtual bool Render() = 0;
    // Called by the manager just before OnEnter.
    virtual void Init() = 0;
    virtual void RenderContent(bool drawUI, bool drawAbove) {}
    // Window focus regained and lost.
    virtual void OnResume() {}
    virtual void OnPause() {}
    virtual std::string GetTypeName() const { return "state"; }
    virtual void OnUIEvent(int32_t horizontal, int32_t step, int32_t button) {}
    // Asked by the settings before a fullscreen switch.
    virtual bool AllowsDisplayModeSwitch() const { return true; }
    virtual bool ResumeAudioOnFocus() const { return true; }
    virtual bool PauseOnFocusLoss(bool fullscreen) const { return true; }
    // Makes the named state pending after `delay` seconds; nothing for an empty name.
    virtual void GoToState(const std::string& name, float delay);
    virtual bool HasScreenshotTool() const { return false; }
    virtual bool ShowsAppWarnings() const { return true; }

    // ---- State -----------------------------------------------------------------------------

    // "Base State" until the manager registers the state under its own name.
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    // The frame clock's time (seconds) at the last OnEnter.
    float GetEnteredTime() const { return m_enteredTime; }
    // Between OnEnter and OnExit.
    bool IsActive() const { return m_active; }
    bool HasWarningsPending() const { return m_warningsPending; }
    const std::string& GetBackState() const { return m_backState; }
    void SetBackState(const std::string& name) { m_backState = name; }

private:
    std::string m_name = "Base State";
    float m_enteredTime = 0.0f;
    bool m_active = false;
    bool m_warningsPending = false;
    std::string m_backState;
};

}  // namespace gameflow
