// The world map's file and what follows from it: the nodes a file gives, positions written
// for another screen size, save and load, the log lines of missing regions and broken files,
// a file that reaches for Lua's libraries, the path strips, the zoom, the scroll that neither
// zooms nor overscrolls, the region music on each entry and the developer keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/ui/scroll/touch_scroll.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/ui/map/map_fixture.h"
#include "wvh/data/profile/wvh_world_map.h"
#include "wvh/data/progress_tables.h"
#include "wvh/ui/map/wvh_map_scroll.h"
#include "wvh/ui/map/wvh_map_waypoint.h"

namespace maptest {
namespace {

// Keeps the map's own order, so comparing the result checks the order of the nodes as well as
// their ids.
std::vector<int32_t> Ids(const wvh::WVHMap& map) {
    std::vector<int32_t> ids;
    for (const wvh::WVHMapWaypoint* node : map.GetWaypoints()) ids.push_back(node->GetID());
    return ids;
}

// The draws textured with the path image.
int PathDraws(const testsupport::RecordingGraphics& gfx) {
    // Counts what was recorded since the last ClearRecord(). Draws without a texture have a null
    // texture0 and are skipped.
    int count = 0;
    for (const auto& draw : gfx.Draws())
        if (draw.texture0 && draw.texture0->GetName() == "img/path.png") ++count;
    return count;
}

TEST_F(MapTest, OnlyExactLevelTypesBecomeNodesAndAMissingTypeIsALevel) {
    WriteMap("map/demo.lua", Node(0.2f, 0.5f, 1, "") + Node(0.4f, 0.5f, 2, "\"level\"") +
                                 Node(0.6f, 0.5f, 3, "\"\"") + Node(0.7f, 0.5f, 5, "\"Shop\"") +
                                 Node(0.8f, 0.5f, 4));
    // Nodes 2 ("level") and 5 ("Shop") are dropped: the type is compared with its case, and
    // another type gives no node.
    EXPECT_EQ(Ids(Map()), (std::vector<int32_t>{1, 3, 4}));
    for (const wvh::WVHMapWaypoint* node : Map().GetWaypoints()) EXPECT_EQ(node->GetType(), "Level");
    EXPECT_EQ(Map().GetRegion(), wvh::WVHMapRegionData::Instance().FindByName("demo"));
    EXPECT_EQ(wvh::WVHWorldMap::GetCurrent(), &Map());
}

TEST_F(MapTest, PositionsWrittenForAnotherScreenKeepTheirPixelsAndSurviveSaveAndLoad) {
    // The screen size is set before the first Map() call, so the file is read with it.
    math::SetScreenSize(1024.0f, 768.0f);
    WriteMap("map/demo.lua", Node(0.5f, 0.5f, 1) + Node(0.25f, 0.75f, 2),
             "Min = { 0, 0 }, Max = { 2, 1 }, OrigWidth = 1366, OrigHeight = 768");
    ASSERT_EQ(Map().GetWaypoints().Count(), 2u);
    // Copies, because the Load below replaces the nodes.
    const math::Vec2 first = Map().GetWaypoints().At(0)->GetPos();
    const math::Vec2 second = Map().GetWaypoints().At(1)->GetPos();
    // Half of 1366 is pixel 683; on a screen 1024 wide that is 683 / 1024, about 0.667. The
    // heights are equal, so y stays 0.5.
    EXPECT_FLOAT_EQ(first.x, 0.5f * 1366.0f / 1024.0f);
    EXPECT_FLOAT_EQ(first.y, 0.5f);

    ASSERT_TRUE(Map().Save("map/saved.lua"));
    ASSERT_TRUE(Map().Load("map/saved.lua"));
    ASSERT_EQ(Map().GetWaypoints().Count(), 2u);
    // The positions went through a text file, so a small rounding difference is allowed.
    EXPECT_NEAR(Map().GetWaypoints().At(0)->GetPos().x, first.x, 1e-5f);
    EXPECT_NEAR(Map().GetWaypoints().At(0)->GetPos().y, first.y, 1e-5f);
    EXPECT_NEAR(Map().GetWaypoints().At(1)->GetPos().x, second.x, 1e-5f);
    EXPECT_NEAR(Map().GetWaypoints().At(1)->GetPos().y, second.y, 1e-5f);
    EXPECT_EQ(Ids(Map()), (std::vector<int32_t>{1, 2}));
}

TEST_F(MapTest, MissingRegionsAndBrokenFilesAreLoggedAndChangeNothing) {
    // Makes the map before the capture starts, so the log holds only what the steps below write.
    Map();
    WriteFile("map/bad.lua", "BG = { Info = \n");
    testsupport::LogCapture log;

    Map().SetMap("nowhere");
    EXPECT_TRUE(log.Contains("No map found : nowhere"));
    // An unknown region leaves the present map with its four nodes.
    EXPECT_EQ(Map().GetWaypoints().Count(), 4u);

    EXPECT_EQ(wvh::WVHMap::GetRegionForStage(99), nullptr);
    EXPECT_TRUE(log.Contains("LevelID 99 does not have an associated Mapregion?"));

    EXPECT_FALSE(Map().Load("map/bad.lua"));
    EXPECT_TRUE(log.Contains("\t Error loading map map/bad.lua"));
    // Unlike the unknown region, a file that cannot be parsed leaves the map without nodes.
    EXPECT_EQ(Map().GetWaypoints().Count(), 0u);
}

TEST_F(MapTest, AMapFileRunsWithoutLuasLibraries) {
    Map();
    for (const char* call : {"io.open(\"evil\", \"w\")", "os.remove(\"x\")", "string.rep(\"a\", 3)",
                             "require(\"x\")", "loadstring(\"return 1\")"}) {
        // The text closes the Waypoints table, runs the call as a statement of its own and opens a
        // second table, so that the closing brace written by the helper still fits. A failed load
        // is then due to the call and not to the syntax.
        WriteMap("map/lib.lua", Node(0.2f, 0.5f, 1) + "}\nlocal x = " + call + "\nWaypoints2 = {");
        EXPECT_FALSE(Map().Load("map/lib.lua")) << call;
    }
}

TEST_F(MapTest, LevelNodesAreJoinedByOneStripPerPairAndALoneNodeDrawsNone) {
    Gfx().AddPicture("img/path.png", 32, 32);
    struct Case {
        std::string nodes;
        // One segment per node but one strip per neighbouring pair: three nodes give 3 segments
        // and 2 strips.
        size_t segments;
        int strips;
    };
    const std::vector<Case> cases = {
        {Node(0.3f, 0.5f, 1), 1, 0},
        {Node(0.2f, 0.5f, 1) + Node(0.4f, 0.5f, 2) + Node(0.6f, 0.6f, 3), 3, 2},
    };
    for (const Case& c : cases) {
        // Drops the map of the case before, so that Map() builds a new one from the file written
        // next.
        m_map.reset();
        WriteMap("map/demo.lua", c.nodes);
        Map().RebuildPath();
        ASSERT_EQ(Map().GetSegments().size(), c.segments);
        EXPECT_EQ(Map().GetPath().GetPointCount(), static_cast<int32_t>(c.segments));
        // The last node has no next one, so its segment begins and ends at the same node; that is
        // why it draws no strip.
        EXPECT_EQ(Map().GetSegments().back().first, Map().GetSegments().back().last);
        const auto& first = Map().GetSegments().front();
        ASSERT_NE(first.image, nullptr);
        EXPECT_EQ(first.image->name, "img/path.png");
        // Widened by twice the node radius around the node (and the next one).
        const float margin = 2.0f * Map().GetWaypoints().At(0)->GetRadius();
        EXPECT_FLOAT_EQ(first.min.x, Map().GetWaypoints().At(0)->GetPos().x - margin);
        // Forgets earlier draws, so only this one Render is counted.
        Gfx().ClearRecord();
        Map().Render(Map().GetScrollOffset(), Map().GetZoom());
        EXPECT_EQ(PathDraws(Gfx()), c.strips);
    }
}

TEST_F(MapTest, TheSceneHeightFillsTheScreenAndASceneWithoutHeightKeepsZoomOne) {
    // The scene is 2 high and the screen 1, so the zoom is 1 / 2 = 0.5.
    WriteMap("map/demo.lua", Node(0.2f, 0.5f, 1), "Min = { 0, 0 }, Max = { 4, 2 }");
    EXPECT_FLOAT_EQ(Map().GetZoom(), 0.5f);

    WriteMap("map/flat.lua", Node(0.2f, 0.5f, 1), "Min = { 0, 0 }, Max = { 4, 0 }");
    ASSERT_TRUE(Map().Load("map/flat.lua"));
    // The capture starts after the load, so the one entry expected below comes from ResetZoom()
    // alone.
    testsupport::LogCapture log;
    Map().ResetZoom();
    EXPECT_FLOAT_EQ(Map().GetZoom(), 1.0f);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, util::MSG_BADDATA);
}

TEST_F(MapTest, TheWheelChangesNothing) {
    wvh::WVHMapScroll& scroll = *Map().GetScroll();
    const math::Vec2 before = scroll.GetPosition();
    for (int32_t delta : {1, -1, 5}) {
        // Time runs after each turn of the wheel, so a movement that starts late or glides would
        // show up too.
        Map().OnMouseWheel(delta, math::Vec2(0.5f, 0.5f));
        Run(0.5f);
    }
    EXPECT_FLOAT_EQ(Map().GetZoom(), 1.0f);
    EXPECT_FLOAT_EQ(scroll.GetPosition().x, before.x);
    EXPECT_FLOAT_EQ(scroll.GetPosition().y, before.y);
}

TEST_F(MapTest, DragsStopAtTheEdgesWithoutSpringingBack) {
    wvh::WVHMapScroll& scroll = *Map().GetScroll();
    const math::Vec2 low = scroll.GetMinimum();
    const math::Vec2 high = scroll.GetMaximum();
    ASSERT_GT(high.x, low.x);
    struct Case {
        // Where the pointer is dragged to from x = 0.5: 0.9 pulls the content right and -3 pulls
        // it far left, well past what the scene has to show.
        float toX;
        float edge;
    };
    // Pulling the content right shows the left edge; pulling it far left shows the right one.
    for (const Case& c : {Case{0.9f, low.x}, Case{-3.0f, high.x}}) {
        Press(0.5f, 0.9f);
        ASSERT_EQ(scroll.GetState(), ui::TouchScroll::State::kPressed);
        Run(0.05f);
        Map().OnMouseMove(math::Vec2(0.5f, 0.9f), math::Vec2(c.toX, 0.9f));
        Run(0.05f);
        // Already stopped at the edge while the pointer is still held, so nothing is left to
        // spring back after the release.
        EXPECT_FLOAT_EQ(scroll.GetPosition().x, c.edge);
        EXPECT_TRUE(scroll.IsHeld());
        Release(c.toX, 0.9f);
        // 40 steps of 0.05 s watch the scroll for 2 s after the release, long enough to catch a
        // late glide or bounce.
        for (int frame = 0; frame < 40; ++frame) {
            Run(0.05f);
            EXPECT_GE(scroll.GetPosition().x, low.x);
            EXPECT_LE(scroll.GetPosition().x, high.x);
        }
        EXPECT_FLOAT_EQ(scroll.GetPosition().x, c.edge);
    }
}

TEST_F(MapTest, EveryRefreshRestartsTheRegionMusic) {
    Map();
    EXPECT_EQ(Map().GetMusicName(), "map_theme");
    Map().Refresh();
    Run(0.2f);
    Map().Refresh();
    Run(0.2f);
    // The same tune appears twice, so a refresh does not skip music that is already the current
    // one.
    EXPECT_EQ(Map().musicStarted, (std::vector<std::string>{"map_theme", "map_theme"}));
}

TEST_F(MapTest, RefreshShowsTheDecorationsOfUnlockedStagesOnly) {
    // Written out in full because the file needs a Background element next to its waypoints.
    WriteFile("map/demo.lua",
              "BG = { Info = { Min = { 0, 0 }, Max = { 2, 1 } },\n"
              "  Background = { { Type = \"decal\", SpriteImg = \"deco3\", Pos = { 0.5, 0.5 } } } }\n"
              "Waypoints = {" +
                  Node(0.2f, 0.5f, 1) + "}\n");
    // Looked up once and used after both refreshes, so Refresh() has to keep the scene's elements
    // and only change their visibility.
    background::BGElement* deco = Map().GetScene().FindElementByName("deco3");
    ASSERT_NE(deco, nullptr);
    for (int32_t highest : {2, 3}) {
        // deco3 belongs to stage 3: hidden while stage 2 is the highest unlocked, shown once it is
        // 3.
        Profile().m_HighestStageUnlocked = highest;
        Map().Refresh();
        EXPECT_EQ(deco->IsVisible(), highest >= 3) << highest;
    }
}

TEST_F(MapTest, DeveloperKeysToggleTheGridAndTheEditorKeyWithCheatsOnlyLogs) {
    // Without the developer switch the key must do nothing.
    Map().OnKeyDown(wvh::WVHMap::kKeyTileGrid);
    EXPECT_FALSE(Map().IsShowingTileGrid());

    Map().developer = true;
    Map().OnKeyDown(wvh::WVHMap::kKeyTileGrid);
    EXPECT_TRUE(Map().IsShowingTileGrid());
    // Draws once with the grid on, so that its drawing code runs as well.
    Map().Render(Map().GetScrollOffset(), Map().GetZoom());
    Map().OnKeyDown(wvh::WVHMap::kKeyTileGrid);
    EXPECT_FALSE(Map().IsShowingTileGrid());

    // The editor key asks the cheats switch, not the developer switch.
    testsupport::LogCapture log;
    Map().OnKeyDown(wvh::WVHMap::kKeyMapEditor);
    EXPECT_FALSE(log.Contains("Map editor is not available"));
    Map().cheats = true;
    // Switched off so that the log line can only be due to the cheats switch.
    Map().developer = false;
    Map().OnKeyDown(wvh::WVHMap::kKeyMapEditor);
    EXPECT_FALSE(Map().IsEditorOpen());
    EXPECT_TRUE(log.Contains("Map editor is not available"));
}

}  // namespace
}  // namespace maptest
