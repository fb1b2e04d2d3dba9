// The demo's trophy room on the offscreen device: its own scene and display table fit each
// other.
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string>

#include "engine/core/math/screen_metrics.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/log_capture.h"
#include "wvh/data/presentation_tables.h"
#include "wvh/ui/achievements/wvh_achievement_display.h"

namespace {

using Display = wvh::WVHAchievementDisplay;

// The demo's room: every picture loads, each achievement of the display table has both its
// layers, and the wall and shelves are no achievement's.
class DemoTrophyRoomGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        m_screen = math::GetScreenMetrics();
        m_previousHost = &ui::WidgetHost::Current();
        ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);  // the base fixture goes back to where it began
        wvh::WVHAchievementData::Instance().Load();
    }
    void TearDown() override {
        ui::WidgetHost::SetCurrent(m_previousHost);
        math::SetScreenSize(m_screen.width, m_screen.height);
        Renderer().ReleaseShaders();
        ImagesGlTest::TearDown();
        wvh::WVHAchievementData::Instance().Load();
    }

    math::ScreenMetrics m_screen;
    ui::WidgetHost* m_previousHost = nullptr;
};

TEST_F(DemoTrophyRoomGlTest, TheDemoSceneHasBothLayersOfEveryAchievementOnA4To3Screen) {
    math::SetScreenSize(1024.0f, 768.0f);
    testsupport::LogCapture log;
    Display display;
    ASSERT_TRUE(display.Init());
    EXPECT_FALSE(log.Contains("Failed to load part of scene")) << log.Text();

    std::set<std::string> named;
    const wvh::WVHAchievementData& table = wvh::WVHAchievementData::Instance();
    ASSERT_GT(table.GetCount(), 0);
    table.ForEach([&](const wvh::WVHAchievementInfo& row) {
        for (const std::string& name : {row.spriteLayerComplete, row.spriteLayerIncomplete}) {
            SCOPED_TRACE(name);
            named.insert(name);
            const Display::Layer* layer = display.FindLayer(name);
            ASSERT_NE(layer, nullptr);
            // On the 4:3 screen every trophy is still whole.
            const math::Vec2 at = layer->sprite->GetPosition();
            const math::Vec2 size = layer->sprite->GetDrawSize();
            EXPECT_GE(at.x, 0.0f);
            EXPECT_LE(at.x + size.x, 1.0f);
            // A click on its middle picks it (or its other look, in the same place).
            const Display::Layer* picked = display.LayerAt(at + size * 0.5f);
            ASSERT_NE(picked, nullptr);
            EXPECT_TRUE(picked->name == row.spriteLayerComplete || picked->name == row.spriteLayerIncomplete)
                << picked->name;
        }
    });
    int scenery = 0;
    for (const Display::Layer& layer : display.GetLayers())
        if (!named.count(layer.name)) ++scenery;
    EXPECT_GT(scenery, 0) << "the room has layers of its own";
}

}  // namespace
