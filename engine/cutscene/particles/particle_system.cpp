/*
 * Runs a particle cutscene as an ordered list of owned groups: the clock advances their timelines,
 * each tick updates their particles and each draw passes them the view. Advance is held back by
 * the pause or an attached editor, while Update runs on every tick. Loading appends the groups it
 * reads from the script table, so a caller that wants to replace the content calls Clear first. An
 * optional editor, made by a creator set beforehand, works on the same groups and takes over the
 * keys.
 */
#include "engine/cutscene/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/cutscene/entries/entry_factory.h"

namespace cutscene {

namespace {

// The local static exists from the first call on, so the creator can be set at any point of
// start-up, whatever the order in which other globals are initialised.
ParticleSystem::EditorCreator& ParticleEditorCreatorSlot() {
    static ParticleSystem::EditorCreator creator = nullptr;
    return creator;
}

}  // namespace

void ParticleSystem::Register(EntryFactory& factory) {
    factory.Register(kKeyword, []() -> std::unique_ptr<VFXEntry> { return std::make_unique<ParticleSystem>(); });
}

void ParticleSystem::SetEditorCreator(EditorCreator creator) { ParticleEditorCreatorSlot() = creator; }

ParticleSystem::ParticleSystem() { m_frameTime = kFrameTime; }

// Members are destroyed in reverse order of declaration, which would free the groups ahead of the
// editor; the explicit resets turn that order round.
ParticleSystem::~ParticleSystem() {
    // The editor may look at the groups while it goes.
    m_editor.reset();
    m_groups.clear();
}

bool ParticleSystem::Clear() {
    m_groups.clear();
    if (m_editor) m_editor->ResetSelection();
    m_time = 0.0f;
    m_looping = true;
    m_paused = true;
    return true;
}

void ParticleSystem::Tick(float dt, bool force) {
    // An attached editor stops the clock even when m_paused is false; force gets past both.
    if (force || (!m_editor && !m_paused)) {
        m_time += dt;
        for (auto& group : m_groups) group->Advance(dt);
    }
    for (auto& group : m_groups) group->Update(dt);
    if (m_editor) m_editor->Tick(dt);
}

void ParticleSystem::Render(const math::Vec2& origin, float scale) {
    m_renderPosition = origin;
    m_renderScale = scale;
    for (auto& group : m_groups) group->Render(origin, scale);
    if (m_editor) m_editor->Render();
    // Drawing refreshes the frame count from the longest group: last frames 40 and 90 give 90.
    // Starting at 0 keeps the count from going negative, also without groups.
    int32_t last = 0;
    for (auto& group : m_groups) last = std::max(last, group->GetTimeline().GetLastFrame());
    m_frameCount = last;
}

void ParticleSystem::RenderOverlay(const math::Vec2& origin, float scale) {
    for (auto& group : m_groups) group->RenderDebug(origin, scale, 1u);
}

void ParticleSystem::SetTime(float seconds) {
    m_time = seconds;
    // The cast drops the fraction: 0.05 s is one and a half frames and seeks to frame 1.
    const auto frame = static_cast<int32_t>(seconds / kFrameTime);
    for (auto& group : m_groups) group->SetFrame(frame);
}

void ParticleSystem::Rewind() {
    m_time = 0.0f;
    ApplyFrameAll(0);
}

void ParticleSystem::ApplyFrameAll(int32_t frame) {
    for (auto& group : m_groups) group->ApplyFrame(frame);
}

void ParticleSystem::ResetState() {
    m_speed = 1.0f;
    m_looping = m_loadedLooping;
    m_canSkip = m_loadedCanSkip;
    m_positioned = false;
}

void ParticleSystem::OnKeyDown(uint32_t key) {
    if (m_editor) {
        m_editor->OnKeyDown(key);
        return;
    }
    if (key == kKeyLooping) {
        m_looping = !m_looping;
    } else if (key == kKeyPaused) {
        m_paused = !m_paused;
    } else if (key == kKeyRestart) {
        SetTime(0.0f);
    }
}

void ParticleSystem::CreateEditor() {
    if (m_editor) {
        m_editor.reset();
        m_time = 0.0f;
        return;
    }
    const EditorCreator creator = ParticleEditorCreatorSlot();
    if (!creator) return;
    m_editor = creator(*this);
    // Rounded up, unlike SetTime: at 0.05 s the strip stands on frame 2.
    if (m_editor) m_editor->SetStripFrame(static_cast<int32_t>(std::ceil(m_time / m_frameTime)));
}

bool ParticleSystem::HitTest(const math::Vec2& point, bool all) {
    (void)point, (void)all;
    return false;
}

std::unique_ptr<VFXEntry> ParticleSystem::Clone() const {
    auto copy = std::make_unique<ParticleSystem>();
    copy->m_looping = m_looping;
    // The copy is passed as the owner, so that its groups belong to it and not to the entry being
    // cloned.
    for (const auto& group : m_groups) copy->m_groups.push_back(group->Clone(copy.get()));
    return copy;
}

ParticleCutsceneGroup* ParticleSystem::FindGroupAt(const math::Vec2& point) const {
    for (const auto& group : m_groups) {
        if (group->HitTest(point)) return group.get();
    }
    return nullptr;
}

ParticleCutsceneGroup* ParticleSystem::AddGroup(std::unique_ptr<ParticleCutsceneGroup> group) {
    // Growing the list moves the owning pointers, not the groups, so group pointers handed out
    // earlier stay valid.
    m_groups.push_back(std::move(group));
    return m_groups.back().get();
}

void ParticleSystem::DeleteGroup(ParticleCutsceneGroup* group) {
    // Groups are compared by address, so null or a group of another entry matches nothing. Erasing
    // keeps the order of the rest, and the caller's pointer must not be used afterwards.
    auto it = std::find_if(m_groups.begin(), m_groups.end(), [group](const auto& g) { return g.get() == group; });
    if (it != m_groups.end()) m_groups.erase(it);
}

ParticleCutsceneGroup* ParticleSystem::GetGroup(int32_t index) const {
    if (index < 0 || index >= GetGroupCount()) return nullptr;
    return m_groups[static_cast<size_t>(index)].get();
}

bool ParticleSystem::LoadState(lua_State* state) {
    using namespace script::ScriptHelper;
    const script::LuaRef root = GetGlobalTable(state, "ParticleCutscene");
    if (!root.IsTable()) return false;
    // The current screen size stands in for a native dimension the file leaves out, also when
    // there is no Settings table; looping then keeps its value.
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    m_nativeWidth = static_cast<int32_t>(screen.width);
    m_nativeHeight = static_cast<int32_t>(screen.height);
    const script::LuaRef settings = GetSubTable(root, "Settings");
    if (settings.IsTable()) {
        m_looping = GetTableBool(settings, "Looping", false);
        m_nativeWidth = GetTableInt(settings, "NativeWidth", m_nativeWidth);
        m_nativeHeight = GetTableInt(settings, "NativeHeight", m_nativeHeight);
    }
    const script::LuaRef particles = GetSubTable(root, "Particles");
    const int32_t count = script::ScriptHelper::GetLength(particles);
    for (int32_t i = 1; i <= count; ++i) {
        auto group = std::make_unique<ParticleCutsceneGroup>(this);
        // A group that fails to load is dropped and the next ones still load, so a group's index
        // can be lower than its place in the table.
        if (group->Load(GetTableElement(particles, i))) m_groups.push_back(std::move(group));
    }
    if (m_editor) m_editor->AttachContent();
    return true;
}

bool ParticleSystem::SaveState(script::WriteLua& writer) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    writer.BeginTable("ParticleCutscene");
    writer.BeginTable("Settings");
    writer.WriteInt("Looping", m_looping ? 1 : 0);
    // The size written is that of the current screen, not the one read by the last load.
    writer.WriteInt("NativeWidth", static_cast<int32_t>(screen.width));
    writer.WriteInt("NativeHeight", static_cast<int32_t>(screen.height));
    writer.EndTable(true);
    writer.BeginTable("Particles");
    for (auto& group : m_groups) group->Save(writer);
    writer.EndTable(true);
    writer.EndTable(false);
    return true;
}

}  // namespace cutscene
