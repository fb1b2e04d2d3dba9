#pragma once
// Manager tests that drive a real UI manager through the real mouse state: the pointer
// moved, pressed and released as the window reports it, each event followed by one mouse
// update and one manager tick.

#include <gtest/gtest.h>

#include "engine/ui/input/mouse.h"
#include "engine/ui/input/mouse_state.h"
#include "tests/support/ui/manager_test_support.h"

namespace managertest {

class MouseDrivenTest : public ManagerTest {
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

    // One frame of the mouse state and the manager.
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

    input::Mouse& m_mouse = input::Mouse::GetInstance();
};

}  // namespace managertest
