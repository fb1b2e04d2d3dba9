#pragma once
// editor::EditorMain: the base of every in-game editor. An editor runs on top of an object
// that can be edited (editor::GameBase: a background scene, a level, the world map, ...),
// which makes it, owns it and forwards its own tick, drawing, keys and mouse events to the
// operations below while the editor exists.
//
// The editor owns the current tool (a brush), a registry of brush creators bound to keys,
// an optional nested editor (editor::EditorPlugin), an optional list picker, the help text,
// the grid snap, the undo and redo snapshots (editor::EditorSnapshots, under the per-user
// save folder) and the save and load dialogs. Its key bindings:
//
//   Ctrl+Z / Ctrl+X   undo / redo, only while no brush is active
//   Enter, Shift, Ctrl   the brush's OnEnter, OnShift, OnCtrl
//   Space   drops the picker and the brush        D   editor on / off
//   G   snap to grid (not with Ctrl)              H   help on / off
//   U   the UI panels on / off                    V   the picker's panel shown / hidden
//   F9 / F10   save / load through a file dialog   a registered brush key: that brush
//
// Held keys (arrows: rotation and layer, Insert/Delete: alpha) step the brush every frame,
// or once per GetRepeatDelay seconds when an editor answers a positive delay.
//
// Keys are Windows virtual-key codes; mouse buttons 0 (left) and 1 (right); positions are
// screen units (0 to 1). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/containers/named_set.h"
#include "engine/core/math/counter.h"
#include "engine/core/math/vector.h"

namespace math {
class SplineCache2D;
}

namespace editor {

class EditorBrush;
class EditorPlugin;
class GameBase;
class UISelection;

// True while the left or the right modifier key is down.
bool IsShiftDown();
bool IsCtrlDown();
bool IsAltDown();

class EditorMain {
public:
    // Makes a new brush for the editor, or null.
    using BrushCreator = std::function<std::unique_ptr<EditorBrush>(EditorMain& editor)>;

    // One entry of the brush registry.
    struct CreateBrushData {
        std::string m_Name;
        int32_t m_Key = 0;
        BrushCreator m_Creator;
    };

    // The virtual-key codes the editor binds.
    static constexpr int32_t kKeyEnter = 13;
    static constexpr int32_t kKeyShift = 16;
    static constexpr int32_t kKeyCtrl = 17;
    static constexpr int32_t kKeyAlt = 18;
    static constexpr int32_t kKeySpace = 32;
    static constexpr int32_t kKeyLeft = 37;
    static constexpr int32_t kKeyUp = 38;
    static constexpr int32_t kKeyRight = 39;
    static constexpr int32_t kKeyDown = 40;
    static constexpr int32_t kKeyInsert = 45;
    static constexpr int32_t kKeyDelete = 46;
    static constexpr int32_t kKeyD = 68;
    static constexpr int32_t kKeyG = 71;
    static constexpr int32_t kKeyH = 72;
    static constexpr int32_t kKeyU = 85;
    static constexpr int32_t kKeyV = 86;
    static constexpr int32_t kKeyX = 88;
    static constexpr int32_t kKeyZ = 90;
    static constexpr int32_t kKeyF9 = 120;
    static constexpr int32_t kKeyF10 = 121;

    static constexpr int32_t kLeftButton = 0;
    static constexpr int32_t kRightButton = 1;

    // The help text while no brush is active.
    static constexpr const char* kDefaultHelp = "Editor Help [H]:\t\t\t\t\t\t\n(F9): Save\t\t\t\t\t\t\t\t\n(F10): Load\t\t\t\t\t\t\t\n";

    // The object is edited, saved and loaded, never owned. The autosave name becomes "auto",
    // the first snapshot of the object is written and the UI's text-edit focus is cleared;
    // derived editors set their own name afterwards. Null edits nothing and touches none of
    // the process's services (snapshots, UI, sprites): an interface stand-in.
    explicit EditorMain(GameBase* game = nullptr);
    // Deletes the nested editor, the brush and the picker; then, unless the application is
    // shutting down, the sprite images no sprite shows any more are unloaded.
    virtual ~EditorMain();
    EditorMain(const EditorMain&) = delete;
    EditorMain& operator=(const EditorMain&) = delete;

    // ---- What the edited object forwards ----
    virtual void Tick(float dt);
    virtual void Render(const math::Vec2& viewOrigin, float viewScale);
    virtual void OnKeyDown(int32_t key);
    virtual void OnKeyHeld(int32_t key);
    virtual void OnMouseMove(const math::Vec2& previous, const math::Vec2& current);
    // Every frame while a button is down; true when the editor used it.
    virtual bool OnMouseHeld(int32_t button, const math::Vec2& position);
    virtual void OnMouseDown(int32_t button, const math::Vec2& position);
    // The click; true when it was consumed (the object then ignores it).
    virtual bool OnMouseUp(int32_t button, const math::Vec2& position);
    virtual void OnMouseWheel(int32_t delta, const math::Vec2& position);

    // ---- Hooks of derived editors ----
    // With a positive repeat delay: the repeat timer idles until the next held key.
    virtual void RestartRepeatTimer();
    // A nested editor that asked to close, just before its host deletes it.
    virtual void OnClose() {}
    virtual void OnBrushChanged() {}
    // After a finished brush was dropped.
    virtual void OnBrushFinished() {}
    virtual void SaveDialog();
    virtual void LoadDialog();
    // The spline brush's spline, when it goes with two nodes or more; the editor copies it.
    virtual void OnSplineDone(const math::SplineCache2D& spline) {}
    virtual bool CanSave(const std::string& path) { return true; }
    virtual bool CanLoad(const std::string& path) { return true; }
    virtual void OnSaved() {}
    virtual void OnLoaded() {}
    // A right click the brush did not use; true consumes it.
    virtual bool OnRightClickEmpty(const math::Vec2& position) { return false; }
    // A left click while no brush is active; true consumes it.
    virtual bool OnLeftClickNoBrush(const math::Vec2& position) { return false; }
    // Before the key bindings; true keeps the key.
    virtual bool OnKeyFirst(int32_t key) { return false; }
    virtual void RenderBefore(const math::Vec2& viewOrigin, float viewScale) {}
    virtual void RenderAfter(const math::Vec2& viewOrigin, float viewScale) {}
    // Seconds between two steps of a held key; not positive: every frame.
    virtual float GetRepeatDelay() const { return -1.0f; }

    // False while a picker exists; otherwise the nested editor's answer (false when it
    // draws alone), else the enabled flag.
    virtual bool IsActive() const;
    // The brush becomes the current one and the editor owns it; null drops the brush.
    virtual void SetBrush(EditorBrush* brush);
    void SetBrush(std::unique_ptr<EditorBrush> brush);
    // True while no picker exists.
    virtual bool IsSelectionClosed() const;

    // ---- Brush registry ----
    // A name already registered is ignored. Editors register in their constructors.
    void RegisterBrush(const std::string& name, int32_t key, BrushCreator creator);
    bool HasBrushForKey(int32_t key) const;
    // The creator's brush for the key, named after its entry; null without one.
    std::unique_ptr<EditorBrush> CreateBrushByKey(int32_t key);

    // ---- Pickers ----
    // A text picker for the brush, shown; the brush fills it. Replaces the open picker.
    UISelection* ShowTextSelect(EditorBrush* brush, const std::string& title);
    // A sprite picker for the brush, shown; the brush fills it. Replaces the open picker.
    UISelection* ShowSpriteSet(EditorBrush* brush, const std::string& title);
    // Installs a picker of another kind, shown with its title; replaces the open one.
    UISelection* ShowPicker(std::unique_ptr<UISelection> picker);
    // Flips the picker panel's visibility and with it the UI manager's enabled flag; a
    // hidden picker goes on the next tick.
    void ToggleSelectionVisible();

    // ---- Snapshots ----
    // Writes the next snapshot of the object ("autosave/<name>_%03i").
    bool Autosave();
    bool Undo();
    bool Redo();
    std::string GetAutosavePath() const;

    // The stored mouse position snapped to the grid (when snapping is on).
    void SnapMouseToGrid();

    // ---- State ----
    GameBase* GetGame() const { return m_Game; }
    EditorBrush* GetBrush() const { return m_Brush.get(); }
    EditorPlugin* GetNested() const { return m_Nested.get(); }
    UISelection* GetPicker() const { return m_Picker.get(); }
    const math::Vec2& GetMousePos() const { return m_MousePos; }
    const math::Vec2& GetViewOrigin() const { return m_ViewOrigin; }
    float GetViewScale() const { return m_ViewScale; }
    bool IsSnapToGrid() const { return m_SnapToGrid; }
    void SetSnapToGrid(bool on) { m_SnapToGrid = on; }
    void SetGrid(const math::Vec2& origin, const math::Vec2& step) {
        m_GridOrigin = origin;
        m_GridStep = step;
    }
    const math::Vec2& GetGridOrigin() const { return m_GridOrigin; }
    const math::Vec2& GetGridStep() const { return m_GridStep; }
    const std::string& GetHelpText() const { return m_HelpText; }
    void SetHelpText(const std::string& text) { m_HelpText = text; }
    bool IsHelpShown() const { return m_ShowHelp; }
    bool IsEnabled() const { return m_Enabled; }
    bool RepeatsPress() const { return m_RepeatPress; }
    void SetRepeatPress(bool on) { m_RepeatPress = on; }
    void SetDialogExtension(const std::string& extension) { m_DialogExtension = extension; }
    const std::string& GetDialogExtension() const { return m_DialogExtension; }
    void SetDialogFolder(const std::string& folder) { m_DialogFolder = folder; }
    const std::string& GetDialogFolder() const { return m_DialogFolder; }
    void SetAutosaveAfterBrush(bool on) { m_AutosaveAfterBrush = on; }
    const math::Counter& GetRepeatTimer() const { return m_RepeatTimer; }

protected:
    // The nested editor runs inside this one from now on (null removes it).
    void SetNested(std::unique_ptr<EditorPlugin> nested);
    // The mouse position becomes the point, snapped.
    void StoreMouse(const math::Vec2& position);
    // Deletes the picker and the brush without telling anyone (Space, F9, F10).
    void DropPickerAndBrush();
    // True while the picker's panel shows.
    bool IsPickerShown() const;

    std::unique_ptr<EditorBrush> m_Brush;
    GameBase* m_Game;
    std::unique_ptr<EditorPlugin> m_Nested;
    math::Vec2 m_MousePos{0.0f, 0.0f};
    bool m_SnapToGrid = false;
    math::Vec2 m_GridOrigin{0.0f, 0.0f};
    math::Vec2 m_GridStep;
    std::string m_HelpText = kDefaultHelp;
    bool m_ShowHelp = true;
    bool m_RepeatPress = true;
    bool m_Enabled = true;
    std::unique_ptr<UISelection> m_Picker;
    math::Vec2 m_ViewOrigin{0.0f, 0.0f};
    float m_ViewScale = 1.0f;
    num::NamedSet<CreateBrushData> m_Brushes{true, true};
    std::string m_DialogExtension = "lua";
    std::string m_DialogFolder;
    bool m_AutosaveAfterBrush = false;
    math::Counter m_RepeatTimer;

private:
    // Offers input to the nested editor; true when the host stops there.
    bool NestedTakesMouse(const std::function<void(EditorPlugin&)>& call);
    bool NestedTakesKey(const std::function<void(EditorPlugin&)>& call);
    void RunKeyBinding(int32_t key);
    void RenderHelpText();
};

}  // namespace editor
