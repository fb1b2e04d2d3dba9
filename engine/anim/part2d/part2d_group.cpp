/*
 * Runs one population of particles in a fixed array whose slots are reused rather than allocated
 * per birth. Emit turns elapsed time into births through Spawn, which takes a free slot and draws
 * size, life and velocity at random. Update applies the forces, ages and moves the living, and
 * hands the expired to Kill, which can launch a particle in another group of the owner. The live
 * count must match the alive flags, because the slot search and Update both use it to stop early.
 */
#include "engine/anim/part2d/part2d_group.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_die.h"
#include "engine/anim/part2d/part2d_forces.h"
#include "engine/core/math/colour.h"
#include "engine/core/math/random.h"
#include "engine/ui/sprite/sprite_instance.h"

namespace part2d {

namespace {

// Direction of a particle launched without velocity: a fixed diagonal, so that stretched
// particles still have an axis.
constexpr math::Vec2 kRestingDirection{0.6f, 0.8f};

uint32_t PackClamped(const math::Vec4& c) {
    auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return ColorFromFloats(clamp(c.x), clamp(c.y), clamp(c.z), clamp(c.w));
}

math::Vec4 Mul(const math::Vec4& a, const math::Vec4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}

}  // namespace

// Splits v into length and unit direction: (3, 4) gives speed 5 and direction (0.6, 0.8).
void Particle::SetVelocity(const math::Vec2& v) {
    const float length = v.Length();
    speed = length;
    if (length > 0.0f) direction = v * (1.0f / length);
}

// Allocates no particles: the capacity already reads 100, but Spawn returns null until SetCapacity
// creates the array. A non-null owner is asked for its tint here.
Part2DGroup::Part2DGroup(Part2D* owner, const std::string& name) : m_owner(owner), m_name(name) {
    BuildColorRamp();
}

// Defined here because the header only forward-declares the force and death types, which
// unique_ptr needs complete to delete.
Part2DGroup::~Part2DGroup() = default;

// Drops the living without running Kill, so no death behaviour or trigger fires, and pointers
// returned by Spawn become invalid.
void Part2DGroup::SetCapacity(int32_t n) {
    m_particles.reset();
    m_capacity = n;
    m_liveCount = 0;
    m_cursor = 0;
    if (n > 0) m_particles = std::make_unique<Particle[]>(static_cast<size_t>(n));
}

void Part2DGroup::SetImage(const std::string& name) {
    if (name.empty()) return;
    m_imageName = name;
    m_sprite.SetImageUV(name, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
}

void Part2DGroup::Setup(int32_t capacity, const std::string& image) {
    BuildColorRamp();
    SetCapacity(capacity);
    SetImage(image);
}

void Part2DGroup::SetSizes(const math::Vec2& fromMin, const math::Vec2& fromMax,
                           const math::Vec2& toMin, const math::Vec2& toMax) {
    m_sizeFromMin = fromMin;
    m_sizeFromMax = fromMax;
    m_sizeToMin = toMin;
    m_sizeToMax = toMax;
}

void Part2DGroup::SetInitialForce(const math::Vec2& minimum, const math::Vec2& maximum,
                                  float minSpeed) {
    m_minSpeed = minimum;
    m_maxSpeed = maximum;
    m_minSpeedMag = minSpeed;
}

bool Part2DGroup::HasTexture() const { return m_sprite.GetImage() != nullptr; }

void Part2DGroup::BuildColorRamp() {
    const math::Vec4 tint = m_owner ? m_owner->GetTint() : math::Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    const int32_t keys = static_cast<int32_t>(m_colorKeys.size());
    if (keys == 0) {
        std::fill(m_colorTable, m_colorTable + kColorTableSize, PackClamped(tint));
        return;
    }
    // Each key gets an equal span and the last fills the remainder. Three keys give a span of 85:
    // entries 0 to 84 and 85 to 169 blend, and 170 to 255 hold the last colour.
    const int32_t span = kColorTableSize / keys;
    int32_t entry = 0;
    for (int32_t i = 0; i + 1 < keys; ++i) {
        const math::Vec4 from = Mul(m_colorKeys[static_cast<size_t>(i)], tint);
        const math::Vec4 to = Mul(m_colorKeys[static_cast<size_t>(i + 1)], tint);
        const float inv = 1.0f / static_cast<float>(span);
        const math::Vec4 step{(to.x - from.x) * inv, (to.y - from.y) * inv, (to.z - from.z) * inv,
                              (to.w - from.w) * inv};
        math::Vec4 colour = from;
        for (int32_t j = 0; j < span; ++j, ++entry) {
            // Clamping applies only to the packed entry; the running colour stays unclamped, so
            // keys or tints above 1 still blend along a straight line.
            m_colorTable[entry] = PackClamped(colour);
            colour += step;
        }
    }
    const uint32_t last = PackClamped(Mul(m_colorKeys.back(), tint));
    std::fill(m_colorTable + entry, m_colorTable + kColorTableSize, last);
}

math::Vec2 Part2DGroup::RandomInitialForce() const {
    math::Vec2 v = math::Random::Instance().RangeVec2(m_minSpeed, m_maxSpeed);
    if (m_owner && m_owner->IsMirrored()) v.x = -v.x;
    return v;
}

int32_t Part2DGroup::FindFreeSlot() {
    if (!m_particles || m_liveCount >= m_capacity) return -1;
    for (int32_t i = m_cursor; i < m_capacity; ++i) {
        if (m_particles[i].alive) continue;
        // The cursor stays on the slot handed out, which the next search passes over if it is
        // still alive.
        m_cursor = i;
        return i;
    }
    for (int32_t i = 0; i < m_cursor; ++i) {
        if (m_particles[i].alive) continue;
        m_cursor = i;
        return i;
    }
    return -1;
}

Particle* Part2DGroup::Spawn(const math::Vec2& point) {
    const int32_t slot = FindFreeSlot();
    if (slot < 0) return nullptr;
    math::Random& random = math::Random::Instance();
    Particle& p = m_particles[slot];
    const math::Vec2 birth = random.RangeVec2(math::Vec2{-m_fuzzyBirth.x, -m_fuzzyBirth.y}, m_fuzzyBirth);
    p.position = point + m_offset + birth;
    p.startSize = random.RangeVec2(m_sizeFromMin, m_sizeFromMax);
    // Stored as a difference from the start size, so start plus change is the randomly drawn end
    // size.
    p.sizeChange = m_lockSize ? math::Vec2{0.0f, 0.0f}
                              : random.RangeVec2(m_sizeToMin, m_sizeToMax) - p.startSize;
    p.alive = 1;
    p.dying = 0;
    p.animTime = 0.0f;

    float life = 0.0f;
    const float spread = m_fuzzyBirth.Length();
    // Life falls from the maximum at the centre to the minimum at the corner of the birth box.
    // With a lifespan of 0.4 to 1.0, a birth halfway out lives 0.7 seconds. The spread test avoids
    // dividing by zero.
    if (m_fuzzyLife && spread > 0.0f)
        life = m_lifespan.y + (birth.Length() / spread) * (m_lifespan.x - m_lifespan.y);
    else
        life = random.RangeFloat(m_lifespan.x, m_lifespan.y);
    p.life.Start(life);

    const math::Vec2 v = RandomInitialForce();
    const float length = v.Length();
    p.speed = length;
    // The minimum also lifts a zero draw, which then moves along the resting direction.
    if (m_minSpeedMag > 0.0f && p.speed < m_minSpeedMag) p.speed = m_minSpeedMag;
    p.direction = length > 0.001f ? v * (1.0f / length) : kRestingDirection;

    if (m_lockRect) {
        p.startSize.y = p.startSize.x;
        p.sizeChange.y = p.sizeChange.x;
    }
    ++m_liveCount;
    return &p;
}

Particle* Part2DGroup::SpawnMoving(const math::Vec2& point, const math::Vec2& v) {
    Particle* p = Spawn(point);
    if (!p) return nullptr;
    const float length = v.Length();
    // Replaces the velocity Spawn drew, so the minimum speed does not apply here.
    p->speed = length;
    p->direction = length > 0.0f ? v * (1.0f / length) : math::Vec2{0.70710677f, 0.70710677f};
    return p;
}

Particle* Part2DGroup::SpawnWithVelocity(const math::Vec2& point, const math::Vec2& v) {
    math::Vec2 screen = v;
    if (m_owner && m_owner->IsMirrored()) screen.x = -screen.x;
    return SpawnMoving(point, screen);
}

bool Part2DGroup::Emit(float dt, const math::Vec2& start, const math::Vec2& extent, bool all) {
    // Returning before time is added means none builds up while the group cannot emit; a rate of
    // zero would also never end the loop below.
    if (!HasTexture() || !m_particles || m_genRate <= 0.0f) return false;
    bool spawned = false;
    m_accumulator += dt;
    math::Random& random = math::Random::Instance();
    while (m_accumulator > m_genRate) {
        // The interval is spent even if no slot is free, so a full group does not save up births.
        // At 1/60 per particle, 0.04 seconds pays for two and carries about 0.007 over.
        m_accumulator -= m_genRate;
        if (Spawn(random.RangeVec2(start, start + extent))) spawned = true;
        if (!all) return true;
    }
    return spawned;
}

void Part2DGroup::ApplyForces(float dt) {
    const math::Vec2 origin = m_owner ? m_owner->GetOrigin() : math::Vec2{0.0f, 0.0f};
    // Forces run in list order, each seeing the velocities the previous one left. The whole
    // capacity is passed because living particles can sit in any slot.
    for (const auto& force : m_forces) force->Apply(origin, m_particles.get(), m_capacity, dt);
}

void Part2DGroup::Kill(Particle& particle) {
    // The slot is released and the count lowered before the death behaviour and the trigger run.
    particle.alive = 0;
    --m_liveCount;
    if (m_partDie) m_partDie->OnDeath(particle);
    if (!m_owner) return;
    Part2DGroup* target = m_owner->GetGroup(m_triggerIndex);
    // The direction is passed as the velocity, so the new particle starts at that vector's length,
    // not at the dead one's speed. A group never triggers itself.
    if (target && target != this) target->SpawnMoving(particle.position, particle.direction);
}

// A group without a picture still moves and ages what SpawnAt or a trigger put in it, or
// those particles would never die and the system would never finish.
bool Part2DGroup::Update(float dt) {
    if (m_liveCount <= 0 || !m_particles) return false;
    ApplyForces(dt);
    const ui::SpriteInstance* frames = m_sprite.GetSpriteInstance();
    const float cycle = frames ? frames->GetDuration() : 0.0f;
    for (int32_t i = 0; i < m_capacity; ++i) {
        Particle& p = m_particles[i];
        if (!p.alive) continue;
        p.life.m_remaining -= dt;
        if (p.life.m_remaining < 0.0f) p.dying = 1;
        p.position += p.direction * (p.speed * dt);
        if (frames) {
            p.animTime += dt;
            // Keeps the remainder so the animation loops without a jump: 1.2 seconds in a 0.5
            // second cycle becomes 0.2.
            if (cycle > 0.0f && p.animTime >= cycle) p.animTime = std::fmod(p.animTime, cycle);
        }
        // Tested after the move, so death effects start from the particle's last position.
        if (p.dying) Kill(p);
    }
    return true;
}

// Empties the group without deaths or triggers; the emission accumulator keeps its value.
void Part2DGroup::Reset() {
    if (m_particles)
        for (int32_t i = 0; i < m_capacity; ++i) m_particles[i].alive = 0;
    m_liveCount = 0;
    m_cursor = 0;
}

P2DForce* Part2DGroup::AddForce(const std::string& keyword) {
    std::unique_ptr<P2DForce> force = P2DForce::Create(keyword);
    if (!force) return nullptr;
    m_forces.push_back(std::move(force));
    // The pointer stays valid as the list grows, since the vector moves only the owning pointers;
    // RemoveForce destroys the object.
    return m_forces.back().get();
}

void Part2DGroup::RemoveForce(P2DForce* force) {
    for (auto it = m_forces.begin(); it != m_forces.end(); ++it) {
        if (it->get() != force) continue;
        m_forces.erase(it);
        return;
    }
}

void Part2DGroup::SetPartDie(std::unique_ptr<PartDie> partDie) { m_partDie = std::move(partDie); }

}  // namespace part2d
