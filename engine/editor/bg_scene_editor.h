#pragma once
// background::BGSceneEditor: the developer editor of one background scene: its tile grid,
// its elements (decals, particle systems, soft bodies, bipeds, vertex animations, drops),
// its paths and its waypoints. The scene makes it through the creator that ConnectSeams
// installs, owns it, and forwards its frame, drawing and input; F9 and F10 save and load the
// scene through its own Save and Load, and undo snapshots are named "background".
//
// Keys: 5 spline, W waypoint, F7 prefab, 1 decal, 2 background tiles, 3 particles, 4
// bipeds, 6 soft bodies, 7 drops, 8 vertex animations. Left and Right pressed turn the brush
// by a quarter. A right click without a brush deletes the topmost element under the cursor,
// else is taken by a path there (nothing deleted), else removes the waypoint there.
//
// This file also holds the editor's three simple brushes: WayPointBrush, PrefabSaveBrush and
// BackgroundBrush. Positions: screen units for the cursor, scene units for the world.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/background/bg_editor.h"
#include "engine/core/math/vector.h"
#include "engine/editor/brush_view.h"
#include "engine/editor/editor_brush.h"
#include "engine/ui/sprite/ui_sprite.h"

namespace background {

class BGScene;

class BGSceneEditor : public BGEditor, private editor::BrushView {
public:
    static constexpr const char* kHelp =
        "Editor Help [H]:\t\t\t\t\t\t\n(1) : Edit Decals\t\t\t\t\t\t\n(2) : Edit Background Tiles\t\t\t\n(3) : Edit "
        "Particles\t\t\t\t\t\n(4) : Edit BG animations\t\t\t\t\n(5) : Edit spline\t\t\t\t\t\t\n(6) : Edit Softbody "
        "Objects\t\t\t\n(7) : Edit Drops Objects\t\t\t\t\n(8) : Edit VAnim Objects\t\t\t\t\n(W) : Edit "
        "Waypoint\t\t\t\t\t\n(U) : Toggle UI off\t\t\t\t\t\n(H) : Toggle Help text off\t\t\t\n(G) : Toggle Snap To "
        "Grid on/off\t\t\n(D) : Toggle Debug Draw on/off\t\t\n(F7) : Store prefab\t\t\t\t\t\n(F8) : Load "
        "Background\t\t\t\t\t\n(F9) : Save\t\t\t\t\t\t\t\n(F10) : Load\t\t\t\t\t\t\t\n";
    static constexpr const char* kAutosaveName = "background";
    static constexpr int32_t kKeyW = 'W';
    static constexpr int32_t kKeyF7 = 0x76;

    // Scenes opened from now on make this editor.
    static void Install();
    // The one live scene editor, else null.
    static BGSceneEditor* GetInstance();

    // Logs "Scene editor open" and, when it goes, "Scene editor closed".
    explicit BGSceneEditor(BGScene& scene);
    // Shows the UI again (U may have hidden it).
    ~BGSceneEditor() override;

    // ---- What the scene forwards ----
    void Tick(float dt) override { EditorMain::Tick(dt); }
    void RenderOverlay(const math::Vec2& camera, float zoom) override { EditorMain::Render(camera, zoom); }
    int32_t OnKeyDown(uint32_t key) override;
    void OnKeyHeld(uint32_t key) override { EditorMain::OnKeyHeld(static_cast<int32_t>(key)); }
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override {
        EditorMain::OnMouseMove(previous, position);
    }
    bool OnMouseHeld(int32_t button, const math::Vec2& position) override {
        return EditorMain::OnMouseHeld(button, position);
    }
    // A press stays with the editor while a brush is active.
    bool OnMousePress(int32_t button, const math::Vec2& position) override;
    // A click with a brush is always the editor's.
    bool OnMouseClick(int32_t button, const math::Vec2& position) override;
    void OnMouseWheel(int32_t sign, const math::Vec2& position) override { EditorMain::OnMouseWheel(sign, position); }
    void RegisterBrush(const std::string& keyword, int32_t editorKey, const BrushMaker& maker) override;
    using EditorMain::RegisterBrush;
    math::Vec2 GetCursor() const override;
    bool IsHelpShown() const override { return m_ShowHelp; }
    bool HidesSceneElements() const override { return false; }
    BGScene* GetScene() const override { return &m_Scene; }

    // ---- The framework's hooks ----
    // The framework's keys, then Left and Right turn the brush by -90 and +90.
    void OnKeyDown(int32_t key) override;
    // Becomes a new path of the scene with the next path ID.
    void OnSplineDone(const math::SplineCache2D& spline) override;
    bool OnRightClickEmpty(const math::Vec2& position) override;

private:
    // ---- editor::BrushView: what the spline brush reads ----
    math::Vec2 GetMousePosition() const override { return m_MousePos; }
    math::Vec2 GetViewOrigin() const override { return m_ViewOrigin; }
    float GetViewScale() const override { return m_ViewScale != 0.0f ? m_ViewScale : 1.0f; }

    BGScene& m_Scene;
};

// Places numbered waypoints (W): a click adds one with the lowest free ID, a right click
// removes the one under the cursor.
class WayPointBrush : public editor::EditorBrush {
public:
    WayPointBrush(editor::EditorMain* owner, BGScene& scene) : EditorBrush(owner), m_Scene(scene) {}
    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    void OnLeftClick() override;
    // Always used.
    bool OnRightClick(const math::Vec2& position) override;

private:
    BGScene& m_Scene;
};

// Saves a rectangle of the scene as a prefab scene (F7): the first click fixes a corner, the
// second asks for the file ("Save Prefab File") and writes the elements inside; the brush is
// then done. A cancelled dialog keeps both corners.
class PrefabSaveBrush : public editor::EditorBrush {
public:
    PrefabSaveBrush(editor::EditorMain* owner, BGScene& scene) : EditorBrush(owner), m_Scene(scene) {}
    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    void OnLeftClick() override;

    bool IsCornerFixed() const { return m_CornerFixed; }
    const math::Vec2& GetFirstCorner() const { return m_FirstCorner; }
    const math::Vec2& GetSecondCorner() const { return m_SecondCorner; }

private:
    BGScene& m_Scene;
    math::Vec2 m_SecondCorner{0.0f, 0.0f};
    math::Vec2 m_FirstCorner{0.0f, 0.0f};
    bool m_CornerFixed = false;
};

// Paints the scene's tile grid (2) with the image picked in the "Backgrounds" picker. Ctrl
// steps the placing mode (one tile, the column, the row, every tile); M switches to resizing
// the grid, where Ctrl+arrows grow it and Shift+arrows shrink it. Without a grid the image
// is the whole background.
class BackgroundBrush : public editor::EditorBrush {
public:
    enum Mode : int32_t { kSingle = 0, kColumn = 1, kRow = 2, kAll = 3 };
    static constexpr int32_t kKeyM = 'M';
    static constexpr const char* kModeHelp = "Toggle [CTRL] to change placement mode. Currently ";
    static constexpr const char* kResizeHelp =
        "[CTRL+Arrow Key] to expand background,\n[SHIFT+Arrow Key] to shrink background";

    BackgroundBrush(editor::EditorMain* owner, BGScene& scene);
    // Opens the "Backgrounds" picker of the owner, filled with the scene pictures.
    void OpenPicker();

    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    void OnLeftClick() override;
    bool OnRightClick(const math::Vec2& position) override;
    void StepRotation(int32_t step) override;
    void OnCtrl() override;
    bool OnKeyDown(int32_t key) override;
    void OnPickerSelect(const std::string& entry) override;

    const std::string& GetImage() const { return m_Image; }
    int32_t GetMode() const { return m_Mode; }
    int32_t GetRotation() const { return m_Rotation; }
    bool IsPlacing() const { return m_Placing; }

private:
    // The cell under the cursor; true when it lies in the grid.
    bool CellUnderCursor(int32_t& x, int32_t& y) const;
    // Grows or shrinks the grid for an arrow key.
    void Resize(int32_t key, bool grow);

    BGScene& m_Scene;
    ui::UISprite m_Preview;
    std::string m_Image;
    math::Vec2 m_LastTilePos{0.0f, 0.0f};
    math::Vec2 m_LastTileSize{0.0f, 0.0f};
    int32_t m_Rotation = 0;
    int32_t m_Mode = kAll;
    bool m_Placing = true;
};

}  // namespace background
