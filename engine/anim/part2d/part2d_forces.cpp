/*
 * Changes the motion of particles through interchangeable forces: Create picks a class by keyword,
 * Load fills it from a table, and Apply runs over the particle array, skipping slots that are not
 * alive. A particle holds a heading and a speed, so some forces add to the combined velocity while
 * others edit heading, speed or position directly. Forces that kill only set the dying mark.
 * EnumHandles lends out points so that a callback, such as the aspect fit during loading, can
 * rewrite them in place. Clone copies a force with all its settings.
 */
#include "engine/anim/part2d/part2d_forces.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/vfx/unified_environment.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/strings/string_util.h"
#include "engine/graphics/debugdraw/dd_manager.h"

namespace part2d {

namespace sh = script::ScriptHelper;

namespace {

// Factory keywords by kind.
constexpr const char* kKeywords[] = {"linear", "attractor", "path",    "killplane",
                                     "sphereex", "steer",   "barrier", "unienv"};

// Sets the velocity; one that comes out exactly zero keeps the direction at speed 0.
void SetVelocity(Particle& p, const math::Vec2& v) { p.SetVelocity(v); }

// A zero vector stays zero instead of being divided by 0. The path and steer forces test for that
// result and keep the old heading.
math::Vec2 Normalised(const math::Vec2& v) {
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : math::Vec2{0.0f, 0.0f};
}

float Dot(const math::Vec2& a, const math::Vec2& b) { return a.x * b.x + a.y * b.y; }

}  // namespace

// ---- factory and base ----

std::unique_ptr<P2DForce> P2DForce::Create(const std::string& keyword) {
    const std::string key = util::ToLower(keyword);
    if (key == "linear") return std::make_unique<P2DForceLinear>();
    if (key == "attractor") return std::make_unique<P2DForceAttractor>();
    if (key == "path") return std::make_unique<P2DForcePath>();
    if (key == "killplane") return std::make_unique<P2DForceKillPlane>();
    if (key == "sphereex") return std::make_unique<P2DForceSphereEx>();
    if (key == "steer") return std::make_unique<P2DForceSteer>();
    if (key == "barrier") return std::make_unique<P2DForceBarrier>();
    if (key == "unienv") return std::make_unique<P2DForceUniEnv>();
    return nullptr;
}

const char* P2DForce::GetKeyword() const {
    // The check guards the lookup below. The entries of kKeywords must stay in the order of the
    // kind values, or Save and Create would disagree about a force.
    if (m_kind < 0 || m_kind > kUniEnv) return "linear";
    return kKeywords[m_kind];
}

bool P2DForce::DebugDraw(const math::Vec2&) const { return true; }

void P2DForce::EnumHandles(HandleCallback, void*) {}

// ---- linear ----

bool P2DForceLinear::Load(const script::LuaRef& table) {
    m_force = sh::GetTableVec2(table, "Force", {0.0f, -0.98f});
    return true;
}

bool P2DForceLinear::Save(script::WriteLua& writer) const {
    writer.WriteVec2("Force", m_force);
    return true;
}

bool P2DForceLinear::DebugDraw(const math::Vec2& point) const {
    dd::Manager::Instance().AddLine2D(point, point + m_force * 0.1f, 0xFFFF0000u);
    return true;
}

bool P2DForceLinear::Apply(const math::Vec2&, Particle* particles, int32_t count, float dt) {
    // The force acts as an acceleration: over 0.1 s the default (0, -0.98) adds (0, -0.098) to
    // each velocity.
    const math::Vec2 push = m_force * dt;
    for (int32_t i = 0; i < count; ++i) {
        Particle& p = particles[i];
        if (p.alive) SetVelocity(p, p.Velocity() + push);
    }
    return true;
}

std::unique_ptr<P2DForce> P2DForceLinear::Clone() const { return std::make_unique<P2DForceLinear>(*this); }

void P2DForceLinear::EnumHandles(HandleCallback callback, void* user) {
    // Passed as a width because its x is an amount and not a place on the screen.
    callback(m_force, HandleKind::kWidth, user);
}

// ---- attractor ----

void P2DForceAttractor::SetTypeName(const std::string& text) {
    // An unknown name leaves the current type as it was; a missing key arrives from Load as
    // Constant.
    const std::string name = util::ToLower(text);
    if (name == "constant") m_type = kConstant;
    else if (name == "linear") m_type = kLinearType;
    else if (name == "invlinear") m_type = kInvLinear;
    else if (name == "invsqr") m_type = kInvSqr;
}

const char* P2DForceAttractor::TypeName(int32_t type) {
    switch (type) {
        case kLinearType: return "Linear";
        case kInvLinear: return "InvLinear";
        case kInvSqr: return "InvSqr";
        // Also covers kConstant. The mixed spellings here read back correctly because SetTypeName
        // lowers the case first.
        default: return "constant";
    }
}

bool P2DForceAttractor::Load(const script::LuaRef& table) {
    m_offset = sh::GetTableVec2(table, "Offset", {0.0f, 0.0f});
    m_magnitude = sh::GetTableFloat(table, "Magnitude", 1.0f);
    SetTypeName(sh::GetTableString(table, "AttractorType", "Constant"));
    return true;
}

bool P2DForceAttractor::Save(script::WriteLua& writer) const {
    writer.WriteString("AttractorType", TypeName(m_type));
    writer.WriteVec2("Offset", m_offset);
    writer.WriteFloat("Magnitude", m_magnitude);
    return true;
}

bool P2DForceAttractor::DebugDraw(const math::Vec2& point) const {
    dd::Manager::Instance().AddCircle2D(point + m_offset, m_magnitude * 0.1f, 0xFFFFFFFFu);
    return true;
}

bool P2DForceAttractor::Apply(const math::Vec2& origin, Particle* particles, int32_t count, float dt) {
    const math::Vec2 centre = origin + m_offset;
    const float k = m_magnitude * dt;
    for (int32_t i = 0; i < count; ++i) {
        Particle& p = particles[i];
        if (!p.alive) continue;
        const math::Vec2 d = centre - p.position;
        const float distance = d.Length();
        // At the centre there is no direction to pull in (and the inverse kinds would divide
        // by zero): such a particle coasts.
        if (distance < kMinDistance) continue;
        // d still has the length of the distance, so each factor divides by one power more than
        // its law names. With k 0.1 and distance 0.5, the velocity gains 0.1 for constant, 0.05
        // for linear, 0.2 for inverse linear and 0.4 for inverse square.
        float factor = k;
        switch (m_type) {
            case kConstant: factor = k / distance; break;
            case kLinearType: factor = k; break;
            case kInvLinear: factor = k / (distance * distance); break;
            case kInvSqr: factor = k / (distance * distance * distance); break;
        }
        SetVelocity(p, p.Velocity() + d * factor);
    }
    return true;
}

std::unique_ptr<P2DForce> P2DForceAttractor::Clone() const {
    return std::make_unique<P2DForceAttractor>(*this);
}

void P2DForceAttractor::EnumHandles(HandleCallback callback, void* user) {
    callback(m_offset, HandleKind::kWidth, user);
}

// ---- path ----

bool P2DForcePath::Load(const script::LuaRef& table) {
    m_speed = sh::GetTableFloat(table, "Speed", 1.0f);
    m_amplitude = sh::GetTableFloat(table, "Amplitude", 1.0f);
    m_closePath = sh::GetTableBool(table, "ClosePath", false);
    m_minSpeed = sh::GetTableFloat(table, "MinSpeed", 0.0f);
    return true;
}

bool P2DForcePath::Save(script::WriteLua& writer) const {
    writer.WriteFloat("Speed", m_speed);
    writer.WriteFloat("Amplitude", m_amplitude);
    writer.WriteInt("ClosePath", m_closePath ? 1 : 0);
    writer.WriteFloat("MinSpeed", m_minSpeed);
    return true;
}

bool P2DForcePath::Apply(const math::Vec2&, Particle* particles, int32_t count, float) {
    for (int32_t i = 0; i < count; ++i) {
        Particle& p = particles[i];
        if (!p.alive) continue;
        const float t = p.life.GetProgress();
        // The wave runs over the particle's life and not over clock time: as t goes from 0 to 1, a
        // Speed of 6.28 gives one full swing.
        float wiggle = m_amplitude * std::sin(m_speed * t);
        // This second sine is 0 at t 0, about 1 halfway and almost 0 at t 1, so the sideways turn
        // fades in and out again.
        if (m_closePath) wiggle *= std::sin(3.14f * t);
        p.speed = std::max(p.speed, m_minSpeed);
        const math::Vec2 across{p.direction.y, -p.direction.x};
        // Both parts carry the speed, so above 0 it cancels out and the wiggle alone sets the
        // angle: a wiggle of 1 turns the heading by 45 degrees. At speed 0 the sum is zero and the
        // heading stays.
        const math::Vec2 turned = Normalised(p.direction * p.speed + across * (p.speed * wiggle));
        if (turned.x != 0.0f || turned.y != 0.0f) p.direction = turned;
    }
    return true;
}

std::unique_ptr<P2DForce> P2DForcePath::Clone() const { return std::make_unique<P2DForcePath>(*this); }

// ---- kill plane ----

bool P2DForceKillPlane::Load(const script::LuaRef& table) {
    m_height = sh::GetTableFloat(table, "Height", 0.0f);
    return true;
}

bool P2DForceKillPlane::Save(script::WriteLua& writer) const {
    writer.WriteFloat("Height", m_height);
    return true;
}

bool P2DForceKillPlane::DebugDraw(const math::Vec2& point) const {
    dd::Manager::Instance().AddLine2D({-1.0f, m_height}, point + math::Vec2{1.0f, m_height},
                                      0xFFFFFFFFu);
    return true;
}

bool P2DForceKillPlane::Apply(const math::Vec2&, Particle* particles, int32_t count, float) {
    for (int32_t i = 0; i < count; ++i) {
        Particle& p = particles[i];
        // A particle exactly at the height is spared. A marked one is still alive here, so forces
        // applied after this one keep acting on it.
        if (p.alive && p.position.y > m_height) p.dying = 1;
    }
    return true;
}

std::unique_ptr<P2DForce> P2DForceKillPlane::Clone() const {
    return std::make_unique<P2DForceKillPlane>(*this);
}

void P2DForceKillPlane::EnumHandles(HandleCallback callback, void* user) {
    // The height is lent out as the y of a point. The aspect fit changes only x, so it leaves the
    // plane where it was authored; a callback that changes y moves it.
    math::Vec2 point{0.0f, m_height};
    callback(point, HandleKind::kPosition, user);
    m_height = point.y;
}

// ---- sphere ----

const char* P2DForceSphereEx::ActionName(int32_t action) {
    if (action == kBounce) return "bounce";
    if (action == kKill) return "kill";
    return "move";
}

bool P2DForceSphereEx::Load(const script::LuaRef& table) {
    m_offset = sh::GetTableVec2(table, "Offset", {0.0f, 0.0f});
    m_magnitude = sh::GetTableFloat(table, "Magnitude", 0.1f);
    m_bounceForce = sh::GetTableFloat(table, "BounceForce", 0.9f);
    const std::string action = util::ToLower(sh::GetTableString(table, "Action", "Move"));
    // Any other text means move, which sets particles on the surface and leaves heading and speed
    // alone.
    m_action = action == "bounce" ? kBounce : action == "kill" ? kKill : kMove;
    return true;
}

bool P2DForceSphereEx::Save(script::WriteLua& writer) const {
    writer.WriteVec2("Offset", m_offset);
    writer.WriteFloat("Magnitude", m_magnitude);
    writer.WriteFloat("BounceForce", m_bounceForce);
    writer.WriteString("Action", ActionName(m_action));
    return true;
}

bool P2DForceSphereEx::DebugDraw(const math::Vec2& point) const {
    dd::Manager::Instance().AddCircle2D(point + m_offset, m_magnitude, 0x0050FF00u);
    return true;
}

bool P2DForceSphereEx::Apply(const math::Vec2& origin, Particle* particles, int32_t count, float) {
    const math::Vec2 centre = origin + m_offset;
    const float radius = m_magnitude;
    const float radiusSq = radius * radius;
    for (int32_t i = 0; i < count; ++i) {
        Particle& p = particles[i];
        if (!p.alive) continue;
        const math::Vec2 d = centre - p.position;
        if (Dot(d, d) >= radiusSq) continue;
        if (m_action == kKill) {
            p.dying = 1;
            continue;
        }
        // A particle exactly at the centre leaves along its own heading.
        math::Vec2 n = Normalised(d);
        if (n.x == 0.0f && n.y == 0.0f) n = math::Vec2{-p.direction.x, -p.direction.y};
        // n points inward, so one radius back along it is the surface on the particle's own side.
        // With centre (0.5, 0.5) and radius 0.1, a particle at (0.45, 0.5) lands at (0.4, 0.5).
        p.position = centre - n * radius;
        if (m_action != kBounce) continue;
        // This is the mirrored heading with its sign reversed; the negative speed below reverses
        // it once more. With n and heading both (1, 0) and speed 1, the heading stays (1, 0) and
        // the speed becomes -0.9 at the default BounceForce, so the particle goes back the way it
        // came.
        const math::Vec2 reflected = n * (2.0f * Dot(p.direction, n)) - p.direction;
        const float length = reflected.Length();
        if (length <= 0.0f) continue;
        p.direction = reflected * (1.0f / length);
        // The length makes up for the normalising one line earlier, so the velocity does not
        // depend on it.
        p.speed = -m_bounceForce * p.speed * length;
    }
    return true;
}

std::unique_ptr<P2DForce> P2DForceSphereEx::Clone() const {
    return std::make_unique<P2DForceSphereEx>(*this);
}

void P2DForceSphereEx::EnumHandles(HandleCallback callback, void* user) {
    callback(m_offset, HandleKind::kWidth, user);
}

// ---- steer ----

bool P2DForceSteer::Load(const script::LuaRef& table) {
    m_steeringForce = sh::GetTableFloat(table, "SteeringForce", 1.0f);
    m_maxSpeed = sh::GetTableFloat(table, "MaxSpeed", 1.0f);
    m_destination = sh::GetTableVec2(table, "Destination", {0.0f, 0.0f});
    return true;
}

bool P2DForceSteer::Save(script::WriteLua& writer) const {
    writer.WriteFloat("SteeringForce", m_steeringForce);
    writer.WriteFloat("MaxSpeed", m_maxSpeed);
    writer.WriteVec2("Destination", m_destination);
    return true;
}

bool P2DForceSteer::Apply(const math::Vec2&, Particle* particles, int32_t count, float dt) {
    const float k = dt * m_steeringForce;
    for (int32_t i = 0; i < count; ++i) {
        Particle& p = particles[i];
        if (!p.alive) continue;
        // a points away from the destination, and subtracting it turns the particle towards it.
        // With the destination at (0, 0), a particle at (1, 0), velocity (0, 1), MaxSpeed 1 and k
        // 0.5, the sum is (-0.5, 1.5): still mostly along the old course, but now leaning to the
        // target.
        const math::Vec2 a = Normalised(p.position - m_destination) * m_maxSpeed;
        const math::Vec2 v = p.Velocity();
        const math::Vec2 steered = Normalised(v - (a - v) * k);
        if (steered.x != 0.0f || steered.y != 0.0f) p.direction = steered;
        // The speed is replaced and not blended, so a steered particle moves at MaxSpeed from the
        // first call on, whatever its launch speed was.
        p.speed = m_maxSpeed;
    }
    return true;
}

std::unique_ptr<P2DForce> P2DForceSteer::Clone() const { return std::make_unique<P2DForceSteer>(*this); }

void P2DForceSteer::EnumHandles(HandleCallback callback, void* user) {
    // Apply ignores the origin and reads the destination as a fixed point, hence a position and
    // not a width.
    callback(m_destination, HandleKind::kPosition, user);
}

// ---- barrier ----

bool P2DForceBarrier::Load(const script::LuaRef& table) {
    m_force = sh::GetTableFloat(table, "Force", 0.5f);
    // The default edges, -1 and 2, lie one whole screen beyond the visible range of 0 to 1.
    m_left = sh::GetTableFloat(table, "Left", -1.0f);
    m_right = sh::GetTableFloat(table, "Right", 2.0f);
    m_top = sh::GetTableFloat(table, "Top", -1.0f);
    m_bottom = sh::GetTableFloat(table, "Bottom", 2.0f);
    return true;
}

bool P2DForceBarrier::Save(script::WriteLua& writer) const {
    writer.WriteFloat("Force", m_force);
    writer.WriteFloat("Left", m_left);
    writer.WriteFloat("Right", m_right);
    writer.WriteFloat("Top", m_top);
    writer.WriteFloat("Bottom", m_bottom);
    return true;
}

bool P2DForceBarrier::DebugDraw(const math::Vec2&) const {
    dd::Manager::Instance().AddBox2D({m_left, m_top}, {m_right, m_bottom}, 0xFFFF0000u);
    return true;
}

bool P2DForceBarrier::Apply(const math::Vec2&, Particle* particles, int32_t count, float) {
    for (int32_t i = 0; i < count; ++i) {
        Particle& p = particles[i];
        if (!p.alive) continue;
        bool bounced = false;
        if (p.position.x < m_left) {
            p.position.x = m_left;
            // The heading flips only when it points out of the box. A particle already heading
            // back in is just set on the edge and keeps its speed.
            if (p.direction.x < 0.0f) { p.direction.x = -p.direction.x; bounced = true; }
        } else if (p.position.x > m_right) {
            p.position.x = m_right;
            if (p.direction.x > 0.0f) { p.direction.x = -p.direction.x; bounced = true; }
        }
        if (p.position.y < m_top) {
            p.position.y = m_top;
            if (p.direction.y < 0.0f) { p.direction.y = -p.direction.y; bounced = true; }
        } else if (p.position.y > m_bottom) {
            p.position.y = m_bottom;
            if (p.direction.y > 0.0f) { p.direction.y = -p.direction.y; bounced = true; }
        }
        // Damped once per call, even in a corner where both axes flip: at Force 0.5 a speed of 2
        // becomes 1, not 0.5.
        if (bounced) p.speed *= m_force;
    }
    return true;
}

std::unique_ptr<P2DForce> P2DForceBarrier::Clone() const { return std::make_unique<P2DForceBarrier>(*this); }

void P2DForceBarrier::EnumHandles(HandleCallback callback, void* user) {
    math::Vec2 topLeft{m_left, m_top};
    math::Vec2 bottomRight{m_right, m_bottom};
    // The corners are edited as copies and written back only after both calls return true, so a
    // false from either leaves the whole box unchanged.
    if (!callback(topLeft, HandleKind::kPosition, user)) return;
    if (!callback(bottomRight, HandleKind::kPosition, user)) return;
    m_left = topLeft.x;
    m_top = topLeft.y;
    m_right = bottomRight.x;
    m_bottom = bottomRight.y;
}

// ---- unified environment ----

bool P2DForceUniEnv::Load(const script::LuaRef& table) {
    m_factor = sh::GetTableFloat(table, "Factor", 1.0f);
    m_applyGravity = sh::GetTableBool(table, "ApplyGravity", false);
    // The other loads here return true in any case; this one reports a Factor of 0 or less as
    // failure, and Apply does nothing for such a factor either.
    return m_factor > 0.0f;
}

bool P2DForceUniEnv::Save(script::WriteLua& writer) const {
    writer.WriteFloat("Factor", m_factor);
    writer.WriteInt("ApplyGravity", m_applyGravity ? 1 : 0);
    return true;
}

bool P2DForceUniEnv::Apply(const math::Vec2&, Particle* particles, int32_t count, float dt) {
    if (m_factor <= 0.0f) return true;
    math::Vec2 wind;
    math::Vec2 gravity;
    if (!vfx::VFXUnifiedEnvironment::Instance().GetForces(&wind, &gravity)) return true;
    // Wind of (0.2, 0) with Factor 0.5 and dt 0.1 adds (0.01, 0) to each velocity. The push is the
    // same for all particles, so it is worked out once before the loop.
    const math::Vec2 push = (m_applyGravity ? wind + gravity : wind) * (m_factor * dt);
    for (int32_t i = 0; i < count; ++i) {
        Particle& p = particles[i];
        if (p.alive) SetVelocity(p, p.Velocity() + push);
    }
    return true;
}

std::unique_ptr<P2DForce> P2DForceUniEnv::Clone() const { return std::make_unique<P2DForceUniEnv>(*this); }

}  // namespace part2d
