/*
 * Brings the process-wide managers and the ad queue to a known state around each test, since they
 * outlive the fixture. The panel and sprite files are copied before the sprite set is loaded.
 */
#include "tests/demos/wv1/ui/ad_panel_fixture.h"

#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/temp_dir.h"

namespace adtest {

namespace {

// The demo's sprite set of the close button's pictures.
constexpr const char* kCloseSprites = "ui_img/ads/sprites.lua";

}  // namespace

void AdPanelTest::SetUp() {
    SpriteTest::SetUp();
    Popups().Clear();
    UI().RemoveAllPanels();
    ui::WidgetHost::SetCurrent(&UI());
    // An empty read ends SetUp here, so the clock is not installed; TearDown still runs.
    for (const char* file : {wv1::WV1Analytics::kAdPanelFile, kCloseSprites}) {
        const std::string text = testsupport::TempDir::Read(std::string(WV_DEMO_DATA_DIR) + "/" + file);
        ASSERT_FALSE(text.empty()) << file;
        WriteFile(file, text);
    }
    UI().ForgetInvalidPanels();
    for (const char* name : wv1::WV1Analytics::kCloseImages)
        Gfx().AddPicture(std::string("ui_img/ads/") + name + ".png", 48, 48);
    ui::SpriteSet::GetInstance().AddSet(kCloseSprites, false);
    gameflow::GameFlowManager::Instance().SetClock(&m_clock);
    // The first reading is the clock's origin: the test's 0 s.
    m_now = 0.0;
    m_clock.GetTime();
    wv1::WV1Analytics::Reset();
}

void AdPanelTest::TearDown() {
    wv1::WV1Analytics::Reset();
    // The clock is a member of this fixture, so the manager must let go of it before the fixture
    // is destroyed.
    gameflow::GameFlowManager::Instance().SetClock(nullptr);
    Popups().Clear();
    UI().RemoveAllPanels();
    SpriteTest::TearDown();
}

wv1::WV1AdRecord AdPanelTest::Ad(const std::string& id, const std::string& image, float interval, bool enabled) {
    wv1::WV1AdRecord ad;
    ad.id = id;
    ad.image = image;
    ad.interval = interval;
    ad.enabled = enabled;
    return ad;
}

// Ticks by a fixed 0.05 s without moving m_now, so ad intervals pass only through SetTime.
void AdPanelTest::Frame() {
    Popups().Tick(0.05f);
    UI().Tick(0.05f);
}

// Ids are joined by single spaces, as in "off on"; an empty queue gives "".
std::string AdPanelTest::QueuedIds() {
    std::string ids;
    for (const wv1::WV1AdRecord& ad : wv1::WV1Analytics::GetQueue()) ids += (ids.empty() ? "" : " ") + ad.id;
    return ids;
}

}  // namespace adtest
