#pragma once
// part2d::P2DForce and its kinds: what acts on a group's particles every update (push,
// pull, wiggle, steer, reflect, kill). A force is made by keyword from a group's "Forces"
// table and written back to it; the group writes the keyword under "Type".
//
// | keyword     | class              | kind | keys                                        |
// | "linear"    | P2DForceLinear     | 0    | "Force"                                     |
// | "attractor" | P2DForceAttractor  | 1    | "Offset", "Magnitude", "AttractorType"      |
// | "path"      | P2DForcePath       | 2    | "Speed", "Amplitude", "ClosePath", "MinSpeed"|
// | "killplane" | P2DForceKillPlane  | 3    | "Height"                                    |
// | "sphereex"  | P2DForceSphereEx   | 4    | "Offset", "Magnitude", "BounceForce", "Action"|
// | "steer"     | P2DForceSteer      | 5    | "SteeringForce", "MaxSpeed", "Destination"  |
// | "barrier"   | P2DForceBarrier    | 6    | "Force", "Left", "Right", "Top", "Bottom"   |
// | "unienv"    | P2DForceUniEnv     | 7    | "Factor", "ApplyGravity"                    |
//
// Apply visits every alive particle of the array. Velocities are direction x speed; after
// a force changes one, the direction is renormalised and the speed is its length. A
// velocity that comes out exactly zero keeps the particle's direction at speed 0.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/part2d/particle.h"
#include "engine/core/math/vector.h"

namespace script {
class LuaRef;
class WriteLua;
}

namespace part2d {

class P2DForce {
public:
    enum Kind : int32_t {
        kLinear = 0,
        kAttractor = 1,
        kPath = 2,
        kKillPlane = 3,
        kSphereEx = 4,
        kSteer = 5,
        kBarrier = 6,
        kUniEnv = 7,
    };

    // A force of the keyword (compared lower-cased) with its constructor values; null for an
    // unknown keyword.
    static std::unique_ptr<P2DForce> Create(const std::string& keyword);

    explicit P2DForce(int32_t kind) : m_kind(kind) {}
    virtual ~P2DForce() = default;

    // Reads the keys; false makes the group discard the force.
    virtual bool Load(const script::LuaRef& table) = 0;
    // Writes the keys into the table the group opened.
    virtual bool Save(script::WriteLua& writer) const = 0;
    // Debug shapes around the point (screen units); kinds without shapes draw nothing.
    virtual bool DebugDraw(const math::Vec2& point) const;
    // Acts on every alive particle; origin is the system's origin (screen units).
    virtual bool Apply(const math::Vec2& origin, Particle* particles, int32_t count, float dt) = 0;
    virtual std::unique_ptr<P2DForce> Clone() const = 0;
    // Hands each adaptable value to the callback (aspect fitting while loading).
    virtual void EnumHandles(HandleCallback callback, void* user);

    int32_t GetKind() const { return m_kind; }
    // The factory keyword of the kind ("linear", ...).
    const char* GetKeyword() const;

private:
    int32_t m_kind;
};

// v += Force x dt.
class P2DForceLinear : public P2DForce {
public:
    P2DForceLinear() : P2DForce(kLinear) {}
    bool Load(const script::LuaRef& table) override;
    bool Save(script::WriteLua& writer) const override;
    bool DebugDraw(const math::Vec2& point) const override;
    bool Apply(const math::Vec2& origin, Particle* particles, int32_t count, float dt) override;
    std::unique_ptr<P2DForce> Clone() const override;
    void EnumHandles(HandleCallback callback, void* user) override;

    math::Vec2 m_force{0.0f, -9.8f};  // screen units per second squared
};

// Pulls towards origin + Offset: constant, linear, inverse-linear or inverse-square in the
// distance. Particles within 1e-6 of the centre are left alone (no direction to pull in).
class P2DForceAttractor : public P2DForce {
public:
    enum Type : int32_t { kConstant = 0, kLinearType = 1, kInvLinear = 2, kInvSqr = 3 };
    static constexpr float kMinDistance = 1e-6f;

    P2DForceAttractor() : P2DForce(kAttractor) {}
    bool Load(const script::LuaRef& table) override;
    bool Save(script::WriteLua& writer) const override;
    bool DebugDraw(const math::Vec2& point) const override;
    bool Apply(const math::Vec2& origin, Particle* particles, int32_t count, float dt) override;
    std::unique_ptr<P2DForce> Clone() const override;
    void EnumHandles(HandleCallback callback, void* user) override;
    // Lower-cases the text; an unknown text keeps the current type.
    void SetTypeName(const std::string& text);
    static const char* TypeName(int32_t type);

    math::Vec2 m_offset{0.0f, 0.0f};
    float m_magnitude = 1.0f;
    int32_t m_type = kConstant;
};

// A wiggle across the direction of motion over the particle's life.
class P2DForcePath : public P2DForce {
public:
    P2DForcePath() : P2DForce(kPath) {}
    bool Load(const script::LuaRef& table) override;
    bool Save(script::WriteLua& writer) const override;
    bool Apply(const math::Vec2& origin, Particle* particles, int32_t count, float dt) override;
    std::unique_ptr<P2DForce> Clone() const override;

    float m_speed = 1.0f;
    float m_amplitude = 1.0f;
    bool m_closePath = false;
    float m_minSpeed = 0.0f;
};

// Particles below the line y = Height (absolute screen units) die.
class P2DForceKillPlane : public P2DForce {
public:
    P2DForceKillPlane() : P2DForce(kKillPlane) {}
    bool Load(const script::LuaRef& table) override;
    bool Save(script::WriteLua& writer) const override;
    bool DebugDraw(const math::Vec2& point) const override;
    bool Apply(const math::Vec2& origin, Particle* particles, int32_t count, float dt) override;
    std::unique_ptr<P2DForce> Clone() const override;
    void EnumHandles(HandleCallback callback, void* user) override;

    float m_height = 0.0f;
};

// A sphere around origin + Offset of radius Magnitude that pushes particles out to its
// surface, bounces them off it or kills them.
class P2DForceSphereEx : public P2DForce {
public:
    enum Action : int32_t { kMove = 0, kBounce = 1, kKill = 2 };

    P2DForceSphereEx() : P2DForce(kSphereEx) {}
    bool Load(const script::LuaRef& table) override;
    bool Save(script::WriteLua& writer) const override;
    bool DebugDraw(const math::Vec2& point) const override;
    bool Apply(const math::Vec2& origin, Particle* particles, int32_t count, float dt) override;
    std::unique_ptr<P2DForce> Clone() const override;
    void EnumHandles(HandleCallback callback, void* user) override;
    static const char* ActionName(int32_t action);

    math::Vec2 m_offset{0.0f, 0.0f};
    float m_magnitude = 0.1f;  // radius, screen units
    float m_bounceForce = 0.9f;
    int32_t m_action = kMove;
};

// Steers particles at a fixed speed relative to Destination (absolute screen units).
class P2DForceSteer : public P2DForce {
public:
    P2DForceSteer() : P2DForce(kSteer) {}
    bool Load(const script::LuaRef& table) override;
    bool Save(script::WriteLua& writer) const override;
    bool Apply(const math::Vec2& origin, Particle* particles, int32_t count, float dt) override;
    std::unique_ptr<P2DForce> Clone() const override;
    void EnumHandles(HandleCallback callback, void* user) override;

    float m_steeringForce = 1.0f;
    float m_maxSpeed = 1.0f;
    math::Vec2 m_destination{0.0f, 0.0f};
};

// An absolute box whose sides reflect particles, their speed times Force on each bounce.
class P2DForceBarrier : public P2DForce {
public:
    P2DForceBarrier() : P2DForce(kBarrier) {}
    bool Load(const script::LuaRef& table) override;
    bool Save(script::WriteLua& writer) const override;
    bool DebugDraw(const math::Vec2& point) const override;
    bool Apply(const math::Vec2& origin, Particle* particles, int32_t count, float dt) override;
    std::unique_ptr<P2DForce> Clone() const override;
    void EnumHandles(HandleCallback callback, void* user) override;

    float m_force = 0.5f;
    float m_left = -1.0f;
    float m_right = 2.0f;
    float m_top = -1.0f;
    float m_bottom = 2.0f;
};

// The active environment's wind (and gravity) times Factor.
class P2DForceUniEnv : public P2DForce {
public:
    P2DForceUniEnv() : P2DForce(kUniEnv) {}
    // False for a factor of 0 or less.
    bool Load(const script::LuaRef& table) override;
    bool Save(script::WriteLua& writer) const override;
    bool Apply(const math::Vec2& origin, Particle* particles, int32_t count, float dt) override;
    std::unique_ptr<P2DForce> Clone() const override;

    float m_factor = 1.0f;
    bool m_applyGravity = false;
};

}  // namespace part2d
