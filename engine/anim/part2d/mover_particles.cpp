/*
 * Lets movers use particle systems without knowing about Part2D, by registering a maker that wraps
 * a cached system in the mover's own interface. Each wrapper holds one acquired system and
 * forwards calls to it until it is destroyed.
 */
#include "engine/anim/part2d/mover_particles.h"

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_cache.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/ui/movers/ui_mover.h"

namespace part2d {

namespace {

// A cached system seen through the mover's interface; returned to the cache on destruction.
class CachedMoverParticles : public ui::MoverParticles {
public:
    explicit CachedMoverParticles(Part2D* system) : m_system(system) {}
    // Pairs with the Acquire in MakeMoverParticles; the cache keeps ownership, so the system is
    // released here and not deleted.
    ~CachedMoverParticles() override { Part2DCache::Instance().Release(m_system); }

    int32_t GetGroupCount() const override { return m_system->GetGroupCount(); }
    // A mover emits a group's whole population at once.
    int32_t GetEmissionCount(int32_t group) const override {
        const Part2DGroup* g = m_system->GetGroup(group);
        // An unknown group counts as empty, and Emit likewise ignores it.
        return g ? g->GetCapacity() : 0;
    }
    int32_t GetLiveCount(int32_t group) const override {
        const Part2DGroup* g = m_system->GetGroup(group);
        return g ? g->GetLiveCount() : 0;
    }
    void Emit(int32_t group, const math::Vec2& position) override {
        if (Part2DGroup* g = m_system->GetGroup(group)) g->Spawn(position);
    }
    void Advance(float dt) override { m_system->Update(dt); }
    void Draw(const math::Vec2& offset, float scale) override { m_system->Render(offset, scale); }

private:
    Part2D* m_system;
};

std::unique_ptr<ui::MoverParticles> MakeMoverParticles(const std::string& file) {
    Part2D* system = Part2DCache::Instance().Acquire(file);
    // A null result means no particles for that file, so a wrapper always has a system to forward
    // to.
    if (!system) return nullptr;
    return std::make_unique<CachedMoverParticles>(system);
}

}  // namespace

// Must run before movers ask for particles, as it installs the maker.
void ConnectMoverParticles() { ui::SetMoverParticlesMaker(MakeMoverParticles); }

}  // namespace part2d
