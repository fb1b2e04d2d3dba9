/*
 * Turns accumulated activation time into prop states. An activation start moves the prop from idle
 * to activating, and each tick then advances one timer until it completes the prop; an end or cut
 * before that returns the prop to idle with the timer where it stood. The prop's state name and
 * m_Activating must agree for time to count, so a state set from elsewhere stops the run. Init
 * must succeed first, since it supplies the state names, the duration and the font.
 */
#include "wvh/objects/prop/logics/wvh_progressive_state_changer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log/logger.h"
#include "engine/core/strings/format.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_progress_bar.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// Also the result for text that is not a number: strtof gives 0, which is raised to 1 second.
constexpr float kMinimumSeconds = 1.0f;
constexpr const char* kFontName = "BigFont";
constexpr const char* kBarName = "psc_progress";
const math::Vec2 kCornerInset{0.05f, 0.05f};

}  // namespace

WVHProgressiveStateChanger::WVHProgressiveStateChanger(WVHProp* owner) : WVHPropLogic(owner) {}
WVHProgressiveStateChanger::~WVHProgressiveStateChanger() = default;

bool WVHProgressiveStateChanger::Init(const std::string& params) {
    WVHPropLogic::Init(params);
    if (m_Params.size() < 6) {
        LOG_BADDATA << "Couldnt create progressive state changer, needs at least 6 params (state while activating "
                       "< 50%, while activating > 50%, while idle < 50%, while idle > 50%, when complete, time to "
                       "complete, progress texture (optional))";
        return false;
    }
    m_ActivatingBelow = m_Params[0];
    m_ActivatingAbove = m_Params[1];
    m_IdleBelow = m_Params[2];
    m_IdleAbove = m_Params[3];
    m_Complete = m_Params[4];
    const float seconds = std::max(kMinimumSeconds, std::strtof(m_Params[5].name.c_str(), nullptr));
    if (m_Params.size() == 7 && !m_Params[6].name.empty()) MakeProgressBar(m_Params[6].name);
    m_Timer.Start(seconds);
    m_Font = fonts::FontManager::Instance().GetFont(kFontName);
    return m_Font != nullptr;
}

void WVHProgressiveStateChanger::MakeProgressBar(const std::string& imageBase) {
    // The bar gets the address of m_Timer, which is declared before m_ProgressBar in the class and
    // so is destroyed after it.
    m_ProgressBar = std::make_unique<WVHProgressBar>(nullptr, kBarName, &m_Timer, math::Vec2(0.0f, 0.0f), false,
                                                     imageBase);
    WVHLevelBase* level = m_Owner->GetLevel();
    const math::Vec2 size = m_ProgressBar->GetSize() * (level ? level->GetZoom() : 1.0f);
    m_ProgressBar->SetSize(size);
    math::Vec2 position(0.0f, 0.0f);
    // The attach position is computed from the zoomed size, so the scaling has to come first.
    m_Owner->GetWidgetAttachPosition(position, size);
    m_ProgressBar->SetPos(position);
}

bool WVHProgressiveStateChanger::InIdleState() const {
    const names::HashedName& state = m_Owner->GetStateName();
    return state == m_IdleBelow || state == m_IdleAbove;
}

bool WVHProgressiveStateChanger::InActivatingState() const {
    const names::HashedName& state = m_Owner->GetStateName();
    return state == m_ActivatingBelow || state == m_ActivatingAbove;
}

bool WVHProgressiveStateChanger::IsUsable() { return m_Owner->GetStateName() != m_Complete; }

// Answers false even when it starts the run, because true would keep the actor from activating.
bool WVHProgressiveStateChanger::OnActivationStart(WVHActor* actor) {
    if (!InIdleState()) return false;
    m_Activating = true;
    m_Owner->SetState(AboveHalf() ? m_ActivatingAbove.name : m_ActivatingBelow.name, false);
    m_Actor = actor;
    return false;
}

void WVHProgressiveStateChanger::Tick(float dt) {
    if (!m_Activating) return;
    // Another state was set during the activation: stop counting, leave that state alone and keep
    // the time gained.
    if (!InActivatingState()) {
        m_Activating = false;
        return;
    }
    m_Timer.Advance(dt);
    // The name check limits SetState to the crossing itself. Exactly half still counts as below:
    // with 10 seconds, 5.0 stays in the lower state and 5.1 enters the upper one.
    if (AboveHalf() && m_Owner->GetStateName() != m_ActivatingAbove) m_Owner->SetState(m_ActivatingAbove.name, false);
    if (!m_Timer.IsDone()) return;
    // Cleared before the interrupt, so an OnActivationCut arriving from it returns early in
    // StopActivating instead of putting the prop back to idle.
    m_Activating = false;
    static const names::HashedName kActivateObj("activate_obj");
    WVHActor* actor = m_Actor.GetAs<WVHActor>();
    WVHAction* action = actor ? actor->GetCurrentAction() : nullptr;
    // Cut short, so the activation's end does not complete the prop a second time.
    if (action && action->GetKeyword() == kActivateObj) action->Interrupt();
    m_Owner->SetState(m_Complete.name, false);
}

void WVHProgressiveStateChanger::StopActivating() {
    // Both checks matter: a finished or already stopped run, or a prop moved to another state,
    // must not be forced back to idle.
    if (!InActivatingState() || !m_Activating) return;
    m_Activating = false;
    m_Owner->SetState(AboveHalf() ? m_IdleAbove.name : m_IdleBelow.name, false);
}

bool WVHProgressiveStateChanger::OnActivationDone() {
    StopActivating();
    return false;
}

void WVHProgressiveStateChanger::OnActivationCut() { StopActivating(); }

int32_t WVHProgressiveStateChanger::GetProgress() { return static_cast<int32_t>(m_Timer.GetProgress() * 100.0f); }

std::string WVHProgressiveStateChanger::ProgressText(int32_t percent) { return util::Format("%i%%", percent); }

void WVHProgressiveStateChanger::RenderAfter(const math::Vec2&, float) {
    if (m_Owner->GetStateName() == m_Complete || !m_Font) return;
    const int32_t percent = static_cast<int32_t>(std::floor(m_Timer.GetProgress() * 100.0f));
    // Below one percent nothing is drawn, the bar included: 0.009 gives 0, while 0.012 gives 1.
    if (percent <= 0) return;
    const std::string text = ProgressText(percent);
    if (m_ProgressBar) {
        m_ProgressBar->Render(false);
        const math::Vec2 centre = m_ProgressBar->GetPos() + m_ProgressBar->GetSize() * 0.5f;
        m_Font->DrawCentered(text, centre, {1.0f, 1.0f}, fonts::kFontWrap, 0xFFFFFFFFu);
        return;
    }
    math::Vec2 min, max;
    m_Owner->GetAnimation().GetRenderBounds(min, max);
    // Inverted bounds enclose no area, so there is no corner to place the text at.
    if (min.x > max.x || min.y > max.y) return;
    m_Font->Draw(text, max - kCornerInset, {1.0f, 1.0f}, fonts::kFontWrap, 0xFFFFFFFFu);
}

}  // namespace wvh
