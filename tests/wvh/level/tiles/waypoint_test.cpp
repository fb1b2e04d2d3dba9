// Waypoints: what they write and read back, the kind their list gives them, the tile they
// cover, the queues of queue spots and where queued actors stand, and their debug label.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/script/read_lua.h"
#include "engine/core/script/write_lua.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/text/fonts/font_manager.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wvh/actor_records.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/tiles/wvh_wp.h"

namespace waypoint_test {

using Place = std::pair<int32_t, int32_t>;
using wvh::WVHWP;
using wvh::WVHWPBase;

const char* const kStages =
    "Stages = {\n"
    "  { Name = 's_up', QueueDir = 'up' },\n"
    "  { Name = 's_down', QueueDir = 'DOWN' },\n"
    "  { Name = 's_left', QueueDir = 'left' },\n"
    "  { Name = 's_right', QueueDir = 'right' },\n"
    "  { Name = 's_sideways', QueueDir = 'sideways' },\n"
    "  { Name = 's_plain' },\n"
    "}\n";

// Actors are only queued and compared, never touched: distinct addresses stand for them.
wvh::WVHActor* FakeActor(int n) {
    // Static, so that a number gives the same address in each call; only 0 to 7 are valid.
    static char slots[8];
    return reinterpret_cast<wvh::WVHActor*>(&slots[n]);
}

class WaypointTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHStagesData>(kStages));
        // A 5 x 3 grid; tiles of 0.125 x 0.0625 from (0.25, 0.5), values a float keeps exactly.
        const std::string layout =
            folder.Write("layout.lua",
                         "Layout = { OriginX = 0.25, OriginY = 0.5, TileWidth = 0.125, TileHeight = 0.0625,"
                         " Tiles = '11111|11111|11111' }");
        // The layout text has three groups of five characters, one group for each row. Without a
        // loaded grid SetTile would have no tile to move onto.
        ASSERT_TRUE(level.LoadLayout(layout));
    }
    // Empties the stage table so that these directions do not reach later tests.
    void TearDown() override { ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHStagesData>("Stages = {}")); }

    // A queue spot at (10, 20) with the actors 0 to count - 1 queued in order.
    void FillQueue(WVHWP& spot, int count) {
        // Has to come before AddToQueue, which does nothing for other kinds. The tile set by an
        // earlier load stays as it is.
        spot.SetType("queue_spot", 0);
        ASSERT_EQ(spot.GetType(), "queue_spot");
        ASSERT_EQ(spot.GetKind(), WVHWPBase::kQueueSpot);
        for (int i = 0; i < count; ++i) spot.AddToQueue(FakeActor(i));
    }

    static Place PositionOf(const WVHWP& spot, int actor) {
        // A place that no test expects, so a call that writes nothing shows up as a mismatch.
        Place place{-99, -99};
        spot.GetQueuePosition(FakeActor(actor), place.first, place.second);
        return place;
    }

    // Places the waypoint at (10, 20) from a file, the way the waypoint reader does.
    void LoadAt1020(WVHWP& wp, const std::string& type) {
        // The place comes from a file because (10, 20) lies outside the 5 x 3 grid: SetTile would
        // refuse it, while Load takes it as written. Each call overwrites the same file.
        const std::string path = folder.Write("wp.lua", "WP = { Type = '" + type + "', x = 10, y = 20 }");
        script::ReadLua reader;
        ASSERT_TRUE(reader.Open(path, script::ReadLua::kKeepCase) && reader.BeginTable("WP"));
        EXPECT_TRUE(wp.Load(reader));
    }

    testsupport::TempDir folder;
    testsupport::StandInLevel level;
};

// The mixed-case type checks two things: the text survives the trip unchanged, and the kind is
// still recognised from it.
TEST_F(WaypointTest, SaveThenLoadThroughAFileGivesTheSameWaypoint) {
    WVHWP written(&level);
    ASSERT_TRUE(written.SetType("Queue_Spot", 6));
    ASSERT_NE(written.SetTile(4, 2), nullptr);
    const std::string path = folder.File("waypoints.lua");
    {
        script::WriteLua writer;
        ASSERT_TRUE(writer.Open(path));
        writer.BeginTable("WP");
        EXPECT_TRUE(written.Save(writer));
        writer.EndTable(false);
        // Closed before the file is read back, so that the whole text has been written.
        ASSERT_TRUE(writer.Close());
    }
    const std::string text = testsupport::TempDir::Read(path);
    // Pins the exact layout: tabs, a comma after each field, and no trace of the index 6.
    EXPECT_EQ(text, "WP =\n{\n\tType = \"Queue_Spot\",\n\tx = 4,\n\ty = 2,\n}\n");

    WVHWP read(&level);
    script::ReadLua reader;
    ASSERT_TRUE(reader.Open(path, script::ReadLua::kKeepCase));
    ASSERT_TRUE(reader.BeginTable("WP"));
    EXPECT_TRUE(read.Load(reader));
    EXPECT_EQ(read.GetType(), "Queue_Spot");
    EXPECT_EQ(read.GetKind(), WVHWPBase::kQueueSpot);
    EXPECT_EQ(read.GetTileX(), 4);
    EXPECT_EQ(read.GetTileY(), 2);
    EXPECT_EQ(read.GetIndex(), 0) << "the index is the list's to give";
}

// The second half loads an empty entry over a waypoint that already has values. Fields missing
// from the entry must go back to their defaults, not keep the exits type and tile (3, 1) from the
// first load.
TEST_F(WaypointTest, ANewWaypointAndAnEmptyEntryAreBasicAtTheOrigin) {
    const WVHWP fresh(&level);
    EXPECT_EQ(fresh.GetType(), "");
    EXPECT_EQ(fresh.GetKind(), WVHWPBase::kBasic);
    EXPECT_EQ(fresh.GetIndex(), 0);
    EXPECT_EQ(fresh.GetQueueLength(), 0);

    const std::string path = folder.Write("empty.lua", "WP = { Type = 'exits', x = 3, y = 1 }\nEmpty = {}");
    WVHWP wp(&level);
    script::ReadLua reader;
    ASSERT_TRUE(reader.Open(path, script::ReadLua::kKeepCase));
    ASSERT_TRUE(reader.BeginTable("WP"));
    wp.Load(reader);
    ASSERT_EQ(wp.GetKind(), WVHWPBase::kExits);
    // Takes the reader out of WP, since Empty stands beside that table and not inside it.
    reader.Reset();
    ASSERT_TRUE(reader.BeginTable("Empty"));
    wp.Load(reader);
    EXPECT_EQ(wp.GetType(), "");
    EXPECT_EQ(wp.GetKind(), WVHWPBase::kBasic);
    EXPECT_EQ(wp.GetTileX(), 0);
    EXPECT_EQ(wp.GetTileY(), 0);
}

// The kind is matched without regard to case, while the type keeps the given spelling. An unknown
// name such as "somewhere" is accepted too: it stays as the type and counts as basic.
TEST_F(WaypointTest, TheListsNameDecidesTypeKindAndIndex) {
    const struct {
        const char* name;
        int32_t kind;
    } cases[] = {
        {"basic", WVHWPBase::kBasic}, {"queue_spot", WVHWPBase::kQueueSpot}, {"QUEUE_SPOT", WVHWPBase::kQueueSpot},
        {"exits", WVHWPBase::kExits}, {"Cutscene", WVHWPBase::kCutscene},    {"somewhere", WVHWPBase::kBasic},
    };
    for (const auto& c : cases) {
        WVHWP wp(&level);
        // Starting from exits also means that a basic result must come from SetType and cannot be
        // left over from construction.
        LoadAt1020(wp, "exits");  // the file's Type gives way to the list's
        EXPECT_TRUE(wp.SetType(c.name, 9));
        EXPECT_EQ(wp.GetType(), c.name);
        EXPECT_EQ(wp.GetKind(), c.kind) << c.name;
        EXPECT_EQ(wp.GetIndex(), 9);
        EXPECT_EQ(wp.GetNumber(), 9);
    }
}

TEST_F(WaypointTest, SetTileMovesOnlyOntoTheGrid) {
    WVHWP wp(&level);
    EXPECT_EQ(wp.SetTile(4, 2), level.GetTile(4, 2));
    // Valid columns are 0 to 4 and rows 0 to 2, so these step just past each of the four sides.
    for (const Place& outside : {Place(5, 0), Place(0, 3), Place(-1, 1), Place(2, -1)}) {
        EXPECT_EQ(wp.SetTile(outside.first, outside.second), nullptr);
        EXPECT_TRUE(Place(wp.GetTileX(), wp.GetTileY()) == Place(4, 2)) << "no move";
    }
}

// With both edges included, a point on a shared border belongs to two tiles: x = 0.625 is the
// right edge of column 2 and the left edge of column 3.
TEST_F(WaypointTest, ContainsCountsBothEdgesOfTheTile) {
    WVHWP wp(&level);
    // Column 2 starts at 0.25 + 2 x 0.125 = 0.5, and row 2 at 0.5 + 2 x 0.0625 = 0.625.
    wp.SetTile(2, 2);
    // Tile (2, 2) spans x 0.5 to 0.625 and y 0.625 to 0.6875.
    const float left = 0.5f, right = 0.625f, top = 0.625f, bottom = 0.6875f;
    // The outside points are the very next float beyond an edge, so even a tiny tolerance in
    // Contains would fail here.
    const struct {
        float x, y;
        bool inside;
    } cases[] = {
        {left, top, true},
        {right, bottom, true},
        {right, top, true},
        {left, bottom, true},
        {0.55f, 0.65f, true},
        {std::nextafter(left, 0.0f), 0.65f, false},
        {std::nextafter(right, 1.0f), 0.65f, false},
        {0.55f, std::nextafter(top, 0.0f), false},
        {0.55f, std::nextafter(bottom, 1.0f), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wp.Contains(math::Vec2(c.x, c.y)), c.inside) << c.x << ", " << c.y;
    }
}

TEST_F(WaypointTest, QueuedActorsStandFourTilesApartAlongTheStagesDirection) {
    // Actor i stands 4 x i tiles along the direction, shifted across it by 0, -2, +2 in turn. For
    // s_up, actor 4 is at y = 20 - 16 = 4 with the second shift, x = 10 - 2 = 8. Places are not
    // held to the grid: s_left reaches x = -6.
    const struct {
        const char* stage;
        std::vector<Place> places;
    } cases[] = {
        {"s_up", {{10, 20}, {8, 16}, {12, 12}, {10, 8}, {8, 4}}},
        {"s_down", {{10, 20}, {8, 24}, {12, 28}, {10, 32}, {8, 36}}},  // "DOWN": case ignored
        {"s_left", {{10, 20}, {6, 18}, {2, 22}, {-2, 20}, {-6, 18}}},
        {"s_right", {{10, 20}, {14, 18}, {18, 22}, {22, 20}, {26, 18}}},
        {"s_sideways", {{10, 20}, {14, 18}, {18, 22}, {22, 20}, {26, 18}}},  // any other: right
        {"s_plain", {{10, 20}, {8, 16}, {12, 12}, {10, 8}, {8, 4}}},         // the table's default
        {"s_missing", {{10, 20}, {8, 16}, {12, 12}, {10, 8}, {8, 4}}},       // no entry: up
    };
    for (const auto& c : cases) {
        // Set before any position is asked for, since the direction is looked up by the level's
        // stage name.
        level.SetStageName(c.stage);
        WVHWP spot(&level);
        LoadAt1020(spot, "queue_spot");
        FillQueue(spot, 5);
        std::vector<Place> places;
        for (int i = 0; i < 5; ++i) places.push_back(PositionOf(spot, i));
        EXPECT_EQ(places, c.places) << c.stage;
        EXPECT_TRUE(PositionOf(spot, 7) == Place(10, 20)) << "an actor not queued: the spot itself";
    }
}

TEST_F(WaypointTest, TheQueueKeepsEachActorOnceAndMovesUpBehindALeaver) {
    level.SetStageName("s_up");
    WVHWP spot(&level);
    LoadAt1020(spot, "queue_spot");
    FillQueue(spot, 3);
    spot.AddToQueue(FakeActor(1));
    EXPECT_EQ(spot.GetQueueLength(), 3) << "joining twice keeps one place";
    EXPECT_TRUE(spot.IsFirstInQueue(FakeActor(0)));
    EXPECT_FALSE(spot.IsFirstInQueue(FakeActor(1)));

    spot.RemoveFromQueue(FakeActor(0));
    EXPECT_EQ(spot.GetQueueLength(), 2);
    EXPECT_TRUE(spot.IsFirstInQueue(FakeActor(1)));
    // Places follow from the present order, so a leaver moves those behind it: actor 1 goes from
    // (8, 16) to the spot itself, and actor 2 from (12, 12) to (8, 16).
    EXPECT_TRUE(PositionOf(spot, 1) == Place(10, 20));
    EXPECT_TRUE(PositionOf(spot, 2) == Place(8, 16));
    EXPECT_TRUE(PositionOf(spot, 0) == Place(10, 20)) << "gone: the spot itself";

    spot.RemoveFromQueue(FakeActor(5));  // never queued: nothing changes
    spot.RemoveFromQueue(FakeActor(1));
    spot.RemoveFromQueue(FakeActor(2));
    EXPECT_EQ(spot.GetQueueLength(), 0);
    // Asked with null because a missing head must not be taken for a match.
    EXPECT_FALSE(spot.IsFirstInQueue(nullptr)) << "an empty queue has no head";
}

TEST_F(WaypointTest, OtherKindsIgnoreQueueRequests) {
    level.SetStageName("s_up");
    // "queue_spots" differs by one letter from the real name and shows that the whole name has to
    // match.
    for (const char* type : {"basic", "exits", "cutscene", "queue_spots"}) {
        WVHWP wp(&level);
        LoadAt1020(wp, type);
        wp.AddToQueue(FakeActor(0));
        wp.AddToQueue(FakeActor(1));
        EXPECT_EQ(wp.GetQueueLength(), 0) << type;
        EXPECT_FALSE(wp.IsFirstInQueue(FakeActor(0))) << type;
        EXPECT_TRUE(PositionOf(wp, 1) == Place(10, 20)) << type;
        // Nothing is queued here, so this only has to run without harm.
        wp.RemoveFromQueue(FakeActor(0));
    }
}

TEST_F(WaypointTest, DebugDrawingOutlinesTheTileAndLabelsItWithTypeAndIndex) {
    testsupport::ScopedRecordingGraphics graphics;
    graphics->SetResolution(800, 600);
    dd::Manager::Instance().Flush();  // whatever an earlier test left queued
    WVHWP wp(&level);
    wp.SetType("exits", 3);
    wp.SetTile(2, 2);
    // The print queue belongs to a shared manager and may already hold texts, so the label is
    // checked as one more than before.
    const size_t queued = fonts::FontManager::Instance().GetPrintQueue().size();
    // The tile spans x 0.5-0.625, y 0.625-0.6875; less the camera (0.25, 0.5), times 2:
    // x 0.5-0.75, y 0.25-0.375 of the 800 x 600 screen.
    wp.DrawDebug(math::Vec2(0.25f, 0.5f), 2.0f);

    // Drops what the first flush drew, leaving only the waypoint's own shapes in the record.
    graphics->ClearRecord();
    dd::Manager::Instance().Flush();
    const std::vector<testsupport::RecordingGraphics::Draw>& draws = graphics->Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitive, graphics::kPrimitiveLineList);
    // Four edges of two vertices each.
    ASSERT_EQ(draws[0].vertices.size(), 8u) << "one outline, no fill";
    for (const graphics::Vertex2D& vertex : draws[0].vertices) EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
    const testsupport::RecordingGraphics::Box box = draws[0].Bounds();
    // In pixels: 0.5 and 0.75 of 800 are 400 and 600, 0.25 and 0.375 of 600 are 150 and 225.
    EXPECT_FLOAT_EQ(box.left, 400.0f);
    EXPECT_FLOAT_EQ(box.right, 600.0f);
    EXPECT_FLOAT_EQ(box.top, 150.0f);
    EXPECT_FLOAT_EQ(box.bottom, 225.0f);

    const std::vector<fonts::FontManager::PrintRecord>& texts = fonts::FontManager::Instance().GetPrintQueue();
    // Stops the test if no label was added, because the lines below read the last text.
    ASSERT_EQ(texts.size(), queued + 1);
    EXPECT_EQ(texts.back().text, "exits[3]");
    // The exact position is checked only without a default font. The centre is in screen
    // fractions, unlike the box: (0.5 + 0.75) / 2 = 0.625 and (0.25 + 0.375) / 2 = 0.3125.
    if (!fonts::FontManager::Instance().GetDefaultFont()) {  // nothing to measure with: the centre itself
        EXPECT_FLOAT_EQ(texts.back().position.x, 0.625f);
        EXPECT_FLOAT_EQ(texts.back().position.y, 0.3125f);
    }
}

}  // namespace waypoint_test
