#pragma once
// vfx::Part2DSFXSet: an effect set over one particle system (part2d::Part2D) that it owns:
// loads a particle file, spawns it at points and ticks and draws it. Tick, Render, Emit and
// EmitSpread do nothing until a file was loaded. Part2DSFXSetEx is the variant a P2D effect
// owns.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/vfx/sets/sfx_set.h"

namespace part2d {
class Part2D;
}

namespace vfx {

class Part2DSFXSet : public SFXSet {
public:
    explicit Part2DSFXSet(VFXSystem* system);
    ~Part2DSFXSet() override;

    void Render(const math::Vec2& offset, float scale) override;
    void Tick(float dt) override;

    // Replaces the particle system by a new one loaded from the file; answers the load's
    // result (the new system stays, empty, when the file does not load).
    bool Load(const std::string& file);
    // Spawns the particle system `count` times at the position, mirrored as the set's
    // flipped flag says.
    void Emit(int32_t count, const math::Vec2& position);
    // The same, each spawn at position plus a random vector between (0, 0) and spread.
    void EmitSpread(int32_t count, const math::Vec2& position, const math::Vec2& spread);

    bool IsFlipped() const { return m_flipped; }
    void SetFlipped(bool flipped) { m_flipped = flipped; }
    part2d::Part2D* GetParticles() const { return m_particles.get(); }

protected:
    bool m_flipped = false;
    std::unique_ptr<part2d::Part2D> m_particles;
};

class Part2DSFXSetEx : public Part2DSFXSet {
public:
    using Part2DSFXSet::Part2DSFXSet;
    ~Part2DSFXSetEx() override = default;
};

}  // namespace vfx
