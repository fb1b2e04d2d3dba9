#pragma once
// vfx::VFXDrops: drops falling along a line. At a steady rate a drop is released near the
// start point ("From", moved by a random offset inside the wiggle zone), accelerates towards
// the end point ("To", moved by the same offset) and, once it would pass it, lands exactly
// there and turns into a splash: a sprite animation and, optionally, a full burst of splash
// particles. A landed drop dies when its splash has played and its particles are gone. Drops
// may trail particles while they fall (one particle system shared by every drop).
//
// Drop records are pooled: the pool holds at least ten, grows to the largest number alive at
// once and is reused. All drops are drawn in two batches (drops, then splashes) through the
// renderer's shared scratch vertices.
//
// Keys (a scene element's entry or one preset), in the order Save writes them:
//   "VFXName" (always), "DropSprite" and "SplashSprite" (only when the sprite shows an
//   image), "DropPart" and "SplashPart" (only when not empty), "From", "To",
//   "Acceleration", "Frequency" (always), "RandomDelay" (only above 0), "WiggleZone" (only
//   when a component is above 0).
//
// Units: scene units (fractions of the logical screen), seconds; acceleration in screen
// units per second squared. Positions are offset by the camera but not zoomed; sizes are.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/sets/sfx_set.h"
#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace part2d {
class Part2D;
}

namespace script {
class LuaRef;
class WriteLua;
}  // namespace script

namespace vfx {

class VFXDrops : public SFXSet {
public:
    // The pool never holds fewer records than this once sprites are set.
    static constexpr size_t kMinPoolSize = 10;
    // A batch is drawn before the next quad would pass this many vertices.
    static constexpr uint32_t kBatchVertexLimit = 19999;

    struct Drop {
        math::Vec2 position{0.0f, 0.0f};
        math::Vec2 start{0.0f, 0.0f};
        math::Vec2 target{0.0f, 0.0f};
        math::Vec2 direction{0.0f, 0.0f};
        float speed = 0.0f;
        float acceleration = 0.0f;
        float animTime = 0.0f;  // seconds into the drop's or the splash's animation
        std::unique_ptr<part2d::Part2D> splash;  // a copy of the splash template, or null
        math::Counter splashCountdown;
        bool landed = false;
        bool alive = false;
    };

    explicit VFXDrops(VFXSystem* owner);
    ~VFXDrops() override;

    // Reads the keys, then sets sprites, line, random delay and wiggle zone.
    void Load(const script::LuaRef& table);
    void Save(script::WriteLua& writer) const;
    // Loads both pictures and both particle files (empty names: none), rewinds the release
    // timer and fills the pool up to its minimum with dead records.
    void SetSprites(const std::string& dropImage, const std::string& splashImage, const std::string& dropParticles,
                    const std::string& splashParticles);
    // Acceleration and frequency change only when above 0; the direction follows the line,
    // (0, 1) when From and To (nearly) coincide.
    void SetLine(const math::Vec2& from, const math::Vec2& to, float acceleration, float frequency);
    // A record marked alive (reusing the first dead one) or, when none is free or a dead one
    // is asked for, a new record at the end. Answers its index.
    size_t AcquireDrop(bool alive);
    // Every record dies at once; the pool stays for reuse.
    void KillAll();
    void CopyFrom(const VFXDrops& other);

    void Update(float dt);
    void Tick(float dt) override { Update(dt); }
    void Render(const math::Vec2& camera, float zoom) override;
    // A circle at From and a line to To; boxes round both ends when there is a wiggle zone.
    void RenderDebug(const math::Vec2& camera);
    // The box that holds both ends with their wiggle zones, grown by half the larger sprite.
    void GetBounds(math::Vec2& minimum, math::Vec2& maximum) const;

    // --- State ---

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const math::Vec2& GetFrom() const { return m_from; }
    const math::Vec2& GetTo() const { return m_to; }
    const math::Vec2& GetDirection() const { return m_direction; }
    float GetAcceleration() const { return m_acceleration; }
    float GetFrequency() const { return m_frequency; }
    float GetRandomDelay() const { return m_randomDelay; }
    void SetRandomDelay(float seconds) { m_randomDelay = seconds; }
    float GetCurrentDelay() const { return m_currentDelay; }
    const math::Vec2& GetWiggleZone() const { return m_wiggleZone; }
    void SetWiggleZone(const math::Vec2& halfExtents) { m_wiggleZone = halfExtents; }
    float GetSpawnTimer() const { return m_spawnTimer; }
    const std::vector<Drop>& GetDrops() const { return m_drops; }
    int32_t GetAliveCount() const { return m_aliveCount; }
    const ui::UISprite& GetDropSprite() const { return m_dropSprite; }
    const ui::UISprite& GetSplashSprite() const { return m_splashSprite; }
    const std::string& GetDropParticleFile() const { return m_dropParticleFile; }
    const std::string& GetSplashParticleFile() const { return m_splashParticleFile; }
    part2d::Part2D* GetTrailSystem() const { return m_trail.get(); }
    part2d::Part2D* GetSplashTemplate() const { return m_splashTemplate.get(); }
    const math::Vec2& GetDropSize() const { return m_dropSize; }
    const math::Vec2& GetSplashSize() const { return m_splashSize; }

private:
    void ReleaseDrops();
    void UpdateFalling(Drop& drop, float dt);
    void UpdateLanded(Drop& drop, float dt);

    math::Vec2 m_from{0.0f, 0.0f};
    math::Vec2 m_to{0.0f, 0.0f};
    math::Vec2 m_direction{0.0f, 0.0f};
    math::Vec2 m_wiggleZone{0.0f, 0.0f};
    float m_acceleration = 0.0f;
    float m_frequency = 0.0f;
    float m_spawnTimer = 0.0f;
    float m_randomDelay = 0.0f;
    float m_currentDelay = 0.0f;
    ui::UISprite m_dropSprite;
    ui::UISprite m_splashSprite;
    std::string m_dropParticleFile;
    std::string m_splashParticleFile;
    std::string m_name;
    std::unique_ptr<part2d::Part2D> m_trail;
    std::unique_ptr<part2d::Part2D> m_splashTemplate;
    math::Vec2 m_dropSize{0.0f, 0.0f};
    math::Vec2 m_splashSize{0.0f, 0.0f};
    std::vector<Drop> m_drops;
    int32_t m_aliveCount = 0;
};

}  // namespace vfx
