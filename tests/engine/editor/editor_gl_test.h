#pragma once
// The editor tests' fixture on the offscreen device: a UI manager of the test's own, the
// demo's editor panels and pictures ("framework/") copied into the working folder, a
// 1366 x 768 logical screen, and the real mouse state fed as the window feeds it, each
// event followed by one mouse update and one manager tick.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/math/screen_metrics.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/input/mouse_state.h"
#include "tests/support/ui/panel_gl_test.h"

namespace editortest {

class EditorGlTest : public uitest::PanelGlTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kWidth = 1366.0f;
    static constexpr float kHeight = 768.0f;

    void SetUp() override {
        PanelGlTest::SetUp();
        m_previousScreen = math::GetScreenMetrics();
        math::SetScreenSize(kWidth, kHeight);
        for (const auto& entry : std::filesystem::directory_iterator(std::string(WV_EDITOR_DATA_DIR) + "/framework")) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            WriteFile("framework/" + entry.path().filename().string(), bytes.str());
        }
        m_mouse.Init();
        m_mouse.AddListener(m_manager.get());
        m_mouse.Update(0.0f);
    }
    void TearDown() override {
        m_mouse.Init();
        math::SetScreenSize(m_previousScreen.width, m_previousScreen.height);
        PanelGlTest::TearDown();
    }

    // A point given in pixels of the logical screen.
    static math::Vec2 Px(float x, float y) { return {x / kWidth, y / kHeight}; }

    void Frame() {
        m_mouse.Update(kFrame);
        m_manager->Tick(kFrame);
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
    // A click in the middle of a widget of the panel.
    void ClickWidget(ui::UIWidget* panel, const std::string& name) {
        ui::UIWidget* widget = panel->FindChild(name);
        ASSERT_NE(widget, nullptr) << name;
        ClickAt(widget->GetPos() + widget->GetSize() * 0.5f);
    }

    input::Mouse& m_mouse = input::Mouse::GetInstance();
    math::ScreenMetrics m_previousScreen;
};

}  // namespace editortest
