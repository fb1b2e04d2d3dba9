#pragma once
// cutscene::ParticleSource: where a particle cutscene group's newborn particles start (and,
// for the burst kind, which way they fly). Each group owns one source, chosen by the "Type"
// of the group's "Source" table through the factory below. Every kind is a variant of one
// elliptical area around the group's position:
//   "sphere"        anywhere inside the area (uniform in radius, not in area)
//   "unit_sphere"   on the rim of the area
//   "burst_sphere"  inside the area, launched outward from the centre
//
// Units: screen units. An area of size (sx, sy) spans sx screen heights across (x is scaled
// by the screen's height / width so that equal radii look round) and sy down.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/snow/cyclic_fx.h"
#include "engine/core/containers/meta_factory.h"
#include "engine/core/math/vector.h"

namespace script {
class LuaRef;
class WriteLua;
}  // namespace script

namespace cutscene {

class ParticleCutsceneGroup;

class ParticleSource {
public:
    // A new source of the keyword (case ignored) for the group; the requested spelling is
    // kept as the type written back by Save. Null, with an ERROR line, for an unknown keyword.
    static std::unique_ptr<ParticleSource> Create(const std::string& keyword, ParticleCutsceneGroup* group);
    // Appends the registered keywords in the order of registration.
    static void GetTypeNames(std::vector<std::string>& out);

    explicit ParticleSource(ParticleCutsceneGroup* group) : m_group(group) {}
    virtual ~ParticleSource() = default;
    ParticleSource(const ParticleSource&) = delete;
    ParticleSource& operator=(const ParticleSource&) = delete;

    // Sets the newborn's position from the group's position (centre) and emitter size.
    virtual void Place(vfx::CyclicFX::Particle& particle, const math::Vec2& centre, const math::Vec2& size) = 0;
    // Editor outline of the area, seen through the view origin and scale.
    virtual void DebugDraw(const math::Vec2& origin, float scale, const math::Vec2& size) = 0;
    // The table "Source" = { Type = keyword }.
    virtual bool Save(script::WriteLua& writer);
    // The registered kinds read nothing more from their table.
    virtual bool Load(const script::LuaRef& table);
    virtual bool HitTest(const math::Vec2& point) = 0;

    const std::string& GetType() const { return m_type; }
    ParticleCutsceneGroup* GetGroup() const { return m_group; }

protected:
    std::string m_type;
    ParticleCutsceneGroup* m_group;  // not owned
};

class ParticleSourceSphere final : public ParticleSource {
public:
    ParticleSourceSphere(ParticleCutsceneGroup* group, bool burst, bool onEdge)
        : ParticleSource(group), m_burst(burst), m_onEdge(onEdge) {}

    void Place(vfx::CyclicFX::Particle& particle, const math::Vec2& centre, const math::Vec2& size) override;
    void DebugDraw(const math::Vec2& origin, float scale, const math::Vec2& size) override;
    // Inside the circle of radius |emitter size| around the emitter, whatever the area's shape.
    bool HitTest(const math::Vec2& point) override;

    bool IsBurst() const { return m_burst; }
    bool IsOnEdge() const { return m_onEdge; }

private:
    bool m_burst;
    bool m_onEdge;
};

// The keyword factory of particle sources; keywords ignore case.
class ParticleCutsceneFactory : public num::MetaFactory1<ParticleSource, ParticleCutsceneGroup*> {
public:
    static ParticleCutsceneFactory& Instance();
    // In the order of registration.
    const std::vector<std::string>& GetKeywords() const { return m_keywords; }

private:
    ParticleCutsceneFactory();
    void Add(const std::string& keyword, Creator creator);

    std::vector<std::string> m_keywords;
};

}  // namespace cutscene
