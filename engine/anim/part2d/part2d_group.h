#pragma once
// part2d::Part2DGroup: one emitter-and-population of a particle system: a fixed array of
// particles that share one image, one set of birth ranges, a colour table over life, a list
// of forces and an optional death behaviour. Particles are drawn as quads stretched along
// their direction of motion.
//
// The loaded settings are public fields, named after their file keys, because the particle
// editor edits them directly; call BuildColorRamp after changing colours and SetCapacity
// after changing the capacity. Sizes are (thickness, length) in screen units, velocities
// screen units per second, times seconds.
//
// Group table keys (loading defaults): "MaxC" 100, "FuzzyBirth" {0,0}, "SizeFromMin" and
// "SizeFromMax" {0,0}, "SizeToMin" {0.1,0.01}, "SizeToMax" {0.1,0.01}, "MinSpeed" {0,0},
// "MaxSpeed" {0.1,0.01}, "MinSpeedMag" -1, "Lifespan" {0.4,1.0}, "Offset" {0,0}, the flags
// "Additive", "LockRect", "LockSize", "RenderDebug", "IsSecondary", "FuzzyLife" (0),
// "TriggerIndex" -1, "Forces", "Image", "StretchSpeed" 0, "Color" (list of {r,g,b,a}),
// "GenRate" 1/60, "PartDie".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/part2d/particle.h"
#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace script {
class LuaRef;
class WriteLua;
}

namespace part2d {

class Part2D;
class P2DForce;
class PartDie;

class Part2DGroup {
public:
    static constexpr int32_t kColorTableSize = 256;
    static constexpr int32_t kDefaultCapacity = 100;
    // A batch is drawn before a quad would bring it to this many vertices.
    static constexpr uint32_t kBatchVertexLimit = 20000;
    static constexpr uint32_t kDebugBoxColour = 0xFFFF0000u;

    // A group of the system (null: free-standing, as tests and tools use it).
    Part2DGroup(Part2D* owner, const std::string& name);
    ~Part2DGroup();
    Part2DGroup(const Part2DGroup&) = delete;
    Part2DGroup& operator=(const Part2DGroup&) = delete;

    // --- Loading and writing ---

    // Reads every key with its default (always true). With a fit callback, horizontal sizes,
    // velocities, the offset and the forces' adaptable values are fitted while loading.
    bool Load(const script::LuaRef& table, HandleCallback fit, void* fitUser);
    // One anonymous table in key order.
    void Save(script::WriteLua& writer) const;
    // Copies the settings, image, colour keys, death behaviour and forces of the source and
    // reallocates the particles; the debug flag and the name stay.
    void CopyFrom(const Part2DGroup& source);

    // --- Setup ---

    // Frees the array and allocates n dead particles (none when n <= 0).
    void SetCapacity(int32_t n);
    // A non-empty name is stored and loaded into the sprite; an empty one changes nothing.
    void SetImage(const std::string& name);
    void Setup(int32_t capacity, const std::string& image);
    void SetSizes(const math::Vec2& fromMin, const math::Vec2& fromMax, const math::Vec2& toMin,
                  const math::Vec2& toMax);
    void SetInitialForce(const math::Vec2& minimum, const math::Vec2& maximum, float minSpeed);
    const std::string& GetImageName() const { return m_imageName; }
    // The 256-entry colour table from the keys times the system's tint.
    void BuildColorRamp();
    // A random velocity of the initial range, x negated in a mirrored system.
    math::Vec2 RandomInitialForce() const;

    // --- Forces and death ---

    // A force by keyword (lower-cased first) appended to the list; null for an unknown one.
    P2DForce* AddForce(const std::string& keyword);
    // A force from a table element: "Type" (default "Linear"), then its keys; null when the
    // element is not a table, the keyword is unknown or the force rejects its keys.
    P2DForce* LoadForce(const script::LuaRef& table);
    const std::vector<std::unique_ptr<P2DForce>>& GetForces() const { return m_forces; }
    void RemoveForce(P2DForce* force);
    PartDie* GetPartDie() const { return m_partDie.get(); }
    void SetPartDie(std::unique_ptr<PartDie> partDie);

    // --- Running ---

    // A particle at point + offset + a random point of the birth spread; null when full.
    Particle* Spawn(const math::Vec2& point);
    // Spawn, then direction = v normalised (x negated when mirrored) and speed = |v|.
    Particle* SpawnWithVelocity(const math::Vec2& point, const math::Vec2& v);
    // Spawn with a velocity already in screen space: a mirrored system does not negate it
    // again (rebirths and death launches, whose headings come from mirrored particles).
    Particle* SpawnMoving(const math::Vec2& point, const math::Vec2& v);
    // Spawns one particle per whole interval in dt inside the box start..start + extent;
    // with all false at most one per call, the rest of the time kept for the next.
    bool Emit(float dt, const math::Vec2& start, const math::Vec2& extent, bool all);
    // Forces, ageing, motion and deaths.
    bool Update(float dt);
    // Draws the live particles at (position x scale - offset) x zoom in batches.
    bool Render(const math::Vec2& offset, float zoom, float scale);
    void Reset();

    // --- State ---

    Part2D* GetOwner() const { return m_owner; }
    void SetOwner(Part2D* owner) { m_owner = owner; }
    const std::string& GetName() const { return m_name; }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetLiveCount() const { return m_liveCount; }
    bool HasLiveParticles() const { return m_liveCount > 0; }
    Particle* GetParticles() { return m_particles.get(); }
    const Particle* GetParticles() const { return m_particles.get(); }
    float GetAccumulator() const { return m_accumulator; }
    void ClearAccumulator() { m_accumulator = 0.0f; }
    uint32_t GetColor(int32_t index) const { return m_colorTable[index]; }
    ui::UISprite& GetSprite() { return m_sprite; }
    // True when the image shows a picture (its own or a sprite-set entry's).
    bool HasTexture() const;

    // --- Settings (file keys in comments) ---

    math::Vec2 m_fuzzyBirth{0.0f, 0.0f};         // "FuzzyBirth": half-size of the spawn box
    math::Vec2 m_sizeFromMin{0.0f, 0.0f};        // "SizeFromMin"
    math::Vec2 m_sizeFromMax{0.0f, 0.0f};        // "SizeFromMax"
    math::Vec2 m_sizeToMin{0.1f, 0.01f};         // "SizeToMin"
    math::Vec2 m_sizeToMax{0.1f, 0.01f};         // "SizeToMax"
    math::Vec2 m_minSpeed{0.0f, 0.0f};           // "MinSpeed": initial velocity range
    math::Vec2 m_maxSpeed{0.1f, 0.01f};          // "MaxSpeed"
    float m_minSpeedMag = -1.0f;                 // "MinSpeedMag": no minimum when <= 0
    math::Vec2 m_lifespan{0.4f, 1.0f};           // "Lifespan": minimum, maximum
    math::Vec2 m_offset{0.0f, 0.0f};             // "Offset": added to every spawn point
    bool m_additive = false;                     // "Additive"
    bool m_lockRect = false;                     // "LockRect": square particles
    bool m_lockSize = false;                     // "LockSize": constant size
    bool m_renderDebug = false;                  // "RenderDebug"
    bool m_isSecondary = false;                  // "IsSecondary": fed only by deaths
    bool m_fuzzyLife = false;                    // "FuzzyLife": life by distance from centre
    int32_t m_triggerIndex = -1;                 // "TriggerIndex": rebirth group
    float m_stretchSpeed = 0.0f;                 // "StretchSpeed": extra length per speed
    float m_genRate = 1.0f / 60.0f;              // "GenRate": seconds per emitted particle
    std::vector<math::Vec4> m_colorKeys;         // "Color"

private:
    // The free slot at or after the cursor (wrapping), or -1.
    int32_t FindFreeSlot();
    void Kill(Particle& particle);
    void ReadKeys(const script::LuaRef& table);
    void ReadForces(const script::LuaRef& table, HandleCallback fit, void* fitUser);
    void FitWidths(HandleCallback fit, void* fitUser);
    void DrawDebug(const math::Vec2& offset, float zoom) const;
    void ApplyForces(float dt);

    Part2D* m_owner;
    std::unique_ptr<Particle[]> m_particles;
    int32_t m_capacity = kDefaultCapacity;
    int32_t m_liveCount = 0;
    int32_t m_cursor = 0;
    std::vector<std::unique_ptr<P2DForce>> m_forces;
    std::string m_imageName;
    ui::UISprite m_sprite;
    uint32_t m_colorTable[kColorTableSize];
    float m_accumulator = 0.0f;
    std::unique_ptr<PartDie> m_partDie;
    std::string m_name;
};

}  // namespace part2d
