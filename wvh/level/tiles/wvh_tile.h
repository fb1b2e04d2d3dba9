#pragma once
// wvh::WVHTile: one cell of the level's grid: its kind (a name of infos/tiles.lua), the walk
// cost the kind gives it, and the tile logic the kind names, which the tile owns.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/core/names/name_hash.h"
#include "wvh/objects/interfaces/wvh_tile_base.h"

namespace wvh {

class WVHLevelBase;
class WVHTileLogic;
struct WVHTileInfo;

// The screen rectangle of the level's tile at (column, row): corner (tile origin + tile size x
// (column, row) - camera) x zoom, size tile size x zoom. Tiles and waypoints draw their debug
// boxes on it.
struct TileScreenRect {
    math::Vec2 corner;
    math::Vec2 size;
};
TileScreenRect GetTileScreenRect(const WVHLevelBase& level, int32_t column, int32_t row, const math::Vec2& camera,
                                 float zoom);

class WVHTile : public WVHTileBase {
public:
    WVHTile();
    ~WVHTile() override;
    WVHTile(const WVHTile&) = delete;
    WVHTile& operator=(const WVHTile&) = delete;

    // Places the tile in its level and gives it its kind (see SetType).
    void Init(WVHLevelBase* level, int32_t column, int32_t row, const std::string& type);
    // The kind's name and walk cost (1.0 for a kind the tiles table does not know). An
    // existing logic stays as it is.
    void SetType(const std::string& type);
    const std::string& GetType() const { return m_Type.name; }
    // The tiles table's entry of the kind, looked up on every call so that a reloaded table
    // is never read through a stale record; none for a kind the table does not know.
    const WVHTileInfo* GetInfo() const;
    // Reads the walk cost of the kind again (after a data reload).
    void Reload();
    // Replaces the tile's logic with the one its kind names (none for none, and none when
    // that logic cannot be made).
    void CreateLogic();
    WVHTileLogic* GetLogic() const { return m_Logic.get(); }
    WVHLevelBase* GetLevel() const { return m_Level; }
    // Debug box of the tile (the DRAW_GRID switch), through the debug-draw manager.
    void DrawDebug(const math::Vec2& camera, float zoom);

    // Hands the actor to the tile's logic; nothing without one.
    void OnActorEnter(WVHActor* actor) override;

private:
    WVHLevelBase* m_Level = nullptr;
    names::HashedName m_Type;
    std::unique_ptr<WVHTileLogic> m_Logic;
};

}  // namespace wvh
