/*
 * Adds, moves and removes waypoints in the level's lists, one list per kind. The level owns the
 * waypoints; the brush only borrows the one it holds, so that pointer must be dropped before its
 * waypoint is erased. A Ctrl-press picks one up, and a later release puts it down, with its tile
 * unchanged in between. Hits are tested against the lists of all kinds, while new waypoints go to
 * the list of the current kind.
 */
#include "wvh/editor/wvh_waypoint_brush.h"

#include <algorithm>
#include <memory>

#include "engine/graphics/debugdraw/dd_manager.h"
#include "wvh/editor/wvh_level_editor.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/level/tiles/wvh_wp.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/developer/wvh_debug_flags.h"

namespace wvh {

namespace {

constexpr uint32_t kCursorBoxColour = 0xFFFF0000u;
constexpr uint32_t kHeldBoxColour = 0xFFFFFFFFu;
constexpr uint32_t kHeldShade = 0x40FFFFFFu;
// The mask wraps only for a power of two: with four kinds it is 3, so 3 + 1 gives 0 and 0 - 1
// gives 3.
constexpr int32_t kWaypointKindMask = WVHWPBase::kKindCount - 1;

}  // namespace

WVHWaypointBrush::WVHWaypointBrush(WVHLevelEditor& editor)
    : EditorBrush(&editor), m_Editor(editor), m_SavedSwitch(GetDebugFlags().m_Switches[DRAW_WAYPOINTS]) {
    m_HelpText = kHelp;
    GetDebugFlags().m_Switches[DRAW_WAYPOINTS] = true;
    // A step of 0 keeps the index and fills in the name that goes with it.
    ChangeType(0);
}

WVHWaypointBrush::~WVHWaypointBrush() { GetDebugFlags().m_Switches[DRAW_WAYPOINTS] = m_SavedSwitch; }

void WVHWaypointBrush::ChangeType(int32_t step) {
    m_TypeIndex = (m_TypeIndex + step) & kWaypointKindMask;
    m_Held = nullptr;
    m_TypeName = WVHLevel::GetWaypointKindName(m_TypeIndex);
}

bool WVHWaypointBrush::OnKeyDown(int32_t key) {
    if (key == editor::EditorMain::kKeyUp) {
        ChangeType(1);
        return true;
    }
    if (key == editor::EditorMain::kKeyDown) {
        ChangeType(-1);
        return true;
    }
    return false;
}

math::Vec2 WVHWaypointBrush::Cursor() const {
    const WVHLevel& level = m_Editor.GetLevelRef();
    return level.ScreenToWorld(level.GetMousePosition());
}

// Searches in kind order, so where waypoints of two kinds share a tile the lower kind is found.
WVHWP* WVHWaypointBrush::FindWaypointAt(const math::Vec2& point) const {
    WVHLevel& level = m_Editor.GetLevelRef();
    for (int32_t kind = 0; kind < WVHWPBase::kKindCount; ++kind) {
        for (const std::unique_ptr<WVHWPBase>& waypoint : level.GetWaypoints(WVHLevel::GetWaypointKindName(kind))) {
            auto* found = dynamic_cast<WVHWP*>(waypoint.get());
            if (found && found->Contains(point)) return found;
        }
    }
    return nullptr;
}

void WVHWaypointBrush::OnLeftPress() {
    WVHLevel& level = m_Editor.GetLevelRef();
    WVHTile* tile = level.GetTileUnderMouse();
    // While a waypoint is held a press does nothing, so the release that follows can place it
    // without a new one being added first.
    if (!tile || m_Held) return;
    const math::Vec2 cursor = Cursor();
    if (editor::IsCtrlDown()) {
        m_Held = FindWaypointAt(cursor);
        return;
    }
    if (FindWaypointAt(cursor)) return;
    WVHWPList& list = level.GetWaypoints(m_TypeName);
    int32_t number = 0;
    // Counts up to the first free number: with 0, 1 and 3 in use the new waypoint gets 2.
    while (std::any_of(list.begin(), list.end(), [number](const auto& used) { return used->GetNumber() == number; }))
        ++number;
    auto made = std::make_unique<WVHWP>(&level);
    made->SetType(m_TypeName.name, number);
    made->SetTile(tile->GetColumn(), tile->GetRow());
    list.push_back(std::move(made));
}

void WVHWaypointBrush::OnLeftClick() {
    if (!m_Held) return;
    WVHTile* tile = m_Editor.GetLevelRef().GetTileUnderMouse();
    if (!tile) {
        // A release off the tiles ends the hold, and the waypoint stays where it was.
        m_Held = nullptr;
        return;
    }
    // Over an occupied tile the waypoint stays held, so another press and release can try a
    // different tile.
    if (FindWaypointAt(Cursor())) return;
    m_Held->SetTile(tile->GetColumn(), tile->GetRow());
    m_Held = nullptr;
}

bool WVHWaypointBrush::OnRightClick(const math::Vec2& /*position*/) {
    WVHWP* found = FindWaypointAt(Cursor());
    if (!found) return false;
    // The erase below destroys the waypoint, so a hold on it must end first.
    if (found == m_Held) m_Held = nullptr;
    WVHLevel& level = m_Editor.GetLevelRef();
    // The search does not report which list the hit came from, so each list is checked by pointer.
    for (int32_t kind = 0; kind < WVHWPBase::kKindCount; ++kind) {
        WVHWPList& list = level.GetWaypoints(WVHLevel::GetWaypointKindName(kind));
        std::erase_if(list, [found](const std::unique_ptr<WVHWPBase>& waypoint) { return waypoint.get() == found; });
    }
    return true;
}

void WVHWaypointBrush::Render(const math::Vec2& viewOrigin, float viewScale) {
    WVHLevel& level = m_Editor.GetLevelRef();
    WVHTile* tile = level.GetTileUnderMouse();
    if (!tile) return;
    dd::Manager& draw = dd::Manager::Instance();
    const math::Vec2 size = math::Vec2(level.GetTileWidth(), level.GetTileHeight()) * viewScale;
    const auto cornerOf = [&](int32_t column, int32_t row) {
        return (level.GetTileOrigin(column, row) - viewOrigin) * viewScale;
    };
    const math::Vec2 corner = cornerOf(tile->GetColumn(), tile->GetRow());
    draw.AddBox2D(corner, corner + size, kCursorBoxColour);
    if (m_Held) {
        draw.AddBox2D(corner, corner + size, kHeldBoxColour);
        const math::Vec2 held = cornerOf(m_Held->GetTileX(), m_Held->GetTileY());
        draw.AddBox2D(held, held + size, kHeldShade, true);
    } else {
        fonts::FontManager::Instance().PrintfCentered(corner + size * 0.5f, "%s", m_TypeName.name.c_str());
    }
}

}  // namespace wvh
