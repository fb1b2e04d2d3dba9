/*
 * Paints a chosen tile kind onto the tile under the mouse and previews it there. The picker's
 * choice is kept by name and written by each left press, while a right click writes an empty kind.
 * The grid's debug switch is shared by the process, so the brush holds it on for its lifetime and
 * restores the saved value at the end.
 */
#include "wvh/editor/wvh_tile_brush.h"

#include <string>
#include <vector>

#include "engine/core/names/name_hash.h"
#include "engine/editor/text_select.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "wvh/data/object_tables.h"
#include "wvh/editor/wvh_level_editor.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/developer/wvh_debug_flags.h"

namespace wvh {

namespace {

constexpr uint32_t kClosedTileColour = 0xFFFF0000u;
constexpr uint32_t kOpenTileColour = 0xFF0000FFu;

}  // namespace

WVHTileBrush::WVHTileBrush(WVHLevelEditor& editor)
    : EditorBrush(&editor), m_Editor(editor), m_SavedSwitch(GetDebugFlags().m_Switches[DRAW_GRID]) {
    // The initialiser list has already saved the old value; saving after this line would leave the
    // grid on for good.
    GetDebugFlags().m_Switches[DRAW_GRID] = true;
    if (WVHTileData::Instance().GetCount() == 0) {
        SetFinished(true);
        return;
    }
    OnEnter();
}

WVHTileBrush::~WVHTileBrush() { GetDebugFlags().m_Switches[DRAW_GRID] = m_SavedSwitch; }

void WVHTileBrush::OnEnter() {
    // The qualified call runs EditorMain's own version even if the level editor overrides it. A
    // null result, or a picker of another type, leaves nothing to fill.
    auto* picker = dynamic_cast<editor::TextSelect*>(m_Editor.EditorMain::ShowTextSelect(this, kPickerTitle));
    if (!picker) return;
    std::vector<std::string> kinds;
    WVHTileData::Instance().ForEach([&kinds](const WVHTileInfo& kind) { kinds.push_back(kind.name.name); });
    picker->SetEntries(kinds, true);
}

void WVHTileBrush::Render(const math::Vec2& viewOrigin, float viewScale) {
    WVHLevel& level = m_Editor.GetLevelRef();
    WVHTile* tile = level.GetTileUnderMouse();
    if (!tile) return;
    const math::Vec2 size(level.GetTileWidth(), level.GetTileHeight());
    // Level to screen: with a tile origin of 3, a view origin of 1 and a scale of 100, the corner
    // lands at 200.
    const math::Vec2 corner = (level.GetTileOrigin(tile->GetColumn(), tile->GetRow()) - viewOrigin) * viewScale;
    const bool closed = names::HashedNameKey(tile->GetType()) == names::HashedNameKey(kClosedKind);
    dd::Manager::Instance().AddBox2D(corner, corner + size * viewScale, closed ? kClosedTileColour : kOpenTileColour,
                                     true);
    fonts::FontManager::Instance().PrintfCentered(corner + size * viewScale * 0.5f, "%s", m_Kind.c_str());
    tile->DrawDebug(viewOrigin, viewScale);
}

void WVHTileBrush::OnLeftPress() {
    if (WVHTile* tile = m_Editor.GetLevelRef().GetTileUnderMouse()) tile->SetType(m_Kind);
}

bool WVHTileBrush::OnRightClick(const math::Vec2& /*position*/) {
    WVHTile* tile = m_Editor.GetLevelRef().GetTileUnderMouse();
    if (!tile) return false;
    tile->SetType("");
    return true;
}

}  // namespace wvh
