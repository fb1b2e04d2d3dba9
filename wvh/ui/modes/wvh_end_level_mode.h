#pragma once
// wvh::WVHEndLevelMode: the end of a level's day. The shop darkens to 80 % black over 2.5 s
// and stands still; then the day's result is recorded and saved (WVHLevel::RecordDayResult:
// the cash reward, the level's flags, the save store) and the HUD's end-of-level popup opens.
// The mode stays current until the popup calls one of its two callbacks: the first asks the
// level to restart, the second finishes the mode. While it waits and the popup is neither
// open nor about to open (the popup manager refuses popups while the game changes state), it
// asks the HUD again every frame.

#include <cstdint>

#include "engine/core/math/counter.h"
#include "wvh/level/modes/wvh_level_mode.h"

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHEndLevelMode : public WVHLevelMode {
public:
    static constexpr const char* kName = "endui";
    // Seconds of the fade to black, and how dark it ends.
    static constexpr float kFadeSeconds = 2.5f;
    static constexpr float kFadeAlpha = 0.8f;

    explicit WVHEndLevelMode(WVHLevel* level);
    ~WVHEndLevelMode() override;

    // The fade, then the reward and the popup; after it the shop stands still (step 0).
    void Tick(float& step) override;
    // Starts the fade, notes whether the level's goal was reached and hides the pause button.
    void OnEnter() override;

    bool IsGoalReached() const { return m_GoalReached; }
    const math::Counter& GetTimer() const { return m_Timer; }
    // The popup has been asked for and neither of its callbacks has come yet.
    bool IsWaitingForPopup() const { return m_Waiting; }

protected:
    // The first callback: the level starts the stage again.
    virtual void OnRestart();
    // The second callback: the mode is finished.
    virtual void OnFinish();
    // Asks the HUD for the end-of-level popup with the two callbacks.
    void ShowPopup();

    bool m_GoalReached = false;
    math::Counter m_Timer;
    bool m_Waiting = false;

private:
};

}  // namespace wvh
