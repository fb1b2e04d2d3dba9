/*
 * Turns force definitions into running forces that change a body's nodes step by step. Create
 * picks the kind, Load reads its keys and restarts it, then Tick advances its timing and Apply
 * acts on the nodes. Wind adds to velocities and can save its gust; the wave shifts positions
 * directly and keeps no state for the cache.
 */
#include "engine/anim/vfx/softbody/sfx_softbody_force.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "engine/core/math/random.h"
#include "engine/core/params/param_set.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/strings/string_util.h"

namespace vfx {

namespace SH = script::ScriptHelper;

namespace {

constexpr float kTwoPi = 6.28318f;

float RandomIn(const math::Vec2& range) { return math::Random::Instance().RangeFloat(range.x, range.y); }

}  // namespace

std::unique_ptr<SFXSoftbodyForce> SFXSoftbodyForce::Create(const std::string& type, SFXSoftbody* body) {
    const std::string kind = util::ToLower(type);
    if (kind == "wind") return std::make_unique<SFXSoftbodyForceWind>(body);
    if (kind == "wave") return std::make_unique<SFXSoftbodyForceWave>(body);
    return nullptr;
}

// ---- wind ----

void SFXSoftbodyForceWind::Restart() {
    m_timer.Start(RandomIn(m_durationRange));
    m_strength = RandomIn(m_strengthRange);
    m_blowing = true;
}

// A call makes at most one switch between gust and pause. Time beyond the end is not carried over:
// with 0.5 s left and a dt of 3, the next phase still starts at its full length.
void SFXSoftbodyForceWind::Tick(float dt) {
    m_timer.Advance(dt);
    if (!m_timer.IsDone()) return;
    if (m_blowing) {
        m_timer.Start(RandomIn(m_delayRange));
        m_blowing = false;
        m_strength = 0.0f;
    } else {
        Restart();
    }
}

// With a smoothing of 0.25, a progress of 0.1 gives 1 - 0.15 / 0.25 = 0.4 of the strength, and so
// does 0.9 on the way out. Between 0.25 and 0.75 the easing stays 1.
float SFXSoftbodyForceWind::CurrentForce() const {
    if (!m_blowing) return 0.0f;
    float easing = 1.0f;
    if (m_smoothing > 0.0f) {
        const float p = m_timer.GetProgress();
        if (p < m_smoothing)
            easing = 1.0f - (m_smoothing - p) / m_smoothing;
        else if (p > 1.0f - m_smoothing)
            easing = 1.0f - (p - 1.0f + m_smoothing) / m_smoothing;
    }
    return m_strength * m_body->GetRamp() * easing;
}

void SFXSoftbodyForceWind::Apply(float dt, SFXSoftbodyNodeList& nodes) {
    const float force = CurrentForce();
    if (force == 0.0f) return;
    for (const auto& node : nodes) node->velocity.x += force * dt;
}

void SFXSoftbodyForceWind::Load(const script::LuaRef& table) {
    m_durationRange = SH::GetTableVec2(table, "Duration", m_durationRange);
    m_delayRange = SH::GetTableVec2(table, "Delay", m_delayRange);
    m_strengthRange = SH::GetTableVec2(table, "Acceleration", m_strengthRange);
    // The cap of 0.5 keeps easing in and easing out from overlapping. There is no lower limit, as
    // a value not above 0 turns easing off.
    m_smoothing = std::min(SH::GetTableFloat(table, "Smoothening", m_smoothing), kMaxSmoothing);
    // The gust is drawn from the ranges, so they must be read first.
    Restart();
}

void SFXSoftbodyForceWind::LoadState(const num::ParamSet& state) {
    // A wind saved during a pause has an empty set; the gust begun by Load then goes on.
    if (state.Count() == 0) return;
    const math::Vec2 progress = state.GetPair("Progress", m_timer.m_remaining, m_timer.m_duration);
    m_timer.m_remaining = progress.x;
    m_timer.m_duration = progress.y;
    m_strength = state.GetFloat("Force", m_strength);
    m_blowing = true;
}

void SFXSoftbodyForceWind::SaveState(num::ParamSet& state) {
    state.Clear();
    if (!m_blowing) return;
    state.SetFloat("Force", m_strength, true);
    state.SetPair("Progress", m_timer.m_remaining, m_timer.m_duration, true);
}

// Writes the running gust only; the ranges stay, so the gust after the next pause is random again.
void SFXSoftbodyForceWind::SetGust(float duration, float remaining, float strength, float smoothing) {
    m_timer.m_duration = duration;
    m_timer.m_remaining = remaining;
    m_strength = strength;
    m_smoothing = std::min(smoothing, kMaxSmoothing);
    m_blowing = true;
}

// ---- wave ----

void SFXSoftbodyForceWave::Restart() {
    m_phase = 0.0f;
    m_offsets.clear();
}

void SFXSoftbodyForceWave::Apply(float dt, SFXSoftbodyNodeList& nodes) {
    m_phase += m_timeScale * dt;
    // Offsets are matched to nodes by index, so a changed node count starts them all again from 0.
    if (m_offsets.size() != nodes.size()) m_offsets.assign(nodes.size(), 0.0f);
    for (size_t i = 0; i < nodes.size(); ++i) {
        SFXSoftbodyNode& node = *nodes[i];
        if (node.pinned) continue;
        const math::Vec2 rest = m_body->GetRestPosition(node);
        const float e = std::sin((m_horizontalScale * rest.x + m_phase) * kTwoPi) * m_amplitude;
        // Only the change since the last call is added: going from an offset of 0.001 to 0.002
        // moves the node by 0.001, leaving what the springs did in between.
        node.position.y += e - m_offsets[i];
        m_offsets[i] = e;
    }
}

void SFXSoftbodyForceWave::Load(const script::LuaRef& table) {
    m_amplitude = SH::GetTableFloat(table, "Amplitude", m_amplitude);
    m_horizontalScale = SH::GetTableFloat(table, "HorzScale", m_horizontalScale);
    m_timeScale = SH::GetTableFloat(table, "TimeScale", m_timeScale);
    Restart();
}

}  // namespace vfx
