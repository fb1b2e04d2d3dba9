#pragma once
// cutscene::ParticleEditor: the in-game editor of a particle cutscene ("PartCutscene"). Its
// groups are the rows of an embedded key-frame strip; the brushes (keys 1 to 5 and F, see
// particle_cutscene_brushes.h and the colour brush below) key the current group's timeline at
// the strip's current frame. Without a brush: N adds a group, M writes the texture memory to
// the log, a left press on a group's emitter makes it current, a right press asks to delete it.
// F9 and F10 save and load the entry's particle cutscene file; the undo snapshots are the
// same files.
//
// The entry owns the editor while it is attached (cutscene::ParticleEditorLink) and reaches it
// through the creator that Install registers; its second CreateEditor call deletes it.
//
// Positions are screen units; keys are Windows virtual-key codes. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/cutscene/particles/particle_system.h"
#include "engine/editor/entry_editor_link.h"
#include "engine/editor/color_picker_brush.h"
#include "engine/editor/cutscene_timeline_editor.h"
#include "engine/editor/editor_plugin.h"

namespace cutscene {

class ParticleCutsceneGroup;

class ParticleEditor : public editor::EditorPlugin {
public:
    static constexpr const char* kHelp =
        "PARTICLE CUTSCENE EDITOR\n\t\t\t\t\t\nN : New Group\n1 : Edit source emitter\n2 : Edit initial velocity\n3 "
        ": Edit gravity\n4 : Auto position tool\n5 : Color key\nF : Filter timelines visibility \n";
    static constexpr const char* kDeleteQuestion = "Delete Particle Group?";
    static constexpr const char* kGroupNameFormat = "GROUP_%i";
    static constexpr const char* kTexturePattern = "effects/*.png";
    static constexpr int32_t kNewGroupCapacity = 100;
    static constexpr int32_t kKeyM = 77;
    static constexpr int32_t kKeyN = 78;
    static constexpr int32_t kKeySource = 49;    // 1
    static constexpr int32_t kKeyVelocity = 50;  // 2
    static constexpr int32_t kKeyGravity = 51;   // 3
    static constexpr int32_t kKeyAuto = 52;      // 4
    static constexpr int32_t kKeyColor = 53;     // 5
    static constexpr int32_t kKeyFilter = 70;    // F

    // Particle cutscenes made or opened from now on get this editor from CreateEditor.
    static void Install();
    // The editor on the entry, wrapped as the entry's attached editor.
    static std::unique_ptr<ParticleEntryEditor> Create(ParticleSystem& system);
    // The first "effects/*.png" file, looked up once per run ("" when there is none).
    static const std::string& GetDefaultTexture();

    // The host may be null (the entry runs the editor on its own). The system's groups
    // become the strip's rows; the first one is current.
    ParticleEditor(editor::EditorMain* host, ParticleSystem& system);
    ~ParticleEditor() override;

    // The framework's tick and the strip's; the strip's selected row follows the current group.
    void Tick(float dt) override;
    // The framework's drawing, the strip and the current group's overlay.
    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    // The framework's keys, then (without a brush) M and N, then the strip's keys (locked
    // for Up, Down and X while a brush is active).
    void OnKeyDown(int32_t key) override;
    // Without a brush the strip also hears the held button and the release.
    bool OnMouseHeld(int32_t button, const math::Vec2& position) override;
    // Without a brush: a press on the strip's panel goes to the strip; else the group under
    // the pointer becomes current, and a right press asks "Delete Particle Group?".
    void OnMouseDown(int32_t button, const math::Vec2& position) override;
    bool OnMouseUp(int32_t button, const math::Vec2& position) override;
    // Also shows the strip's panel again.
    void RestartRepeatTimer() override;
    // Hides the strip's panel.
    void OnClose() override;

    // Every row leaves the strip (the groups stay), no group is current, the brush goes.
    virtual void ResetSelection();
    // The system's groups as the strip's rows, in order; the first one becomes current.
    void AttachGroups();
    // Appends a new group of 100 particles with the default texture, named "GROUP_%i", and
    // selects its row.
    ParticleCutsceneGroup* NewGroup();
    // The current group's row leaves the strip and the group the system.
    void DeleteCurrentGroup();

    ParticleSystem& GetSystem() const { return m_System; }
    ParticleCutsceneGroup* GetCurrentGroup() const { return m_CurrentGroup; }
    void SetCurrentGroup(ParticleCutsceneGroup* group) { m_CurrentGroup = group; }
    CutsceneTimelineEditor& GetStrip() { return m_Strip; }
    const CutsceneTimelineEditor& GetStrip() const { return m_Strip; }
    int32_t GetCurrentFrame() const { return m_Strip.GetCurrentFrame(); }
    // True while the delete question waits for its answer.

private:
    static void OnStripFrame(int32_t frame, void* self);
    static void OnDeleteYes(editor::EditorPlugin& plugin);
    void AskDelete();
    void AddRow(ParticleCutsceneGroup& group);

    ParticleSystem& m_System;
    ParticleCutsceneGroup* m_CurrentGroup = nullptr;
    CutsceneTimelineEditor m_Strip;
    std::string m_HelpCopy;
};

// What the entry holds while the editor is attached: the entry's calls, handed to the editor
// in the framework's terms. The editor draws in the entry's last view.
class ParticleEditorLink : public editor::EntryEditorLink<ParticleEntryEditor, ParticleSystem, ParticleEditor> {
public:
    using EntryEditorLink::EntryEditorLink;

    void ResetSelection() override { m_Editor.ResetSelection(); }
    void AttachContent() override { m_Editor.AttachGroups(); }
    void SetStripFrame(int32_t frame) override { m_Editor.GetStrip().SetFrame(frame); }
};

// Colour keys for the group that was current when the brush was made: the picker's colour
// goes to "ColorStart" (1), "ColorMid" (2) or "ColorEnd" (3) at the strip's current frame.
class ParticleColorBrush : public editor::ColorPickerBrush {
public:
    static constexpr const char* kHelp =
        "LMB: Click on the wheel / color to select colors\n1:\tKey Start\n2:\tKey Mid\n3:\tKey End\n";
    static constexpr int32_t kKeyStart = 49;
    static constexpr int32_t kKeyMid = 50;
    static constexpr int32_t kKeyEnd = 51;

    explicit ParticleColorBrush(ParticleEditor& editor);

    void OnColorChanged(float red, float green, float blue, float alpha) override;
    void OnColorPicked(float red, float green, float blue, float alpha) override;
    bool ShowsSelectHint() const override { return false; }
    // 1, 2 and 3 with a group; nothing else.
    bool OnKeyDown(int32_t key) override;

    const math::Vec4& GetPicked() const { return m_Picked; }
    uint32_t GetPickedArgb() const { return m_PickedArgb; }
    ParticleCutsceneGroup* GetGroup() const { return m_Group; }

private:
    void Store(float red, float green, float blue, float alpha);

    ParticleEditor& m_Editor;
    math::Vec4 m_Picked{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_PickedArgb = 0;
    ParticleCutsceneGroup* m_Group;
};

}  // namespace cutscene
