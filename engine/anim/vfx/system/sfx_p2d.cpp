/*
 * Runs a particle system as an effect: Start loads and emits it, Update ticks it and watches for
 * the last live particle, and Render passes on the current scale before drawing.
 */
#include "engine/anim/vfx/system/sfx_p2d.h"

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/vfx/system/vfx_system_data.h"

namespace vfx {

SFXP2D::SFXP2D(const VFXSystemInfo* info, float scale)
    : SFXType(info, scale), m_set(std::make_unique<Part2DSFXSetEx>(nullptr)) {}

SFXP2D::~SFXP2D() = default;

void SFXP2D::Start() {
    if (!m_info || !m_set) return;
    SFXType::Start();
    m_set->Load(m_info->file);
    m_set->SetFlipped(m_flipped);
    // Uses the position and flip set before Start; later moves go through SetPosition.
    m_set->Emit(m_info->p2dCount, m_position);
}

void SFXP2D::SetPosition(const math::Vec2& position, const math::Vec2& anchor) {
    part2d::Part2D* particles = m_set ? m_set->GetParticles() : nullptr;
    // Shifted by the difference, before the base overwrites m_position: from (10, 5) to (13, 5)
    // the particles move by (3, 0).
    if (particles) particles->Translate(position - m_position);
    SFXType::SetPosition(position, anchor);
}

void SFXP2D::Update(float dt) {
    if (!m_set) {
        m_done = true;
        return;
    }
    m_set->Tick(dt);
    part2d::Part2D* particles = m_set->GetParticles();
    if (!particles || !particles->HasLiveParticles()) m_done = true;
}

void SFXP2D::Render(const math::Vec2& offset, float scale) {
    if (!m_set) return;
    if (part2d::Part2D* particles = m_set->GetParticles()) particles->SetScale(m_scale);
    m_set->Render(offset, scale);
}

}  // namespace vfx
