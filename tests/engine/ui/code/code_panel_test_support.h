#pragma once
// What the code panel tests share: a real UI manager driven by the real mouse state on an
// 800 x 600 logical screen, the framework pictures at known sizes, and a check of screen
// positions in pixels.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/math/vector.h"
#include "tests/support/ui/mouse_driven_test.h"

namespace codepaneltest {

constexpr float kWidth = 800.0f;
constexpr float kHeight = 600.0f;

// Pixels of the 800 x 600 screen in screen units.
inline math::Vec2 Pixels(float x, float y) { return {x / kWidth, y / kHeight}; }

inline void ExpectNearVec(const math::Vec2& actual, const math::Vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

class CodePanelTest : public managertest::MouseDrivenTest {
protected:
    void SetUp() override {
        MouseDrivenTest::SetUp();
        Gfx().SetResolution(static_cast<uint32_t>(kWidth), static_cast<uint32_t>(kHeight));
        for (const char* name : {"framework/panel_bg.png", "framework/entry.png", "framework/button_off.png",
                                 "framework/button_over.png", "framework/button_click.png", "framework/light.png"})
            Gfx().AddPicture(name, 32, 32);
        Gfx().AddPicture("framework/checked.png", 24, 12);
        Gfx().AddPicture("framework/unchecked.png", 10, 10);
    }
    // A click at the middle of the widget, through the mouse state and the manager.
    void ClickOn(const ui::UIWidget& widget) { ClickAt(widget.GetCenter()); }
};

}  // namespace codepaneltest
