/*
 * Runs one emitter whose properties are keyed on its own timeline. Advance turns elapsed time into
 * frames and ApplyFrame copies the keyed values into the live members; Update then emits, ages and
 * moves the particles with whatever those members hold. Births come back from the base through the
 * static Spawn into SpawnParticle, which draws the random values and lets the source place the
 * particle. Positions are stored relative to the system's origin, which is added only for drawing,
 * picking and queries. Save and Load carry the flags, the tracks and the source, and Load needs
 * the system for the native size.
 */
#include "engine/cutscene/particles/particle_cutscene_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/random.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/time/clock.h"
#include "engine/cutscene/entries/vfx_entry.h"
#include "engine/cutscene/particles/particle_system.h"
#include "engine/graphics/debugdraw/dd_manager.h"

namespace cutscene {

namespace {

constexpr float kGroupDegToRad = 3.14159265f / 180.0f;
constexpr int32_t kPathFrames = 100;

// Each accessor builds its hashed name once, on first use, so the lookups made on every frame do
// not hash the text again. The text must equal the name the constructor gives the track.
const names::HashedName& TrackPos() { static const names::HashedName n("Pos"); return n; }
const names::HashedName& TrackTexture() { static const names::HashedName n("Texture"); return n; }
const names::HashedName& TrackSize() { static const names::HashedName n("Size"); return n; }
const names::HashedName& TrackLifespan() { static const names::HashedName n("Lifespan"); return n; }
const names::HashedName& TrackColorStart() { static const names::HashedName n("ColorStart"); return n; }
const names::HashedName& TrackColorMid() { static const names::HashedName n("ColorMid"); return n; }
const names::HashedName& TrackColorEnd() { static const names::HashedName n("ColorEnd"); return n; }
const names::HashedName& TrackPartSize() { static const names::HashedName n("PartSize"); return n; }
const names::HashedName& TrackGravity() { static const names::HashedName n("Gravity"); return n; }
const names::HashedName& TrackDirection() { static const names::HashedName n("Direction"); return n; }
const names::HashedName& TrackInitialForce() { static const names::HashedName n("InitialForce"); return n; }
const names::HashedName& TrackDirRandom() { static const names::HashedName n("DirRandom"); return n; }

// A track that does not exist counts as empty, the same as one without keys.
bool TrackIsEmpty(const CutsceneTimeline& timeline, const std::string& name) {
    const TimelineAbstractBase* track = timeline.FindTrack(name);
    return !track || track->IsEmpty();
}

}  // namespace

ParticleCutsceneGroup::ParticleCutsceneGroup(ParticleSystem* system)
    : vfx::CyclicFX(0), m_source(ParticleSource::Create("sphere", this)), m_system(system) {
    // The callback is set on this very object, which is what makes the downcast in Spawn valid.
    SetSpawnCallback(&ParticleCutsceneGroup::Spawn, nullptr);
    // The names are shared by the accessors above, Clone and the saved files, and the value type
    // of each track must match the getter that ApplyFrame or UpdateColors calls for it.
    m_timeline.AddTimeline("Pos", std::make_unique<TimelineVec2Key>(), kStripYellow);
    m_timeline.AddTimeline("Texture", std::make_unique<TimelineStringKey>(""), kStripYellow);
    m_timeline.AddTimeline("Size", std::make_unique<TimelineVec2Key>(), kStripRed);
    m_timeline.AddTimeline("Lifespan", std::make_unique<TimelineVec2Key>(), kStripMagenta);
    m_timeline.AddTimeline("ColorStart", std::make_unique<TimelineVec4Key>(), kStripWhite);
    m_timeline.AddTimeline("ColorMid", std::make_unique<TimelineVec4Key>(), kStripWhite);
    m_timeline.AddTimeline("ColorEnd", std::make_unique<TimelineVec4Key>(), kStripWhite);
    m_timeline.AddTimeline("PartSize", std::make_unique<TimelineVec2Key>(), kStripMagenta);
    m_timeline.AddTimeline("Gravity", std::make_unique<TimelineVec2Key>(), 0xFFFF64FFu);
    m_timeline.AddTimeline("Direction", std::make_unique<TimelineFloatKey>(), kStripMagenta);
    m_timeline.AddTimeline("InitialForce", std::make_unique<TimelineFloatKey>(), 0xFFFF8080u);
    m_timeline.AddTimeline("DirRandom", std::make_unique<TimelineFloatKey>(), 0xFF80F4FFu);
}

ParticleCutsceneGroup::~ParticleCutsceneGroup() = default;

void ParticleCutsceneGroup::Spawn(Particle& particle, CyclicFX& emitter, void* user) {
    (void)user;
    static_cast<ParticleCutsceneGroup&>(emitter).SpawnParticle(particle);
}

// A group without a system works in plain screen units, with its origin at (0, 0).
math::Vec2 ParticleCutsceneGroup::SystemOrigin() const {
    return m_system ? m_system->GetOrigin() : math::Vec2(0.0f, 0.0f);
}

math::Vec2 ParticleCutsceneGroup::GetEmitterPos() const { return m_position + SystemOrigin(); }

// Inverse of GetEmitterPos: with the system at (0.2, 0.1), the point (0.5, 0.5) is stored as (0.3,
// 0.4), so the emitter follows when the system moves.
void ParticleCutsceneGroup::SetPosition(const math::Vec2& point) { m_position = point - SystemOrigin(); }

bool ParticleCutsceneGroup::SetTexture(const std::string& name) {
    // The name is stored before the load, so it is kept for Save whatever the load returns.
    m_textureName = name;
    return CyclicFX::SetTexture(name);
}

ParticleSource* ParticleCutsceneGroup::SetSource(const std::string& keyword) {
    // The old source is destroyed first, so an unknown keyword leaves the group with none, and
    // pointers from GetSource are invalid after this call.
    m_source.reset();
    m_source = ParticleSource::Create(keyword, this);
    return m_source.get();
}

// The range may come in either order: rate 10 with (2, 0.5) gives lives of 0.5 to 2 s and a
// capacity of 20.
void ParticleCutsceneGroup::SetLifespan(float rate, const math::Vec2& range) {
    m_lifeRange = {std::min(range.x, range.y), std::max(range.x, range.y)};
    SetCapacity(static_cast<int32_t>(m_lifeRange.y * rate));
}

bool ParticleCutsceneGroup::HitTest(const math::Vec2& point) { return m_source && m_source->HitTest(point); }

// Tracks without keys leave their member alone, so values set by hand through the setters survive
// until the track gets a key.
void ParticleCutsceneGroup::ApplyFrame(int32_t frame) {
    m_currentFrame = frame;
    m_timeline.GetVec2(TrackPos(), frame, m_position);
    m_timeline.GetVec2(TrackSize(), frame, m_emitterSize);
    m_timeline.GetVec2(TrackLifespan(), frame, m_lifeRange);
    m_timeline.GetVec2(TrackPartSize(), frame, m_particleSize);
    m_timeline.GetFloat(TrackDirection(), frame, m_direction);
    m_timeline.GetFloat(TrackInitialForce(), frame, m_initialForce);
    m_timeline.GetFloat(TrackDirRandom(), frame, m_directionSpread);
    m_timeline.GetVec2(TrackGravity(), frame, m_gravity);
    // The picture is reloaded only on the frame of a key, not on every frame it holds.
    if (m_timeline.GetString(TrackTexture(), frame, m_textureName)) SetTexture(m_textureName);
    // Comes last because it reads m_currentFrame, set at the top.
    UpdateColors();
}

void ParticleCutsceneGroup::SetFrame(int32_t frame) {
    m_frameTime = 0.0f;
    ApplyFrame(frame);
}

void ParticleCutsceneGroup::Advance(float dt) {
    m_frameTime += dt;
    if (m_frameTime > VFXEntry::kFrameTime) {
        // Whole frames are taken out and the rest is carried over, so playback keeps its pace at
        // any tick rate. With 0.08 s gathered, two frames pass and about 0.013 s remains; only the
        // resulting frame is applied, not the one in between.
        const auto frames = static_cast<int32_t>(m_frameTime / VFXEntry::kFrameTime);
        m_frameTime -= static_cast<float>(frames) * VFXEntry::kFrameTime;
        ApplyFrame(m_currentFrame + frames);
    }
    m_sprite.Tick(dt);
}

void ParticleCutsceneGroup::UpdateColors() {
    // Opaque white is the fallback for a colour track without keys, so an unkeyed group shows its
    // picture untinted.
    math::Vec4 start{1.0f, 1.0f, 1.0f, 1.0f};
    math::Vec4 mid = start;
    math::Vec4 end = start;
    m_timeline.GetVec4(TrackColorStart(), m_currentFrame, start);
    m_timeline.GetVec4(TrackColorMid(), m_currentFrame, mid);
    m_timeline.GetVec4(TrackColorEnd(), m_currentFrame, end);
    GetCurve(kRed).SetThreePoints(start.x, mid.x, end.x);
    GetCurve(kGreen).SetThreePoints(start.y, mid.y, end.y);
    GetCurve(kBlue).SetThreePoints(start.z, mid.z, end.z);
    GetCurve(kAlpha).SetThreePoints(start.w, mid.w, end.w);
}

void ParticleCutsceneGroup::Update(float dt) {
    if (m_capacity <= 0) return;
    // The origin is refreshed on every update because the system may have moved; stored particle
    // positions do not include it, so live particles move along with the system.
    m_origin = SystemOrigin();
    // Emission runs before the loop, so a particle born in this step is also aged and moved by dt.
    Emit(dt);
    m_sprite.Tick(dt);
    int32_t live = 0;
    const float growth = m_particleSize.y - m_particleSize.x;
    for (Particle& p : m_particles) {
        if (!p.IsAlive()) continue;
        p.Age(dt);
        const float progress = p.lifeCounter.GetProgress();
        // Velocity changes before position, so gravity already acts on the movement of the same
        // step.
        p.velocity += m_gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        if (!m_uniformSize) {
            // Size runs in a straight line over the life: with factors (0.5, 1.5), a particle a
            // quarter through its life has size 0.75. With m_uniformSize on, it keeps the size it
            // was born with.
            const float size = m_particleSize.x + growth * progress;
            p.size = {size, size};
        }
        ++live;
    }
    m_liveCount = live;
}

// Picks an angle within the spread on either side of the direction and a speed within 20% of the
// force; force 0.2 gives 0.16 to 0.24. Screen y grows downward, hence the minus signs: 0 degrees
// gives (0, -1), up, and 90 degrees gives (-1, 0), left.
math::Vec2 ParticleCutsceneGroup::InitialVelocity() const {
    math::Random& random = math::Random::Instance();
    const float angle = (m_direction + random.RangeFloat(-m_directionSpread, m_directionSpread)) * kGroupDegToRad;
    const float speed = random.RangeFloat(0.8f * m_initialForce, 1.2f * m_initialForce);
    return math::Vec2(-std::sin(angle), -std::cos(angle)) * speed;
}

void ParticleCutsceneGroup::SpawnParticle(Particle& particle) {
    // Without a source there is no place to put the particle, so it is left untouched.
    if (!m_source) return;
    math::Random& random = math::Random::Instance();
    particle.spawnTime = util::Clock::Instance().GetTotal();
    particle.size = {m_particleSize.x, m_particleSize.x};
    particle.velocity = InitialVelocity();
    particle.life = random.RangeFloat(m_lifeRange.x, m_lifeRange.y);
    if (m_rotating) {
        particle.rotationSpeed = random.RangeFloat(m_spinRange.x, m_spinRange.y);
    } else {
        // The pool reuses its particles, so the angle and spin of an earlier life must be cleared
        // here.
        particle.rotation = 0.0f;
        particle.rotationSpeed = 0.0f;
    }
    particle.lifeCounter.Start(particle.life);
    // Place must come after the velocity is set, because a burst source reads that velocity and
    // replaces it.
    m_source->Place(particle, m_position, m_emitterSize);
    // Runs after Place, so the square rule has the last word on the size at birth.
    if (m_squareSize) particle.size.x = particle.size.y;
}

// Live values such as position, force and particle size are not copied; the copy starts with the
// defaults and takes the keyed ones when a frame is applied to it.
std::unique_ptr<ParticleCutsceneGroup> ParticleCutsceneGroup::Clone(ParticleSystem* system) const {
    auto copy = std::make_unique<ParticleCutsceneGroup>(system);
    copy->m_name = m_name;
    copy->SetCapacity(m_capacity);
    copy->m_lifeRange = m_lifeRange;
    copy->m_uniformSize = m_uniformSize;
    copy->m_squareSize = m_squareSize;
    copy->m_additive = m_additive;
    copy->m_rotating = m_rotating;
    copy->m_timeline.CloneAll(m_timeline);
    return copy;
}

void ParticleCutsceneGroup::PathSample(int32_t frame, math::Vec2& centre, math::Vec2& left, math::Vec2& right) const {
    if (!m_timeline.FindVec2Track("Size") || !m_timeline.FindVec2Track("Pos")) return;
    math::Vec2 here{0.0f, 0.0f};
    math::Vec2 next{0.0f, 0.0f};
    math::Vec2 size{0.0f, 0.0f};
    m_timeline.GetVec2(TrackPos(), frame, here);
    m_timeline.GetVec2(TrackPos(), frame + 1, next);
    m_timeline.GetVec2(TrackSize(), frame, size);
    // The path's direction is the step to the next frame, turned by 90 degrees. When the emitter
    // stands still the step is zero, normalizing is skipped and both sides fall on the centre.
    math::Vec2 normal{-(next.y - here.y), next.x - here.x};
    if (normal.Length() > 0.0f) normal.Normalize();
    const float aspect = math::GetScreenMetrics().heightOverWidth;
    // The x part is scaled by height over width, as in the sphere's Place, so that the drawn band
    // matches the spawn area on a wide screen.
    const math::Vec2 side{normal.x * size.x * aspect, normal.y * size.y};
    centre = here;
    left = here - side;
    right = here + side;
}

void ParticleCutsceneGroup::RenderDebug(const math::Vec2& origin, float scale, uint32_t flags) {
    dd::Manager& dd = dd::Manager::Instance();
    // Moves system-relative points into the view: the system's origin is added, the view's taken
    // off, and then the scale is applied.
    const math::Vec2 shift = SystemOrigin() - origin;
    auto screen = [&](const math::Vec2& p) { return (p + shift) * scale; };
    if ((flags & 1u) && m_source) m_source->DebugDraw(origin, scale, m_emitterSize);
    dd.AddFan2D(screen(m_position), m_initialForce * scale, m_direction - m_directionSpread,
                m_direction + m_directionSpread, 0xFFFF0000u, true, 0x28FFFFFFu);
    if (!m_timeline.FindVec2Track("Pos")) return;
    math::Vec2 centre, left, right, lastCentre, lastLeft, lastRight;
    for (int32_t frame = 0; frame < kPathFrames; ++frame) {
        PathSample(frame, centre, left, right);
        // The first frame has no predecessor, so it starts from itself and its lines have no
        // length.
        if (frame == 0) {
            lastCentre = centre;
            lastLeft = left;
            lastRight = right;
        }
        dd.AddLine2D(screen(lastCentre), screen(centre), 0xFF00FF00u);
        dd.AddLine2D(screen(lastLeft), screen(left), 0xFF009B00u);
        dd.AddLine2D(screen(lastRight), screen(right), 0xFF009B00u);
        lastCentre = centre;
        lastLeft = left;
        lastRight = right;
    }
}

// Load takes size and texture from the tracks, so a value set only on the live member would be
// lost without this key. An empty texture name gets no key. Saving therefore changes the timeline
// of the group itself.
void ParticleCutsceneGroup::KeyEmptyTracks() {
    if (TrackIsEmpty(m_timeline, "Pos")) m_timeline.SetVec2Key(TrackPos(), 0, m_position);
    if (TrackIsEmpty(m_timeline, "Size")) m_timeline.SetVec2Key(TrackSize(), 0, m_emitterSize);
    if (TrackIsEmpty(m_timeline, "Texture") && !m_textureName.empty()) {
        m_timeline.SetStringKey(TrackTexture(), 0, m_textureName);
    }
}

bool ParticleCutsceneGroup::Save(script::WriteLua& writer) {
    KeyEmptyTracks();
    writer.BeginTable(nullptr);
    writer.WriteString("Name", m_name);
    writer.WriteInt("MaxC", m_capacity);
    writer.WriteVec2("Lifespan", m_lifeRange);
    writer.WriteInt("UniformSize", m_uniformSize ? 1 : 0);
    writer.WriteInt("SquareSize", m_squareSize ? 1 : 0);
    writer.WriteInt("IsAdditive", m_additive ? 1 : 0);
    writer.WriteInt("Rotating", m_rotating ? 1 : 0);
    writer.BeginTable("Timeline");
    m_timeline.Save(writer);
    writer.EndTable(true);
    if (m_source) m_source->Save(writer);
    writer.EndTable(true);
    return true;
}

bool ParticleCutsceneGroup::Load(const script::LuaRef& table) {
    using namespace script::ScriptHelper;
    m_name = GetTableString(table, "Name", "");
    const int32_t capacity = GetTableInt(table, "MaxC", 100);
    m_lifeRange = GetTableVec2(table, "Lifespan", math::Vec2(0.5f, 1.0f));
    SetCapacity(capacity);
    m_uniformSize = GetTableBool(table, "UniformSize", false);
    m_squareSize = GetTableBool(table, "SquareSize", false);
    m_additive = GetTableBool(table, "IsAdditive", false);
    m_rotating = GetTableBool(table, "Rotating", true);

    TimelineNativeSize native;
    // The timeline receives the screen size the system was authored for; without a system it gets
    // the default value.
    if (m_system) native = {m_system->GetNativeWidth(), m_system->GetNativeHeight()};
    m_timeline.Load(GetSubTable(table, "Timeline"), native);

    const script::LuaRef source = GetSubTable(table, "Source");
    // With no "Source" table, the sphere made by the constructor stays.
    if (source.IsTable()) {
        // An unknown kind leaves the group without a source: it spawns nothing.
        if (SetSource(GetTableString(source, "Type", ""))) m_source->Load(source);
    }
    // Frame 0 is sampled here so that the picture and the emitter size are in place before the
    // first ApplyFrame; the other tracks wait for that call.
    m_timeline.GetString(TrackTexture(), 0, m_textureName);
    m_timeline.GetVec2(TrackSize(), 0, m_emitterSize);
    if (!m_textureName.empty()) SetTexture(m_textureName);
    return true;
}

}  // namespace cutscene
