#include "wvh/ui/modes/wvh_end_level_mode.h"

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/core/math/colour.h"
#include "engine/ui/widget/widget_member_handler.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/interfaces/wvh_popup_callback.h"

namespace wvh {

WVHEndLevelMode::WVHEndLevelMode(WVHLevel* level) : WVHLevelMode(level, kName) {}

WVHEndLevelMode::~WVHEndLevelMode() = default;

void WVHEndLevelMode::OnEnter() {
    m_Timer.Start(kFadeSeconds);
    m_Waiting = false;
    m_GoalReached = m_Level && m_Level->IsGoalReached();
    if (WVHGameUIBase* hud = m_Level ? m_Level->GetHUD() : nullptr) hud->SetPauseButtonVisible(false);
}

void WVHEndLevelMode::Tick(float& step) {
    if (m_Timer.IsDone()) {
        // The shop stands still, but the effects (the popup's stars and confetti) go on. The
        // level advances them itself with the step it is left with, so they are advanced
        // here only once the step is 0: never twice in one frame.
        vfx::VFXSystem::Instance().Update(step);
        step = 0.0f;
        WVHGameUIBase* hud = m_Level ? m_Level->GetHUD() : nullptr;
        if (m_Waiting && hud && !hud->IsEndLevelShown()) ShowPopup();
        return;
    }
    m_Timer.Tick(step);
    if (!m_Level) return;
    m_Level->SetSceneTint(ColorFromFloats(0.0f, 0.0f, 0.0f, kFadeAlpha * m_Timer.GetProgress()));
    if (!m_Timer.IsDone()) return;
    m_Level->RecordDayResult(m_GoalReached);
    m_Waiting = true;
    ShowPopup();
}

void WVHEndLevelMode::ShowPopup() {
    WVHGameUIBase* hud = m_Level ? m_Level->GetHUD() : nullptr;
    if (!hud) return;
    hud->ShowEndLevel(WVHPopupCallback{this, &ui::CallMember<&WVHEndLevelMode::OnRestart>},
                      WVHPopupCallback{this, &ui::CallMember<&WVHEndLevelMode::OnFinish>});
}

void WVHEndLevelMode::OnRestart() {
    m_Waiting = false;
    if (m_Level) m_Level->RequestRestart();
}

void WVHEndLevelMode::OnFinish() {
    m_Waiting = false;
    SetFinished(true);
}

}  // namespace wvh
