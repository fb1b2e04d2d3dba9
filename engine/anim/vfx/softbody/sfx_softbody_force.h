#pragma once
// The forces of a soft body's definition: wind gusts that push every node sideways, and a
// travelling wave that moves the free nodes up and down. A force belongs to one body, reads
// the body's ramp and rest layout, and can hand its running state to the soft-body cache.
//
//   Softbody = { ..., Forces = { { Type = "wind", Duration = {0.5, 2}, Delay = {0, 1},
//                                  Acceleration = {0.05, 0.2}, Smoothening = 0.25 },
//                                { Type = "wave", Amplitude = 0.002, HorzScale = 4, TimeScale = 1 } } }

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/softbody/sfx_softbody_parts.h"
#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/core/script/lua_ref.h"

namespace num {
class ParamSet;
}

namespace vfx {

class SFXSoftbody;

class SFXSoftbodyForce {
public:
    explicit SFXSoftbodyForce(SFXSoftbody* body) : m_body(body) {}
    virtual ~SFXSoftbodyForce() = default;
    SFXSoftbodyForce(const SFXSoftbodyForce&) = delete;
    SFXSoftbodyForce& operator=(const SFXSoftbodyForce&) = delete;

    // Back to the force's start (a new gust, a wave at phase 0).
    virtual void Restart() {}
    // Advances the force's own timing by dt seconds.
    virtual void Tick(float /*dt*/) {}
    // A hook on the springs before they act; neither kind uses it.
    virtual void ApplyToSprings(SFXSoftbodySpringList& /*springs*/) {}
    // Acts on the nodes for dt seconds.
    virtual void Apply(float dt, SFXSoftbodyNodeList& nodes) = 0;
    // Reads the force's keys from its definition table, then restarts.
    virtual void Load(const script::LuaRef& table) = 0;
    // The running state for the soft-body cache: an empty set leaves the force as it is.
    virtual void LoadState(const num::ParamSet& /*state*/) {}
    virtual void SaveState(num::ParamSet& /*state*/) {}

    // "wind" or "wave" (any case): a new force of that kind; null for any other type.
    static std::unique_ptr<SFXSoftbodyForce> Create(const std::string& type, SFXSoftbody* body);

protected:
    SFXSoftbody* m_body;  // not owned
};

// Gusts: blows for a random duration with a random strength, pauses for a random delay,
// and blows again. Smoothing eases each gust in and out over that fraction of its length.
class SFXSoftbodyForceWind : public SFXSoftbodyForce {
public:
    static constexpr float kMaxSmoothing = 0.5f;

    explicit SFXSoftbodyForceWind(SFXSoftbody* body) : SFXSoftbodyForce(body) {}

    void Restart() override;
    void Tick(float dt) override;
    void Apply(float dt, SFXSoftbodyNodeList& nodes) override;
    void Load(const script::LuaRef& table) override;
    // "Progress" (remaining, duration) and "Force"; only a blowing wind has a state.
    void LoadState(const num::ParamSet& state) override;
    void SaveState(num::ParamSet& state) override;

    // The sideways acceleration the nodes get now (screen units per second squared).
    float CurrentForce() const;
    bool IsBlowing() const { return m_blowing; }
    float GetStrength() const { return m_strength; }
    float GetSmoothing() const { return m_smoothing; }
    const math::Counter& GetTimer() const { return m_timer; }
    // For a caller that sets up a gust by hand (tests, tools).
    void SetGust(float duration, float remaining, float strength, float smoothing);

private:
    math::Vec2 m_durationRange{0.1f, 1.0f};  // seconds
    math::Vec2 m_delayRange{0.0f, 1.0f};     // seconds
    math::Vec2 m_strengthRange{0.01f, 0.1f};
    math::Counter m_timer;
    float m_strength = 0.0f;
    float m_smoothing = -1.0f;  // fraction of the gust; not above 0: no easing
    bool m_blowing = false;
};

// A sine wave along x, moving free nodes vertically. Each node remembers the offset it was
// given last, so the wave never makes the body drift.
class SFXSoftbodyForceWave : public SFXSoftbodyForce {
public:
    explicit SFXSoftbodyForceWave(SFXSoftbody* body) : SFXSoftbodyForce(body) {}

    void Restart() override;
    void Apply(float dt, SFXSoftbodyNodeList& nodes) override;
    void Load(const script::LuaRef& table) override;

    float GetPhase() const { return m_phase; }

private:
    float m_phase = 0.0f;            // in turns
    float m_amplitude = 0.0f;        // screen units
    float m_horizontalScale = 0.0f;  // turns per screen unit of rest x
    float m_timeScale = 1.0f;        // turns per second
    std::vector<float> m_offsets;    // one per node, made on first use (empty until then)
};

}  // namespace vfx
