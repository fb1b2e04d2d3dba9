#pragma once
// "P2D" effects: a particle system of the row's "File", spawned "P2DCount" times at the
// effect's position when the effect starts, ticked every frame, carried along when the effect
// is moved and drawn at the effect's scale. Done once no particle is alive (a file that does not load: at the first update).

#include <memory>

#include "engine/anim/vfx/sets/part2d_sfx_set.h"
#include "engine/anim/vfx/system/sfx_type.h"

namespace vfx {

class SFXP2D : public SFXType {
public:
    SFXP2D(const VFXSystemInfo* info, float scale);
    ~SFXP2D() override;

    void Start() override;
    // The live particles move along with the effect (a coin flying to the score).
    void SetPosition(const math::Vec2& position, const math::Vec2& anchor) override;
    void Update(float dt) override;
    void Render(const math::Vec2& offset, float scale) override;

    Part2DSFXSetEx* GetSet() const { return m_set.get(); }

private:
    std::unique_ptr<Part2DSFXSetEx> m_set;
};

}  // namespace vfx
