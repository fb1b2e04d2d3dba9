/*
 * Ticks and draws a list of owned effect sets.
 */
#include "engine/anim/vfx/sets/sfx_set.h"

namespace vfx {

void EffectMan::Update(float dt) {
    for (const auto& set : m_sets) set->Tick(dt);
}

void EffectMan::Render(const math::Vec2& offset, float scale) {
    m_renderOffset = offset;
    m_renderScale = scale;
    for (const auto& set : m_sets) set->Render(offset, scale);
}

void EffectMan::AddSet(std::unique_ptr<SFXSet> set) {
    // Null is dropped here because Update and Render call through every pointer unchecked.
    if (set) m_sets.push_back(std::move(set));
}

}  // namespace vfx
