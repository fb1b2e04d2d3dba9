/*
 * Simulates falling snow in layers that share one wind, each layer being a particle ring with its
 * own range of distances. A flake's random distance factor sets its size, fall speed, spin and
 * wind drift, so near flakes look larger and move faster. VFXSnow ticks the wind, then updates
 * each layer and lets it emit. Flakes that leave the window recorded by the last Render are
 * respawned in place, without waiting for the ring walk.
 */
#include "engine/anim/vfx/snow/vfx_snow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/random.h"
#include "engine/core/time/clock.h"

namespace vfx {

namespace {

constexpr float kMinDistance = 0.3f;
constexpr float kMaxDistance = 1.0f;
constexpr float kMinStep = 0.00001f;
// Wind weaker than this in either direction brings no flakes in from the side.
constexpr float kCalmWind = 0.001f;
// Chance of a flake entering from the upwind side: 0.2 in a breath of wind, more the harder
// it blows.
constexpr float kSideChanceBase = 0.2f;
constexpr float kSideChancePerWind = 0.6f;
// A flake falls for five screen heights' worth of time at its own speed.
constexpr float kLifeDistance = 5.0f;
// Below this fall speed a flake counts as resting; it then lives for (practically) ever.
constexpr float kMinFallSpeed = 0.000001f;
constexpr float kSpinPerDistance = 90.0f;  // degrees per second at distance 1

}  // namespace

// --- VFXSnowPart ---

VFXSnowPart::VFXSnowPart(const std::string& texture, int32_t capacity)
    : CyclicFX(capacity), m_textureName(texture) {
    SetSpawnCallback(&VFXSnowPart::Respawn, this);
    SetDistanceRange({1.0f, 1.0f});
    SetTexture(texture);
}

bool VFXSnowPart::SetTexture(const std::string& name) {
    m_textureName = name;
    return CyclicFX::SetTexture(name);
}

void VFXSnowPart::SetDistanceRange(const math::Vec2& range) {
    // The bounds may come in either order: {1, 0.2} becomes 0.3 to 1. The middle, 0.65, then gives
    // a grey of 0.825, so farther layers are darker.
    m_distanceRange.x = std::clamp(std::min(range.x, range.y), kMinDistance, kMaxDistance);
    m_distanceRange.y = std::clamp(std::max(range.x, range.y), kMinDistance, kMaxDistance);
    const float middle = (m_distanceRange.x + m_distanceRange.y) * 0.5f;
    const float grey = std::clamp(0.5f + 0.5f * middle, 0.5f, 1.0f);
    SetConstantCurve(kRed, grey);
    SetConstantCurve(kGreen, grey);
    SetConstantCurve(kBlue, grey);
    SetConstantCurve(kAlpha, 1.0f);
}

void VFXSnowPart::PreFill() {
    for (Particle& particle : m_particles) Spawn(particle);
    // From here on Spawn brings flakes in at an edge instead of scattering them over the screen.
    m_firstFill = false;
}

void VFXSnowPart::Respawn(Particle& particle, CyclicFX&, void* user) {
    // The user pointer is the part itself, registered in the constructor.
    static_cast<VFXSnowPart*>(user)->Spawn(particle);
}

void VFXSnowPart::Spawn(Particle& p) {
    math::Random& random = math::Random::Instance();
    const float wind = m_wind ? m_wind->GetWind().x : 0.0f;
    const float d = random.RangeFloat(m_distanceRange.x, m_distanceRange.y);
    p.size = {d, d};
    if (m_firstFill) {
        p.position.x = random.RangeFloat(0.0f, 1.0f);
        p.position.y = random.RangeFloat(0.0f, 1.0f);
    } else if (std::fabs(wind) > kCalmWind &&
               random.RangeFloat(0.0f, 1.0f) < kSideChancePerWind * std::fabs(wind) + kSideChanceBase) {
        // At wind 0.5 the chance of a side entry is 0.6 * 0.5 + 0.2 = 0.5; above about 1.33 it is
        // certain. Wind towards positive x brings flakes in at the left edge.
        p.position.y = random.RangeFloat(0.0f, 1.0f);
        p.position.x = wind > 0.0f ? 0.0f : 1.0f;
    } else {
        p.position.x = random.RangeFloat(0.0f, 1.0f);
        // A full flake height above y = 0, so the flake does not pop into view at the top.
        p.position.y = -(m_textureSize.y * d);
    }
    const float fall = m_speed * d;
    p.velocity = {0.0f, fall};
    // At speed 0.5 and distance 0.5 the fall is 0.25, giving a life of 20 s. The floor avoids
    // dividing by zero when the speed is 0.
    p.life = kLifeDistance / std::max(fall, kMinFallSpeed);
    p.rotationSpeed = kSpinPerDistance * d;
    if (random.RangeInt(0, 1) == 0) p.rotationSpeed = -p.rotationSpeed;
    p.spawnTime = util::Clock::Instance().GetTotal();
    p.lifeCounter.Start(p.life);
}

void VFXSnowPart::Update(float dt) {
    // A step this small is skipped whole, leaving the live count as it was.
    if (dt < kMinStep) return;
    const math::Vec2 wind = m_wind ? m_wind->GetWind() : math::Vec2{0.0f, 0.0f};
    const math::Vec2 half = m_textureSize * 0.5f;
    int32_t live = 0;
    for (Particle& p : m_particles) {
        if (!p.IsAlive()) continue;
        p.Age(dt);
        const float hx = half.x * p.size.x;
        const float hy = half.y * p.size.y;
        // Only the downwind side is tested, since a flake beyond the upwind edge is still being
        // blown into view.
        const bool goneDownwind = (wind.x > 0.0f && m_windowMax.x < p.position.x - hx) ||
                                  (wind.x < 0.0f && m_windowMin.x > p.position.x + hx);
        if (goneDownwind || m_windowMax.y < p.position.y - hy) {
            // The reborn flake is neither moved nor counted until the next update.
            Spawn(p);
            continue;
        }
        ++live;
        p.position += p.velocity * dt;
        // Wind is added to the position rather than the velocity, so drift follows the current
        // wind and does not build up.
        p.position.x += p.size.x * wind.x * dt;
        p.position.y += p.size.y * wind.y * dt;
        p.rotation += p.rotationSpeed * dt;
    }
    m_liveCount = live;
}

// --- VFXSnow ---

void VFXSnow::Update(float dt) {
    // Ticked first so that all layers move with the same wind in this step.
    m_wind.Tick(dt);
    for (const auto& layer : m_layers) {
        layer->Update(dt);
        // Emitting after the update keeps new flakes from being aged by the step in which they
        // appear.
        if (m_emitting) layer->Emit(dt);
    }
}

void VFXSnow::Render(const math::Vec2& offset, float scale) {
    for (const auto& layer : m_layers) layer->Render(offset, scale);
}

VFXSnowPart* VFXSnow::AddLayer(const std::string& texture, int32_t count, const math::Vec2& distanceRange) {
    if (texture.empty()) return nullptr;
    if (count < 1) count = m_defaultCount;
    auto layer = std::make_unique<VFXSnowPart>(texture, count);
    layer->SetDistanceRange(distanceRange);
    // The layer keeps a pointer to this object's wind, so it must not outlive the VFXSnow.
    layer->SetWind(&m_wind);
    layer->SetSpeed(m_speed);
    VFXSnowPart* added = layer.get();
    m_layers.push_back(std::move(layer));
    // Filling comes last because Spawn reads the distance range, wind and speed set above.
    if (m_preFill) added->PreFill();
    return added;
}

void VFXSnow::RemoveLayer(int32_t index) {
    if (index < 0 || index >= GetLayerCount()) return;
    // Layers behind the removed one move down by one index.
    m_layers.erase(m_layers.begin() + index);
}

void VFXSnow::SetSpeed(float speed) {
    m_speed = std::clamp(speed, 0.0f, 1.0f);
    for (const auto& layer : m_layers) layer->SetSpeed(m_speed);
}

VFXSnowPart* VFXSnow::GetLayer(int32_t index) const {
    if (index < 0 || index >= GetLayerCount()) return nullptr;
    return m_layers[static_cast<size_t>(index)].get();
}

}  // namespace vfx
