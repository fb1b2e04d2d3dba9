#pragma once
// What a shop shows the moment it opens, whichever game's level made it: the controller's
// clock at 9:00, no score yet, and the HUD's score number reading "0".

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/ui/widget/widget.h"
#include "wvh/level/control/wvh_controller.h"

namespace hudtest {

inline void ExpectShopJustOpened(const wvh::WVHController& controller, ui::UIWidget& panel) {
    int32_t hour = 0, minute = -1;
    controller.GetClockTime(hour, minute);
    EXPECT_EQ(hour, 9);
    EXPECT_EQ(minute, 0);
    EXPECT_EQ(controller.GetScore(), 0);
    ui::UIWidget* score = panel.FindChild("SCORE_NUMBER");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->GetText(), "0");
}

}  // namespace hudtest
