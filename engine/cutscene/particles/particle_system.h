#pragma once
// cutscene::ParticleSystem: the cutscene entry kind "PartCutscene", a particle cutscene made
// of an ordered list of particle groups (particle_cutscene_group.h) that all emit around one
// origin. The entry steps the groups' timelines with its clock, moves and draws their
// particles and reads and writes the "ParticleCutscene" table of its file:
//
//   ParticleCutscene = {
//     Settings = { Looping = 0|1, NativeWidth = w, NativeHeight = h },
//     Particles = { <group table>, ... },
//   }
//
// A loaded particle cutscene is paused and looping (Clear): its owner releases it or ticks it
// with force. Paused, its groups still emit and move particles with the values they hold.
// The end is not tested here: time and frames grow and every track holds its last key.
//
// Units: screen units (the origin is the screen centre), seconds, frames of 1/30 s.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/entries/vfx_entry.h"
#include "engine/cutscene/particles/editable_entry.h"
#include "engine/cutscene/particles/particle_cutscene_group.h"

namespace cutscene {

class EntryFactory;
class ParticleSystem;

// The particle cutscene editor as the entry sees it.
class ParticleEntryEditor : public EntryEditor {
public:
    // The groups were deleted: nothing may stay selected.
    virtual void ResetSelection() = 0;
    // The entry's content was replaced by a load.
    virtual void AttachContent() = 0;
    // Moves the key strip to the frame.
    virtual void SetStripFrame(int32_t frame) = 0;
};

class ParticleSystem : public EditableEntry {
public:
    static constexpr const char* kKeyword = "PartCutscene";
    // Virtual-key codes of the keys handled without an editor.
    static constexpr uint32_t kKeyLooping = 76;  // L
    static constexpr uint32_t kKeyPaused = 80;   // P
    static constexpr uint32_t kKeyRestart = 82;  // R

    using EditorCreator = std::unique_ptr<ParticleEntryEditor> (*)(ParticleSystem& system);

    static void Register(EntryFactory& factory);
    // The editor layer's creator (null: no editor).
    static void SetEditorCreator(EditorCreator creator);

    ParticleSystem();
    ~ParticleSystem() override;

    bool Clear() override;
    void Tick(float dt, bool force) override;
    void Render(const math::Vec2& origin, float scale) override;
    void RenderOverlay(const math::Vec2& origin, float scale) override;
    bool SaveState(script::WriteLua& writer) override;
    bool LoadState(lua_State* state) override;
    void OnKeyDown(uint32_t key) override;
    // Time = seconds; every group seeks to frame trunc(seconds / frame time).
    void SetTime(float seconds) override;
    // Detaches the attached editor (time back to 0), or attaches a new one at the current
    // frame.
    void CreateEditor() override;
    void Restart() override {}
    void OnRelease() override {}
    // Speed 1, looping and can-skip as loaded (this kind's loading sets neither).
    void ResetState() override;
    void ReleaseResources() override {}
    // Time 0 and frame 0 applied to every group.
    void Rewind() override;
    bool HitTest(const math::Vec2& point, bool all) override;
    std::string GetEntryType() const override { return kKeyword; }
    // The same looping flag and a copy of every group; the rest is a new entry's.
    std::unique_ptr<VFXEntry> Clone() const override;

    void ApplyFrameAll(int32_t frame);
    // The first group whose hit test holds the point, or null.
    ParticleCutsceneGroup* FindGroupAt(const math::Vec2& point) const;
    // Appends the group (owned from now on) and returns it.
    ParticleCutsceneGroup* AddGroup(std::unique_ptr<ParticleCutsceneGroup> group);
    // Removes and deletes the group; nothing when it is not in the list.
    void DeleteGroup(ParticleCutsceneGroup* group);

    const math::Vec2& GetOrigin() const { return m_origin; }
    void SetOrigin(const math::Vec2& origin) { m_origin = origin; }
    int32_t GetGroupCount() const { return static_cast<int32_t>(m_groups.size()); }
    ParticleCutsceneGroup* GetGroup(int32_t index) const;
    ParticleEntryEditor* GetEditor() const { return m_editor.get(); }

private:
    EntryEditor* GetAttachedEditor() const override { return m_editor.get(); }
    std::unique_ptr<ParticleEntryEditor> m_editor;
    math::Vec2 m_origin{0.5f, 0.5f};
    std::vector<std::unique_ptr<ParticleCutsceneGroup>> m_groups;
};

}  // namespace cutscene
