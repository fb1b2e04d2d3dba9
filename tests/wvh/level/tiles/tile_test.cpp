// Tiles: kinds and walk costs from the tiles table, the logics their kinds name (made through
// the tile-logic factory, owned by the tile), and the debug boxes the grid overlay draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/wvh/actor_records.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/tiles/wvh_tile.h"
#include "wvh/level/tiles/wvh_tile_logic.h"

namespace tile_test {

using testsupport::RecordingGraphics;
using wvh::WVHTile;
using wvh::WVHTileLogic;

const char* const kTiles =
    "Tiles = {\n"
    "  { Name = 'Wall', WalkCost = 0 },\n"
    "  { Name = 'Mud', WalkCost = 3.5 },\n"
    "  { Name = 'Trap', WalkCost = 2, Logic = 't_counter[5 steps]' },\n"
    "  { Name = 'Preferred', WalkCost = 0.5, Logic = 't_counter' },\n"
    "  { Name = 'Lost', Logic = 't_unknown[x]' },\n"
    "  { Name = 'Picky', Logic = 't_picky[no]' },\n"
    "}\n";

// Keeps what it was told; counts how many of its kind were deleted.
class CountingLogic : public WVHTileLogic {
public:
    using WVHTileLogic::WVHTileLogic;
    // Counted in a static, because the object itself is gone by the time a test asks.
    ~CountingLogic() override { ++s_deleted; }
    // Only the parameter "no" is refused, which is what the Picky kind passes with 't_picky[no]';
    // an empty text is accepted.
    bool Init(const std::string& parameter) override {
        m_parameter = parameter;
        return parameter != "no";
    }
    void OnActorEnter(wvh::WVHActor* actor) override { m_entered.push_back(actor); }

    // Shared by all instances, so it carries over between cases unless a test or SetUp sets it
    // back to 0.
    static inline int s_deleted = 0;
    std::string m_parameter;
    std::vector<wvh::WVHActor*> m_entered;
};

// Ownership passes to the caller with the unique_ptr; both registered names use this maker, so
// only Init tells them apart.
std::unique_ptr<WVHTileLogic> MakeCounting(WVHTile* tile) { return std::make_unique<CountingLogic>(tile); }

// Actors are only handed on, never touched: distinct addresses stand for them.
wvh::WVHActor* FakeActor(int n) {
    // Static, so that the same n gives the same address in each call and pointers can be compared
    // later; n must stay within 0 to 7.
    static char slots[8];
    return reinterpret_cast<wvh::WVHActor*>(&slots[n]);
}

class TileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHTileData>(kTiles));
        wvh::WVHTileLogicFactory& factory = wvh::WVHTileLogicFactory::Instance();
        // The factory lives for the whole process, so entries from earlier tests are dropped
        // before the two names are registered.
        factory.ClearEntries();
        factory.Register("t_counter", &MakeCounting);
        factory.Register("t_picky", &MakeCounting);
        CountingLogic::s_deleted = 0;
        // These are sums of powers of two, which a float holds exactly, so the box positions below
        // come out without rounding.
        level.SetGrid(math::Vec2(0.25f, 0.5f), 0.125f, 0.0625f);
    }
    // Leaves no makers and no tile records behind for whichever test runs next in this process.
    void TearDown() override {
        wvh::WVHTileLogicFactory::Instance().ClearEntries();
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHTileData>("Tiles = {}"));
    }

    testsupport::StandInLevel level;
};

// A kind missing from the table has no info record but can still be walked on, since its cost
// falls back to 1. The tile keeps the spelling it was given: "mUD" finds the Mud record and still
// reports "mUD".
TEST_F(TileTest, TheKindGivesTheWalkCostAndUnknownKindsCostOne) {
    const struct {
        const char* kind;
        float cost;
        bool known;
    } cases[] = {
        {"Wall", 0.0f, true},  {"Mud", 3.5f, true}, {"mUD", 3.5f, true},  // the table ignores case
        {"Sand", 1.0f, false}, {"", 1.0f, false},
    };
    for (const auto& c : cases) {
        WVHTile tile;
        tile.Init(&level, 4, 7, c.kind);
        EXPECT_EQ(tile.GetType(), c.kind);
        EXPECT_FLOAT_EQ(tile.m_WalkCost, c.cost) << c.kind;
        EXPECT_EQ(tile.GetInfo() != nullptr, c.known) << c.kind;
        // Walkability follows from the cost alone: 0 blocks, while 3.5 and the fallback 1 do not.
        EXPECT_EQ(tile.IsWalkable(), c.cost > 0.0f) << c.kind;
        EXPECT_EQ(tile.GetColumn(), 4);
        EXPECT_EQ(tile.GetRow(), 7);
        EXPECT_EQ(tile.GetLevel(), &level);
        EXPECT_EQ(tile.GetLogic(), nullptr) << "logics come only from CreateLogic";
    }
}

// The tile holds its own copy of the cost, so new records count only after Reload. Mud goes from
// 3.5 to 7; Wall, no longer listed, goes from 0 to 1.
TEST_F(TileTest, ReloadReadsTheChangedTableAndADroppedKindCostsOne) {
    WVHTile mud;
    mud.Init(&level, 0, 0, "Mud");
    WVHTile wall;
    wall.Init(&level, 1, 0, "Wall");
    ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHTileData>("Tiles = { { Name = 'Mud', WalkCost = 7 } }"));
    EXPECT_FLOAT_EQ(mud.m_WalkCost, 3.5f) << "the cost stays until the tile reloads";
    mud.Reload();
    wall.Reload();
    EXPECT_FLOAT_EQ(mud.m_WalkCost, 7.0f);
    EXPECT_EQ(mud.GetType(), "Mud");
    EXPECT_FLOAT_EQ(wall.m_WalkCost, 1.0f);
    EXPECT_EQ(wall.GetInfo(), nullptr);
    EXPECT_EQ(wall.GetType(), "Wall") << "the kind name is kept for the next reload";
}

TEST_F(TileTest, TheTileOwnsItsLogicAndForwardsEnteringActors) {
    {
        WVHTile tile;
        tile.Init(&level, 2, 3, "Trap");
        tile.OnActorEnter(FakeActor(0));  // no logic yet: nothing happens
        tile.CreateLogic();
        // The cast succeeds only if the registered maker built the logic.
        auto* logic = dynamic_cast<CountingLogic*>(tile.GetLogic());
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->GetTile(), &tile);
        EXPECT_EQ(logic->GetName(), "t_counter");
        EXPECT_EQ(logic->GetNameHash(), names::HashedName("T_COUNTER").hash);
        // The table's 't_counter[5 steps]' is split into the name before the bracket and the
        // parameter inside it.
        EXPECT_EQ(logic->m_parameter, "5 steps");
        tile.OnActorEnter(FakeActor(1));
        tile.OnActorEnter(FakeActor(2));
        // Actor 0 is absent: it entered before there was a logic and is not passed on afterwards.
        EXPECT_EQ(logic->m_entered, (std::vector<wvh::WVHActor*>{FakeActor(1), FakeActor(2)}));

        tile.SetType("Mud");
        EXPECT_EQ(tile.GetLogic(), logic) << "a new kind leaves the logic alone";
        tile.SetType("Trap");
        // The pointer in logic dangles from here on, so the checks below use the deletion count
        // and ask the tile again.
        tile.CreateLogic();
        EXPECT_EQ(CountingLogic::s_deleted, 1) << "the replaced logic is deleted";
        ASSERT_NE(tile.GetLogic(), nullptr);

        tile.SetType("Mud");
        tile.CreateLogic();
        EXPECT_EQ(tile.GetLogic(), nullptr) << "a kind without a logic drops the old one";
        EXPECT_EQ(CountingLogic::s_deleted, 2);
        tile.SetType("Trap");
        // Gives the tile a logic to hold when the block ends. The count runs 1 for the replaced
        // logic, 2 for the dropped one, 3 for this one.
        tile.CreateLogic();
    }
    EXPECT_EQ(CountingLogic::s_deleted, 3) << "the tile deletes its logic with itself";
}

TEST_F(TileTest, LogicsThatCannotBeMadeLogAnErrorAndLeaveTheTileWithout) {
    const struct {
        const char* kind;
        const char* line;
        int deleted;
    } cases[] = {
        {"Lost", "unable to create object t_unknown", 0},
        {"Picky", "unable to initialize object t_picky", 1},  // made, refused, deleted
    };
    for (const auto& c : cases) {
        // Set back for each case, so that the expected number stands for this kind alone.
        CountingLogic::s_deleted = 0;
        testsupport::LogCapture log;
        WVHTile tile;
        tile.Init(&level, 0, 0, c.kind);
        tile.CreateLogic();
        EXPECT_EQ(tile.GetLogic(), nullptr) << c.kind;
        EXPECT_EQ(CountingLogic::s_deleted, c.deleted) << c.kind;
        // Must stop the test on a mismatch, because the next line reads the first entry.
        ASSERT_EQ(log.Entries().size(), 1u) << log.Text();
        EXPECT_EQ(log.Entries()[0].level, util::MSG_ERROR);
        EXPECT_TRUE(log.Contains(c.line)) << log.Text();
    }

    testsupport::LogCapture log;
    EXPECT_EQ(WVHTileLogic::CreateFromName("t_counter", nullptr, ""), nullptr);
    WVHTile plain;
    plain.Init(&level, 0, 0, "Mud");
    plain.CreateLogic();
    EXPECT_TRUE(log.Entries().empty()) << "no tile, or no Logic key: silently none";
}

// A failed creation is not remembered: three tiles of the same kind give three log lines, one for
// each CreateLogic.
TEST_F(TileTest, WithNothingRegisteredEveryTileOfALogicKindLogsOnce) {
    wvh::WVHTileLogicFactory::Instance().ClearEntries();
    testsupport::LogCapture log;
    WVHTile tiles[3];
    for (int i = 0; i < 3; ++i) {
        tiles[i].Init(&level, i, 0, "Trap");
        tiles[i].CreateLogic();
    }
    EXPECT_EQ(log.Count("unable to create object t_counter"), 3);
}

// ---- debug boxes --------------------------------------------------------------------------

// The debug manager flushed into the recording renderer: one text per shape, "fill" for a
// filled box's inside and "line" for an outline, each with its ARGB colour.
class TileDebugTest : public TileTest {
protected:
    void SetUp() override {
        TileTest::SetUp();
        graphics->SetResolution(800, 600);
        dd::Manager::Instance().Flush();  // whatever an earlier test left queued
    }

    // Clears the record before flushing, so that only shapes queued since the last flush are
    // returned, in drawing order. One draw may hold several boxes and is cut up by vertex count:
    // 16 line vertices give two "line" entries.
    std::vector<std::string> Shapes() {
        graphics->ClearRecord();
        dd::Manager::Instance().Flush();
        std::vector<std::string> shapes;
        // Kept in a member so that a test can still measure the boxes after this returns.
        m_draws = graphics->Draws();
        for (const RecordingGraphics::Draw& draw : m_draws) {
            const bool fill = draw.primitive == graphics::kPrimitiveTriangleList;
            const size_t step = fill ? 6 : 8;  // two triangles; four lines
            for (size_t i = 0; i + step <= draw.vertices.size(); i += step) {
                char text[32];
                std::snprintf(text, sizeof(text), "%s %08X", fill ? "fill" : "line", draw.vertices[i].colour);
                shapes.push_back(text);
            }
        }
        return shapes;
    }

    testsupport::ScopedRecordingGraphics graphics;
    std::vector<RecordingGraphics::Draw> m_draws;
};

TEST_F(TileDebugTest, ColoursFollowCostKindAndLogic) {
    using ShapeList = std::vector<std::string>;
    // Colours read as alpha, red, green, blue: 64F02828 is a mostly transparent red for the
    // blocked Wall, and 642828F0 the blue of ordinary kinds. The boxes for the kind come before
    // those for its logic.
    const struct {
        const char* kind;
        bool makeLogic;
        ShapeList shapes;
    } cases[] = {
        {"Wall", false, {"fill 64F02828", "line 64F02828"}},
        {"Mud", false, {"fill 642828F0", "line 642828F0"}},
        {"", false, {"fill 642828F0", "line 642828F0"}},
        {"Trap", true, {"fill 642828F0", "line 642828F0", "fill 6428F028", "line 6428F028"}},
        // The preferred kind: a dark outline, none while it has its logic; the green box
        // follows the kind's Logic key, made or not.
        {"Preferred", false, {"line FF282828", "fill 6428F028", "line 6428F028"}},
        {"Preferred", true, {"fill 6428F028", "line 6428F028"}},
        // Compared with its capitals: another spelling is an ordinary kind.
        {"preferred", true, {"fill 642828F0", "line 642828F0", "fill 6428F028", "line 6428F028"}},
    };
    for (const auto& c : cases) {
        WVHTile tile;
        tile.Init(&level, 1, 1, c.kind);
        if (c.makeLogic) tile.CreateLogic();
        tile.DrawDebug(math::Vec2(0.0f, 0.0f), 1.0f);
        EXPECT_EQ(Shapes(), c.shapes) << c.kind << (c.makeLogic ? " with its logic" : "");
    }
}

TEST_F(TileDebugTest, TheBoxCoversTheTileMovedByTheCameraAndScaledByTheZoom) {
    WVHTile tile;
    tile.Init(&level, 2, 3, "Mud");
    // Origin (0.25, 0.5), tiles 0.125 x 0.0625: the tile spans x 0.5-0.625, y 0.6875-0.75;
    // less the camera (0.25, 0.5), times 2: x 0.5-0.75, y 0.375-0.5 of the 800 x 600 screen.
    tile.DrawDebug(math::Vec2(0.25f, 0.5f), 2.0f);
    // This call also fills m_draws, so it has to come before the box is measured; the two shapes
    // are the fill and the outline.
    ASSERT_EQ(Shapes().size(), 2u);
    const RecordingGraphics::Box box = m_draws[0].Bounds();
    // Screen fractions times the resolution: 0.5 and 0.75 of 800 give 400 and 600, 0.375 and 0.5
    // of 600 give 225 and 300.
    EXPECT_FLOAT_EQ(box.left, 400.0f);
    EXPECT_FLOAT_EQ(box.right, 600.0f);
    EXPECT_FLOAT_EQ(box.top, 225.0f);
    EXPECT_FLOAT_EQ(box.bottom, 300.0f);
}

// ---- the game's registration ----------------------------------------------------------------

// The game's hook runs once, when the registry is first used, before the first creation
// answers. The registry lives for the process and the fixtures above build it, so this runs
// in a fresh process of its own.
class HookedConfig : public wvh::WVHConfig {
public:
    void RegisterTileLogics() override {
        ++calls;
        wvh::WVHTileLogicFactory::Instance().Register("t_from_game", &MakeCounting, true);
    }
    int calls = 0;
};

// Returns a process exit code, 0 for success. The config must be installed before anything touches
// the factory, or the hook would not be this one.
int FirstCreationSeesTheGamesKinds() {
    HookedConfig config;
    wvh::WVHConfig::SetInstance(&config);
    WVHTile tile;
    const bool made = WVHTileLogic::CreateFromName("T_From_Game", &tile, "") != nullptr;
    // A further use of the factory, to show that the hook does not run again.
    wvh::WVHTileLogicFactory::Instance();
    // Withdrawn before config goes out of scope, so no pointer to a dead object stays installed.
    wvh::WVHConfig::SetInstance(nullptr);
    return made && config.calls == 1 ? 0 : 1;
}

// A plain TEST on purpose: TileTest's SetUp would use the factory before the config is installed.
TEST(TileLogicFactoryDeathTest, RegisterTileLogicsRunsOnceBeforeTheFirstCreation) {
    // This style starts the test program anew for the child; a mere fork would inherit a factory
    // that earlier tests had already built.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(FirstCreationSeesTheGamesKinds()), ::testing::ExitedWithCode(0), "");
}

}  // namespace tile_test
