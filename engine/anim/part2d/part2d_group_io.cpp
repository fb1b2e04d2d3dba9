// Reading, writing and copying a particle group's settings.

#include <algorithm>

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_die.h"
#include "engine/anim/part2d/part2d_forces.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"

namespace part2d {

namespace sh = script::ScriptHelper;

// The steps depend on each other: the keys come first because FitWidths rescales fields that
// ReadKeys fills, and the ramp and capacity come last because they work from the loaded values. A
// force or colour list that is empty adds nothing, and the result is true in every case.
bool Part2DGroup::Load(const script::LuaRef& table, HandleCallback fit, void* fitUser) {
    ReadKeys(table);
    ReadForces(table, fit, fitUser);

    const script::LuaRef colours = sh::GetSubTable(table, "Color");
    const int32_t count = sh::GetLength(colours);
    // Lua lists start at 1, so the loop runs from 1 to count inclusive. Keys keep their list
    // order, with opaque white as the fallback for an element.
    for (int32_t i = 1; i <= count; ++i)
        m_colorKeys.push_back(sh::ToVec4(sh::GetTableElement(colours, i), {1.0f, 1.0f, 1.0f, 1.0f}));

    const script::LuaRef die = sh::GetSubTable(table, "PartDie");
    // The die is created for this group's owner, and only when the table has that section;
    // otherwise m_partDie stays as it was.
    if (die.IsTable()) m_partDie = PartDie::Create(die, m_owner);

    // Keeps the range ordered with x as the shortest life: an authored {1.0, 0.4} becomes {0.4,
    // 1.0}.
    if (m_lifespan.y < m_lifespan.x) std::swap(m_lifespan.x, m_lifespan.y);
    // The fit changes values in place, so it may run only once per load. The forces were already
    // fitted one by one in ReadForces.
    if (fit) FitWidths(fit, fitUser);

    BuildColorRamp();
    // ReadKeys only stored the number, so the setter still has to run with it. CopyFrom ends with
    // the same two calls for the same reason.
    SetCapacity(m_capacity);
    return true;
}

// Each key has a default, so a sparse table still sets every field here and nothing remains from
// earlier settings. A default changed here also changes what older tables without that key load
// as.
void Part2DGroup::ReadKeys(const script::LuaRef& t) {
    m_capacity = sh::GetTableInt(t, "MaxC", kDefaultCapacity);
    m_fuzzyBirth = sh::GetTableVec2(t, "FuzzyBirth", {0.0f, 0.0f});
    m_sizeFromMin = sh::GetTableVec2(t, "SizeFromMin", {0.0f, 0.0f});
    m_sizeFromMax = sh::GetTableVec2(t, "SizeFromMax", {0.0f, 0.0f});
    m_sizeToMin = sh::GetTableVec2(t, "SizeToMin", {0.1f, 0.01f});
    m_sizeToMax = sh::GetTableVec2(t, "SizeToMax", {0.1f, 0.01f});
    m_minSpeed = sh::GetTableVec2(t, "MinSpeed", {0.0f, 0.0f});
    m_maxSpeed = sh::GetTableVec2(t, "MaxSpeed", {0.1f, 0.01f});
    m_minSpeedMag = sh::GetTableFloat(t, "MinSpeedMag", -1.0f);
    m_lifespan = sh::GetTableVec2(t, "Lifespan", {0.4f, 1.0f});
    m_offset = sh::GetTableVec2(t, "Offset", {0.0f, 0.0f});
    // Save writes this flag and the other saved ones as the numbers 0 and 1, so a saved table
    // hands GetTableBool numbers and not Lua booleans.
    m_additive = sh::GetTableBool(t, "Additive", false);
    m_lockRect = sh::GetTableBool(t, "LockRect", false);
    m_lockSize = sh::GetTableBool(t, "LockSize", false);
    // Neither written by Save nor copied by CopyFrom, so the flag survives neither.
    m_renderDebug = sh::GetTableBool(t, "RenderDebug", false);
    m_isSecondary = sh::GetTableBool(t, "IsSecondary", false);
    m_fuzzyLife = sh::GetTableBool(t, "FuzzyLife", false);
    m_triggerIndex = sh::GetTableInt(t, "TriggerIndex", -1);
    m_stretchSpeed = sh::GetTableFloat(t, "StretchSpeed", 0.0f);
    m_genRate = sh::GetTableFloat(t, "GenRate", 1.0f / 60.0f);
    SetImage(sh::GetTableString(t, "Image", ""));
}

// Entries that LoadForce rejects are skipped without stopping the loop: with three entries and a
// bad second one, the first and third are still loaded and fitted.
void Part2DGroup::ReadForces(const script::LuaRef& table, HandleCallback fit, void* fitUser) {
    const script::LuaRef forces = sh::GetSubTable(table, "Forces");
    const int32_t count = sh::GetLength(forces);
    for (int32_t i = 1; i <= count; ++i) {
        P2DForce* force = LoadForce(sh::GetTableElement(forces, i));
        if (force && fit) force->EnumHandles(fit, fitUser);
    }
}

// Every value here is an extent, a speed or a distance from the origin, so even m_offset goes in
// as kWidth and not as a screen position. The fit works on x; a new setting with a horizontal
// extent belongs in this list too.
void Part2DGroup::FitWidths(HandleCallback fit, void* fitUser) {
    math::Vec2* widths[] = {&m_sizeFromMin, &m_sizeFromMax, &m_sizeToMin, &m_sizeToMax,
                            &m_minSpeed,    &m_maxSpeed,    &m_offset};
    for (math::Vec2* value : widths) fit(*value, HandleKind::kWidth, fitUser);
}

// Returns null for a non-table, an unaccepted type or a failed read. A returned force belongs to
// the group, so the caller must not delete it.
P2DForce* Part2DGroup::LoadForce(const script::LuaRef& table) {
    if (!table.IsTable()) return nullptr;
    P2DForce* force = AddForce(sh::GetTableString(table, "Type", "Linear"));
    if (!force) return nullptr;
    if (force->Load(table)) return force;
    // The force joined the group before its settings were read, so a failed read has to take it
    // out again or a half-loaded force would stay active.
    RemoveForce(force);
    return nullptr;
}

// Key names must match those in ReadKeys, Load and LoadForce. Each BeginTable needs its own
// EndTable, and optional sections are left out when there is nothing to write.
void Part2DGroup::Save(script::WriteLua& w) const {
    w.BeginTable(nullptr);
    w.WriteString("Image", m_imageName);
    w.WriteInt("MaxC", m_capacity);
    w.WriteInt("Additive", m_additive ? 1 : 0);
    w.WriteInt("LockRect", m_lockRect ? 1 : 0);
    w.WriteInt("LockSize", m_lockSize ? 1 : 0);
    w.WriteVec2("FuzzyBirth", m_fuzzyBirth);
    w.WriteVec2("SizeFromMin", m_sizeFromMin);
    w.WriteVec2("SizeFromMax", m_sizeFromMax);
    w.WriteVec2("SizeToMin", m_sizeToMin);
    w.WriteVec2("SizeToMax", m_sizeToMax);
    w.WriteVec2("Lifespan", m_lifespan);
    w.WriteVec2("MinSpeed", m_minSpeed);
    w.WriteVec2("MaxSpeed", m_maxSpeed);
    w.WriteVec2("Offset", m_offset);
    w.WriteFloat("StretchSpeed", m_stretchSpeed);
    w.WriteFloat("MinSpeedMag", m_minSpeedMag);
    w.WriteFloat("GenRate", m_genRate);
    w.WriteInt("IsSecondary", m_isSecondary ? 1 : 0);
    w.WriteInt("TriggerIndex", m_triggerIndex);
    // Left out when false, which is what ReadKeys assumes for a missing key.
    if (m_fuzzyLife) w.WriteInt("FuzzyLife", 1);
    if (!m_colorKeys.empty()) {
        w.BeginTable("Color");
        // Written without a key, so the rows become list elements 1, 2, 3 and so on, as Load reads
        // them. The format keeps six decimals: a third is stored as 0.333333.
        for (const math::Vec4& c : m_colorKeys) w.WriteLine("{ %f, %f, %f, %f }, ", c.x, c.y, c.z, c.w);
        w.EndTable(true);
    }
    if (m_partDie) {
        w.BeginTable("PartDie");
        m_partDie->Save(w);
        w.EndTable(true);
    }
    if (!m_forces.empty()) {
        w.BeginTable("Forces");
        for (const auto& force : m_forces) {
            w.BeginTable(nullptr);
            // LoadForce chooses the force from this keyword before it reads the rest, so
            // GetKeyword has to return a name that AddForce accepts.
            w.WriteString("Type", force->GetKeyword());
            force->Save(w);
            w.EndTable(true);
        }
        w.EndTable(true);
    }
    w.EndTable(true);
}

// Copies settings, not live particles, and leaves m_owner alone. The source must be a different
// group, since m_forces is cleared before the source's forces are walked.
void Part2DGroup::CopyFrom(const Part2DGroup& s) {
    m_capacity = s.m_capacity;
    m_additive = s.m_additive;
    m_lockRect = s.m_lockRect;
    m_lockSize = s.m_lockSize;
    m_fuzzyBirth = s.m_fuzzyBirth;
    SetSizes(s.m_sizeFromMin, s.m_sizeFromMax, s.m_sizeToMin, s.m_sizeToMax);
    SetInitialForce(s.m_minSpeed, s.m_maxSpeed, s.m_minSpeedMag);
    m_lifespan = s.m_lifespan;
    m_offset = s.m_offset;
    m_stretchSpeed = s.m_stretchSpeed;
    m_genRate = s.m_genRate;
    m_isSecondary = s.m_isSecondary;
    m_fuzzyLife = s.m_fuzzyLife;
    m_triggerIndex = s.m_triggerIndex;
    SetImage(s.m_imageName);
    m_colorKeys = s.m_colorKeys;
    // The clone is tied to this group's owner, not the source's. A source without a die removes
    // the one held here.
    m_partDie = s.m_partDie ? s.m_partDie->Clone(m_owner) : nullptr;
    m_forces.clear();
    // Each force is cloned in order, so later edits to one group's forces do not reach the other.
    for (const auto& force : s.m_forces) m_forces.push_back(force->Clone());
    BuildColorRamp();
    SetCapacity(m_capacity);
}

}  // namespace part2d
