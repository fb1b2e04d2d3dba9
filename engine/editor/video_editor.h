#pragma once
// cutscene::VideoEditor: the in-game editor of a keyframed video scene (cutscene::Video).
// It creates the scene's objects (brush key 1), selects them with a left click while no brush
// is active, removes the one under a right click, moves, scales, rotates and colours them,
// sets their keyframes, clones keyframe sequences between objects and imports the sprite
// layers of a room file (F8). The framework's keys (help, UI, undo and redo, F9 save, F10
// load) work as in every editor; its undo snapshots are "autosave/cutscene_auto_%03i", one
// after every brush that ends.
//
// The brushes (video_editor_brushes.h) hand over to each other through the editor's pending
// hand-over: a brush that finishes names the brush and object that follow, and the editor
// installs it once the framework has dropped the finished one.
//
// The scene owns its editor while it is attached (VideoEditorLink, made by the creator
// that Install registers) together with the key-frame strip beside it (VideoTimelinePanel),
// which reaches the editor through TimelineEditorHooks.
//
// Positions are the scene's units; keys are Windows virtual-key codes. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/cutscene/video/video_editing.h"
#include "engine/editor/editor_plugin.h"
#include "engine/editor/video_timeline_panel.h"

namespace cutscene {

class Video;
class VidObjBase;

class VideoEditor : public editor::EditorPlugin {
public:
    // What the editor installs once the current brush has finished.
    enum HandOver : int32_t { kHandOverNone = 0, kHandOverColor = 1, kHandOverKeyframe = 2, kHandOverClone = 4 };

    static constexpr const char* kAutosaveName = "cutscene_auto";
    static constexpr const char* kCreateBrushName = "VidCreateObjectBrush";
    static constexpr int32_t kKeyCreateBrush = 0x31;
    static constexpr int32_t kKeyF8 = 0x77;

    // Video scenes opened from now on get this editor and its key-frame strip.
    static void Install();
    // The scene's editor and strip, attached to it.
    static void Create(Video& video);

    // The host may be null (the scene runs the editor on its own).
    VideoEditor(editor::EditorMain* host, Video& video);

    Video& GetVideo() const { return m_Video; }
    // The strip beside the editor, or null.
    VideoTimelinePanel* GetTimelinePanel() const;
    // Refills the strip's object panel after a brush changed its object.
    void RefreshPanel() const;

    // A new keyframe brush on the object (null: a brush without a target) replaces the brush.
    void SelectObject(VidObjBase* object);
    void SetPendingHandOver(int32_t kind, VidObjBase* object) {
        m_PendingKind = kind;
        m_PendingObject = object;
    }
    int32_t GetPendingKind() const { return m_PendingKind; }
    VidObjBase* GetPendingObject() const { return m_PendingObject; }

    // The first enabled object (list order) under the mouse position, in scene units through
    // the scene's last view; null while the object list is being walked.
    VidObjBase* PickObject(const math::Vec2& position) const;
    // F8: the sprite layers of a room file chosen in the open dialog become new objects.
    void ImportFromRoom();
    // The import of one room file; false when the file does not run.
    bool ImportRoomFile(const std::string& path);

    // ---- Framework hooks ----
    bool OnMouseUp(int32_t button, const math::Vec2& position) override;
    void RestartRepeatTimer() override {}
    void OnBrushFinished() override;
    bool OnRightClickEmpty(const math::Vec2& position) override;
    bool OnKeyFirst(int32_t key) override;

private:
    Video& m_Video;
    int32_t m_PendingKind = kHandOverNone;
    VidObjBase* m_PendingObject = nullptr;
};

// What the scene holds while the editor is attached: the scene's calls handed to the editor
// in the framework's terms, and the strip's requests answered by the editor.
class VideoEditorLink : public VideoEntryEditor, public TimelineEditorHooks {
public:
    explicit VideoEditorLink(Video& video);

    // ---- The scene's calls ----
    void Tick(float dt) override { m_Editor.Tick(dt); }
    void Render(const math::Vec2& origin, float scale) override { m_Editor.Render(origin, scale); }
    bool IsTextInputActive() const override;
    void OnKeyDown(uint32_t key) override { m_Editor.OnKeyDown(static_cast<int32_t>(key)); }
    void OnKeyHeld(uint32_t key) override { m_Editor.OnKeyHeld(static_cast<int32_t>(key)); }
    void OnMouseHeld(int32_t button, const math::Vec2& point) override { m_Editor.OnMouseHeld(button, point); }
    void OnMousePress(int32_t button, const math::Vec2& point) override { m_Editor.OnMouseDown(button, point); }
    void OnMouseClick(int32_t button, const math::Vec2& point) override { m_Editor.OnMouseUp(button, point); }
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override {
        m_Editor.OnMouseMove(previous, position);
    }
    void OnMouseWheel(int32_t sign, const math::Vec2& position) override { m_Editor.OnMouseWheel(sign, position); }

    // ---- The strip's requests ----
    void Autosave() override { m_Editor.Autosave(); }
    bool HasBrush() const override { return m_Editor.GetBrush() != nullptr; }
    void ClearBrush() override { m_Editor.SetBrush(nullptr); }
    void SelectObject(VidObjBase* object) override { m_Editor.SelectObject(object); }
    void SetPendingKeyframeBrush(VidObjBase* object) override {
        m_Editor.SetPendingHandOver(VideoEditor::kHandOverKeyframe, object);
    }
    bool IsPickerShown() const override;
    bool IsHelpShown() const override { return m_Editor.IsHelpShown(); }

    VideoEditor& GetEditor() { return m_Editor; }

private:
    VideoEditor m_Editor;
};

}  // namespace cutscene
