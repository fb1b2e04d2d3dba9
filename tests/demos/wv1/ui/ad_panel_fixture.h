#pragma once
// What the tests of the game's ads share: the demo's ad panel "ui/addisplay.ui" and the sprite
// set of its close button's pictures copied into the sprite tests' working folder (recording
// renderer on a 1000 x 500 logical screen, whose pictures the test sizes), the set loaded, the process's UI and popup managers emptied, the game-flow
// manager on a clock the test sets, and the ad queue empty with no ad shown yet.

#include <gtest/gtest.h>

#include <string>

#include "demos/wv1/ui/wv1_analytics.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace adtest {

class AdPanelTest : public spritetest::SpriteTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The frame clock reads that many seconds.
    void SetTime(double seconds) { m_now = seconds; }
    static wv1::WV1AdRecord Ad(const std::string& id, const std::string& image, float interval,
                               bool enabled = true);
    // The popup manager's and the UI manager's frame.
    void Frame();
    // The loaded ad panel, or null.
    ui::UIWidget* AdPanel() const { return UI().GetPanel(wv1::WV1Analytics::kAdPanel); }
    bool IsAdShown() const { return AdPanel() && AdPanel()->IsVisible(); }
    // The ids of the ads still queued, in order.
    static std::string QueuedIds();

    gameflow::UIPopupManager& Popups() const { return gameflow::UIPopupManager::Instance(); }
    ui::UIManager& UI() const { return ui::UIManager::GetInstance(); }

private:
    double m_now = 0.0;
    util::Clock m_clock{[this] { return m_now; }};
};

}  // namespace adtest
