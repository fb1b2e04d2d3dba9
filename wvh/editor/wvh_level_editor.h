#pragma once
// wvh::WVHLevelEditor: the editor of a running level. The level makes it on F1 in developer
// mode (Install connects WVHLevel::CreateEditor to it), owns it, and passes it its keys,
// pointer, tick and drawing until the next F1. It lays floor tiles (key 1), edits the four
// waypoint lists (2), places props, actors and decorations (6, 7, 8) and sets the background
// sprite (B); F9 and F10 save and load the level file, F6 writes the prop-difference file,
// F7 and F8 write and read the waypoint file. J and K hide the decorations and the props, M
// switches the "mouse" props, R asks to reset the level, T shows the table groups.
//
// Positions are screen units; the level's camera and zoom turn them into level units.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/editor/editor_main.h"
#include "wvh/editor/wvh_level_brush_host.h"
#include "wvh/level/wvh_editor.h"

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHLevel;
class WVHObj;
class WVHTile;

class WVHLevelEditor : public WVHEditor, public LevelBrushHost {
public:
    // 506 characters; the extra help text follows it.
    static constexpr const char* kHelp =
        "Editor Help [H]:\t\t\t\t\t\t\n(F9): Save\t\t\t\t\t\t\t\t\n(F10): Load\t\t\t\t\t\t\t\n(F7): Save "
        "Waypoints\t\t\t\t\t\n(F8): Load Waypoints\t\t\t\t\t\n(F6): Save Prop Difference as EventMap\t\n(1): Tile "
        "editor\t\t\t\t\t\t\n(2): WP editor\t\t\t\t\t\t\t\n(6): Prop editor\t\t\t\t\t\t\n(7): Actor "
        "editor\t\t\t\t\t\t\n(8): "
        "Decoration editor\t\t\t\t\t\n(B): Set Background Sprite\t\t\t\t\n(H): Hide/Show help\t\t\t\t\t\n(R): Reset "
        "level\t\t\t\t\t\t\n(J): Hide/Show decos\t\t\t\t    \n(K): Hide/Show props                   \n(T): Group "
        "display\t\t\t\t\t\t\n(Arrowkeys): Move camera\t\t\t\t\n(Space): Drop current brush\t\t\t\n";
    static constexpr const char* kResetQuestion = "Want to reset the current level";
    static constexpr const char* kSkippedGroup = "GroupA";

    // Brush names and keys.
    static constexpr const char* kTileBrush = "WVHTileBrush";
    static constexpr const char* kWaypointBrush = "WVHWaypointBrushWP";
    static constexpr int32_t kKeyTileBrush = 49;
    static constexpr int32_t kKeyWaypointBrush = 50;
    static constexpr int32_t kKeyPropBrush = 54;
    static constexpr int32_t kKeyActorBrush = 55;
    static constexpr int32_t kKeyDecoBrush = 56;
    static constexpr int32_t kKeyBackgroundBrush = 66;

    static constexpr int32_t kKeyF6 = 117;
    static constexpr int32_t kKeyF7 = 118;
    static constexpr int32_t kKeyF8 = 119;
    static constexpr int32_t kKeyJ = 74;
    static constexpr int32_t kKeyK = 75;
    static constexpr int32_t kKeyM = 77;
    static constexpr int32_t kKeyR = 82;
    static constexpr int32_t kKeyT = 84;

    // A table prop with the props of its group (the table first).
    struct GroupRecord {
        std::string tableName;
        std::vector<WVHObj*> props;
        std::string groupName;
    };

    // Levels opened from now on edit with this editor on F1.
    static void Install();

    WVHLevelEditor(WVHLevel& level, const std::string& extraHelp = "");
    ~WVHLevelEditor() override;

    // ---- The level's calls, handed to the framework ----
    void Tick(float step) override { EditorMain::Tick(step); }
    void Render(const math::Vec2& camera, float zoom) override;
    void OnKeyDown(const input::KeyState& key) override { OnKeyDown(static_cast<int32_t>(key.key)); }
    void OnKeyHeld(const input::KeyState& key) override { EditorMain::OnKeyHeld(static_cast<int32_t>(key.key)); }
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override {
        EditorMain::OnMouseMove(previous, position);
    }
    bool OnMouseHeld(const input::MouseButtonState& button, const math::Vec2& position) override {
        return EditorMain::OnMouseHeld(static_cast<int32_t>(button.button), position);
    }
    void OnMousePress(const input::MouseButtonState& button, const math::Vec2& position) override {
        EditorMain::OnMouseDown(static_cast<int32_t>(button.button), position);
    }
    void OnMouseClick(const input::MouseButtonState& button, const math::Vec2& position) override {
        EditorMain::OnMouseUp(static_cast<int32_t>(button.button), position);
    }
    void OnMouseWheel(int32_t delta, int32_t /*unused*/) override { EditorMain::OnMouseWheel(delta, GetMousePos()); }

    // ---- The framework's hooks ----
    void OnKeyDown(int32_t key) override;
    // A right click without a brush is consumed and does nothing.
    bool OnRightClickEmpty(const math::Vec2& position) override { return GetBrush() == nullptr; }
    bool FiltersLevelObjects() const override { return false; }

    // ---- What the object brushes ask of the editor ----
    WVHLevel* GetLevel() const override { return m_Level; }
    WVHTile* GetTileUnderMouse() override;
    // A filtered text picker for the brush; the group display goes off.
    WVHTextSelect* ShowTextSelect(editor::EditorBrush* brush, const std::string& title) override;

    // The table props ("table", then "table_takeout") outside "GroupA", each with its group.
    void RebuildGroups();
    const std::vector<GroupRecord>& GetGroups() const { return m_Groups; }
    bool HidesDecorations() const { return m_HideOtherObjects; }
    bool IsGroupDisplayOn() const { return m_GroupDisplay; }
    WVHLevel& GetLevelRef() const { return *m_Level; }

private:
    // F6, F7, F8: the open-file dialog with the title; the path when longer than 3 characters.
    bool AskPath(const std::string& title, std::string& path);
    void AskReset();
    static bool OnResetYes(void* self, int32_t eventId, ui::UIWidget* widget);
    void RenderGroups(const math::Vec2& viewOrigin, float viewScale);

    std::vector<GroupRecord> m_Groups;
    bool m_GroupDisplay = false;
};

}  // namespace wvh
