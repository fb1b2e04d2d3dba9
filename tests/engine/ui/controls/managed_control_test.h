#pragma once
// The control tests that go through a real UI manager listening to the real mouse state:
// panels written to files and loaded by the manager (on the manager tests' recording
// renderer, 1000 x 500 logical screen), the pointer moved, pressed and released as the
// window reports it, each event followed by one mouse update and one manager tick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/input/mouse.h"
#include "engine/ui/input/mouse_state.h"
#include "tests/engine/ui/controls/control_test_support.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/ui/manager_test_support.h"

namespace controltest {

class ManagedControlTest : public managertest::ManagerTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ManagerTest::SetUp();
        // A fresh mouse, heard by this test's manager only.
        m_mouse.Init();
        m_mouse.AddListener(&Manager());
        m_mouse.Update(0.0f);
    }
    void TearDown() override {
        m_mouse.Init();
        ManagerTest::TearDown();
    }

    void Frame() {
        m_mouse.Update(kFrame);
        Manager().Tick(kFrame);
    }
    void PointAt(const math::Vec2& point) {
        m_mouse.OnMouseMove(point);
        Frame();
    }
    void PressAt(const math::Vec2& point) {
        PointAt(point);
        m_mouse.OnMousePress(input::kMouseLeft);
        Frame();
    }
    void ReleaseAt(const math::Vec2& point) {
        PointAt(point);
        m_mouse.OnMouseRelease(input::kMouseLeft, 0);
        Frame();
    }
    void ClickAt(const math::Vec2& point) {
        PressAt(point);
        ReleaseAt(point);
    }
    // Draws every panel into a fresh record.
    void DrawPanels() {
        Gfx().ClearRecord();
        Manager().Render({0.0f, 0.0f}, 1.0f);
    }
    std::vector<const testsupport::RecordingGraphics::Draw*> DrawsOf(const std::string& picture) {
        return controltest::DrawsOf(Gfx(), picture);
    }

    input::Mouse& m_mouse = input::Mouse::GetInstance();
};

}  // namespace controltest
