// The UI state's developer overlays that draw shapes: the mouse marker goes through the
// debug-draw manager and is flushed with the frame.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/gameflow/flow/ui_state.h"
#include "engine/graphics/camera/fb_camera.h"
#include "engine/ui/input/mouse.h"
#include "tests/engine/gameflow/flow/ui_state_test_support.h"

namespace {

using uistatetest::TestState;
using uistatetest::UIStateTest;

constexpr uint32_t kMarkerRed = 0xFFFF0000;

// The frame's draws whose vertices are all the marker's red.
std::vector<testsupport::RecordingGraphics::Draw> RedDraws(const testsupport::RecordingGraphics& graphics) {
    std::vector<testsupport::RecordingGraphics::Draw> red;
    for (const auto& draw : graphics.Draws()) {
        bool allRed = !draw.vertices.empty();
        for (const graphics::Vertex2D& v : draw.vertices) allRed = allRed && v.colour == kMarkerRed;
        if (allRed) red.push_back(draw);
    }
    return red;
}

TEST_F(UIStateTest, TheMouseOverlayMarksThePointerWithARoundRedCircleTwoPixelsWide) {
    WritePanel("ui/menu.ui", "Menu");
    camera::FbCamera camera(math::Vec3(0, 0, -20), math::Vec3(0, 0, 0), math::Vec3(0, 1, 0), math::Vec2(1, 5000), 60, 1);
    TestState* state = Register("menu", std::make_unique<TestState>(m_journal, &camera, "ui/menu.ui"));
    Flow().JumpToState(state);
    input::Mouse::GetInstance().OnMouseMove(math::Vec2(Px(100), Py(50)));

    Gfx().ClearRecord();
    ASSERT_TRUE(state->Render());
    EXPECT_TRUE(RedDraws(Gfx()).empty()) << "the overlay is off by default";

    state->SetShowMouse(true);
    Gfx().ClearRecord();
    ASSERT_TRUE(state->Render());
    const std::vector<testsupport::RecordingGraphics::Draw> red = RedDraws(Gfx());
    ASSERT_EQ(red.size(), 1u) << "the marker is flushed within the frame";
    EXPECT_EQ(red[0].primitive, graphics::kPrimitiveLineList);
    EXPECT_EQ(red[0].vertices.size(), 32u) << "a 16-segment outline";
    // Two pixels each way on the 1000 x 500 screen, so round in pixels.
    const auto bounds = red[0].Bounds();
    EXPECT_NEAR(bounds.left, 98.0f, 0.01f);
    EXPECT_NEAR(bounds.right, 102.0f, 0.01f);
    EXPECT_NEAR(bounds.top, 48.0f, 0.01f);
    EXPECT_NEAR(bounds.bottom, 52.0f, 0.01f);

    // Flushed means forgotten: the next frame draws one marker again, not two.
    Gfx().ClearRecord();
    ASSERT_TRUE(state->Render());
    const std::vector<testsupport::RecordingGraphics::Draw> again = RedDraws(Gfx());
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].vertices.size(), 32u);
}

}  // namespace
