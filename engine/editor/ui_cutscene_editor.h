#pragma once
// cutscene::UICutsceneEditor: the in-game editor of a UI cutscene (cutscene::UICutscene). The
// key strip (cutscene::CutsceneTimelineEditor) shows one row per element; its current frame is
// the frame being edited and the cutscene follows it. Keys while no brush is active:
//
//   N   a new element "GROUP_<n>" (n counts up over the whole run, across editors)
//   S   the animated panel drawn behind the elements on / off
//   Z   the overview (the scene at half size with the screen outlined) on / off
//   X   the element under the cursor (or of the strip row under it) disabled / enabled;
//       with no element there the strip gets the key
//
// A right press on an element (on the screen or on its strip row) asks "Delete UI Group?".
// Brushes: L the animated panel, 1 the element's settings and keys, 2 colour keys, 3 a clone
// of another element's animation (ui_cutscene_brushes.h).
//
// The cutscene owns the editor while it is attached and reaches it through the creator that
// Install registers; a second CreateEditor call deletes it. Positions are screen units; keys
// are Windows virtual-key codes. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/cutscene/ui/ui_cutscene.h"
#include "engine/editor/entry_editor_link.h"
#include "engine/editor/cutscene_timeline_editor.h"
#include "engine/editor/editor_plugin.h"

namespace cutscene {

class UICutsceneElement;

class UICutsceneEditor : public editor::EditorPlugin {
public:
    static constexpr const char* kHelp =
        "UI CUTSCENE EDITOR\n\t\t\t\t\t\t\t\nN : New Widget\t\t\t\t\nL : Load the UI panel\t\t\nS : Show/Hide the "
        "actual ui\nZ : Zoom screen\t\t\t\n\t\t\t\t\t\t\t\n1 : Setup widget data \n2 : Setup widget Color keys\n3 : "
        "Clona animation\n";
    static constexpr const char* kDeleteQuestion = "Delete UI Group?";
    static constexpr int32_t kKeyN = 78;
    static constexpr int32_t kKeyS = 83;
    static constexpr int32_t kKeyX = 88;
    static constexpr int32_t kKeyZ = 90;
    static constexpr int32_t kKeySetUI = 76;        // L
    static constexpr int32_t kKeyWidgetBrush = 49;  // 1
    static constexpr int32_t kKeyColorBrush = 50;   // 2
    static constexpr int32_t kKeyCloneBrush = 51;   // 3

    // UI cutscenes opened from now on get this editor from CreateEditor.
    static void Install();
    // The editor on the cutscene, wrapped as the cutscene's attached editor.
    static std::unique_ptr<UICutsceneEntryEditor> Create(UICutscene& cutscene);
    // The number the last new element was named with (0 before the first).
    static int32_t GetGroupCounter();

    // The host may be null (the cutscene runs the editor on its own).
    UICutsceneEditor(editor::EditorMain* host, UICutscene& cutscene);
    ~UICutsceneEditor() override;

    void Tick(float dt) override;
    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    void OnKeyDown(int32_t key) override;
    bool OnMouseHeld(int32_t button, const math::Vec2& position) override;
    void OnMouseDown(int32_t button, const math::Vec2& position) override;
    bool OnMouseUp(int32_t button, const math::Vec2& position) override;
    void RestartRepeatTimer() override;
    void OnClose() override;

    // The strip shows the cutscene's elements, one row each in list order; the first one is
    // selected.
    void SetCutscene(UICutscene& cutscene);
    // No rows, no selected element, no brush.
    void ResetSelection();
    // The selected row takes the selected element's name (after a rename).
    void RenameSelectedRow();

    UICutscene& GetCutscene() const { return *m_Cutscene; }
    UICutsceneElement* GetSelectedElement() const { return m_Selected; }
    CutsceneTimelineEditor& GetStrip() { return m_Strip; }
    // The strip's current frame.
    int32_t GetEditingFrame() const { return m_Strip.GetCurrentFrame(); }
    // The row names, top to bottom.
    std::vector<std::string> GetRowNames() const;

private:
    static void OnFrameChanged(int32_t frame, void* self);
    static void OnDeleteConfirmed(editor::EditorPlugin& plugin);
    void NewGroupElement();
    // The element under the cursor for X, or null.
    UICutsceneElement* ElementUnderMouse();
    // After the strip handled an event: a newly selected row selects its element.
    void FollowStripSelection(int32_t previousRow);
    void AskDelete(UICutsceneElement* element);

    UICutscene* m_Cutscene;
    UICutsceneElement* m_Selected = nullptr;
    CutsceneTimelineEditor m_Strip;
    std::string m_HelpCopy;
};

// What the cutscene holds while the editor is attached: the cutscene's calls handed to the
// editor in the framework's terms. The editor draws in the cutscene's last view.
class UICutsceneEditorLink : public editor::EntryEditorLink<UICutsceneEntryEditor, UICutscene, UICutsceneEditor> {
public:
    using EntryEditorLink::EntryEditorLink;

    void ResetSelection() override { m_Editor.ResetSelection(); }
    void AttachContent() override { m_Editor.SetCutscene(m_Entry); }
    void SetStripFrame(int32_t frame) override { m_Editor.GetStrip().SetFrame(frame); }
    std::vector<std::string> GetElementOrder() const override { return m_Editor.GetRowNames(); }
};

}  // namespace cutscene
