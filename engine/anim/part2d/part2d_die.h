#pragma once
// part2d::PartDie: what a dying particle leaves behind: with a probability, one particle in
// another group of the same system. "part_rebirth" (PartDie) spawns it at the dead
// particle's position; "part_direction" (PartDieDirection) also launches it relative to the
// dead particle's heading.

#include <cstdint>
#include <memory>
#include <string>

namespace script {
class LuaRef;
class WriteLua;
}

namespace part2d {

class Part2D;
struct Particle;

class PartDie {
public:
    // From a "PartDie" table: "Type" (default "part_rebirth", any case), "Group" (0),
    // "Probability" (1.0 = always). Null for an unknown type.
    static std::unique_ptr<PartDie> Create(const script::LuaRef& table, Part2D* system);
    // A behaviour of the type name; null for an unknown one.
    static std::unique_ptr<PartDie> Make(const std::string& typeName, Part2D* system,
                                         int32_t group, int32_t percent);

    PartDie(Part2D* system, int32_t group, int32_t percent)
        : m_system(system), m_group(group), m_percent(percent) {}
    virtual ~PartDie() = default;

    virtual void OnDeath(const Particle& particle);
    virtual const char* GetTypeName() const { return "part_rebirth"; }

    // The same behaviour bound to another system.
    std::unique_ptr<PartDie> Clone(Part2D* system) const;
    // "Type", "Group", "Probability" into the table the group opened.
    void Save(script::WriteLua& writer) const;

    Part2D* GetSystem() const { return m_system; }
    int32_t GetGroup() const { return m_group; }
    int32_t GetPercent() const { return m_percent; }

protected:
    // False when the draw misses the probability.
    bool Roll() const;

    Part2D* m_system;
    int32_t m_group;
    int32_t m_percent;
};

class PartDieDirection : public PartDie {
public:
    using PartDie::PartDie;
    void OnDeath(const Particle& particle) override;
    const char* GetTypeName() const override { return "part_direction"; }
};

}  // namespace part2d
