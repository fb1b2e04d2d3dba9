#pragma once
// The moving decals. Each reads the decal's keys and uses its "Dir" in its own way:
// - BGPanDecal ("pandecal"): drifts by Dir per second; once out of view it re-enters at the
//   view's opposite edge, its cross axis back at where it was loaded (the pan origin).
// - BGRotDecal ("rotdecal"): spins by (Dir.x + Dir.y) x 300 degrees per second.
// - BGBobDecal ("bobdecal"): sways about its place by Dir x 0.1 x sin(phase).
// - BGGlowDecal ("glowdecal"): pulses additively with alpha 0.5 to 1.0 over about 4 s,
//   whatever its "Alpha" says.
// - BGUVDecal ("uvdecal"): scrolls its texture by Dir x 2 texture widths per second (the
//   image should wrap).

#include "engine/anim/background/bg_decal.h"

namespace background {

class BGPanDecal : public BGDecal {
public:
    explicit BGPanDecal(BGScene* scene) : BGDecal(scene) { SetKind(kKindPanDecal); }
    void Tick(float dt) override;

private:
    void UpdatePan(float dt);
};

class BGRotDecal : public BGDecal {
public:
    explicit BGRotDecal(BGScene* scene) : BGDecal(scene) { SetKind(kKindRotDecal); }
    void Tick(float dt) override;
};

class BGBobDecal : public BGDecal {
public:
    explicit BGBobDecal(BGScene* scene) : BGDecal(scene) { SetKind(kKindBobDecal); }
    void Tick(float dt) override;
    void Render(const math::Vec2& camera, float zoom) override;
};

class BGGlowDecal : public BGDecal {
public:
    explicit BGGlowDecal(BGScene* scene) : BGDecal(scene) { SetKind(kKindGlowDecal); }
    void Tick(float dt) override;
    void Render(const math::Vec2& camera, float zoom) override;
    // The alpha the pulse draws with at the current phase.
    float GetGlowAlpha() const;
};

class BGUVDecal : public BGDecal {
public:
    explicit BGUVDecal(BGScene* scene) : BGDecal(scene) { SetKind(kKindUVDecal); }
    void Tick(float dt) override;
    void Render(const math::Vec2& camera, float zoom) override;
    // Texture units the picture has scrolled by, kept within -3 to 3.
    const math::Vec2& GetUVOffset() const { return m_uvOffset; }

private:
    math::Vec2 m_uvOffset{0.0f, 0.0f};
    // Tick time not yet turned into scrolling; the scroll advances when drawn.
    float m_lastStep = 0.0f;
};

}  // namespace background
