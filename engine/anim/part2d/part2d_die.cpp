/*
 * Spawns a follow-up particle when one dies. Create reads the settings and Make builds the
 * matching class; Clone goes through Make too, with the text from GetTypeName, so a new type must
 * be added to Make or its clones come out null. The target group is kept as an index and looked up
 * at each death, which lets a clone serve another system whose groups are in the same order.
 */
#include "engine/anim/part2d/part2d_die.h"

#include <cmath>

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/core/math/random.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/strings/string_util.h"

namespace part2d {

std::unique_ptr<PartDie> PartDie::Create(const script::LuaRef& table, Part2D* system) {
    namespace sh = script::ScriptHelper;
    const std::string type = sh::GetTableString(table, "Type", "part_rebirth");
    const int32_t group = sh::GetTableInt(table, "Group", 0);
    const float probability = sh::GetTableFloat(table, "Probability", 1.0f);
    // The cast drops fractions of a percent: 0.25 becomes 25, and so does 0.255.
    return Make(type, system, group, static_cast<int32_t>(probability * 100.0f));
}

std::unique_ptr<PartDie> PartDie::Make(const std::string& typeName, Part2D* system, int32_t group,
                                       int32_t percent) {
    const std::string type = util::ToLower(typeName);
    if (type == "part_rebirth") return std::make_unique<PartDie>(system, group, percent);
    if (type == "part_direction") return std::make_unique<PartDieDirection>(system, group, percent);
    return nullptr;
}

std::unique_ptr<PartDie> PartDie::Clone(Part2D* system) const {
    return Make(GetTypeName(), system, m_group, m_percent);
}

void PartDie::Save(script::WriteLua& writer) const {
    writer.WriteString("Type", GetTypeName());
    writer.WriteInt("Group", m_group);
    writer.WriteFloat("Probability", static_cast<float>(m_percent) / 100.0f);
}

bool PartDie::Roll() const {
    if (m_percent >= 100) return true;
    const uint32_t draw = math::Random::Instance().Next() & 0x7FFFFFFFu;
    // The remainder runs from 0 to 99, so at 30 percent the values 0 to 29 pass, and at 0 percent
    // none does.
    return static_cast<int32_t>(draw % 100u) < m_percent;
}

void PartDie::OnDeath(const Particle& particle) {
    if (!Roll() || !m_system) return;
    // An index out of range gives null, and the death then leaves nothing behind.
    Part2DGroup* target = m_system->GetGroup(m_group);
    if (target) target->Spawn(particle.position);
}

void PartDieDirection::OnDeath(const Particle& particle) {
    if (!Roll() || !m_system) return;
    Part2DGroup* target = m_system->GetGroup(m_group);
    if (!target) return;
    // The launch is the target's initial velocity turned into the dead particle's frame:
    // its x across the heading, its y against it.
    const math::Vec2 v = target->RandomInitialForce();
    const math::Vec2& heading = particle.direction;
    const math::Vec2 across{heading.y, -heading.x};
    // With heading (1, 0), speed 2 and v (0, -0.5) the launch is (1, 0): a negative y carries on
    // along the old path. A particle that died at speed 0 gives a launch of zero.
    const math::Vec2 launch = (across * v.x - heading * v.y) * particle.speed;
    // The heading is already on screen (mirrored): it must not be mirrored a second time.
    target->SpawnMoving(particle.position, launch);
}

}  // namespace part2d
