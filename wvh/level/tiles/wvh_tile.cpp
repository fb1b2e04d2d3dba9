/*
 * Gives a grid cell its kind and what follows from it. Init and Reload both go through SetType,
 * which caches the walk cost, while CreateLogic is a separate step that builds the behaviour
 * OnActorEnter forwards to. After a change of kind, CreateLogic has to be called again if the
 * logic is to follow. GetTileScreenRect is the shared mapping from grid cells to screen boxes.
 */
#include "wvh/level/tiles/wvh_tile.h"

#include "engine/graphics/debugdraw/dd_manager.h"
#include "wvh/data/object_tables.h"
#include "wvh/level/tiles/wvh_tile_logic.h"
#include "wvh/objects/interfaces/wvh_level_base.h"

namespace wvh {

namespace {

// Debug colours, ARGB: translucent red for what cannot be walked, translucent blue for every
// other kind but the preferred one, a dark outline for the preferred kind, and translucent
// green over a tile whose kind names a logic.
constexpr uint32_t kBlockedColour = 0x64F02828;
constexpr uint32_t kKindColour = 0x642828F0;
constexpr uint32_t kPreferredColour = 0xFF282828;
constexpr uint32_t kLogicColour = 0x6428F028;
// Compared exactly, capitals and all.
constexpr const char* kPreferredKind = "Preferred";

}  // namespace

// Defined here because destroying the owned logic needs the complete WVHTileLogic type, which the
// header only forward-declares.
WVHTile::WVHTile() = default;
WVHTile::~WVHTile() = default;

void WVHTile::Init(WVHLevelBase* level, int32_t column, int32_t row, const std::string& type) {
    m_Level = level;
    m_Column = column;
    m_Row = row;
    SetType(type);
}

void WVHTile::SetType(const std::string& type) {
    m_Type = type;
    const WVHTileInfo* info = GetInfo();
    m_WalkCost = info ? info->walkCost : 1.0f;
}

const WVHTileInfo* WVHTile::GetInfo() const { return WVHTileData::Instance().FindByHash(m_Type.hash); }

void WVHTile::Reload() { SetType(m_Type.name); }

void WVHTile::CreateLogic() {
    m_Logic.reset();
    const WVHTileInfo* info = GetInfo();
    if (info && !info->logic.name.IsEmpty()) {
        m_Logic = WVHTileLogic::CreateFromName(info->logic.name.name, this, info->logic.key);
    }
}

void WVHTile::OnActorEnter(WVHActor* actor) {
    if (m_Logic) m_Logic->OnActorEnter(actor);
}

TileScreenRect GetTileScreenRect(const WVHLevelBase& level, int32_t column, int32_t row, const math::Vec2& camera,
                                 float zoom) {
    const math::Vec2 size(level.GetTileWidth(), level.GetTileHeight());
    const math::Vec2 place(size.x * static_cast<float>(column), size.y * static_cast<float>(row));
    // With tiles 64 wide, origin 0, column 3, camera 100 and zoom 2, the left edge is (192 - 100)
    // x 2 = 184 and the width is 128.
    return {(level.GetGridOrigin() + place - camera) * zoom, size * zoom};
}

void WVHTile::DrawDebug(const math::Vec2& camera, float zoom) {
    if (!m_Level) return;
    const TileScreenRect rect = GetTileScreenRect(*m_Level, m_Column, m_Row, camera, zoom);
    const math::Vec2 far = rect.corner + rect.size;
    dd::Manager& draw = dd::Manager::Instance();
    // Tested before the kind, so a preferred tile that cannot be walked is still red.
    if (m_WalkCost <= 0.0f) {
        draw.AddBox2D(rect.corner, far, kBlockedColour, true);
    } else if (m_Type.name != kPreferredKind) {
        draw.AddBox2D(rect.corner, far, kKindColour, true);
    } else if (!m_Logic) {
        draw.AddBox2D(rect.corner, far, kPreferredColour, false);
    }
    const WVHTileInfo* info = GetInfo();
    // Goes by the table and not by m_Logic, so the green also shows where the named logic has not
    // been made.
    if (info && !info->logic.name.IsEmpty()) draw.AddBox2D(rect.corner, far, kLogicColour, true);
}

}  // namespace wvh
