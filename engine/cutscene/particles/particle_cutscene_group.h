#pragma once
// cutscene::ParticleCutsceneGroup: one recycling emitter of a particle cutscene. The base
// (vfx::CyclicFX) owns the pool, the picture, the additive flag, the gravity, the colour
// curves, the emission ring and the drawing; the group decides where, how fast and how big
// each particle is born, how it moves and grows, and which property values hold at the
// current frame of its own timeline (twelve key tracks, stepped at 30 frames a second).
//
// Emission runs with the base's life span of 1 s, so the pool's capacity is also the number
// of births per second. Particles are drawn at the owning system's origin; the source places
// them around the group's position, which is relative to that origin.
//
// Units: screen units, seconds, degrees (direction 0 points up the screen, positive angles
// turn toward the left).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/vfx/snow/cyclic_fx.h"
#include "engine/core/math/vector.h"
#include "engine/cutscene/particles/particle_source.h"
#include "engine/cutscene/timeline/cutscene_timeline.h"

namespace cutscene {

class ParticleSystem;

class ParticleCutsceneGroup : public vfx::CyclicFX {
public:
    // Colours of the tracks' key boxes in the editors' strip.
    static constexpr uint32_t kStripYellow = 0xFFFFFF00u;
    static constexpr uint32_t kStripRed = 0xFFFF0000u;
    static constexpr uint32_t kStripMagenta = 0xFFFF00FFu;
    static constexpr uint32_t kStripWhite = 0xFFFFFFFFu;

    // An empty pool, a "sphere" source and the twelve tracks, without keys.
    explicit ParticleCutsceneGroup(ParticleSystem* system);
    ~ParticleCutsceneGroup() override;

    // Stores the name and loads the picture.
    bool SetTexture(const std::string& name) override;
    // Emission, ageing, motion and growth of the live particles (the live count follows).
    void Update(float dt) override;
    // Position = point - the system's origin.
    void SetPosition(const math::Vec2& point) override;

    // Editor overlay (flags bit 0: the source's outline), the emission fan and the emitter's
    // path over frames 0 to 99.
    virtual void RenderDebug(const math::Vec2& origin, float scale, uint32_t flags);
    // One unnamed table of the "Particles" array; empty "Pos", "Size" and "Texture" tracks
    // first get a key at frame 0 from the live values.
    virtual bool Save(script::WriteLua& writer);
    virtual bool Load(const script::LuaRef& table);

    // The tracks' values at the frame, for tracks that have keys.
    void ApplyFrame(int32_t frame);
    // Seeks: the gathered time is dropped.
    void SetFrame(int32_t frame);
    // Gathers time and steps one frame per whole 1/30 s once more than 1/30 s has gathered.
    void Advance(float dt);
    // The base's colour curves from "ColorStart", "ColorMid" and "ColorEnd" at the frame.
    void UpdateColors();
    // Life range = (smaller, larger) of the range; capacity = trunc(larger x rate).
    void SetLifespan(float rate, const math::Vec2& range);
    // The source of the keyword, or none (null) when it is not registered.
    ParticleSource* SetSource(const std::string& keyword);
    bool HitTest(const math::Vec2& point);
    // A group of the system with this one's name, capacity, life range, flags and keys.
    std::unique_ptr<ParticleCutsceneGroup> Clone(ParticleSystem* system) const;
    // The emitter's centre and its sides at the frame (for the path drawing); nothing
    // unless "Pos" and "Size" are Vec2 tracks.
    void PathSample(int32_t frame, math::Vec2& centre, math::Vec2& left, math::Vec2& right) const;
    // The spawn rule: velocity, life, spin, the source's placement.
    void SpawnParticle(Particle& particle);

    math::Vec2 GetEmitterPos() const;
    const math::Vec2& GetEmitterSize() const { return m_emitterSize; }
    void SetEmitterSize(const math::Vec2& size) { m_emitterSize = size; }
    const math::Vec2& GetLocalPosition() const { return m_position; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetTextureName() const { return m_textureName; }
    ParticleSource* GetSource() const { return m_source.get(); }
    CutsceneTimeline& GetTimeline() { return m_timeline; }
    const CutsceneTimeline& GetTimeline() const { return m_timeline; }
    int32_t GetCurrentFrame() const { return m_currentFrame; }
    float GetFrameTime() const { return m_frameTime; }
    bool IsUniformSize() const { return m_uniformSize; }
    void SetUniformSize(bool on) { m_uniformSize = on; }
    bool IsSquareSize() const { return m_squareSize; }
    void SetSquareSize(bool on) { m_squareSize = on; }
    bool IsRotating() const { return m_rotating; }
    void SetRotating(bool on) { m_rotating = on; }
    bool IsAdditive() const { return m_additive; }
    const math::Vec2& GetLifeRange() const { return m_lifeRange; }
    const math::Vec2& GetParticleSize() const { return m_particleSize; }
    void SetParticleSize(const math::Vec2& factors) { m_particleSize = factors; }
    const math::Vec2& GetGravity() const { return m_gravity; }
    float GetDirection() const { return m_direction; }
    void SetDirection(float degrees) { m_direction = degrees; }
    float GetDirectionSpread() const { return m_directionSpread; }
    void SetDirectionSpread(float degrees) { m_directionSpread = degrees; }
    float GetInitialForce() const { return m_initialForce; }
    void SetInitialForce(float force) { m_initialForce = force; }
    ParticleSystem* GetSystem() const { return m_system; }

private:
    static void Spawn(Particle& particle, CyclicFX& emitter, void* user);
    math::Vec2 SystemOrigin() const;
    math::Vec2 InitialVelocity() const;
    // Empty "Pos", "Size" and "Texture" tracks get a key at frame 0 from the live values.
    void KeyEmptyTracks();

    std::string m_name;
    std::string m_textureName;
    std::unique_ptr<ParticleSource> m_source;
    ParticleSystem* m_system;  // not owned
    CutsceneTimeline m_timeline;
    float m_frameTime = 0.0f;  // seconds gathered toward the next frame
    int32_t m_currentFrame = 0;
    math::Vec2 m_position{0.0f, 0.0f};  // relative to the system's origin
    bool m_uniformSize = false;
    bool m_squareSize = false;
    bool m_rotating = true;
    float m_direction = 0.0f;
    float m_directionSpread = 20.0f;
    float m_initialForce = 0.2f;
    math::Vec2 m_spinRange{0.0f, 100.0f};  // degrees per second
    math::Vec2 m_lifeRange{0.5f, 1.0f};
    math::Vec2 m_emitterSize{0.2f, 0.2f};
    math::Vec2 m_particleSize{1.0f, 1.0f};  // size factor at birth (x) and at death (y)
};

}  // namespace cutscene
