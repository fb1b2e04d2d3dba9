/*
 * Runs a ring of particle slots: Emit walks the ring and hands dead slots to the spawn callback,
 * Update ages and moves the live ones, and Render draws them in batches. Render relies on the live
 * count left by Update, so freshly spawned particles appear only after an update has counted them.
 * It also records the visible window, which a subclass can use to judge what has left the view.
 */
#include "engine/anim/vfx/snow/cyclic_fx.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/colour.h"
#include "engine/core/math/scalar.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/sprite/sprite_instance.h"

namespace vfx {

namespace {

// Without this floor a life span of 0 would give a zero interval, and the loop in Emit would never
// end.
constexpr float kMinEmitInterval = 0.0001f;
// A batch is drawn once it could not take two more quads within 19999 vertices.
constexpr uint32_t kBatchHeadroom = 12;
constexpr uint32_t kBatchLimit = 19999;

void FlushSnowBatch(graphics::Graphics* graphics, const ui::UISprite& sprite, const graphics::Vertex2D* vertices, uint32_t& count) {
    if (count == 0) return;
    sprite.BindTexture();
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
    count = 0;
}

}  // namespace

CyclicFX::CyclicFX(int32_t capacity) {
    for (int channel = 0; channel < kChannelCount; ++channel) SetConstantCurve(static_cast<Channel>(channel), 1.0f);
    SetCapacity(capacity);
}

void CyclicFX::SetConstantCurve(Channel channel, float value) {
    math::CurveTable& curve = m_curves[channel];
    curve.Clear();
    // Two equal keys at progress 0 and 1 make the curve flat over the whole life.
    curve.AddKey(value, 0.0f);
    curve.AddKey(value, 1.0f);
    curve.Bake(false);
}

bool CyclicFX::SetTexture(const std::string& name) {
    if (!m_sprite.SetImageUV(name, {0.0f, 0.0f}, {1.0f, 1.0f}, false)) return false;
    m_sprite.GetSize(m_textureSize, 1.0f);
    return m_sprite.GetImage() != nullptr;
}

void CyclicFX::SetCapacity(int32_t capacity) {
    capacity = std::max(capacity, 0);
    if (capacity == m_capacity && static_cast<int32_t>(m_particles.size()) == capacity) return;
    m_particles.assign(static_cast<size_t>(capacity), Particle{});
    m_capacity = capacity;
    // The old index could lie beyond the end of a smaller ring.
    m_ringIndex = 0;
    m_liveCount = 0;
}

void CyclicFX::Emit(float dt) {
    if (m_capacity <= 0) return;
    // With a life span of 4 s and 200 slots the interval is 0.02 s, so a step of 0.05 s visits two
    // slots and carries 0.01 s over.
    const float interval = std::max(m_lifeSpan / static_cast<float>(m_capacity), kMinEmitInterval);
    m_accumulator += dt;
    while (m_accumulator > interval) {
        m_accumulator -= interval;
        Particle& particle = m_particles[static_cast<size_t>(m_ringIndex)];
        m_ringIndex = (m_ringIndex + 1) % m_capacity;
        // A slot still alive uses up its turn without a spawn, which keeps the walk at a steady
        // pace.
        if (!particle.IsAlive() && m_spawnCallback) m_spawnCallback(particle, *this, m_spawnUser);
    }
}

void CyclicFX::Update(float dt) {
    int32_t live = 0;
    for (Particle& p : m_particles) {
        if (!p.IsAlive()) continue;
        p.Age(dt);
        // Counted without a second test after ageing, so a particle dying in this step is still
        // included; Render checks each one itself.
        ++live;
        p.velocity.y += m_gravity.y * dt;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
    }
    m_liveCount = live;
}

void CyclicFX::Render(const math::Vec2& offset, float scale) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (m_capacity <= 0 || m_liveCount <= 0 || !graphics) return;
    m_windowMin = offset;
    // At scale 2 the window is 0.5 wide and high.
    m_windowMax = offset + math::Vec2{1.0f / scale, 1.0f / scale};
    if (m_additive) graphics->SetAdditiveBlend(true);

    const ui::SpriteInstance* frames = m_sprite.GetSpriteInstance();
    const math::Vec2 shift = m_origin - offset;
    const math::Vec2 texture = m_textureSize * scale;
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    uint32_t count = 0;
    // The turn of a particle that does not rotate, worked out once for the whole group.
    const float unturnedSine = std::sin(0.0f);
    const float unturnedCosine = math::Cosine(0.0f);
    for (const Particle& p : m_particles) {
        if (!p.IsAlive()) continue;
        const float progress = p.lifeCounter.GetProgress();
        const uint32_t colour = ColorFromFloats(m_curves[kRed].Evaluate(progress), m_curves[kGreen].Evaluate(progress),
                                                m_curves[kBlue].Evaluate(progress), m_curves[kAlpha].Evaluate(progress));
        math::Vec2 uv0 = m_sprite.GetUV1();
        math::Vec2 uv1 = m_sprite.GetUV2();
        // Progress times life gives the particle's age in seconds, which selects the frame;
        // without frames the sprite's own coordinates stay.
        if (frames) frames->GetFrameUV(progress * p.life, uv0, uv1);
        const math::Vec2 centre = (shift + p.position) * scale;
        const math::Vec2 size{texture.x * p.size.x, texture.y * p.size.y};
        float sine = unturnedSine;
        float cosine = unturnedCosine;
        // -0 turns by a sine of -0: only +0 shares the unturned vertices bit for bit.
        if (p.rotation != 0.0f || std::signbit(p.rotation)) {
            const float radians = p.rotation * math::kDegToRad;
            sine = std::sin(radians);
            cosine = math::Cosine(radians);
        }
        count += BuildQuadTurned(centre, size, sine, cosine, uv0, uv1, colour, vertices + count);
        // At six vertices a quad, the batch goes out after 3332 quads: 19992 + 12 passes 19999.
        if (count + kBatchHeadroom > kBatchLimit) FlushSnowBatch(graphics, m_sprite, vertices, count);
    }
    // The last batch must be drawn before additive blending is switched off, or it would be drawn
    // with the wrong blend.
    FlushSnowBatch(graphics, m_sprite, vertices, count);
    if (m_additive) graphics->SetAdditiveBlend(false);
}

}  // namespace vfx
