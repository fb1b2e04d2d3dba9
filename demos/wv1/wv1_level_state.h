#pragma once
// The in-level state ("game", wvh::WVHConfig::GetGameStateName): the running shop. Entering
// it makes the game's level (wv1_level.h), gives it the camera and starts the next stage:
// the one set with SetNextStage, else the stage the current profile visited last, else
// kFirstStage; without a profile the game first makes one with the default player name.
// Every frame the level is ticked and drawn under the UI (its Render, then RenderOverlay);
// the pointer, the keys and the window's focus changes are passed on to it. Leaving the
// state deletes the level. Escape, when no popup takes it, returns to the main menu. In
// developer mode the running shop is described in the log once a second (wv1_play_report.h).
// Diagnostics hear of the step "endlevel" once the end-of-level popup has counted the day's
// score up (wv1_states.h, StepListener).

#include <cstdint>
#include <memory>
#include <string>

#include "demos/wv1/wv1_states.h"
#include "engine/core/math/vector.h"
#include "engine/gameflow/flow/ui_state.h"

class GameRMS;
namespace wvh {
class WVHProfile;
}

namespace wv1 {

class PlayReport;
class WV1Level;

// The stage played when nothing names another, and its Index in infos/stages.lua.
inline constexpr const char* kFirstStage = "demo_01";
inline constexpr int32_t kFirstStageIndex = 2;

class LevelState : public gameflow::UIState {
public:
    // Windows virtual-key code of the key that leaves the shop.
    static constexpr uint32_t kEscapeKey = 27;

    explicit LevelState(camera::AbstractCamera* camera, StepListener onStep = {});
    ~LevelState() override;
    std::string GetTypeName() const override { return "level"; }

    bool OnEnter() override;
    bool OnExit() override;
    bool Tick(float dt) override;
    bool RenderBelowUI() override;
    void OnPause() override;
    void OnResume() override;

    using gameflow::UIState::OnMouseDown;
    using gameflow::UIState::OnMouseHeld;
    using gameflow::UIState::OnMouseMove;
    using gameflow::UIState::OnMouseUp;
    using gameflow::UIState::OnMouseWheel;
    void OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position, int32_t id) override;
    void OnMouseUp(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) override;
    void OnMouseHeld(const input::MouseButtonState& button, const input::MousePointer& pointer, int32_t id) override;
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position, int32_t id) override;
    void OnMouseWheel(int32_t sign, const input::MousePointer& pointer, int32_t id) override;
    void OnKeyDown(const input::KeyState& key) override;
    void OnKeyHeld(const input::KeyState& key) override;

    // The stage the next entry starts; the entry empties it.
    void SetNextStage(const std::string& stage) { m_NextStage = stage; }
    const std::string& GetNextStage() const { return m_NextStage; }
    // The running level between entry and exit, else none.
    WV1Level* GetLevel() const { return m_level.get(); }
    const math::Vec2& GetCameraPos() const { return m_cameraPos; }

private:
    // The stage to start, emptying m_NextStage.
    std::string TakeStageToPlay();
    // "endlevel" once per entry, when the end-of-level popup is open with its count done.
    void ReportEndOfDay();

    std::unique_ptr<WV1Level> m_level;
    // Developer mode only, from entry to exit.
    std::unique_ptr<PlayReport> m_report;
    StepListener m_onStep;
    bool m_endReported = false;
    std::string m_NextStage;
    // The level's view: a grid narrower or shorter than the screen is centred on it.
    math::Vec2 m_cameraPos{0.0f, 0.0f};
    float m_zoom = 1.0f;
};

// The current profile of the framework's profile list; without one, the store's first
// profile is selected or, when it has none, a profile of that name is made (the store's
// language with it). None when the store refuses the profile.
wvh::WVHProfile* EnsureCurrentProfile(GameRMS& store, const std::string& name);

// The stage an entry starts: the next stage when one is set, else the stage the profile
// visited last, else kFirstStage.
std::string ChooseStage(const std::string& nextStage, const wvh::WVHProfile* profile);

}  // namespace wv1
