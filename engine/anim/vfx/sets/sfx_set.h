#pragma once
// vfx::SFXSet: a set that manages many small effects of one sort (floating numbers, floating
// texts, a particle system). vfx::EffectMan: the generic owner of such sets; it ticks them
// and draws them in the order they were added.
//
// Offsets and positions are in screen units (0 to 1 across the screen); a scale multiplies
// (position - offset) the way the level's zoom does.

#include <memory>
#include <vector>

#include "engine/core/math/vector.h"

namespace vfx {

class VFXSystem;

class SFXSet {
public:
    explicit SFXSet(VFXSystem* system) : m_system(system) {}
    virtual ~SFXSet() = default;
    SFXSet(const SFXSet&) = delete;
    SFXSet& operator=(const SFXSet&) = delete;

    virtual void Render(const math::Vec2& offset, float scale) = 0;
    // dt in seconds.
    virtual void Tick(float dt) = 0;

    VFXSystem* GetSystem() const { return m_system; }

protected:
    VFXSystem* m_system;  // the system that made the set; not owned, may be null
};

class EffectMan {
public:
    EffectMan() = default;
    virtual ~EffectMan() = default;  // the set list deletes every set
    EffectMan(const EffectMan&) = delete;
    EffectMan& operator=(const EffectMan&) = delete;

    // Tick of every set, in list order.
    virtual void Update(float dt);
    // Keeps offset and scale, then Render of every set in list order.
    virtual void Render(const math::Vec2& offset, float scale);
    // Creates the sets; nothing in the base.
    virtual void Init() {}

    // Takes ownership; the set is ticked and drawn after those added before it.
    void AddSet(std::unique_ptr<SFXSet> set);
    size_t GetSetCount() const { return m_sets.size(); }
    const math::Vec2& GetRenderOffset() const { return m_renderOffset; }
    float GetRenderScale() const { return m_renderScale; }

protected:
    std::vector<std::unique_ptr<SFXSet>> m_sets;
    math::Vec2 m_renderOffset{0.0f, 0.0f};
    float m_renderScale = 1.0f;
};

}  // namespace vfx
