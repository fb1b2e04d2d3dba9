#pragma once
// Snow: layers of flakes at different depths, blown by one gusting wind.
//
// vfx::VFXSnowPart is one layer: a cyclic emitter with one flake picture whose particles each
// get a distance factor d from the layer's distance range. d scales a flake's size, its fall
// speed and its drift in the wind; the range's middle sets the layer's grey level, so far
// layers read darker. A flake that leaves the window at the bottom, or at the downwind side,
// comes back at once: at the upwind side or above the top.
//
// vfx::VFXSnow owns the layers and the wind they share, ticks the wind and drives the layers.
// It is neither copied nor moved: its layers point at its wind.
//
// Units: screen units (0 to 1 across the visible area), seconds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/snow/cyclic_fx.h"
#include "engine/anim/vfx/snow/vfx_snow_wind.h"
#include "engine/core/math/vector.h"

namespace vfx {

class VFXSnowPart : public CyclicFX {
public:
    // A layer of `capacity` dead flakes showing the picture, distance range (1, 1).
    VFXSnowPart(const std::string& texture, int32_t capacity);

    // Ages and moves the live flakes; flakes that left the window are respawned in place
    // (and not counted). Nothing for a step below 0.00001 s.
    void Update(float dt) override;

    // The smaller component becomes the minimum, the larger the maximum, each clamped to
    // [0.3, 1]; the flakes' colour becomes the grey 0.5 + 0.5 x the range's middle, opaque.
    void SetDistanceRange(const math::Vec2& range);
    // The fall-speed factor (0 until set).
    void SetSpeed(float speed) { m_speed = speed; }
    // Not owned; null for no wind.
    void SetWind(const VFXSnowWind* wind) { m_wind = wind; }
    // Every slot gets a flake at a random place in the window; later spawns start at the
    // window's edges.
    void PreFill();
    // Loads the picture and keeps its name (the name the snow file writes).
    bool SetTexture(const std::string& name) override;

    // The spawn rule for dead slots, for flakes that left the window and for PreFill; `user`
    // is the layer.
    static void Respawn(Particle& particle, CyclicFX& emitter, void* user);

    const std::string& GetTextureName() const { return m_textureName; }
    const math::Vec2& GetDistanceRange() const { return m_distanceRange; }
    float GetSpeed() const { return m_speed; }
    const VFXSnowWind* GetWind() const { return m_wind; }
    bool IsFirstFill() const { return m_firstFill; }

private:
    void Spawn(Particle& particle);

    std::string m_textureName;
    math::Vec2 m_distanceRange{1.0f, 1.0f};  // minimum, maximum
    float m_speed = 0.0f;
    const VFXSnowWind* m_wind = nullptr;
    bool m_firstFill = true;
};

class VFXSnow {
public:
    static constexpr int32_t kDefaultParticleCount = 10;

    VFXSnow() = default;
    virtual ~VFXSnow() = default;
    VFXSnow(const VFXSnow&) = delete;
    VFXSnow& operator=(const VFXSnow&) = delete;

    // The wind's tick, then each layer's update and (while emitting) its emission.
    virtual void Update(float dt);
    // Each layer in order, back to front.
    virtual void Render(const math::Vec2& offset, float scale);

    // Appends a layer of `count` flakes (below 1: the default count) with the picture and
    // distance range, blown by the snow's wind at the snow's speed, pre-filled when
    // pre-filling is on. Null, adding nothing, for an empty picture name.
    VFXSnowPart* AddLayer(const std::string& texture, int32_t count, const math::Vec2& distanceRange);
    // Deletes that layer; an index outside the list changes nothing.
    void RemoveLayer(int32_t index);
    // Clamped to [0, 1] and passed to every layer.
    void SetSpeed(float speed);

    void SetEmitting(bool on) { m_emitting = on; }
    void SetPreFill(bool on) { m_preFill = on; }
    VFXSnowWind& GetWind() { return m_wind; }
    const VFXSnowWind& GetWind() const { return m_wind; }
    int32_t GetLayerCount() const { return static_cast<int32_t>(m_layers.size()); }
    // Null outside the list.
    VFXSnowPart* GetLayer(int32_t index) const;
    float GetSpeed() const { return m_speed; }
    bool IsEmitting() const { return m_emitting; }
    bool IsPreFill() const { return m_preFill; }

private:
    std::vector<std::unique_ptr<VFXSnowPart>> m_layers;
    VFXSnowWind m_wind;
    int32_t m_defaultCount = kDefaultParticleCount;
    float m_speed = 1.0f;
    bool m_emitting = true;
    bool m_preFill = true;
};

}  // namespace vfx
