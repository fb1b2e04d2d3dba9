/*
 * Creates the shapes that place newborn particles and implements the sphere family. A keyword goes
 * through the factory, which builds the source, and Create stamps it with that keyword so that
 * Save can write it back. Groups then call Place for each birth, while DebugDraw and HitTest serve
 * editing and ask the group for its current position.
 */
#include "engine/cutscene/particles/particle_source.h"

#include <cmath>

#include "engine/core/log/logger.h"
#include "engine/core/math/random.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/particles/particle_cutscene_group.h"
#include "engine/graphics/debugdraw/dd_manager.h"

namespace cutscene {

namespace {

constexpr float kFullTurn = 6.28f;  // radians, as the authored effects were tuned with
constexpr uint32_t kOutlineColour = 0xFFFF0000u;

}  // namespace

ParticleCutsceneFactory& ParticleCutsceneFactory::Instance() {
    static ParticleCutsceneFactory factory;
    return factory;
}

// These keywords are written to files as the source's "Type", so renaming one breaks the files
// that use it. All three build the same class and differ only in two flags.
ParticleCutsceneFactory::ParticleCutsceneFactory() {
    Add("sphere", [](ParticleCutsceneGroup* group) -> std::unique_ptr<ParticleSource> {
        return std::make_unique<ParticleSourceSphere>(group, false, false);
    });
    Add("unit_sphere", [](ParticleCutsceneGroup* group) -> std::unique_ptr<ParticleSource> {
        return std::make_unique<ParticleSourceSphere>(group, false, true);
    });
    Add("burst_sphere", [](ParticleCutsceneGroup* group) -> std::unique_ptr<ParticleSource> {
        return std::make_unique<ParticleSourceSphere>(group, true, false);
    });
}

void ParticleCutsceneFactory::Add(const std::string& keyword, Creator creator) {
    Register(keyword, creator);
    // Kept beside the registry so that GetTypeNames can list the kinds in the order they were
    // added.
    m_keywords.push_back(keyword);
}

std::unique_ptr<ParticleSource> ParticleSource::Create(const std::string& keyword, ParticleCutsceneGroup* group) {
    std::unique_ptr<ParticleSource> source = ParticleCutsceneFactory::Instance().Create(keyword, group);
    if (!source) {
        LOG_ERROR << "unable to create particle cutscene object " << keyword;
        return nullptr;
    }
    // Set here and not by the creators, so a source made without Create would be saved without its
    // keyword.
    source->m_type = keyword;
    return source;
}

// Appends to the list and keeps what the caller already has in it.
void ParticleSource::GetTypeNames(std::vector<std::string>& out) {
    const std::vector<std::string>& keywords = ParticleCutsceneFactory::Instance().GetKeywords();
    out.insert(out.end(), keywords.begin(), keywords.end());
}

bool ParticleSource::Save(script::WriteLua& writer) {
    writer.BeginTable("Source");
    writer.WriteString("Type", m_type);
    writer.EndTable(true);
    return true;
}

// The base has nothing to read: the group has already used "Type" to choose the kind.
bool ParticleSource::Load(const script::LuaRef& table) {
    (void)table;
    return true;
}

void ParticleSourceSphere::Place(vfx::CyclicFX::Particle& particle, const math::Vec2& centre, const math::Vec2& size) {
    math::Random& random = math::Random::Instance();
    const float angle = random.RangeFloat(0.0f, kFullTurn);
    // Scaling x by height over width makes the area round on the screen: at 1920 x 1080 a size of
    // (0.2, 0.2) reaches 0.1125 across and 0.2 down, 216 pixels each.
    const float c = std::cos(angle) * math::GetScreenMetrics().heightOverWidth;
    const float s = std::sin(angle);
    // The radius is drawn evenly, not by area, so particles gather toward the centre; on the edge
    // it is fixed at 1.
    const float r = m_onEdge ? 1.0f : random.RangeFloat(0.0f, 1.0f);
    particle.position = {centre.x + size.x * c * r, centre.y + size.y * s * r};
    // A burst keeps only the magnitudes of the velocity given by the group and sends the particle
    // outward along its own angle.
    if (m_burst) particle.velocity = {c * std::fabs(particle.velocity.x), s * std::fabs(particle.velocity.y)};
}

void ParticleSourceSphere::DebugDraw(const math::Vec2& origin, float scale, const math::Vec2& size) {
    if (!m_group) return;
    const math::Vec2 centre = (m_group->GetEmitterPos() - origin) * scale;
    // The manager's radius counts screen heights and corrects the width by the aspect, as
    // Place does: radius 1 scaled per axis draws the area itself.
    dd::Manager::Instance().AddCircle2D(centre, 1.0f, kOutlineColour, false, {size.x * scale, size.y * scale});
}

bool ParticleSourceSphere::HitTest(const math::Vec2& point) {
    if (!m_group) return false;
    // Tests a plain circle whose radius is the diagonal of the size: (0.2, 0.2) gives about 0.283,
    // so it reaches beyond the drawn outline.
    return (point - m_group->GetEmitterPos()).Length() < m_group->GetEmitterSize().Length();
}

}  // namespace cutscene
