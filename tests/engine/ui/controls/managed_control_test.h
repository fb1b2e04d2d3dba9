#pragma once
// The control tests that go through a real UI manager listening to the real mouse state:
// panels written to files and loaded by the manager (on the manager tests' recording
// renderer, 1000 x 500 logical screen), and what they draw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/controls/control_test_support.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/ui/mouse_driven_test.h"

namespace controltest {

class ManagedControlTest : public managertest::MouseDrivenTest {
protected:
    // Draws every panel into a fresh record.
    void DrawPanels() {
        Gfx().ClearRecord();
        Manager().Render({0.0f, 0.0f}, 1.0f);
    }
    std::vector<const testsupport::RecordingGraphics::Draw*> DrawsOf(const std::string& picture) {
        return controltest::DrawsOf(Gfx(), picture);
    }
};

}  // namespace controltest
