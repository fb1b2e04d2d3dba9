// The level's grid and waypoint look-ups: tiles and their bounds, level and screen
// coordinates, the waypoint lists by kind, the choice of a queue spot and random spawn tiles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/wvh/level/queries/query_fixture.h"
#include "wvh/objects/interfaces/wvh_wp_base.h"

namespace querytest {
namespace {

using Kind = wvh::WVHWPBase::Kind;

TEST_F(QueryTest, TilesExistOnlyInsideTheGrid) {
    level.UseGrid(5, 4, {0.0f, 0.0f}, 0.05f, 0.04f);
    struct Case {
        int32_t x, y;
        bool inside;
    };
    // Each axis needs its own bound: without one, (5, 0) would compute element 5, which is tile
    // (0, 1), and (0, 4) would compute element 20, one past the 20 tiles.
    const Case cases[] = {
        {0, 0, true}, {4, 3, true}, {3, 1, true}, {-1, 0, false}, {0, -1, false}, {5, 0, false}, {0, 4, false},
    };
    for (const Case& c : cases) {
        wvh::WVHTileBase* tile = level.GetTile(c.x, c.y);
        EXPECT_EQ(tile != nullptr, c.inside) << c.x << "," << c.y;
        if (!tile) continue;
        // Row after row: element x + y x width.
        EXPECT_EQ(tile, &level.TileBlock()[c.x + c.y * 5]) << c.x << "," << c.y;
        EXPECT_EQ(tile->GetColumn(), c.x);
        EXPECT_EQ(tile->GetRow(), c.y);
        EXPECT_EQ(level.GetLevelTile(c.x, c.y), tile);
    }
}

TEST_F(QueryTest, LevelPointsAndTilesConvertBothWays) {
    // The origin is off zero and the tile sides differ, so a lost offset or swapped axes would
    // show: tile (3, 2) starts at 0.1 + 3 x 0.05 = 0.25 and 0.2 + 2 x 0.04 = 0.28.
    level.UseGrid(5, 4, {0.1f, 0.2f}, 0.05f, 0.04f);
    const math::Vec2 corner = level.GetTileOrigin(3, 2);
    EXPECT_FLOAT_EQ(corner.x, 0.25f);
    EXPECT_FLOAT_EQ(corner.y, 0.28f);

    struct Case {
        math::Vec2 point;
        int32_t x, y;
    };
    // The distance from the origin is divided by the tile size and cut to a whole number: (0.26,
    // 0.29) gives 0.16 / 0.05 = 3.2 and 0.09 / 0.04 = 2.25, so (3, 2). A point before the origin
    // on one axis makes both results -1; for (0.09, 0.5) the row alone would have been 7.
    const Case cases[] = {
        {{0.1f, 0.2f}, 0, 0},
        {{0.26f, 0.29f}, 3, 2},
        {{0.09f, 0.5f}, -1, -1},  // left of the origin
        {{0.5f, 0.19f}, -1, -1},  // above it
        {{0.62f, 0.53f}, 10, 8},  // past the grid: no bound applied
    };
    for (const Case& c : cases) {
        int32_t x = 0;
        int32_t y = 0;
        level.WorldToTile(c.point, x, y);
        EXPECT_EQ(x, c.x) << c.point.x << "," << c.point.y;
        EXPECT_EQ(y, c.y) << c.point.x << "," << c.point.y;
    }
    int32_t x = 0;
    int32_t y = 0;
    // WorldToTile can answer a tile that does not exist, here (10, 8) in a 5 by 4 grid, so the
    // null from GetTile is what tells a caller that the point is off the grid.
    level.WorldToTile({0.62f, 0.53f}, x, y);
    EXPECT_EQ(level.GetTile(x, y), nullptr);

    // A screen offset is divided by the zoom and added to the camera position: 0.5 + 0.4 / 2 = 0.7
    // and 0.25 + 0.1 / 2 = 0.3.
    level.UseCamera({0.5f, 0.25f}, 2.0f);
    const math::Vec2 world = level.ScreenToWorld({0.4f, 0.1f});
    EXPECT_FLOAT_EQ(world.x, 0.7f);
    EXPECT_FLOAT_EQ(world.y, 0.3f);
}

// With one waypoint per kind, the single element of a list shows which list came back. Case is
// ignored, and an unknown or empty name falls back to the basic list, not to an empty one.
TEST_F(QueryTest, WaypointListsAreChosenByKindName) {
    wvh::WVHWPBase* basic = level.AddWaypoint(Kind::kBasic, 1, 1);
    wvh::WVHWPBase* spot = level.AddWaypoint(Kind::kQueueSpot, 2, 2);
    wvh::WVHWPBase* exit = level.AddWaypoint(Kind::kExits, 3, 3);
    wvh::WVHWPBase* scene = level.AddWaypoint(Kind::kCutscene, 4, 4);
    struct Case {
        const char* kind;
        wvh::WVHWPBase* only;
    };
    const Case cases[] = {
        {"queue_spot", spot}, {"EXITS", exit}, {"Cutscene", scene}, {"BASIC", basic}, {"elsewhere", basic}, {"", basic},
    };
    for (const Case& c : cases) {
        const wvh::WVHWPList& list = level.GetWaypoints(names::HashedName(c.kind));
        ASSERT_EQ(list.size(), 1u) << c.kind;
        EXPECT_EQ(list.front().get(), c.only) << c.kind;
    }
    // Indexes 0 to 3 name the four kinds; 4 and -1, just outside on either side, fall back to
    // "basic" as unknown names do.
    const std::string names[] = {"basic", "queue_spot", "exits", "cutscene", "basic", "basic"};
    const int32_t indexes[] = {0, 1, 2, 3, 4, -1};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(wvh::WVHLevel::GetWaypointKindName(indexes[i]), names[i]);
}

class QueueSpotTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        stage.maxQueue = 3;
        // The level keeps a pointer to the record, so a test that changes stage.maxQueue later
        // needs no second UseStage.
        level.UseStage(&stage);
        level.UseController(&controller);
    }
};

// The limit is exclusive: at MaxQueue 3 a queue of 3 is full, while one of 2 is still taken. A tie
// goes to the spot added first. With emptyOnly a spot must have nobody waiting, so 1 and 1 gives
// none although both are below the limit.
TEST_F(QueueSpotTest, TheShortestQueueIsChosenWhileItIsBelowTheLimit) {
    struct Case {
        const char* what;
        int32_t first, second;
        bool emptyOnly;
        int32_t chosen;  // 0 first, 1 second, -1 none
    };
    const Case cases[] = {
        {"1 and 1", 1, 1, false, 0},
        {"2 and 1", 2, 1, false, 1},
        {"3 and 3 at MaxQueue 3", 3, 3, false, -1},
        {"3 and 2", 3, 2, false, 1},
        {"empty only, 0 and 2", 0, 2, true, 0},
        {"empty only, 2 and 0", 2, 0, true, 1},
        {"empty only, 1 and 1", 1, 1, true, -1},
        {"100 and 100", 100, 100, false, -1},
    };
    for (const Case& c : cases) {
        // A fresh level for each case keeps the spots of earlier cases out of the list. It borrows
        // the fixture's stage and controller, which outlive it.
        QueryLevel spots;
        spots.UseStage(&stage);
        spots.UseController(&controller);
        wvh::WVHWPBase* made[2] = {spots.AddWaypoint(Kind::kQueueSpot, 10, 20, c.first),
                                   spots.AddWaypoint(Kind::kQueueSpot, 30, 20, c.second)};
        wvh::WVHWPBase* expected = c.chosen < 0 ? nullptr : made[c.chosen];
        EXPECT_EQ(spots.FindQueueSpot(names::HashedName("QUEUE_SPOT"), c.emptyOnly), expected) << c.what;
    }
}

TEST_F(QueueSpotTest, NoSpotWithoutQueueSpotsControllerOrStage) {
    level.AddWaypoint(Kind::kBasic, 1, 1);
    // The basic list holds no queue spot.
    EXPECT_EQ(level.FindQueueSpot(names::HashedName("BASIC"), false), nullptr);
    EXPECT_EQ(level.FindQueueSpot(names::HashedName("QUEUE_SPOT"), false), nullptr);

    wvh::WVHWPBase* spot = level.AddWaypoint(Kind::kQueueSpot, 2, 2);
    EXPECT_EQ(level.FindQueueSpot(names::HashedName("QUEUE_SPOT"), false), spot);
    // At limit 0 even an empty queue is not below it, so the plain search finds nothing; the
    // empty-only search does not apply the limit and still answers the spot.
    stage.maxQueue = 0;
    EXPECT_EQ(level.FindQueueSpot(names::HashedName("QUEUE_SPOT"), false), nullptr);
    EXPECT_EQ(level.FindQueueSpot(names::HashedName("QUEUE_SPOT"), true), spot);
    level.UseController(nullptr);
    EXPECT_EQ(level.FindQueueSpot(names::HashedName("QUEUE_SPOT"), true), nullptr);
    // The controller is lent again so that the absent stage alone accounts for the next null.
    level.UseController(&controller);
    level.UseStage(nullptr);
    EXPECT_EQ(level.FindQueueSpot(names::HashedName("QUEUE_SPOT"), true), nullptr);
}

TEST_F(QueryTest, SpawnTilesArePickedFromTheBasicWaypointsWithTheCLibraryGenerator) {
    int32_t x = 7;
    int32_t y = 7;
    // A queue spot does not count as a spawn place: while the basic list is empty both outputs are
    // set to 0, replacing the 7s.
    level.AddWaypoint(Kind::kQueueSpot, 4, 4);
    level.GetRandomSpawnTile(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    const int32_t tiles[3][2] = {{1, 2}, {3, 4}, {5, 1}};
    for (const auto& tile : tiles) level.AddWaypoint(Kind::kBasic, tile[0], tile[1]);
    // Seeding twice with the same value replays one sequence, so the picks can be predicted as
    // rand() % 3. This holds only while each call draws exactly one number; an extra draw would
    // shift the later picks.
    std::srand(12345);
    int expected[20];
    for (int& pick : expected) pick = std::rand() % 3;
    std::srand(12345);
    for (int pick : expected) {
        level.GetRandomSpawnTile(x, y);
        EXPECT_EQ(x, tiles[pick][0]);
        EXPECT_EQ(y, tiles[pick][1]);
    }
}

TEST_F(QueryTest, CustomersNeverSpawnOnTheSpotsWhereTheStagesActorsStand) {
    level.UseStage(&stage);
    // The number in an actor's brackets is the position of a spot in this order: Chef[0] takes
    // (10, 9) and Cat[3] takes (4, 9).
    const int32_t tiles[4][2] = {{10, 9}, {19, 22}, {20, 22}, {4, 9}};
    for (const auto& tile : tiles) level.AddWaypoint(Kind::kBasic, tile[0], tile[1]);
    struct Case {
        const char* actors;
        std::vector<int32_t> allowed;  // the spots a customer may appear on
    };
    const Case cases[] = {
        {"", {0, 1, 2, 3}},
        {"Chef[0]", {1, 2, 3}},
        {"Chef[0], Cat[3]", {1, 2}},
        {"Chef[0], Cat[9]", {1, 2, 3}},  // a number without a spot takes none away
        // Every spot an actor's: the customers still come in somewhere.
        {"Chef[0], A[1], B[2], Cat[3]", {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        stage.actors = names::IndexedNameList();
        stage.actors.Parse(c.actors);
        std::vector<bool> seen(4, false);
        // The fixed seed makes the run repeatable, and 200 picks among at most four spots leave
        // next to no chance that an allowed one goes unseen.
        std::srand(7);
        for (int pick = 0; pick < 200; ++pick) {
            int32_t x = -1;
            int32_t y = -1;
            level.GetRandomSpawnTile(x, y);
            int32_t spot = -1;
            for (int32_t i = 0; i < 4; ++i)
                if (tiles[i][0] == x && tiles[i][1] == y) spot = i;
            // This must stop the test before the next line, where a spot of -1 would turn into a
            // huge index.
            ASSERT_GE(spot, 0) << c.actors << ": " << x << "," << y;
            seen[static_cast<size_t>(spot)] = true;
        }
        // Collected in ascending order, as the allowed lists are written, because vector equality
        // also compares order.
        std::vector<int32_t> used;
        for (int32_t i = 0; i < 4; ++i)
            if (seen[static_cast<size_t>(i)]) used.push_back(i);
        EXPECT_EQ(used, c.allowed) << c.actors;
    }
}

}  // namespace
}  // namespace querytest
