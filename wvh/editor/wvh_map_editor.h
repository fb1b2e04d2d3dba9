#pragma once
// wvh::WVHMapEditor: the editor of the world map's path (the chain of level nodes). The map
// owns it while it is open (F1 in developer mode opens and closes it) and passes it its keys,
// input, tick and drawing; F9 and F10 save and load the map file through the map. Its one
// brush, WVHMapWaypointBrush (key 1), appends, inserts and removes nodes.
//
// Install makes WVHMap::CreateEditor answer this editor; until then the map has none.
// Positions are screen units; the map's view offset and zoom turn them into map units.
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/editor/editor_brush.h"
#include "engine/editor/editor_main.h"
#include "wvh/ui/map/wvh_map_editor_base.h"

namespace wvh {

class WVHMap;

class WVHMapEditor : public editor::EditorMain, public WVHMapEditorBase {
public:
    static constexpr const char* kHelp = "[1]: Place Waypoint \n[F9]: Save map \n[F10]:Load map \n";
    static constexpr const char* kBrushName = "WVHWaypointBrush";
    static constexpr int32_t kKeyWaypointBrush = 49;

    // Maps made from now on open this editor on F1.
    static void Install();

    // Logs "Map editor open" and "Map editor closed".
    explicit WVHMapEditor(WVHMap& map);
    ~WVHMapEditor() override;

    // ---- WVHMapEditorBase: the map's calls, handed to the framework ----
    void Tick(float dt) override { EditorMain::Tick(dt); }
    void Render(const math::Vec2& offset, float zoom) override { EditorMain::Render(offset, zoom); }
    void OnKeyDown(uint32_t key) override { EditorMain::OnKeyDown(static_cast<int32_t>(key)); }
    void OnKeyHeld(uint32_t key) override { EditorMain::OnKeyHeld(static_cast<int32_t>(key)); }
    void OnMouseMove(const math::Vec2& previous, const math::Vec2& position) override {
        EditorMain::OnMouseMove(previous, position);
    }
    void OnMouseWheel(int32_t delta, const math::Vec2& position) override { EditorMain::OnMouseWheel(delta, position); }
    // With a brush the press and the release stay with the editor (the view does not scroll).
    bool OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position) override;
    bool OnMouseUp(const input::MouseButtonState& button, const math::Vec2& position) override;
    bool OnMouseHeld(const input::MouseButtonState& button, const math::Vec2& position) override;
    bool HasBrush() const override { return GetBrush() != nullptr; }
    void OnClose() override { editor::EditorMain::OnClose(); }

    WVHMap& GetMap() const { return m_Map; }

private:
    WVHMap& m_Map;
};

// Appends a level node at the cursor; with Ctrl or Shift inserts it into the nearest segment
// of the path; a right click removes the node under the cursor. The path is renumbered after
// each change.
class WVHMapWaypointBrush : public editor::EditorBrush {
public:
    static constexpr const char* kHelp =
        "LMB: Place Waypoint. +CTRL to insert +SHIFT to insert gate\nRMB: Remove object\nC:  Center view on last "
        "waypoint\n";

    WVHMapWaypointBrush(editor::EditorMain* owner, WVHMap& map);

    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    void OnLeftPress() override;
    // Never consumes the click.
    bool OnRightClick(const math::Vec2& position) override;

    // The neighbouring nodes (i, i + 1) whose segment passes nearest to the map point; false
    // with fewer than two nodes.
    bool FindNearestSegment(const math::Vec2& position, int32_t& first, int32_t& second) const;

private:
    WVHMap& m_Map;
};

}  // namespace wvh
