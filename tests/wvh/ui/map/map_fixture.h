#pragma once
// What the world-map tests share: a temporary working folder with four stages, one map
// region "demo" and its map file (four level nodes in a row across a scene two screens
// wide and one high, so the zoom is 1), a current profile with stages 1 to 3 open, stage
// popups that only count their openings, and a map whose walk state a test may set.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/screen_metrics.h"
#include "engine/ui/input/mouse_state.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/wvh/anns_store.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/ui/map/wvh_map.h"
#include "wvh/ui/popups/wvh_level_popups.h"

namespace maptest {

// A stage popup that counts its openings and remembers the stage it was given.
template <typename Base>
class CountingPopup : public Base {
public:
    void Show() override {
        ++shown;
        stage = this->GetStage();
    }
    int shown = 0;
    const wvh::WVHStagesInfo* stage = nullptr;
};
using CountingStart = CountingPopup<wvh::WVHStartLevelUI>;
using CountingReplay = CountingPopup<wvh::WVHReplayLevelUI>;

// The map with its walk state and sound queue in reach, its music starts counted and its
// developer switch set by the test.
class TestMap : public wvh::WVHMap {
public:
    void SetWalk(int32_t current, int32_t target) {
        m_CurrentNode = current;
        m_TargetNode = target;
    }
    void Queue(int32_t sound) { QueueSound(sound); }
    CountingStart* Start() const { return static_cast<CountingStart*>(m_StartPopup.get()); }
    CountingReplay* Replay() const { return static_cast<CountingReplay*>(m_ReplayPopup.get()); }

    bool developer = false;
    bool cheats = false;
    std::vector<std::string> musicStarted;

protected:
    bool IsDeveloperMode() const override { return developer; }
    bool AreCheatsAllowed() const override { return cheats; }
    void StartMusic(const std::string& name) override {
        musicStarted.push_back(name);
        WVHMap::StartMusic(name);
    }
};

class MapTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One waypoint entry of a map file.
    static std::string Node(float x, float y, int32_t id, const std::string& type = "\"Level\"");
    // A map file: BG with the given Info extras, and the waypoint entries.
    std::string WriteMap(const std::string& name, const std::string& waypoints,
                         const std::string& info = "Min = { 0, 0 }, Max = { 2, 1 }");
    // The map of region "demo" (made after the test's own files are written).
    TestMap& Map();

    wvh::WVHProfile& Profile();
    // A press and a release of the left button at the screen point.
    void Press(float x, float y);
    void Release(float x, float y);
    // Ticks the map in steps of 0.05 s for the given time.
    void Run(float seconds);
    // The screen point of node id in the map's current view.
    math::Vec2 NodeScreen(int32_t id);

    wvhtest::AnnsStore m_store;
    std::unique_ptr<TestMap> m_map;
    math::ScreenMetrics m_screen;
};

}  // namespace maptest
