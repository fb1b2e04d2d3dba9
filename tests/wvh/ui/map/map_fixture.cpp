/*
 * Sets up and takes down the surroundings of the map tests: the Lua tables and map file are
 * written before the shared table singletons load them, then the save store, profile and popup
 * makers are prepared. The map itself is built by the first call to Map(), which the press,
 * release, run and node-position helpers also go through, so a test changes its files or profile
 * before using them.
 */
#include "tests/wvh/ui/map/map_fixture.h"

#include "engine/audio/audio.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/support/wvh/ui_makers.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/ui/map/wvh_map_scroll.h"
#include "wvh/ui/map/wvh_map_waypoint.h"

namespace maptest {

namespace {

wvh::Made<wvh::WVHStartLevelUI> MakeStart() { return std::make_unique<CountingStart>(); }
wvh::Made<wvh::WVHReplayLevelUI> MakeReplay() { return std::make_unique<CountingReplay>(); }

}  // namespace

void MapTest::SetUp() {
    SpriteTest::SetUp();
    m_screen = math::GetScreenMetrics();
    WriteFile("infos/stages.lua",
              "Stages = {\n"
              "  { Name = \"s1\", Index = 1 },\n"
              "  { Name = \"s2\", Index = 2 },\n"
              "  { Name = \"s3\", Index = 3, RelatedMapDecalIDs = \"deco3\" },\n"
              "  { Name = \"s4\", Index = 4 },\n"
              "}\n");
    WriteFile("infos/mapregions.lua",
              "MapRegions = {\n"
              "  { Name = \"demo\", MapFile = \"map/demo.lua\", RegionID = 0, MapMusicTheme = \"map_theme\",\n"
              "    FirstLevelID = 1, LastLevelID = 4 },\n"
              "}\n");
    WriteMap("map/demo.lua", Node(0.2f, 0.5f, 1) + Node(0.4f, 0.5f, 2) + Node(0.6f, 0.5f, 3) + Node(0.8f, 0.5f, 4));
    wvh::WVHStagesData::Instance().Load();
    wvh::WVHMapRegionData::Instance().Load();

    // The per-stage results live in the save store's key store, which follows its profile.
    WriteFile("save/keep", "");
    ASSERT_TRUE(m_store.Open(Folder().File("save")));
    // Stage 4 stays locked, which the tests of a locked node and of unlocking the next one rely
    // on.
    Profile().m_HighestStageUnlocked = 3;
    Profile().m_LastVisitedLevel = "s1";

    // TestMap casts its popups to the counting types unchecked, so these makers must be set before
    // a map creates its popups.
    wvh::WVHConfig::SetFrameworkStartLevelUIMaker(&MakeStart);
    wvh::WVHConfig::SetFrameworkReplayLevelUIMaker(&MakeReplay);
}

void MapTest::TearDown() {
    m_map.reset();
    uitest::DisconnectUiMakers();
    m_store.Close();
    math::SetScreenSize(m_screen.width, m_screen.height);
    // The debug shapes the map queued (tile grid, debug boxes) go with the test.
    dd::Manager::Instance().Flush();
    SpriteTest::TearDown();
    // Later suites read their own tables.
    wvh::WVHStagesData::Instance().Load();
    wvh::WVHMapRegionData::Instance().Load();
}

// The type is pasted in verbatim, so a Lua string brings its own quotes, and an empty one omits
// the field. Node(0.2f, 0.5f, 1) gives { Pos = { 0.200000, 0.500000 }, ID = 1, Type = "Level" },
// with a trailing comma that lets entries be joined by +.
std::string MapTest::Node(float x, float y, int32_t id, const std::string& type) {
    std::string entry = "  { Pos = { " + std::to_string(x) + ", " + std::to_string(y) + " }, ID = " + std::to_string(id);
    if (!type.empty()) entry += ", Type = " + type;
    return entry + " },\n";
}

std::string MapTest::WriteMap(const std::string& name, const std::string& waypoints, const std::string& info) {
    return WriteFile(name, "BG = { Info = { " + info + " } }\nWaypoints = {\n" + waypoints + "}\n");
}

TestMap& MapTest::Map() {
    // After m_map.reset() the next call builds a new map, and references to the old one are dead.
    if (!m_map) m_map = std::make_unique<TestMap>();
    return *m_map;
}

wvh::WVHProfile& MapTest::Profile() { return *wvh::WVHSaveData::Instance().GetCurrentProfile(); }

void MapTest::Press(float x, float y) {
    input::MouseButtonState left;
    left.button = input::kMouseLeft;
    Map().OnMouseDown(left, math::Vec2(x, y));
}

void MapTest::Release(float x, float y) {
    input::MouseButtonState left;
    left.button = input::kMouseLeft;
    Map().OnMouseUp(left, math::Vec2(x, y));
}

math::Vec2 MapTest::NodeScreen(int32_t id) {
    const wvh::WVHMapWaypoint* node = Map().FindNode(id);
    // A missing node gives a point outside the screen.
    return node ? (node->GetPos() - Map().GetScrollOffset()) * Map().GetZoom() : math::Vec2(-1.0f, -1.0f);
}

void MapTest::Run(float seconds) {
    // The small tolerance keeps rounding in the summed steps from adding a tick. A partial step
    // counts as a whole one: 0.12 s takes three ticks.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) Map().Tick(0.05f);
}

}  // namespace maptest
