#pragma once
// WV1GameState: the in-level state ("game", wvh::WVHConfig::GetGameStateName), the running
// shop. It owns the game's level (wv1_level.h), made on the first entry and kept for every
// later one until the state is destroyed: each entry (Init) sets the next stage on the same
// level, which builds its mode queue afresh, so a retry or the next day reuses it. The stage
// is the one set with SetNextStage (or asked for through the debug switches' stage
// select), else the stage the current profile visited last, else WV1Config::kFirstStage; without a
// profile the game first makes one with the default player name.
//
// The level's view is the application's play field (WV1App::GetPlayfieldOffset and
// GetPlayfieldZoom) moved by the state's view offset and zoom offset; a grid narrower or
// shorter than the screen gets the view offset that centres it; one wider or taller than the
// screen (a room laid out for a larger screen than the logical one) gets the zoom offset that
// shrinks it onto the screen, keeping its shape, centred across and at the top. Every frame the level is
// ticked and drawn under the UI (its Render, then RenderOverlay, both through that view:
// the actors' bubbles and floating texts stand at level points); its tips are drawn above
// the UI (RenderTips), over the HUD and the popups they talk about. The pointer, the keys and
// the window's focus changes are passed on to it. Escape, when no popup takes it, returns
// to the main menu; F5, with cheats allowed and no editor open, reloads the data and
// cutscene tables and starts the stage again. Leaving the state hides every panel of the UI
// and takes the logger's sink 0x40 callback off; the level stays.
//
// In developer mode the running shop is described in the log once a second
// (devtools/wv1_play_report.h). Diagnostics hear of the step "endlevel" once per entry, when the
// end-of-level popup has counted the day's score up (wv1_states.h, StepListener).

#include <cstdint>
#include <memory>
#include <string>

#include "demos/wv1/devtools/wv1_devtools.h"
#include "demos/wv1/wv1_states.h"
#include "engine/core/math/vector.h"
#include "engine/gameflow/flow/ui_state.h"

namespace save { class GameRMS; }
namespace wvh {
class WVHProfile;
}

namespace wv1 {

class WV1Level;

class WV1GameState : public gameflow::UIState {
public:
    // Windows virtual-key codes: the key that leaves the shop, the one that confirms, and the
    // developer reload.
    static constexpr uint32_t kEscapeKey = 27;
    static constexpr uint32_t kReturnKey = 13;
    static constexpr uint32_t kReloadKey = 116;

    explicit WV1GameState(camera::AbstractCamera* camera, StepListener onStep = {});
    ~WV1GameState() override;
    std::string GetTypeName() const override { return "game"; }

    // Sets the next stage on the level (made on first use) through the current view.
    void Init() override;
    bool OnEnter() override;
    // Hides every panel of the UI manager and clears the logger's sink 0x40 callback.
    bool OnExit() override;
    // A stage-select request becomes the next stage; while one is waiting the fade back
    // into this state is asked for every frame. Then the level's frame and the UI's.
    bool Tick(float dt) override;
    bool Render() override;
    bool RenderBelowUI() override;
    bool RenderAboveUI() override;
    void OnPause() override;
    void OnResume() override;

    using gameflow::UIState::OnMouseDown;
    using gameflow::UIState::OnMouseHeld;
    using gameflow::UIState::OnMouseMove;
    using gameflow::UIState::OnMouseUp;
    using gameflow::UIState::OnMouseWheel;
    using input::MouseListener::OnMouseLeave;
    void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) override;
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) override;
    void OnMouseHeld(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position, int32_t id) override;
    void OnMouseWheel(int32_t sign, const input::MousePointer& pointer, int32_t id) override;
    void OnMouseLeave(const input::MousePointer& pointer, int32_t id) override;
    void OnKeyDown(const input::KeyState& key) override;
    void OnKeyHeld(const input::KeyState& key) override;

    // The stage the next entry starts; the entry empties it.
    void SetNextStage(const std::string& stage) { m_NextStage = stage; }
    const std::string& GetNextStage() const { return m_NextStage; }
    // The level from the first entry on, else none.
    WV1Level* GetLevel() const { return m_Level.get(); }
    // Added to the application's play field when the level's view is set.
    const math::Vec2& GetViewOffset() const { return m_ViewOffset; }
    float GetZoomOffset() const { return m_zoomOffset; }
    // The level's view: the play field moved by the offsets.
    math::Vec2 GetViewPosition() const;
    float GetViewZoom() const;

protected:
    // The level the state keeps from its first entry on.
    virtual std::unique_ptr<WV1Level> MakeLevel();

private:
    // The stage to start, emptying m_NextStage.
    std::string TakeStageToPlay();
    void ApplyView();
    // F5 with cheats allowed and neither the level editor nor the scene editor open.
    void ReloadAndRestart();
    // Closes the level's tip when one is open; false when none is.
    bool CloseOpenTip();
    // "endlevel" once per entry, when the end-of-level popup is open with its count done.
    void ReportEndOfDay();

    std::unique_ptr<WV1Level> m_Level;
    // Developer mode only, from entry to exit.
    devtools::LevelReport m_report;
    StepListener m_onStep;
    bool m_endReported = false;
    std::string m_NextStage;
    math::Vec2 m_ViewOffset{0.0f, 0.0f};
    float m_zoomOffset = 0.0f;
};

// The current profile of the framework's profile list; without one, the store's first
// profile is selected or, when it has none, a profile of that name is made (the store's
// language with it). None when the store refuses the profile.
wvh::WVHProfile* EnsureCurrentProfile(save::GameRMS& store, const std::string& name);

// The level's zoom for a grid of gridWidth x gridHeight screen units (at zoom 1) on the play
// field's zoom: that zoom, lowered (never raised) until the whole grid fits on the screen,
// both sides scaled alike. A side of 0 sets no bound.
float FitZoom(float gridWidth, float gridHeight, float zoom);

// The stage an entry starts: the next stage when one is set, else the stage the profile
// visited last, else WV1Config::kFirstStage.
std::string ChooseStage(const std::string& nextStage, const wvh::WVHProfile* profile);

}  // namespace wv1
