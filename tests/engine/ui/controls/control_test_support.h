#pragma once
// What the value-widget tests share: the widget tests' fixture (recording renderer with
// sized pictures, 1000 x 500 logical screen) with a host that also offers the capture and
// wheel services, a loader that builds a widget of a given class from table text, and the
// pixel box of a recorded draw.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/script/scripthelper.h"
#include "engine/ui/controls/control_host.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/ui/field_round_trip.h"

namespace controltest {

class ControlHost : public widgettest::RecordingHost, public ui::ControlInputHost {
public:
    void SetCaptureWidget(ui::UIWidget* widget) override { capture = widget; }
    ui::UIWidget* GetWheelWidget() const override { return wheel; }
    void ReleaseCapture(ui::UIWidget* widget) override {
        if (!widget || capture == widget) capture = nullptr;
    }

    ui::UIWidget* capture = nullptr;
    ui::UIWidget* wheel = nullptr;
};

using Box = testsupport::RecordingGraphics::Box;
Box BoxOf(const testsupport::RecordingGraphics::Draw& draw);
// The recorded draws that showed the picture, in order.
std::vector<const testsupport::RecordingGraphics::Draw*> DrawsOf(const testsupport::RecordingGraphics& gfx,
                                                                 const std::string& picture);

class ControlTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ui::WidgetHost::SetCurrent(&m_controls);
    }
    void TearDown() override {
        ui::WidgetHost::SetCurrent(nullptr);
        WidgetTest::TearDown();
    }

    // Runs "Panel = <tableText>" and loads it into a new widget of the class.
    template <typename Widget>
    std::unique_ptr<Widget> Load(const std::string& tableText) {
        EXPECT_TRUE(script::ScriptHelper::DoString(m_state, "Panel = " + tableText));
        auto widget = std::make_unique<Widget>(nullptr, "");
        widget->Load(script::ScriptHelper::GetGlobalTable(m_state, "Panel"));
        return widget;
    }
    // A loader for the field round trip: each widget lives until the next call.
    template <typename Widget>
    fieldtest::LoadKind HeldLoader() {
        auto held = std::make_shared<std::unique_ptr<Widget>>();
        return [this, held](const std::string& keys) -> ui::UIWidget* {
            *held = Load<Widget>("{ " + keys + " }");
            return held->get();
        };
    }
    // The draws that showed the picture, in order.
    std::vector<const testsupport::RecordingGraphics::Draw*> DrawsOf(const std::string& picture);

    ControlHost m_controls;
};

}  // namespace controltest
