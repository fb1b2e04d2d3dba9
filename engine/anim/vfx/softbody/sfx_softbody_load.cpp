// Reading a soft body's definition file ("Softbody" table) and its pre-simulation.
#include <algorithm>

#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "engine/anim/vfx/softbody/sfx_softbody_cache.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/random.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/state_cache.h"

namespace vfx {

namespace SH = script::ScriptHelper;

namespace {

// Below this many seconds the pre-simulation is not worth a step.
constexpr float kShortestStartTime = 0.001f;

using ForceList = std::vector<std::unique_ptr<SFXSoftbodyForce>>;

// A table whose "Type" names a force kind becomes a force of the list; others are skipped.
void AddForce(const script::LuaRef& table, SFXSoftbody* body, ForceList& out) {
    // A missing "Type" reads as "invalid", which Create answers with null, so the table is skipped
    // like one of an unknown kind.
    std::unique_ptr<SFXSoftbodyForce> force =
        SFXSoftbodyForce::Create(SH::GetTableString(table, "Type", "invalid"), body);
    if (!force) return;
    force->Load(table);
    out.push_back(std::move(force));
}

// The first nil ends the list; an element that is not a table is passed over without ending it.
void ReadForces(const script::LuaRef& array, SFXSoftbody* body, ForceList& out) {
    if (!array.IsTable()) return;
    for (int32_t i = 1;; ++i) {
        const script::LuaRef table = SH::GetTableElement(array, i);
        if (table.IsNil()) break;
        if (table.IsTable()) AddForce(table, body, out);
    }
}

}  // namespace

// The keys of a definition file, read before anything is built.
struct SFXSoftbody::Definition {
    std::string image;
    std::string type;
    std::string clamping;
    // The default lies outside the accepted ranges on purpose of no key: ApplyDefinition clamps
    // it.
    math::Vec2 tension{0.0f, 0.0f};
    int32_t columns = 0;
    int32_t rows = 0;
    float tilt = 0.0f;
    float mass = 1.0f;
    float springStrength = 3.0f;
    float gravity = 1.0f;
    float friction = 0.2f;
    bool canOverlap = true;
    bool hasFloor = false;
    math::Vec2 startTime{0.0f, 0.0f};
    // These references point into the Lua state, so a Definition must be destroyed before that
    // state is released.
    script::LuaRef forces;
    script::LuaRef singleForce;  // "Force", read only without "Forces"
    script::LuaRef clickForces;
};

// Runs in three stages: read and check the keys, build the body from them, then settle it. The
// body is changed only after the whole definition has passed, so a rejected file leaves it as it
// was.
bool SFXSoftbody::Load(const std::string& file, bool useCache) {
    script::StateCache& states = script::StateCache::Instance();
    lua_State* state = states.Load(file);
    if (!state) {
        LOG_WARNING << "Unable to load soft body " << file;
        return false;
    }
    bool built = false;
    {
        Definition definition;
        if (ReadDefinition(state, file, definition)) {
            ApplyDefinition(definition);
            built = true;
        }
    }  // the table references go before the state is given back
    if (built) PreSimulate(file, useCache);
    // Reached by both the accepted and the rejected definition, so each state obtained above is
    // given back once.
    states.Release(state);
    return built;
}

// Writes only to out. Missing optional keys get the defaults given here; a missing image, size or
// an unusable number makes the definition fail.
bool SFXSoftbody::ReadDefinition(lua_State* state, const std::string& file, Definition& out) const {
    const script::LuaRef table = SH::GetGlobalTable(state, "Softbody");
    if (!table.IsTable()) {
        LOG_WARNING << "Soft body " << file << " has no Softbody table";
        return false;
    }
    out.image = SH::GetTableString(table, "Image", "");
    out.type = SH::GetTableString(table, "Type", "rigid");
    out.clamping = SH::GetTableString(table, "Clamping", "");
    out.tension = SH::GetTableVec2(table, "SpringTension", math::Vec2(0.0f, 0.0f));
    out.columns = SH::GetTableInt(table, "Width", 0);
    out.rows = SH::GetTableInt(table, "Height", 0);
    out.tilt = SH::GetTableFloat(table, "Tilt", 0.0f);
    out.mass = SH::GetTableFloat(table, "Mass", 1.0f);
    out.springStrength = SH::GetTableFloat(table, "SpringStrength", 3.0f);
    out.gravity = SH::GetTableFloat(table, "Gravity", 1.0f);
    out.friction = SH::GetTableFloat(table, "Friction", 0.2f);
    out.canOverlap = SH::GetTableBool(table, "CanOverlap", true);
    out.hasFloor = SH::GetTableBool(table, "HasFloor", false);
    out.startTime = SH::GetTableVec2(table, "StartTime", math::Vec2(0.0f, 0.0f));
    out.forces = SH::GetSubTable(table, "Forces");
    // "Force" is looked up only when "Forces" is absent, so a file with both does not get the
    // single force as well.
    if (out.forces.IsNil()) out.singleForce = SH::GetSubTable(table, "Force");
    out.clickForces = SH::GetSubTable(table, "ClickForces");
    // The negated comparisons also turn away NaN, which a plain "<= 0" test would let through.
    if (out.image.empty() || out.type.empty() || out.columns <= 0 || out.rows <= 0 || !(out.mass > 0.0f) ||
        !(out.springStrength > 0.0f) || !(out.friction > 0.0f)) {
        LOG_WARNING << "Soft body " << file
                    << " is incomplete (Image, Type, Width, Height, Mass, SpringStrength, Friction)";
        return false;
    }
    if (!FitsDrawArrays(out.columns, out.rows)) {
        LOG_WARNING << "Soft body " << file << " is too large to draw: " << out.columns << " x " << out.rows
                    << " nodes";
        return false;
    }
    return true;
}

void SFXSoftbody::ApplyDefinition(const Definition& definition) {
    // Without the key the tension is (0, 0), which becomes (0.0001, 1). A given (0.5, 3) becomes
    // (0.5, 2).
    m_springTension =
        math::Vec2(std::clamp(definition.tension.x, 0.0001f, 1.0f), std::clamp(definition.tension.y, 1.0f, 2.0f));
    m_gravity = definition.gravity;
    m_friction = definition.friction;
    m_noOverlap = !definition.canOverlap;
    m_hasFloor = definition.hasFloor;
    SetTilt(definition.tilt);
    // The nodes must exist before the clamping can pin any of them, so Build comes ahead of
    // SetClamping.
    Build(definition.image, definition.columns, definition.rows, SpringPatternFromName(definition.type),
          definition.mass, definition.springStrength);
    const int32_t pinned = PinnedSetFromName(definition.clamping);
    if (pinned != 0) SetClamping(pinned, false);
    ReadForces(definition.forces, this, m_forces);
    // The reference stays nil unless ReadDefinition looked for "Force", so this adds at most one
    // force.
    if (definition.singleForce.IsTable()) AddForce(definition.singleForce, this, m_forces);
    ReadForces(definition.clickForces, this, m_clickForces);
    m_startTimeRange = definition.startTime;
}

// A body at rest looks wrong for its first seconds: it runs a random while first, or takes
// the settled state the cache holds for the file.
void SFXSoftbody::PreSimulate(const std::string& file, bool useCache) {
    // A hit ends the work here: no start time is drawn and no simulation runs. A miss, also one
    // for lack of nodes in this mode, falls through to the simulation.
    if (useCache && SFXSoftbodyCache::Instance().Apply(file, *this)) return;
    const float t = math::Random::Instance().RangeFloat(m_startTimeRange.x, m_startTimeRange.y);
    // Without a "StartTime" the range is (0, 0), so t is 0 and the body stays as built. Nothing is
    // stored then either, which keeps unsettled states out of the cache.
    if (t <= kShortestStartTime) return;
    Update(t);
    // Stored under the same key that Apply looks up, so the next load of this file in the same
    // mode can skip the simulation.
    if (useCache) SFXSoftbodyCache::Instance().Store(file, *this);
}

}  // namespace vfx
