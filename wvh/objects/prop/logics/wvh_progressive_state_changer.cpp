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

constexpr float kMinimumSeconds = 1.0f;
constexpr const char* kFontName = "BigFont";
constexpr const char* kBarName = "psc_progress";
const math::Vec2 kCornerInset{0.05f, 0.05f};

}  // namespace

WVHProgressiveStateChanger::WVHProgressiveStateChanger(WVHProp* owner) : WVHPropLogic(owner) {}
WVHProgressiveStateChanger::~WVHProgressiveStateChanger() = default;

bool WVHProgressiveStateChanger::Init(const std::string& params) {
    WVHPropLogic::Init(params);
    if (m_params.size() < 6) {
        LOG_BADDATA << "Couldnt create progressive state changer, needs at least 6 params (state while activating "
                       "< 50%, while activating > 50%, while idle < 50%, while idle > 50%, when complete, time to "
                       "complete, progress texture (optional))";
        return false;
    }
    m_ActivatingBelow = m_params[0];
    m_ActivatingAbove = m_params[1];
    m_IdleBelow = m_params[2];
    m_IdleAbove = m_params[3];
    m_Complete = m_params[4];
    const float seconds = std::max(kMinimumSeconds, std::strtof(m_params[5].name.c_str(), nullptr));
    if (m_params.size() == 7 && !m_params[6].name.empty()) MakeProgressBar(m_params[6].name);
    m_timer.Start(seconds);
    m_font = fonts::FontManager::Instance().GetFont(kFontName);
    return m_font != nullptr;
}

void WVHProgressiveStateChanger::MakeProgressBar(const std::string& imageBase) {
    m_progressBar = std::make_unique<WVHProgressBar>(nullptr, kBarName, &m_timer, math::Vec2(0.0f, 0.0f), false,
                                                     imageBase);
    WVHLevelBase* level = m_owner->GetLevel();
    const math::Vec2 size = m_progressBar->GetSize() * (level ? level->GetZoom() : 1.0f);
    m_progressBar->SetSize(size);
    math::Vec2 position(0.0f, 0.0f);
    m_owner->GetWidgetAttachPosition(position, size);
    m_progressBar->SetPos(position);
}

bool WVHProgressiveStateChanger::InIdleState() const {
    const names::HashedName& state = m_owner->GetStateName();
    return state == m_IdleBelow || state == m_IdleAbove;
}

bool WVHProgressiveStateChanger::InActivatingState() const {
    const names::HashedName& state = m_owner->GetStateName();
    return state == m_ActivatingBelow || state == m_ActivatingAbove;
}

bool WVHProgressiveStateChanger::IsUsable() { return m_owner->GetStateName() != m_Complete; }

bool WVHProgressiveStateChanger::OnActivationStart(WVHActor* actor) {
    if (!InIdleState()) return false;
    m_Activating = true;
    m_owner->SetState(AboveHalf() ? m_ActivatingAbove.name : m_ActivatingBelow.name, false);
    m_Actor = actor;
    return false;
}

void WVHProgressiveStateChanger::Tick(float dt) {
    if (!m_Activating) return;
    if (!InActivatingState()) {
        m_Activating = false;
        return;
    }
    m_timer.Advance(dt);
    if (AboveHalf() && m_owner->GetStateName() != m_ActivatingAbove) m_owner->SetState(m_ActivatingAbove.name, false);
    if (!m_timer.IsDone()) return;
    m_Activating = false;
    static const names::HashedName kActivateObj("activate_obj");
    WVHActor* actor = m_Actor.GetAs<WVHActor>();
    WVHAction* action = actor ? actor->GetCurrentAction() : nullptr;
    // Cut short, so the activation's end does not complete the prop a second time.
    if (action && action->GetKeyword() == kActivateObj) action->Interrupt();
    m_owner->SetState(m_Complete.name, false);
}

void WVHProgressiveStateChanger::StopActivating() {
    if (!InActivatingState() || !m_Activating) return;
    m_Activating = false;
    m_owner->SetState(AboveHalf() ? m_IdleAbove.name : m_IdleBelow.name, false);
}

bool WVHProgressiveStateChanger::OnActivationDone() {
    StopActivating();
    return false;
}

void WVHProgressiveStateChanger::OnActivationCut() { StopActivating(); }

int32_t WVHProgressiveStateChanger::GetProgress() { return static_cast<int32_t>(m_timer.GetProgress() * 100.0f); }

std::string WVHProgressiveStateChanger::ProgressText(int32_t percent) { return util::Format("%i%%", percent); }

void WVHProgressiveStateChanger::RenderAfter(const math::Vec2&, float) {
    if (m_owner->GetStateName() == m_Complete || !m_font) return;
    const int32_t percent = static_cast<int32_t>(std::floor(m_timer.GetProgress() * 100.0f));
    if (percent <= 0) return;
    const std::string text = ProgressText(percent);
    if (m_progressBar) {
        m_progressBar->Render(false);
        const math::Vec2 centre = m_progressBar->GetPos() + m_progressBar->GetSize() * 0.5f;
        m_font->DrawCentered(text, centre, {1.0f, 1.0f}, fonts::kFontWrap, 0xFFFFFFFFu);
        return;
    }
    math::Vec2 min, max;
    m_owner->GetAnimation().GetRenderBounds(min, max);
    if (min.x > max.x || min.y > max.y) return;
    m_font->Draw(text, max - kCornerInset, {1.0f, 1.0f}, fonts::kFontWrap, 0xFFFFFFFFu);
}

}  // namespace wvh
