// The demo's world map: its regions and stages, the two map files read by the framework's
// map on the offscreen device (four nodes joined by three path strips on the demo map, one on
// the test map) without an ERROR or BADDATA line, the map panel's widgets and texts, and the
// map's sounds and music.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "demos/wv1/wv1_config.h"
#include "engine/audio/bank/audio_set.h"
#include "engine/audio/device/bass_audio.h"
#include "engine/core/log/logger.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/demos/wv1/demo_string_keys.h"
#include "tests/support/core/script_test_support.h"
#include "tests/support/log_capture.h"
#include "wvh/data/progress_tables.h"
#include "wvh/ui/map/wvh_map.h"
#include "wvh/ui/map/wvh_map_waypoint.h"

namespace {

using wvh::WVHMapRegionData;
using wvh::WVHMapRegionInfo;
using wvh::WVHStagesData;
using wvh::WVHStagesInfo;

// The order matters: the tests walk this list expecting each stage's Index to be one above the
// stage before it, and take the first entry as the day the test stage leads on to.
const char* const kDays[] = {"STAGE_1", "demo_01", "demo_02", "demo_03"};

// Keeps only the ERROR and BADDATA entries, one per line, so that a test can compare the result
// with an empty string and a failure prints the offending lines themselves.
std::string Problems(const testsupport::LogCapture& log) {
    std::string lines;
    for (const auto& entry : log.Entries())
        if (entry.level == util::MSG_ERROR || entry.level == util::MSG_BADDATA) lines += entry.text + "\n";
    return lines;
}

class MapDemoData : public demotest::DemoShopGl {
protected:
    MapDemoData()
        : DemoShopGl({"infos", "ui", "ui_img", "map", "img", "fonts", "vanim", "effects", "localization"},
                     {"ui_img/map/sprites.lua", "ui_img/hud/sprites.lua", "ui_img/popup/sprites.lua"}) {}
};

TEST_F(MapDemoData, TheDemoRegionHoldsTheThreeDaysInIndexOrderAndTheTestStageHasItsOwn) {
    const WVHMapRegionInfo* demo = WVHMapRegionData::Instance().FindByName("demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->regionID, 1);
    EXPECT_EQ(WVHMapRegionData::Instance().GetByIndex(0), demo) << "the first tab's region";
    // Zero stands for "no day seen yet", which relies on no day having Index 0. The first day must
    // sit on the region's firstLevelID and each later one exactly one higher: a firstLevelID of 1
    // would ask for 1, 2, 3 and 4.
    int32_t previous = 0;
    for (const char* day : kDays) {
        SCOPED_TRACE(day);
        const WVHStagesInfo* stage = WVHStagesData::Instance().FindByName(day);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->index, previous == 0 ? demo->firstLevelID : previous + 1);
        EXPECT_EQ(wvh::FindMapRegion(stage->index), demo);
        EXPECT_EQ(WVHStagesData::Instance().GetStageByIndex(stage->index), stage) << "the only stage of its Index";
        previous = stage->index;
    }
    // After the loop this holds the Index of the last day, so the region's range ends with that
    // day and has no room for a stage that does not exist.
    EXPECT_EQ(previous, demo->lastLevelID);
    // A new player's profile opens the first day by its Index, known before the tables load.
    EXPECT_EQ(WVHStagesData::Instance().FindByName(wv1::WV1Config::kFirstStage)->index, wv1::WV1Config::kFirstStageIndex);
    EXPECT_EQ(WVHStagesData::Instance().GetHighestStage()->name.name, "demo_03");

    const WVHStagesInfo* test = WVHStagesData::Instance().FindByName("demo_test");
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(WVHStagesData::Instance().GetStageByIndex(test->index), test);
    const WVHMapRegionInfo* region = wvh::FindMapRegion(test->index);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->NameText(), "test");
}

TEST_F(MapDemoData, EachRegionsMapLoadsItsNodesAndPathAndDraws) {
    struct Case {
        const char* region;
        std::vector<int32_t> ids;
    };
    // The expected ids come from the loaded stage table, so renumbering the stages there without
    // changing the map files fails here.
    std::vector<int32_t> dayIds;
    for (const char* day : kDays) dayIds.push_back(WVHStagesData::Instance().FindByName(day)->index);
    // The test stage's map leads on to the first day, the stage the test stage opens.
    const Case cases[] = {{"demo", dayIds},
                          {"test", {WVHStagesData::Instance().FindByName("demo_test")->index, dayIds.front()}}};

    // Capturing starts after the fixture's set-up, so only lines logged from here on, while the
    // maps load, tick and draw, count as problems.
    testsupport::LogCapture log;
    // One map object serves both cases, so the second SetMap must also drop the first map's nodes
    // and segments; leftovers would show up in the ids and in the strip count.
    wvh::WVHMap map;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        map.SetMap(c.region);
        ASSERT_NE(map.GetRegion(), nullptr);
        EXPECT_EQ(map.GetRegion()->NameText(), c.region);
        std::vector<int32_t> ids;
        for (const wvh::WVHMapWaypoint* node : map.GetWaypoints()) {
            ids.push_back(node->GetID());
            // On the one screen the map is, clear of the panel's top and bottom bands.
            EXPECT_GT(node->GetPos().x, 0.1f);
            EXPECT_LT(node->GetPos().x, 0.9f);
            EXPECT_GT(node->GetPos().y, 0.15f);
            EXPECT_LT(node->GetPos().y, 0.85f);
        }
        // Vector equality checks the number and the order of the nodes as well as their ids.
        EXPECT_EQ(ids, c.ids);
        size_t strips = 0;
        // A segment whose last equals its first holds no strip and adds nothing, so four nodes
        // need three non-empty segments and two nodes need one.
        for (const wvh::WVHMap::PathSegment& segment : map.GetSegments()) strips += segment.last > segment.first ? 1 : 0;
        EXPECT_EQ(strips, c.ids.size() - 1) << "one path strip per pair of nodes";
        map.ResetZoom();
        EXPECT_FLOAT_EQ(map.GetZoom(), 1.0f);
        map.Tick(0.05f);
        // Asserted because drawing needs an open scene; the EndScene below closes it before the
        // next region begins its own.
        ASSERT_TRUE(Renderer().BeginScene());
        map.Render(map.GetScrollOffset(), map.GetZoom());
        Renderer().EndScene();
    }
    EXPECT_EQ(Problems(log), "");
}

TEST_F(MapDemoData, ThePanelHasOneRegionTabTheCounterAndBothButtonsWithTextsInBothLanguages) {
    testsupport::LogCapture log;
    ui::UIWidget* panel = ui::UIManager::GetInstance().AddPanel("ui/map.ui");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), "map");
    for (const char* name : {"tab1", "tab_env1", "tab_env1_selected", "achievement_counter_bg", "btn_menu",
                             "btn_trophy"})
        EXPECT_NE(panel->FindChild(name), nullptr) << name;
    // The loop above only expects the children, so it carries on past a missing one; this
    // assertion stops the test before the next line calls through a null pointer.
    ASSERT_NE(panel->FindChild("achievement_counter_bg"), nullptr);
    EXPECT_NE(panel->FindChild("achievement_counter_bg")->FindChild("achievement_counter"), nullptr);
    EXPECT_EQ(panel->FindChild("tab2"), nullptr) << "the test region has no tab";
    EXPECT_EQ(Problems(log), "");

    for (const char* language : {"english", "french"}) {
        SCOPED_TRACE(language);
        // A set holds a key once at most, so the count below is 1 for a present key and 0 for a
        // missing one; a key written twice in the table goes unnoticed.
        const std::set<std::string> keys = demotest::StringTableKeys(language);
        for (const char* key : {"map_menu_btn_txt", "map_trophy_btn_txt", "map_region_demo_txt", "stage_3", "stage_4"})
            EXPECT_EQ(keys.count(key), 1u) << key;
    }
}

TEST(MapDemoSounds, TheMapSoundsAndEveryRegionsMusicArePlayable) {
    // This test has no fixture, so it enters the data folder itself; the sound bank path and the
    // music paths below are relative to it.
    scripttest::WorkingFolder folder{WV_DEMO_DATA_DIR};
    ASSERT_TRUE(folder.Ok());
    // Loaded before the capture starts, so the check of the log at the end covers the sound device
    // alone.
    WVHMapRegionData::Instance().Load();
    testsupport::LogCapture log;
    audio::BassAudio device{mixer::Output::Manual};
    device.Init("sounds/soundbank.lua", false);
    ASSERT_TRUE(device.IsInitialised());
    for (const char* name : {"map_level_complete", "map_level_unlock", "map_avatar_move", "map_avatar_stop",
                             "trophy_unlocked"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(device.PlaySound(name, 1.0f, 0.0f), 0u);
    }
    // A failed ASSERT inside the lambda leaves only that call, so the remaining regions are still
    // checked.
    WVHMapRegionData::Instance().ForEach([&](const WVHMapRegionInfo& region) {
        SCOPED_TRACE(region.NameText());
        const audio::MusicSegments* segment = device.FindSegment(region.mapMusicTheme);
        ASSERT_NE(segment, nullptr);
        // The theme's name gives the file: a theme called "x" must play "music/x.ogg", which must
        // also exist on disk.
        EXPECT_EQ(segment->File, "music/" + region.mapMusicTheme + ".ogg");
        EXPECT_TRUE(std::filesystem::exists(segment->File));
    });
    // These are searched for as plain text at whatever level they were logged, so a warning
    // containing one of them fails the test too.
    for (const char* trouble : {"Unable", "SFX:", "[BASS]"}) EXPECT_FALSE(log.Contains(trouble)) << log.Text();
}

}  // namespace
