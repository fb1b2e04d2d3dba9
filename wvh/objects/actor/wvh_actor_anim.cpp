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
    return m_ForcedFacing.empty() ? std::string("frontface_idle1") : m_ForcedFacing + "_idle1";
}

// Composes the figure's animation as base_name, then _state and _suffix when set, turns it to the
// forced facing and mirrors it where needed. With base "cust", name "frontface_idle1", state
// "angry" and forced facing "leftface", cust_frontface_idle1_angry becomes
// cust_leftface_idle1_angry and ends as cust_rightface_idle1_angry, mirrored. Returns false when
// the figure refuses the animation, even if the idle played instead works.
bool WVHActor::PlayAnimation(const std::string& name, bool loop, bool force) {
    // Stored before the repeat test, so asking again for the running animation can still change
    // its looping.
    m_Loop = loop;
    m_Figure.SetLooping(loop);
    const names::HashedName requested(name);
    // A set m_MirroredFlag must get past this test, or a flip of the animation already playing
    // would not reach SetXFacing.
    if (requested == m_CurrentAnim && !force && m_MirroredFlag == 0) return true;

    // The flip action's mirroring lasts while the same animation plays in the same state.
    if (!m_MirroredName.empty() && (m_State != m_MirroredState || name != m_MirroredName)) {
        m_MirroredName.clear();
        m_MirroredFlag = 0;
    }
    if (m_MirroredFlag != 0) {
        // m_CurrentAnim still names the animation from before this request; it is replaced only
        // further down.
        m_MirroredName = m_CurrentAnim.name;
        m_MirroredState = m_State;
    }
    const bool keepFacing = !m_MirroredName.empty() && name == m_MirroredName && m_State == m_MirroredState;
    if (!keepFacing) m_Figure.SetXFacing(false);

    std::string full = m_BaseAnim + "_" + name;
    if (!m_State.IsEmpty()) full += "_" + m_State.name;
    if (!m_AnimSuffix.empty()) full += "_" + m_AnimSuffix;
    if (!m_ForcedFacing.empty()) {
        for (const char* facing : {"leftface", "rightface", "backface", "frontface"}) {
            if (ReplaceFirst(full, facing, m_ForcedFacing)) break;
        }
    }
    // Figures are drawn facing right; left is the right animation mirrored.
    if (ReplaceFirst(full, "leftface", "rightface")) {
        m_Figure.SetXFacing(true);
    } else if (m_MirroredFlag != 0) {
        m_Figure.SetXFacing(true);
    }

    float speed = m_Info.animationSpeedScale;
    if (full.find("walk") != std::string::npos) speed *= m_WalkSpeedFactor;
    m_Figure.SetSpeed(speed);

    m_CurrentAnim = requested;
    if (!m_Figure.SetAnimation(full)) {
        const std::string idle = GetIdleAnimation();
        // m_CurrentAnim already holds the failed name, so this unforced call isn't taken for a
        // repeat; the name test stops endless recursion when the idle itself fails.
        if (name != idle) PlayAnimation(idle, true, false);
        return false;
    }
    m_Figure.MarkAdditiveObjects();
    ApplyAppearance();
    return true;
}

void WVHActor::ApplyAppearance() {
    for (const auto& record : m_Appearance) {
        if (auto* object = m_Figure.FindObject(record->node.hash)) object->SetOverrideImage(record->post);
        if (auto* object = m_Figure.FindObject(record->backNode.hash)) object->SetOverrideImage(record->post);
    }
}

void WVHActor::OnAnimationFinished() {
    // Copied before the action and the logics are asked, so a change they make to m_CurrentAnim
    // doesn't alter the fallback.
    const std::string candidate = m_Loop && !m_CurrentAnim.IsEmpty() ? m_CurrentAnim.name : GetIdleAnimation();
    if (OfferAnimationFinished()) return;
    for (const auto& logic : m_Logics)
        if (logic->OnAnimationFinished()) return;
    PlayAnimation(candidate, m_Loop, true);
}

void WVHActor::SetState(const std::string& state) {
    m_State = state;
    // Forced, because the name is unchanged and only the composed text differs.
    if (!m_CurrentAnim.IsEmpty()) PlayAnimation(m_CurrentAnim.name, m_Loop, true);
}

void WVHActor::SetForcedFacing(const std::string& facing) {
    m_ForcedFacing = facing;
    PlayAnimation(GetIdleAnimation(), true, true);
}

void WVHActor::LeaveSeat() {
    if (m_ForcedFacing.empty() && m_AnimSuffix.empty()) return;
    m_ForcedFacing.clear();
    m_AnimSuffix.clear();
    // A name chosen under a forced facing, such as leftface_idle1, keeps that facing here.
    if (!m_CurrentAnim.IsEmpty()) PlayAnimation(m_CurrentAnim.name, m_Loop, true);
}

void WVHActor::SetAnimationSuffix(const std::string& suffix) {
    m_AnimSuffix = suffix;
    PlayAnimation(GetIdleAnimation(), true, true);
}

}  // namespace wvh
