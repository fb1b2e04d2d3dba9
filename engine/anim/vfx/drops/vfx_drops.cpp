/*
 * Releases drops at intervals along a line, accelerates them to its end and plays a splash there.
 * Drops live in a pool that reuses dead slots; each goes from falling to landed and back to dead,
 * and m_aliveCount must agree with the alive flags throughout. Update releases new drops, advances
 * each live one by its state and then moves the shared trail. Render collects quads into batches
 * common to all effects and draws them at the end, so that many drops need few draw calls.
 * SetSprites must load the splash particles before the pool is filled, because each new drop
 * copies them.
 */
#include "engine/anim/vfx/drops/vfx_drops.h"

#include <algorithm>

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_group.h"
#include "engine/core/math/random.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/ui/sprite/sprite_instance.h"

namespace vfx {

namespace {

constexpr uint32_t kLineColour = 0xC800FF00;
constexpr uint32_t kZoneColour = 0x6400FF00;
constexpr float kDebugRadiusPixels = 5.0f;
// Below this length the line has no usable direction, and SetLine takes a fixed one.
constexpr float kSameEndsLength = 0.0001f;

// One quad waiting in a batch: its top-left corner and its animation time.
struct BatchQuad {
    // Already relative to the camera and moved by half the drawn size, so DrawBatch uses it as it
    // is.
    math::Vec2 position;
    float animTime;
};

// The two batches every drop effect shares; each is emptied once drawn.
std::vector<BatchQuad>& DropBatch() {
    // Kept between calls so the storage can be reused from frame to frame. Each user has to leave
    // it empty, or its quads would appear in the next effect's draw.
    static std::vector<BatchQuad> batch;
    return batch;
}

std::vector<BatchQuad>& SplashBatch() {
    static std::vector<BatchQuad> batch;
    return batch;
}

void Submit(const ui::UISprite& sprite, const graphics::Vertex2D* vertices, uint32_t count) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (count == 0 || !graphics) return;
    // The blend mode outlives the draw call, so an additive sprite has to set it back for whatever
    // is drawn next.
    if (sprite.IsAdditive()) graphics->SetAdditiveBlend(true);
    graphics->SetTexture(0, sprite.GetImage());
    graphics->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
    if (sprite.IsAdditive()) graphics->SetDefaultBlend();
}

// Draws the batch's quads with the sprite's size, colour and orientation, the sprite-set
// frame of each quad's time giving its texture rectangle; draws whenever the next quad
// would pass the vertex limit, and once at the end. The batch is empty afterwards.
void DrawBatch(const ui::UISprite& sprite, std::vector<BatchQuad>& batch) {
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    const ui::SpriteInstance* instance = sprite.GetSpriteInstance();
    uint32_t count = 0;
    for (const BatchQuad& quad : batch) {
        // A quad adds six vertices. Checking before the quad is built lets a batch fill up to the
        // limit but never pass it.
        if (count + 6 > VFXDrops::kBatchVertexLimit) {
            Submit(sprite, vertices, count);
            count = 0;
        }
        math::Vec2 uv1;
        math::Vec2 uv2;
        // With a sprite set each quad shows the frame of its own time, so drops at different
        // stages can share one batch. A plain picture gives all quads the same rectangle.
        if (instance)
            instance->GetFrameUV(quad.animTime, uv1, uv2);
        else
            sprite.GetDrawUV(uv1, uv2);
        count += BuildQuadOriented(sprite.GetOrientation(), quad.position, sprite.GetDrawSize(), uv1, uv2,
                                   sprite.GetColor(), vertices + count);
    }
    Submit(sprite, vertices, count);
    batch.clear();
}

// Moves an animation time on with the sprite's sprite-set animation; nothing for a plain
// picture.
void AdvanceAnimation(const ui::UISprite& sprite, float& time, float dt) {
    // The time belongs to the drop, not to the shared sprite, so each drop runs its animation
    // independently. The cycle count is required by the call but not used.
    const ui::SpriteInstance* instance = sprite.GetSpriteInstance();
    if (!instance) return;
    uint32_t cycles = 0;
    instance->Advance(cycles, time, dt, sprite.IsLooping());
}

float RandomOffset(float halfExtent) {
    // An extent of zero or less gives exactly 0 and draws no random number.
    return halfExtent > 0.0f ? math::Random::Instance().RangeFloat(-halfExtent, halfExtent) : 0.0f;
}

}  // namespace

VFXDrops::VFXDrops(VFXSystem* owner) : SFXSet(owner) {}

VFXDrops::~VFXDrops() = default;

// Missing keys fall back to a vertical line down the middle of the screen with one drop per
// second. Acceleration and frequency go through SetLine, which ignores values that are not
// positive.
void VFXDrops::Load(const script::LuaRef& table) {
    using namespace script::ScriptHelper;
    m_name = GetTableString(table, "VFXName", "VFXDrop");
    const std::string dropImage = GetTableString(table, "DropSprite", "");
    const std::string splashImage = GetTableString(table, "SplashSprite", "");
    const std::string dropParticles = GetTableString(table, "DropPart", "");
    const std::string splashParticles = GetTableString(table, "SplashPart", "");
    const math::Vec2 from = GetTableVec2(table, "From", math::Vec2(0.5f, 0.0f));
    const math::Vec2 to = GetTableVec2(table, "To", math::Vec2(0.5f, 1.0f));
    const float acceleration = GetTableFloat(table, "Acceleration", 1.0f);
    const float frequency = GetTableFloat(table, "Frequency", 1.0f);
    SetSprites(dropImage, splashImage, dropParticles, splashParticles);
    SetLine(from, to, acceleration, frequency);
    m_randomDelay = GetTableFloat(table, "RandomDelay", 0.0f);
    m_wiggleZone = GetTableVec2(table, "WiggleZone", math::Vec2(0.0f, 0.0f));
}

// Optional keys are left out when they would only repeat what Load assumes. A sprite name is
// written only while its picture is loaded, the particle files whenever a name is set.
void VFXDrops::Save(script::WriteLua& writer) const {
    writer.WriteString("VFXName", m_name);
    if (m_dropSprite.GetImage()) writer.WriteString("DropSprite", m_dropSprite.GetImageName());
    if (m_splashSprite.GetImage()) writer.WriteString("SplashSprite", m_splashSprite.GetImageName());
    if (!m_dropParticleFile.empty()) writer.WriteString("DropPart", m_dropParticleFile);
    if (!m_splashParticleFile.empty()) writer.WriteString("SplashPart", m_splashParticleFile);
    writer.WriteVec2("From", m_from);
    writer.WriteVec2("To", m_to);
    writer.WriteFloat("Acceleration", m_acceleration);
    writer.WriteFloat("Frequency", m_frequency);
    if (m_randomDelay > 0.0f) writer.WriteFloat("RandomDelay", m_randomDelay);
    if (m_wiggleZone.x > 0.0f || m_wiggleZone.y > 0.0f) writer.WriteVec2("WiggleZone", m_wiggleZone);
}

void VFXDrops::SetSprites(const std::string& dropImage, const std::string& splashImage,
                          const std::string& dropParticles, const std::string& splashParticles) {
    const math::Vec2 uv1(0.0f, 0.0f);
    const math::Vec2 uv2(1.0f, 1.0f);
    m_dropSprite.SetImageUV(dropImage, uv1, uv2, false);
    m_splashSprite.SetImageUV(splashImage, uv1, uv2, false);
    m_dropParticleFile = dropParticles;
    m_splashParticleFile = splashParticles;
    // Remembers the unzoomed size. Render overwrites the sprites' draw size each frame, so zooming
    // from that instead would multiply the zoom again and again.
    m_dropSize = m_dropSprite.GetImage() ? m_dropSprite.GetDrawSize() : math::Vec2(0.0f, 0.0f);
    m_splashSize = m_splashSprite.GetImage() ? m_splashSprite.GetDrawSize() : math::Vec2(0.0f, 0.0f);

    // Both are dropped first, so an empty name really removes the earlier particles.
    m_trail.reset();
    m_splashTemplate.reset();
    if (!dropParticles.empty()) {
        m_trail = std::make_unique<part2d::Part2D>();
        m_trail->Load(dropParticles);
    }
    // Must come before the pool is filled below, since AcquireDrop gives a drop its splash by
    // copying this template.
    if (!splashParticles.empty()) {
        m_splashTemplate = std::make_unique<part2d::Part2D>();
        m_splashTemplate->Load(splashParticles);
    }
    m_spawnTimer = 0.0f;
    m_currentDelay = 0.0f;
    while (m_drops.size() < kMinPoolSize) AcquireDrop(false);
}

// The end points are always taken, but an acceleration or frequency of zero or less keeps the
// previous value.
void VFXDrops::SetLine(const math::Vec2& from, const math::Vec2& to, float acceleration, float frequency) {
    m_from = from;
    m_to = to;
    if (acceleration > 0.0f) m_acceleration = acceleration;
    if (frequency > 0.0f) m_frequency = frequency;
    const math::Vec2 line = to - from;
    const float length = line.Length();
    // Scaled to unit length so that speed alone decides the distance per step. Ends that coincide
    // give (0, 1), straight down.
    m_direction = length > kSameEndsLength ? line * (1.0f / length) : math::Vec2(0.0f, 1.0f);
}

// Returns an index because adding to the pool may move the drops in memory; a Drop reference must
// not be held across a call.
size_t VFXDrops::AcquireDrop(bool alive) {
    // The count shows whether a dead slot exists at all, which saves the search when every drop is
    // in use. Requests for a dead drop skip this and always enlarge the pool.
    if (alive && static_cast<size_t>(m_aliveCount) < m_drops.size()) {
        for (size_t i = 0; i < m_drops.size(); ++i) {
            if (m_drops[i].alive) continue;
            m_drops[i].alive = true;
            ++m_aliveCount;
            return i;
        }
    }
    Drop drop;
    // Every drop has its own copy, so several splashes can run at once. A reused slot keeps its
    // copy.
    if (m_splashTemplate) drop.splash.reset(part2d::Part2D::CopyFrom(*m_splashTemplate, nullptr));
    drop.alive = alive;
    if (alive) ++m_aliveCount;
    m_drops.push_back(std::move(drop));
    return m_drops.size() - 1;
}

// The slots stay in the pool for reuse; the count is reset together with the flags so that the two
// agree.
void VFXDrops::KillAll() {
    for (Drop& drop : m_drops) drop.alive = false;
    m_aliveCount = 0;
}

// Loads pictures and particles again by name and shares nothing with the source. Drops in flight
// are not copied, and the release timer starts again from zero.
void VFXDrops::CopyFrom(const VFXDrops& other) {
    m_name = other.m_name;
    SetSprites(other.m_dropSprite.GetImage() ? other.m_dropSprite.GetImageName() : std::string(),
               other.m_splashSprite.GetImage() ? other.m_splashSprite.GetImageName() : std::string(),
               other.m_dropParticleFile, other.m_splashParticleFile);
    SetLine(other.m_from, other.m_to, other.m_acceleration, other.m_frequency);
    m_wiggleZone = other.m_wiggleZone;
    m_randomDelay = other.m_randomDelay;
}

// ---- Update --------------------------------------------------------------------------------

void VFXDrops::ReleaseDrops() {
    // The loop below shortens the timer by the frequency, so with a value of 0 it would never end.
    if (m_frequency <= 0.0f) return;
    bool released = false;
    // Catches up after a long frame: with frequency 0.5, no delay and 1.2 seconds on the timer,
    // two drops are released and 0.2 stays for later. The delay is not subtracted, so it shifts
    // single releases while the long-run rate stays at one per m_frequency seconds.
    while (m_currentDelay + m_frequency < m_spawnTimer) {
        Drop& drop = m_drops[AcquireDrop(true)];
        math::Vec2 offset;
        offset.x = RandomOffset(m_wiggleZone.x);
        offset.y = RandomOffset(m_wiggleZone.y);
        drop.position = drop.start = m_from + offset;
        // The same offset at both ends keeps the path parallel to the line, so the shared
        // direction still leads to this drop's target.
        drop.target = m_to + offset;
        drop.direction = m_direction;
        drop.speed = 0.0f;
        drop.acceleration = m_acceleration;
        drop.animTime = 0.0f;
        // Set to one run of the splash animation. It does not count down until the drop has
        // landed.
        drop.splashCountdown.Start(m_splashSprite.GetAnimLength());
        drop.landed = false;
        m_spawnTimer -= m_frequency;
        released = true;
    }
    // A new delay is drawn once after the loop, so drops released in the same call share the
    // earlier one.
    if (released)
        m_currentDelay = m_randomDelay > 0.0f ? math::Random::Instance().RangeFloat(0.0f, m_randomDelay) : 0.0f;
}

// Moves the drop one step and decides by distance whether it has gone past its target. All falling
// drops feed the one shared trail, each from a box of sprite size centred on itself.
void VFXDrops::UpdateFalling(Drop& drop, float dt) {
    AdvanceAnimation(m_dropSprite, drop.animTime, dt);
    if (m_trail) {
        const math::Vec2 size = m_dropSprite.GetDrawSize();
        m_trail->Emit(dt, drop.position - size * 0.5f, size, true);
    }
    const float before = (drop.target - drop.position).Length();
    // Speed is raised before the move, so a new drop, which starts at speed 0, already moves in
    // its first step.
    drop.speed += drop.acceleration * dt;
    drop.position = drop.position + drop.direction * (drop.speed * dt);
    const float after = (drop.target - drop.position).Length();
    // With 0.05 left and a step of 0.12 the drop ends 0.07 beyond, farther than before, and lands.
    // A smaller overshoot, say 0.03, is caught in the next step, which carries it farther away.
    if (after <= before) return;

    // Passed the target: the drop lands there, and its splash starts with a full burst.
    drop.animTime = 0.0f;
    drop.position = drop.target;
    drop.landed = true;
    if (!drop.splash) return;
    // Every group spawns as many particles as it can hold, all at the landing point.
    for (int32_t g = 0; g < drop.splash->GetGroupCount(); ++g) {
        part2d::Part2DGroup* group = drop.splash->GetGroup(g);
        for (int32_t i = 0; i < group->GetCapacity(); ++i) group->Spawn(drop.position);
    }
}

// A landed drop lives until both its splash animation and its splash particles are finished,
// whichever takes longer. Without either it dies in the first call.
void VFXDrops::UpdateLanded(Drop& drop, float dt) {
    bool running = false;
    if (!drop.splashCountdown.IsDone()) {
        drop.splashCountdown.Advance(dt);
        // Tested again because the advance may just have ended the countdown; the animation must
        // not move on past that.
        if (!drop.splashCountdown.IsDone()) {
            AdvanceAnimation(m_splashSprite, drop.animTime, dt);
            running = true;
        }
    }
    if (drop.splash) drop.splash->Update(dt);
    if (running || (drop.splash && drop.splash->HasLiveParticles())) return;
    drop.alive = false;
    // The slot will be reused together with this splash, so its particles are reset before the
    // next landing.
    if (drop.splash) drop.splash->Reset();
    --m_aliveCount;
}

void VFXDrops::Update(float dt) {
    m_spawnTimer += dt;
    // Runs before the loop, so new drops move in the same frame. The pool can only grow here,
    // which keeps the references in the loop valid.
    ReleaseDrops();
    for (Drop& drop : m_drops) {
        if (!drop.alive) continue;
        if (drop.landed)
            UpdateLanded(drop, dt);
        else
            UpdateFalling(drop, dt);
    }
    // Comes after the loop, so that particles emitted by this frame's falling drops are included.
    if (m_trail) m_trail->Update(dt);
}

// ---- Drawing -------------------------------------------------------------------------------

void VFXDrops::Render(const math::Vec2& camera, float zoom) {
    // Always taken from the unzoomed sizes kept by SetSprites, so repeated calls do not add up.
    const math::Vec2 dropSize = m_dropSize * zoom;
    const math::Vec2 splashSize = m_splashSize * zoom;
    m_dropSprite.SetDrawSize(dropSize);
    m_splashSprite.SetDrawSize(splashSize);
    // Drawn before the batches, so the trail lies under the drops.
    if (m_trail) m_trail->Render(camera, zoom);

    std::vector<BatchQuad>& drops = DropBatch();
    std::vector<BatchQuad>& splashes = SplashBatch();
    const bool hasDrop = m_dropSprite.GetImage() != nullptr;
    const bool hasSplash = m_splashSprite.GetImage() != nullptr;
    for (Drop& drop : m_drops) {
        if (!drop.alive) continue;
        if (!drop.landed) {
            // The batch wants a top-left corner, so half the zoomed size is taken off to centre
            // the picture on the drop.
            if (hasDrop) drops.push_back({drop.position - camera - dropSize * 0.5f, drop.animTime});
            continue;
        }
        // Particles are drawn at once while the splash pictures wait in the batch, so the pictures
        // end up on top. The particles may go on after the countdown is done.
        if (drop.splash) drop.splash->Render(camera, zoom);
        if (!drop.splashCountdown.IsDone() && hasSplash)
            splashes.push_back({drop.target - camera - splashSize * 0.5f, drop.animTime});
    }
    // Both batches are drawn even when empty; drops come first, so splashes cover them where they
    // overlap.
    DrawBatch(m_dropSprite, drops);
    DrawBatch(m_splashSprite, splashes);
}

void VFXDrops::RenderDebug(const math::Vec2& camera) {
    dd::Manager& debug = dd::Manager::Instance();
    const math::Vec2 from = m_from - camera;
    const math::Vec2 to = m_to - camera;
    debug.AddCircle2D(from, kDebugRadiusPixels * math::GetScreenMetrics().invWidth, kLineColour);
    debug.AddLine2D(from, to, kLineColour);
    if (m_wiggleZone.x > 0.0f || m_wiggleZone.y > 0.0f) {
        // The zone holds half extents, so the box reaches that far to each side, the same range
        // RandomOffset draws from.
        debug.AddBox2D(from - m_wiggleZone, from + m_wiggleZone, kZoneColour);
        debug.AddBox2D(to - m_wiggleZone, to + m_wiggleZone, kZoneColour);
    }
}

void VFXDrops::GetBounds(math::Vec2& minimum, math::Vec2& maximum) const {
    const math::Vec2 a = m_from - m_wiggleZone;
    const math::Vec2 b = m_to + m_wiggleZone;
    minimum = math::Vec2(std::min(a.x, b.x), std::min(a.y, b.y));
    maximum = math::Vec2(std::max(a.x, b.x), std::max(a.y, b.y));
    // Pictures are centred on their positions, so half of the larger one is added all round.
    // Widths of 0.04 and 0.1 give a margin of 0.05. The sizes are the unzoomed ones.
    const math::Vec2 half(std::max(m_dropSize.x, m_splashSize.x) * 0.5f, std::max(m_dropSize.y, m_splashSize.y) * 0.5f);
    minimum = minimum - half;
    maximum = maximum + half;
}

}  // namespace vfx
