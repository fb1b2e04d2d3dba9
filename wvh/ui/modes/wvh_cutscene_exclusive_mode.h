#pragma once
// wvh::WVHCutsceneExclusiveMode: plays the cutscenes of one trigger ("LevelStart", "LevelEnd",
// ...) while nothing else may be clicked. On entry the effects end and every actor and prop
// stops for the cutscene; the cutscene manager plays the trigger, the props that hide during
// cutscenes hide when the trigger asks, the HUD panel (beside a horizontal inventory bar) and
// the pause button go. The mode is finished once no cutscene plays; on the way out the HUD
// comes back, the actors are reset when the trigger asks and every actor and prop resumes.
//
// A trigger that names no cutscene of this level plays nothing: the mode then finishes at
// once, and the actors and props it stopped resume straight away, so the mode passes without
// effect. Without a cutscene manager it finishes at once and touches nothing.

#include <string>

#include "engine/core/math/counter.h"
#include "wvh/level/modes/wvh_level_mode.h"

namespace wvh {

class WVHCutsceneExclusiveMode : public WVHLevelMode {
public:
    static constexpr const char* kName = "cutscene_exclusive";
    static constexpr float kFadeSeconds = 1.0f;

    // With fadeIn the cutscene starts with a one-second fade in from black.
    WVHCutsceneExclusiveMode(WVHLevel* level, const std::string& triggerName, bool fadeIn);
    ~WVHCutsceneExclusiveMode() override;

    // The fade in; finished once the level's cutscene manager plays nothing.
    void Tick(float& step) override;
    void OnEnter() override;
    void OnExit() override;
    // The fade in from black while it runs.
    void RenderOverlay(const math::Vec2& camera, float zoom) override;

    const std::string& GetTriggerName() const { return m_TriggerName; }
    bool HasFadeIn() const { return m_FadeIn; }
    bool IsFading() const { return m_Fading; }
    const math::Counter& GetFadeTimer() const { return m_FadeTimer; }
    // The cutscene manager started something for the trigger.
    bool HasPlayed() const { return m_Played; }

protected:
    // Every actor and prop of the scene: effects stopped, then stopped for the cutscene.
    void StopObjects();
    // Every actor and prop of the scene resumes after the cutscene.
    void ResumeObjects();
    // Shows or hides the HUD panel when the inventory bar is horizontal.
    void SetHudPanelVisible(bool visible);

    std::string m_TriggerName;
    bool m_FadeIn = false;
    bool m_Fading = false;
    math::Counter m_FadeTimer;
    bool m_Played = false;
};

}  // namespace wvh
