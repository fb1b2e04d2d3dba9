// The actor's animation requests: composing the figure's animation name and mirroring.
#include <array>

#include "wvh/objects/actor/logics/wvh_actor_logic.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wvh {

namespace {

// Replaces the first occurrence of what in text; false when there is none.
bool ReplaceFirst(std::string& text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at == std::string::npos) return false;
    text.replace(at, what.size(), with);
    return true;
}

}  // namespace

std::string WVHActor::GetIdleAnimation() {
    return m_forcedFacing.empty() ? std::string("frontface_idle1") : m_forcedFacing + "_idle1";
}

bool WVHActor::PlayAnimation(const std::string& name, bool loop, bool force) {
    m_loop = loop;
    m_figure.SetLooping(loop);
    const names::HashedName requested(name);
    if (requested == m_currentAnim && !force && m_mirroredFlag == 0) return true;

    // The flip action's mirroring lasts while the same animation plays in the same state.
    if (!m_mirroredName.empty() && (m_state != m_mirroredState || name != m_mirroredName)) {
        m_mirroredName.clear();
        m_mirroredFlag = 0;
    }
    if (m_mirroredFlag != 0) {
        m_mirroredName = m_currentAnim.name;
        m_mirroredState = m_state;
    }
    const bool keepFacing = !m_mirroredName.empty() && name == m_mirroredName && m_state == m_mirroredState;
    if (!keepFacing) m_figure.SetXFacing(false);

    std::string full = m_baseAnim + "_" + name;
    if (!m_state.IsEmpty()) full += "_" + m_state.name;
    if (!m_animSuffix.empty()) full += "_" + m_animSuffix;
    if (!m_forcedFacing.empty()) {
        for (const char* facing : {"leftface", "rightface", "backface", "frontface"}) {
            if (ReplaceFirst(full, facing, m_forcedFacing)) break;
        }
    }
    // Figures are drawn facing right; left is the right animation mirrored.
    if (ReplaceFirst(full, "leftface", "rightface")) {
        m_figure.SetXFacing(true);
    } else if (m_mirroredFlag != 0) {
        m_figure.SetXFacing(true);
    }

    float speed = m_info.animationSpeedScale;
    if (full.find("walk") != std::string::npos) speed *= m_walkSpeedFactor;
    m_figure.SetSpeed(speed);

    m_currentAnim = requested;
    if (!m_figure.SetAnimation(full)) {
        const std::string idle = GetIdleAnimation();
        if (name != idle) PlayAnimation(idle, true, false);
        return false;
    }
    m_figure.MarkAdditiveObjects();
    ApplyAppearance();
    return true;
}

void WVHActor::ApplyAppearance() {
    for (const auto& record : m_appearance) {
        if (auto* object = m_figure.FindObject(record->node.hash)) object->SetOverrideImage(record->post);
        if (auto* object = m_figure.FindObject(record->backNode.hash)) object->SetOverrideImage(record->post);
    }
}

void WVHActor::OnAnimationFinished() {
    const std::string candidate = m_loop && !m_currentAnim.IsEmpty() ? m_currentAnim.name : GetIdleAnimation();
    if (OfferAnimationFinished()) return;
    for (const auto& logic : m_logics)
        if (logic->OnAnimationFinished()) return;
    PlayAnimation(candidate, m_loop, true);
}

void WVHActor::SetState(const std::string& state) {
    m_state = state;
    if (!m_currentAnim.IsEmpty()) PlayAnimation(m_currentAnim.name, m_loop, true);
}

void WVHActor::SetForcedFacing(const std::string& facing) {
    m_forcedFacing = facing;
    PlayAnimation(GetIdleAnimation(), true, true);
}

void WVHActor::SetAnimationSuffix(const std::string& suffix) {
    m_animSuffix = suffix;
    PlayAnimation(GetIdleAnimation(), true, true);
}

}  // namespace wvh
