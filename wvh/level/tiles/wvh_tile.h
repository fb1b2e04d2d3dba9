#pragma once
// wvh::WVHTile: one cell of the level's grid: its kind (a name of infos/tiles.lua), the walk
// cost the kind gives it, and the tile logic the kind names, which the tile owns.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/vector.h"
#include "wvh/objects/neighbours/wvh_tile_base.h"

namespace wvh {

class WVHLevelBase;
class WVHTileLogic;

class WVHTile : public WVHTileBase {
public:
    WVHTile();
    ~WVHTile() override;
    WVHTile(const WVHTile&) = delete;
    WVHTile& operator=(const WVHTile&) = delete;

    // Places the tile in its level and gives it its kind (see SetType).
    void Init(WVHLevelBase* level, int32_t column, int32_t row, const std::string& type);
    // The kind's name and walk cost (1.0 for a kind the tiles table does not know).
    void SetType(const std::string& type);
    const std::string& GetType() const { return m_type; }
    // Reads the walk cost of the kind again (after a data reload).
    void Reload();
    // Replaces the tile's logic with the one its kind names (none for none).
    void CreateLogic();
    WVHTileLogic* GetLogic() const { return m_logic.get(); }
    // Debug box of the tile (the DRAW_GRID switch), through the debug-draw manager.
    void DrawDebug(const math::Vec2& camera, float zoom);

    void OnActorEnter(WVHActor* actor) override;

private:
    WVHLevelBase* m_level = nullptr;
    std::string m_type;
    std::unique_ptr<WVHTileLogic> m_logic;
};

}  // namespace wvh
