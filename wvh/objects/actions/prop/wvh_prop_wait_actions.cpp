/*
 * Runs the prop actions that last longer than one call. OnStart starts a counter or joins a sync,
 * Tick advances or polls it and sets done, and OnEnd releases the timer widget where there is one.
 * The two widget timers share MakePropMiniTimer and hand it the address of their own counter, so
 * the display and the action follow the same time. The failable timer can also be ended early by
 * Interrupt, which competes with Tick over which state the owner enters.
 */
#include "wvh/objects/actions/prop/wvh_prop_wait_actions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/log/logger.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/actions/action_list.h"
#include "wvh/objects/actions/wvh_wait_time.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// Gives an empty name for a prop without info, which leaves the widget name as the bare prefix.
std::string OwnerKindName(const WVHProp& owner) {
    const WVHPropInfo* info = owner.GetPropInfo();
    return info ? info->name.name : std::string();
}

}  // namespace

// ---- wait ----------------------------------------------------------------------------------

void WVHPropWait::StartTimer() { m_Timer.Start(WaitSeconds(GetParamText())); }

bool WVHPropWait::OnStart() {
    StartTimer();
    return true;
}

void WVHPropWait::Tick(float dt) {
    m_Timer.Advance(dt);
    if (m_Timer.m_remaining < 0.0f) SetDone(true);
}

// ---- wait_timer ----------------------------------------------------------------------------

std::unique_ptr<WVHMiniTimerBase> MakePropMiniTimer(WVHProp& owner, const std::string& name, math::Counter* countdown,
                                               int32_t kind, float value) {
    // A null result from here makes the OnStart of either timer action return false.
    WVHLevelBase* level = owner.GetLevel();
    WVHGameUIBase* hud = level ? level->GetHUD() : nullptr;
    if (!hud) return nullptr;
    // The attach point is worked out at the level zoom and brought back to the HUD's units.
    const float zoom = level->GetZoom() > 0.0f ? level->GetZoom() : 1.0f;
    const math::Vec2 size = hud->GetTimerSize(kind);
    math::Vec2 position{0.0f, 0.0f};
    // With a zoom of 2, a widget 40 wide is passed as 80; an x of 300 then comes back as 150, and
    // the view offset is added after that division.
    owner.GetWidgetAttachPosition(position, math::Vec2{size.x * zoom, size.y * zoom});
    position = math::Vec2{position.x / zoom + level->GetViewOffset().x, position.y / zoom + level->GetViewOffset().y};
    return hud->CreateMiniTimer(name, countdown, position, kind, value);
}

WVHPropWaitTimer::~WVHPropWaitTimer() = default;

bool WVHPropWaitTimer::OnStart() {
    StartTimer();
    // The widget keeps to this action's counter by pointer, so it must not outlive the action; as
    // a derived member it is destroyed before the base's counter.
    m_Widget = MakePropMiniTimer(*GetOwner(), kWidgetPrefix + OwnerKindName(*GetOwner()), &m_Timer, 0, kWidgetValue);
    return m_Widget != nullptr;
}

void WVHPropWaitTimer::Render(const math::Vec2& offset, float scale) {
    if (m_Widget) m_Widget->RenderTimer(offset, scale);
}

void WVHPropWaitTimer::OnEnd() { m_Widget.reset(); }

// ---- wait_timer_interactive ----------------------------------------------------------------

WVHPropWaitTimerFailable::~WVHPropWaitTimerFailable() = default;

bool WVHPropWaitTimerFailable::OnStart() {
    std::vector<std::string> params;
    SplitActionList(GetParamText(), params);
    if (params.size() != 4) {
        LOG_BADDATA << "prop_timer_failable requires 4 parameters (time, percentOK, stateOnFail, stateOnSuccess)";
        return false;
    }
    // Whole seconds only: "0" or unreadable text becomes 1, and "250" becomes 100.
    const int32_t seconds = std::clamp(std::atoi(params[0].c_str()), 1, 100);
    m_PercentOK = std::clamp(static_cast<float>(std::atof(params[1].c_str())), 0.1f, 1.0f);
    m_FailState = params[2];
    m_SuccessState = params[3];
    m_Timer.Start(static_cast<float>(seconds));
    m_Widget = MakePropMiniTimer(*GetOwner(), kWidgetPrefix + OwnerKindName(*GetOwner()), &m_Timer, 1, m_PercentOK);
    return m_Widget != nullptr;
}

bool WVHPropWaitTimerFailable::BlinkHidden(float progress) {
    // Across the window the value falls from 1 to 0.5, and each 0.075 of it is one blink, hidden
    // in the upper half. At progress 0.33 the remainder of 1.0 is 0.025, so the spot shows; at
    // 0.36 the value is about 0.955, the remainder about 0.055, and the spot is hidden.
    return std::fmod(1.0f - (progress - kWindowStart) / kWindowEnd, 0.075f) > 0.0375f;
}

void WVHPropWaitTimerFailable::ShowPlacement(float progress) {
    bones::VAnimInstance::ObjectData* spot =
        GetOwner()->GetAnimation().FindObject(WVHConfig::GetItemPlacementId().hash);
    // Past the window the spot keeps its last blink colour until OnEnd resets it.
    if (!spot || progress > kWindowEnd) return;
    spot->SetVisible(true);
    if (progress >= kWindowStart) spot->SetColor(BlinkHidden(progress) ? 0x00FFFFFFu : 0xFFFFFFFFu);
}

void WVHPropWaitTimerFailable::Tick(float dt) {
    m_Timer.Advance(dt);
    const float progress = m_Timer.GetProgress();
    ShowPlacement(progress);
    // Expiry enters the fail state by itself too, so the outcome does not depend on a tick having
    // landed between the window's end and the end of the time.
    const bool expired = m_Timer.m_remaining < 0.0f;
    if (expired || progress > kWindowEnd) GetOwner()->SetState(m_FailState, false);
    if (expired) SetDone(true);
}

bool WVHPropWaitTimerFailable::Interrupt() {
    const float progress = m_Timer.GetProgress();
    // Both ends count as inside, matching Tick, which fails only above the end. A click outside
    // changes nothing and leaves the timer running, so an early one can be followed by another.
    if (progress < kWindowStart || progress > kWindowEnd) return false;
    GetOwner()->SetState(m_SuccessState, false);
    SetDone(true);
    return true;
}

void WVHPropWaitTimerFailable::Render(const math::Vec2& offset, float scale) {
    if (m_Widget) m_Widget->RenderTimer(offset, scale);
}

void WVHPropWaitTimerFailable::OnEnd() {
    bones::VAnimInstance::ObjectData* spot =
        GetOwner()->GetAnimation().FindObject(WVHConfig::GetItemPlacementId().hash);
    // The blink may have stopped in its hidden phase, so opaque white is restored; visibility is
    // left as it is.
    if (spot) spot->SetColor(0xFFFFFFFFu);
    m_Widget.reset();
}

// ---- sync ----------------------------------------------------------------------------------

bool WVHPropSync::OnStart() {
    std::vector<std::string> params;
    SplitActionList(GetParamText(), params);
    WVHLevelBase* level = GetOwner()->GetLevel();
    // With no name or no level there is nothing to wait on, so the action finishes at once instead
    // of holding up the queue.
    if (params.empty() || !level) {
        SetDone(true);
        return true;
    }
    m_Name = params[0];
    // A count of "1" or unreadable text is raised to 2, while "5" stays 5.
    const int32_t count = params.size() > 1 ? std::max(2, std::atoi(params[1].c_str())) : 2;
    // Joining happens once, here; Tick only asks whether the sync is complete.
    level->JoinSync(m_Name, count);
    return true;
}

void WVHPropSync::Tick(float dt) {
    WVHLevelBase* level = GetOwner()->GetLevel();
    if (!level || level->CheckSync(m_Name)) SetDone(true);
}

}  // namespace wvh
