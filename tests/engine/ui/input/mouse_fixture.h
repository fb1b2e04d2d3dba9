#pragma once
// The mouse suites' fixture: a fresh mouse with a renderer, a window stand-in and a test
// clock standing at 10 s (well past any double-click time from the clock's origin).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/input/mouse.h"
#include "tests/engine/ui/input/recording_mouse_listener.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/ui/input_test_support.h"

namespace inputtest {

class MouseTest : public testing::Test {
protected:
    void SetUp() override {
        mouse.Init();
        clock.Set(10.0);
    }
    void TearDown() override { mouse.Init(); }

    // Press then release, with the clock standing still.
    void Click(int32_t button = input::kMouseLeft) {
        mouse.OnMousePress(button);
        mouse.OnMouseRelease(button, 0);
    }

    input::Mouse& mouse = input::Mouse::GetInstance();
    testsupport::ScopedRecordingGraphics graphics;
    FakeInputHost host;
    ScopedTestClock clock;
    std::vector<std::string> log;
};

}  // namespace inputtest
