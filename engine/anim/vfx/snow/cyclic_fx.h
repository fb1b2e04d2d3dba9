#pragma once
// vfx::CyclicFX: a particle emitter of fixed capacity whose particles go round a ring. Each
// slot lives, dies and waits until the emission walk reaches it again; the owner's spawn
// callback then brings it back. All live particles share one picture and are drawn as
// rotated, tinted quads in batches.
//
// Units: positions and sizes in screen units (0 to 1 across the visible area), velocities
// in units per second, times in seconds, angles in degrees. A particle's size is a factor on
// the picture's size. Colours over a particle's life come from four curves (red, green,
// blue, alpha), white and opaque until an owner changes them.
//
// The slots are allocated at construction (or by SetCapacity); nothing is allocated per
// frame. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/core/math/curve_table.h"
#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace vfx {

class CyclicFX {
public:
    struct Particle {
        math::Vec2 position{0.0f, 0.0f};  // centre, relative to the emitter's origin
        math::Vec2 velocity{0.0f, 0.0f};
        float spawnTime = 0.0f;  // the clock's total time at the last spawn
        float life = 0.0f;       // seconds from spawn to death
        float rotation = 0.0f;
        float rotationSpeed = 0.0f;  // degrees per second
        math::Counter lifeCounter;   // alive while its remaining time is 0 or more
        math::Vec2 size{1.0f, 1.0f};

        Particle() { lifeCounter.m_remaining = -1.0f; }
        bool IsAlive() const { return lifeCounter.m_remaining >= 0.0f; }
        // The life counter's Advance, written out: the slot holds a plain math::Counter, and
        // the per-particle call would cost more than the rest of a snow flake's step.
        void Age(float dt) { lifeCounter.m_remaining -= dt; }
    };

    // Called for a dead slot the emission walk reaches: it is expected to bring the
    // particle back (set its life counter running).
    using SpawnCallback = void (*)(Particle& particle, CyclicFX& emitter, void* user);

    enum Channel { kRed = 0, kGreen = 1, kBlue = 2, kAlpha = 3, kChannelCount = 4 };

    // `capacity` dead slots; a capacity below 0 counts as 0.
    explicit CyclicFX(int32_t capacity);
    virtual ~CyclicFX() = default;
    CyclicFX(const CyclicFX&) = delete;
    CyclicFX& operator=(const CyclicFX&) = delete;

    // Loads the image or sprite set with texture coordinates (0,0)-(1,1) and keeps its size
    // at scale 1 (screen units) as the picture size. False (logged by the sprite) when no
    // picture is shown afterwards; the picture size then stays as it was.
    virtual bool SetTexture(const std::string& name);
    // Ages and moves every live particle and counts them.
    virtual void Update(float dt);
    // Draws the live particles counted by the last update, seen through a window whose
    // top-left corner is `offset` and whose side is 1 / scale. Nothing without slots or
    // live particles.
    virtual void Render(const math::Vec2& offset, float scale);
    virtual void SetPosition(const math::Vec2& origin) { m_origin = origin; }

    // The ring walk: every life span / capacity seconds (at least 0.0001) the next slot of
    // the ring is visited, and a dead one is handed to the spawn callback.
    void Emit(float dt);
    // A different capacity replaces every slot by a new dead one and restarts the ring;
    // the same capacity changes nothing.
    void SetCapacity(int32_t capacity);

    void SetSpawnCallback(SpawnCallback callback, void* user) {
        m_spawnCallback = callback;
        m_spawnUser = user;
    }
    void SetAdditive(bool on) { m_additive = on; }
    void SetGravity(const math::Vec2& gravity) { m_gravity = gravity; }
    void SetLifeSpan(float seconds) { m_lifeSpan = seconds; }
    // The curve of one channel over a particle's life (progress 0 to 1).
    math::CurveTable& GetCurve(Channel channel) { return m_curves[channel]; }
    const math::CurveTable& GetCurve(Channel channel) const { return m_curves[channel]; }

    const math::Vec2& GetPosition() const { return m_origin; }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetLiveCount() const { return m_liveCount; }
    std::vector<Particle>& GetParticles() { return m_particles; }
    const std::vector<Particle>& GetParticles() const { return m_particles; }
    const math::Vec2& GetTextureSize() const { return m_textureSize; }
    const ui::UISprite& GetSprite() const { return m_sprite; }
    const math::Vec2& GetWindowMin() const { return m_windowMin; }
    const math::Vec2& GetWindowMax() const { return m_windowMax; }

protected:
    // Sets one channel's curve to a constant over the whole life.
    void SetConstantCurve(Channel channel, float value);

    SpawnCallback m_spawnCallback = nullptr;
    void* m_spawnUser = nullptr;
    bool m_additive = false;
    math::Vec2 m_origin{0.0f, 0.0f};
    ui::UISprite m_sprite;
    math::Vec2 m_textureSize{0.0f, 0.0f};  // screen units at scale 1
    math::CurveTable m_curves[kChannelCount];
    std::vector<Particle> m_particles;
    math::Vec2 m_gravity{0.0f, 0.0f};
    int32_t m_capacity = 0;
    int32_t m_liveCount = 0;  // counted by the last update
    int32_t m_ringIndex = 0;
    float m_accumulator = 0.0f;
    float m_lifeSpan = 1.0f;  // seconds for one walk round the ring
    math::Vec2 m_windowMin{0.0f, 0.0f};
    math::Vec2 m_windowMax{1.0f, 1.0f};
};

}  // namespace vfx
