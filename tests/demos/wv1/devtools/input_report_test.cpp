// The developer mode's line of the input the game took: one line at the end of a frame that
// took pointer or key events, none after a quiet frame; it counts moves, presses (a double
// click's second press too), releases, wheel turns and key downs and ups since the report
// began, and places the pointer in window pixels.

#include <gtest/gtest.h>

#include <string>

#include "demos/wv1/devtools/wv1_input_report.h"
#include "tests/support/log_capture.h"

namespace {

// A window of that size showing the picture in the part from left to right of its width.
wv1::WindowMapping Window(int32_t width, int32_t height, float left = 0.0f, float right = 1.0f) {
    wv1::WindowMapping window;
    window.width = width;
    window.height = height;
    window.left = left;
    window.right = right;
    return window;
}

TEST(InputReport, OneLineForEachFrameThatTookEventsWithTheCountsSoFar) {
    wv1::InputReport report;
    testsupport::LogCapture log;
    input::MouseButtonState left;
    input::MousePointer pointer;
    input::KeyState key;

    report.Tick(Window(1366, 768));
    EXPECT_EQ(log.Count(wv1::InputReport::kPrefix), 0) << "a frame without input";

    report.OnMouseMove({0.0f, 0.0f}, {0.25f, 0.5f});
    report.OnMouseMove({0.25f, 0.5f}, {0.5f, 0.75f});
    report.OnMouseDown(left, {0.5f, 0.75f});
    report.Tick(Window(1366, 768));
    ASSERT_EQ(log.Count(wv1::InputReport::kPrefix), 1) << log.Text();
    EXPECT_TRUE(log.Contains("Input taken: moves=2 presses=1 releases=0 wheels=0 keys=0 at=683,576")) << log.Text();

    report.Tick(Window(1366, 768));
    EXPECT_EQ(log.Count(wv1::InputReport::kPrefix), 1) << "nothing came since the last line";

    report.OnMouseUp(left, pointer);
    report.OnDoubleClick(left, {0.5f, 0.75f});
    report.OnMouseWheel(-1, pointer);
    report.OnKeyDown(key);
    report.OnKeyUp(key);
    // A window of another size: the same place in its pixels.
    report.Tick(Window(1000, 600));
    ASSERT_EQ(log.Count(wv1::InputReport::kPrefix), 2) << log.Text();
    EXPECT_TRUE(log.Contains("Input taken: moves=2 presses=2 releases=1 wheels=1 keys=2 at=500,450")) << log.Text();

    // A 4:3 picture between bands on a 5:4 display: the place in the shown part.
    report.OnMouseMove({0.5f, 0.75f}, {0.25f, 0.5f});
    report.Tick(Window(1280, 1024, 0.1f, 0.9f));
    EXPECT_TRUE(log.Contains("at=384,512")) << log.Text();
}

}  // namespace
