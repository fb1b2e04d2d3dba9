#pragma once
// What the level look-up tests share: a level whose grid, controller, stage record, stage
// name and waypoint lists a test sets directly (the level's own set-up of them comes with its
// files and life cycle), small object tables in a temporary working folder, and objects made
// through the object factory and added to the level.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/level/tiles/wvh_wp.h"
#include "wvh/level/wvh_level.h"

namespace querytest {

// A waypoint whose queue length a test chooses.
class QueuedWaypoint : public wvh::WVHWP {
public:
    QueuedWaypoint(wvh::WVHLevelBase* level, int32_t x, int32_t y, int32_t waiting) : WVHWP(level), m_Waiting(waiting) {
        m_TileX = x;
        m_TileY = y;
    }
    int32_t GetQueueLength() const override { return m_Waiting; }

private:
    int32_t m_Waiting;
};

// A controller whose score, clock, fullness and auto-form answer a test sets.
class QueryController : public testsupport::StandInController {
public:
    void SetScore(int32_t score) { m_Score = score; }
    bool IsInventoryFull() const override { return full; }
    bool ContinuesAutoform(const names::HashedName& item) const override { return item.hash == continuedItem.hash; }

    bool full = false;
    names::HashedName continuedItem;  // the only item that would continue the auto-form; none by default
};

class QueryLevel : public wvh::WVHLevel {
public:
    QueryLevel() : m_ownStage(m_Stage) {}
    // Puts back what the level had before the test replaced it, so that it tears down its own.
    ~QueryLevel() override;

    // A grid of plain tiles (each knowing its column and row) in place of the level's own.
    void UseGrid(int32_t width, int32_t height, const math::Vec2& origin, float tileWidth, float tileHeight);
    // Not owned: the test keeps it alive while the level lives.
    void UseController(wvh::WVHControllerBase* controller) { LendController(controller); }
    void UseStage(const wvh::WVHStagesInfo* stage) { m_Stage = stage; }
    void UseStageName(const std::string& name) { m_StageName = name; }
    void UseCamera(const math::Vec2& position, float zoom) { SetCamera(position, zoom); }
    // Appended to the list of that kind (owned by the level), with the list's name as Type.
    QueuedWaypoint* AddWaypoint(int32_t kind, int32_t x, int32_t y, int32_t waiting = 0);
    void SetHover(wvh::WVHObj* object) { m_HoverObject = object; }
    wvh::WVHObj* GetHover() const { return m_HoverObject; }
    const names::HashedNameList& Flags() const { return m_Flags; }
    size_t CountSyncRecords() const { return m_SyncRecords.size(); }
    wvh::WVHTile* TileBlock() const { return m_Tiles.get(); }

private:
    bool m_swapped = false;
    std::unique_ptr<wvh::WVHTile[]> m_ownTiles;
    int32_t m_ownWidth = 0;
    int32_t m_ownHeight = 0;
    const wvh::WVHStagesInfo* m_ownStage;
};

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Made through the object factory ("ACTOR", "PROP", "DECO"), placed on the tile and added;
    // fails the test (and answers none) when the factory refuses.
    wvh::WVHObj* Make(const std::string& kind, const std::string& name, int32_t x = 0, int32_t y = 0);
    template <typename T>
    T* MakeAs(const std::string& kind, const std::string& name, int32_t x = 0, int32_t y = 0) {
        return dynamic_cast<T*>(Make(kind, name, x, y));
    }

    testsupport::TempDir dir;
    QueryController controller;
    wvh::WVHStagesInfo stage;
    QueryLevel level;  // after what it uses: it goes first

private:
    char m_previous[4096] = {};
};

}  // namespace querytest
