// A UI state drawing through the screen scaler on the device renderer (offscreen, 64 x 64
// window): the frame is drawn at the logical size (32 x 32) into the scaler's target and
// stretched over the window, read back from the back buffer.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/time/clock.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/gameflow/screen/screen_scale.h"
#include "engine/graphics/camera/fb_camera.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/ui/manager/ui_manager.h"
#include "tests/support/gl/dx9_test_support.h"
#include "tests/support/gl/images_test_support.h"

namespace ui_state_scaled_test {

using dx9test::ColourNear;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// Frames a scene as the game's camera does, but leaves the back buffer unswapped so that
// the test can read the frame.
class HeldCamera : public camera::FbCamera {
public:
    HeldCamera()
        : FbCamera(math::Vec3(0, 0, -20), math::Vec3(0, 0, 0), math::Vec3(0, 1, 0), math::Vec2(1, 5000), 60, 1) {
        SetClearColour(kBlue);
    }
    void Present() override { ++presents; }
    int presents = 0;
};

// Paints the left half of the logical screen red under its UI.
class LeftHalfState : public gameflow::UIState {
public:
    explicit LeftHalfState(camera::AbstractCamera* camera) : UIState(camera, "") {}
    bool RenderBelowUI() override {
        graphics::Graphics::Instance()->SetTexture(0, nullptr);
        graphics::Vertex2D quad[6];
        const uint32_t count = BuildQuad({0.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, kRed, quad);
        graphics::Graphics::Instance()->DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
        return true;
    }
};

class UIStateScaledTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        m_ui = std::make_unique<ui::UIManager>();
        gameflow::UIState::SetUIManager(m_ui.get());
        gameflow::GameFlowManager::Instance().Reset();
        gameflow::GameFlowManager::Instance().SetClock(&m_clock);
    }
    void TearDown() override {
        gameflow::ScreenScale::Instance().Release();
        gameflow::GameFlowManager::Instance().Reset();
        gameflow::GameFlowManager::Instance().SetClock(nullptr);
        gameflow::UIState::SetUIManager(nullptr);
        m_ui.reset();
        ImagesGlTest::TearDown();
    }

    double m_time = 10.0;
    util::Clock m_clock{[this] { return m_time; }};
    std::unique_ptr<ui::UIManager> m_ui;
};

TEST_F(UIStateScaledTest, TheLogicalFrameIsStretchedOverTheWindow) {
    gameflow::ScreenScale& scaler = gameflow::ScreenScale::Instance();
    scaler.Init(64, 64, 32, 32);
    ASSERT_TRUE(scaler.HasTarget());
    HeldCamera camera;
    LeftHalfState state(&camera);
    state.OnEnter();

    ASSERT_TRUE(state.Render());
    EXPECT_EQ(camera.presents, 1);
    EXPECT_EQ(state.GetFramesDrawn(), 1);
    EXPECT_FALSE(scaler.IsDrawing());
    const std::vector<uint32_t> pixels = ReadBack();
    // Half of the logical width is half of the window.
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 8, 32), kRed, 2));
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 28, 10), kRed, 2));
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 40, 32), kBlue, 2));
    EXPECT_TRUE(ColourNear(PixelAt(pixels, 60, 60), kBlue, 2));
    state.OnExit();
}

}  // namespace ui_state_scaled_test
