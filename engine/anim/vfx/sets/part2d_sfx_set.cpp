/*
 * Forwards an effect set's calls to one owned particle system, which exists only once Load has
 * been called.
 */
#include "engine/anim/vfx/sets/part2d_sfx_set.h"

#include "engine/anim/part2d/part2d.h"
#include "engine/core/math/random.h"

namespace vfx {

Part2DSFXSet::Part2DSFXSet(VFXSystem* system) : SFXSet(system) {}

// Defined here because the header only forward-declares Part2D, and unique_ptr needs the complete
// type to delete it.
Part2DSFXSet::~Part2DSFXSet() = default;

void Part2DSFXSet::Render(const math::Vec2& offset, float scale) {
    if (m_particles) m_particles->Render(offset, scale);
}

void Part2DSFXSet::Tick(float dt) {
    if (m_particles) m_particles->Update(dt);
}

bool Part2DSFXSet::Load(const std::string& file) {
    m_particles = std::make_unique<part2d::Part2D>();
    return m_particles->Load(file);
}

void Part2DSFXSet::Emit(int32_t count, const math::Vec2& position) {
    if (!m_particles) return;
    // The flag is handed over at each emission, so a SetFlipped call takes effect from the next
    // Emit or EmitSpread.
    m_particles->SetMirrored(m_flipped);
    for (int32_t i = 0; i < count; ++i) m_particles->SpawnAt(position);
}

void Part2DSFXSet::EmitSpread(int32_t count, const math::Vec2& position, const math::Vec2& spread) {
    if (!m_particles) return;
    m_particles->SetMirrored(m_flipped);
    math::Random& random = math::Random::Instance();
    for (int32_t i = 0; i < count; ++i)
        m_particles->SpawnAt(position + random.RangeVec2(math::Vec2(0.0f, 0.0f), spread));
}

}  // namespace vfx
