/*
 * Edits the chain of waypoints on the world map. The editor hands the map's input to EditorMain
 * and registers one brush, which EditorMain builds through the registered maker. That brush works
 * directly on the map's own waypoint list, so the list is the state shared between the map, the
 * editor and the brush. Cursor positions are turned into map units before they are compared with
 * nodes. Changes to the list end with NumberLevelWaypoints, after any reordering, so that the
 * numbering follows the final order.
 */
#include "wvh/editor/wvh_map_editor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/core/log/logger.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "wvh/ui/map/wvh_map.h"
#include "wvh/ui/map/wvh_map_waypoint.h"

namespace wvh {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
// The cursor's circle: five pixels of the screen's width.
constexpr float kCursorPixels = 5.0f;

// The caller owns the editor, which keeps a reference to the map, so the map must outlive it.
std::unique_ptr<WVHMapEditorBase> MakeMapEditor(WVHMap& map) { return std::make_unique<WVHMapEditor>(map); }

// The distance from the point to the closest point of the segment a-b.
float DistanceToSegment(const math::Vec2& point, const math::Vec2& a, const math::Vec2& b) {
    // Projects the point onto the segment and clamps to its ends. With a (0,0), b (10,0) and point
    // (13,4), t is 130 / 100 = 1.3, clamped to 1; the closest point is (10,0) and the distance 5.
    const math::Vec2 along = b - a;
    const float lengthSquared = along.x * along.x + along.y * along.y;
    float t = 0.0f;
    // Two nodes at the same spot give a length of zero. Then t stays 0 and the distance to a is
    // used, which avoids dividing by zero.
    if (lengthSquared > 0.0f) {
        t = std::clamp(((point.x - a.x) * along.x + (point.y - a.y) * along.y) / lengthSquared, 0.0f, 1.0f);
    }
    const math::Vec2 closest = a + along * t;
    const math::Vec2 off = point - closest;
    return std::sqrt(off.x * off.x + off.y * off.y);
}

}  // namespace

// ---- Editor --------------------------------------------------------------------------------

void WVHMapEditor::Install() { WVHMap::SetEditorMaker(&MakeMapEditor); }

WVHMapEditor::WVHMapEditor(WVHMap& map) : EditorMain(&map), m_Map(map) {
    LOG_COMMENT << "Map editor open";
    SetHelpText(kHelp);
    // The maker captures this editor, so it may run only while the editor lives.
    RegisterBrush(kBrushName, kKeyWaypointBrush, [this](editor::EditorMain& editor) {
        return std::make_unique<WVHMapWaypointBrush>(&editor, m_Map);
    });
}

WVHMapEditor::~WVHMapEditor() { LOG_COMMENT << "Map editor closed"; }

bool WVHMapEditor::OnMouseDown(const input::MouseButtonState& button, const math::Vec2& position) {
    EditorMain::OnMouseDown(static_cast<int32_t>(button.button), position);
    // The framework's own answer is dropped; what counts is whether a brush is active after it has
    // handled the press.
    return HasBrush();
}

bool WVHMapEditor::OnMouseUp(const input::MouseButtonState& button, const math::Vec2& position) {
    const bool consumed = EditorMain::OnMouseUp(static_cast<int32_t>(button.button), position);
    return consumed || HasBrush();
}

bool WVHMapEditor::OnMouseHeld(const input::MouseButtonState& button, const math::Vec2& position) {
    return EditorMain::OnMouseHeld(static_cast<int32_t>(button.button), position);
}

// ---- Waypoint brush ----------------------------------------------------------------------

WVHMapWaypointBrush::WVHMapWaypointBrush(editor::EditorMain* owner, WVHMap& map) : EditorBrush(owner), m_Map(map) {
    m_HelpText = kHelp;
}

// Measures each segment in turn; on a tie the earlier one stays. For nodes (0,0), (10,0), (10,10)
// and position (9,4) the distances are 4 and 1, so first is 1 and second is 2.
bool WVHMapWaypointBrush::FindNearestSegment(const math::Vec2& position, int32_t& first, int32_t& second) const {
    const num::SafeObjectList<WVHMapWaypoint>& nodes = m_Map.GetWaypoints();
    // Without a segment both outputs keep the caller's values.
    if (nodes.Count() < 2) return false;
    float best = 1e11f;
    for (size_t i = 0; i + 1 < nodes.Count(); ++i) {
        const float distance = DistanceToSegment(position, nodes.At(i)->GetPos(), nodes.At(i + 1)->GetPos());
        if (distance < best) {
            best = distance;
            first = static_cast<int32_t>(i);
            second = static_cast<int32_t>(i + 1);
        }
    }
    return true;
}

void WVHMapWaypointBrush::Render(const math::Vec2& viewOrigin, float viewScale) {
    dd::Manager& draw = dd::Manager::Instance();
    const math::Vec2 cursor = ScreenToWorld();
    // Map units to screen: with origin (100,50) and scale 2, the point (120,80) lands at (40,60).
    const auto onScreen = [&](const math::Vec2& point) { return (point - viewOrigin) * viewScale; };
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    // The fallback width keeps the division below valid when there is no renderer or it reports no
    // width.
    const float width = renderer && renderer->GetScreenWidth() > 0 ? static_cast<float>(renderer->GetScreenWidth()) : 1366.0f;
    draw.AddCircle2D(onScreen(cursor), kCursorPixels / width, kWhite);

    int32_t first = 0;
    int32_t second = 0;
    // Uses the same search as OnLeftPress, so the red lines show the two nodes an insert would go
    // between.
    if ((editor::IsCtrlDown() || editor::IsShiftDown()) && FindNearestSegment(cursor, first, second)) {
        const num::SafeObjectList<WVHMapWaypoint>& nodes = m_Map.GetWaypoints();
        draw.AddLine2D(onScreen(cursor), onScreen(nodes.At(first)->GetPos()), kRed);
        draw.AddLine2D(onScreen(cursor), onScreen(nodes.At(second)->GetPos()), kRed);
    }
}

void WVHMapWaypointBrush::OnLeftPress() {
    num::SafeObjectList<WVHMapWaypoint>& nodes = m_Map.GetWaypoints();
    const math::Vec2 cursor = ScreenToWorld();
    const bool insert = editor::IsCtrlDown() || editor::IsShiftDown();
    int32_t first = 0;
    int32_t second = 0;
    // Inserting needs a segment, so with fewer than two nodes no node is made.
    if (insert && !FindNearestSegment(cursor, first, second)) {
        m_Map.NumberLevelWaypoints();
        return;
    }

    auto made = std::make_unique<WVHMapWaypointLevel>(&m_Map);
    // The plain pointer is taken before the move empties made; it is needed below to rank the new
    // node.
    WVHMapWaypoint* node = made.get();
    node->SetPos(cursor);
    node->AssignNewID();
    nodes.Add(std::move(made));
    if (insert) {
        // The new node goes right after the first node of the segment.
        std::unordered_map<const WVHMapWaypoint*, float> order;
        // Every node is ranked by its index, then the new one gets a half step. With first = 1 in
        // a path of four, the added node changes from rank 4 to 1.5 and sorts between nodes 1 and
        // 2.
        for (size_t i = 0; i < nodes.Count(); ++i) order[nodes.At(i)] = static_cast<float>(i);
        order[node] = static_cast<float>(first) + 0.5f;
        nodes.StableSort([&order](const WVHMapWaypoint* a, const WVHMapWaypoint* b) { return order[a] < order[b]; });
    }
    m_Map.NumberLevelWaypoints();
}

bool WVHMapWaypointBrush::OnRightClick(const math::Vec2& position) {
    num::SafeObjectList<WVHMapWaypoint>& nodes = m_Map.GetWaypoints();
    if (!nodes.IsActive()) return false;
    const math::Vec2 cursor = ScreenToWorld();
    // The first node in list order that is hit is the one removed, even if others overlap it.
    for (WVHMapWaypoint* node : nodes) {
        if (!node->HitTest(cursor)) continue;
        // Outside a walk of the list the node goes at once, so that the renumbering skips it;
        // during one it is marked and the map removes it on its next tick.
        if (nodes.IsIterating()) {
            node->FlagRemove();
        } else {
            nodes.Remove(node);
        }
        // The loop must end after this, because the list it walks may just have lost a node.
        m_Map.NumberLevelWaypoints();
        break;
    }
    return false;
}

}  // namespace wvh
