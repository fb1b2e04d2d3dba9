#pragma once
// wvh::WVHWaypointBrush: the level editor's brush for the four waypoint lists (key 2). Up and
// Down step the kind (basic, queue_spot, exits, cutscene, round); a left press on a free tile
// adds a waypoint of the kind with the lowest number its list does not use; Ctrl-press picks
// a waypoint up and the release puts it down on the tile under the pointer; a right click
// removes the waypoint under the pointer. Waypoints are drawn while the brush exists.
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/names/name_hash.h"
#include "engine/editor/editor_brush.h"

namespace wvh {

class WVHLevelEditor;
class WVHWP;

class WVHWaypointBrush : public editor::EditorBrush {
public:
    static constexpr const char* kHelp =
        "ENTER: Select wp.\nLMB: place wp, RMB : delete wp\nUp/Down: change type of Waypoint\nCtrl-click: pickup "
        "waypoint\n";

    explicit WVHWaypointBrush(WVHLevelEditor& editor);
    // Gives the waypoint switch back its value from before.
    ~WVHWaypointBrush() override;

    void Render(const math::Vec2& viewOrigin, float viewScale) override;
    void OnLeftPress() override;
    void OnLeftClick() override;
    bool OnRightClick(const math::Vec2& position) override;
    bool OnKeyDown(int32_t key) override;

    // The kind index moves by step, round the four kinds; a held waypoint is let go.
    void ChangeType(int32_t step);
    int32_t GetTypeIndex() const { return m_TypeIndex; }
    const std::string& GetTypeName() const { return m_TypeName.name; }
    WVHWP* GetHeld() const { return m_Held; }

private:
    // The first waypoint of the four lists whose tile holds the level point.
    WVHWP* FindWaypointAt(const math::Vec2& point) const;
    // The pointer in level units, as the level finds the tile under it.
    math::Vec2 Cursor() const;

    WVHLevelEditor& m_Editor;
    WVHWP* m_Held = nullptr;
    bool m_SavedSwitch;
    int32_t m_TypeIndex = 0;
    names::HashedName m_TypeName;
};

}  // namespace wvh
