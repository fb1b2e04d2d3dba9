// Cameras: the look-at basis and perspective values they keep, the identity transforms,
// viewport and clear they hand to the renderer, and what that does to a 3D quad's pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/camera/fb_camera.h"
#include "engine/graphics/window/screen_values.h"
#include "tests/support/gl/screen_state_guard.h"
#include "tests/engine/graphics/targets/instance_renderer.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_graphics.h"

namespace {

using camera::FbCamera;

const math::Vec3 kUp(0.0f, 1.0f, 0.0f);

// Compares exactly, so a matrix that was computed and came out only close to identity does not
// pass.
bool IsIdentity(const graphics::Matrix4& m) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (m.m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
        }
    }
    return true;
}

void ExpectVec3(const math::Vec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 0.00001f);
    EXPECT_NEAR(v.y, y, 0.00001f);
    EXPECT_NEAR(v.z, z, 0.00001f);
}

// Puts a recording renderer in place of a real one, so tests can compare the calls a camera makes
// as text. The 800 by 600 screen is where a new camera takes its size and aspect from.
class CameraTest : public ::testing::Test {
protected:
    testsupport::ScopedRecordingGraphics m_graphics;
    testsupport::ScreenStateGuard m_screen{800.0f, 600.0f};
};

TEST_F(CameraTest, TheApplicationsSetUpKeepsItsValuesButTheMatricesStayIdentity) {
    testsupport::LogCapture log;
    FbCamera cam(math::Vec3(0, 0, -10), math::Vec3(0, 0, 0), kUp, math::Vec2(1.0f, 5000.0f), 60.0f, 2.0f);
    EXPECT_TRUE(log.Contains("Camera created"));
    EXPECT_EQ(cam.GetWidth(), 800u);
    EXPECT_EQ(cam.GetHeight(), 600u);
    EXPECT_FLOAT_EQ(cam.GetAspect(), 800.0f / 600.0f);  // the screen's, not the one given
    EXPECT_EQ(cam.GetFov(), 60.0f);
    EXPECT_EQ(cam.GetClearColour(), 0xFF000000u);

    cam.LookAt(math::Vec3(0, 20, -20), math::Vec3(0, 0, 0), kUp);
    // Unlike the constructor, this keeps the aspect it is given, as the check below shows.
    cam.SetProjection(math::Vec2(5.0f, 4000.0f), 30.0f, 1.3333334f);
    ExpectVec3(cam.GetEye(), 0, 20, -20);
    // Target minus eye is (0, -20, 20), with length 28.28, so forward is (0, -0.7071, 0.7071).
    // Right is kUp cross forward scaled to unit length, and up is forward cross right, which tilts
    // it away from kUp.
    ExpectVec3(cam.GetForward(), 0, -0.7071068f, 0.7071068f);
    ExpectVec3(cam.GetRight(), 1, 0, 0);
    ExpectVec3(cam.GetUp(), 0, 0.7071068f, 0.7071068f);
    EXPECT_EQ(cam.GetNearFar().x, 5.0f);
    EXPECT_EQ(cam.GetNearFar().y, 4000.0f);
    EXPECT_EQ(cam.GetFov(), 30.0f);
    EXPECT_EQ(cam.GetAspect(), 1.3333334f);
    EXPECT_TRUE(IsIdentity(cam.GetView()));
    EXPECT_TRUE(IsIdentity(cam.GetProjection()));

    // Refresh builds from the stored values again and changes nothing.
    cam.Refresh();
    ExpectVec3(cam.GetForward(), 0, -0.7071068f, 0.7071068f);
    ExpectVec3(cam.GetUp(), 0, 0.7071068f, 0.7071068f);
    EXPECT_EQ(cam.GetFov(), 30.0f);
    cam.Tick(0.5f);
    EXPECT_TRUE(IsIdentity(cam.GetView()));
}

// Eye and target coincide, so there is no direction to normalise. Right and up are built from
// forward and become zero as well, even though kUp is valid. A NaN would fail these checks.
TEST_F(CameraTest, LookingAtTheEyeLeavesTheWholeBasisZero) {
    FbCamera cam(math::Vec3(1, 2, 3), math::Vec3(1, 2, 3), kUp, math::Vec2(1.0f, 100.0f), 60.0f, 1.0f);
    ExpectVec3(cam.GetForward(), 0, 0, 0);
    ExpectVec3(cam.GetRight(), 0, 0, 0);
    ExpectVec3(cam.GetUp(), 0, 0, 0);
}

TEST_F(CameraTest, BeginSetsIdentityTransformsAndClearsAsAsked) {
    FbCamera cam(math::Vec3(0, 0, -10), math::Vec3(0, 0, 0), kUp, math::Vec2(1.0f, 100.0f), 60.0f, 1.0f);
    cam.SetClearColour(0xFF102030);
    // Drops whatever was recorded so far, so that the list below starts with the first Begin.
    m_graphics->ClearRecord();
    ASSERT_TRUE(cam.Begin(true));
    EXPECT_TRUE(cam.End());
    cam.Present();
    ASSERT_TRUE(cam.Begin(false));
    cam.End();
    // 4279246896 is 0xFF102030 in decimal. Begin(false) still calls Clear, but with its three
    // flags off. No SetViewport appears because this camera was given no viewport, and Present
    // comes only from the explicit call, not from End.
    const std::vector<std::string> expected = {
        "BeginScene()", "SetTransform(1)", "SetTransform(2)", "Clear(4279246896, 1, 0, true, true, true)", "EndScene()",
        "Present()",    "BeginScene()",    "SetTransform(1)", "SetTransform(2)",
        "Clear(4279246896, 1, 0, false, false, false)",       "EndScene()"};
    EXPECT_EQ(m_graphics->Calls(), expected);
    EXPECT_TRUE(IsIdentity(m_graphics->Transforms().at(graphics::kTransformView)));
    EXPECT_TRUE(IsIdentity(m_graphics->Transforms().at(graphics::kTransformProjection)));
}

TEST_F(CameraTest, TheViewportRecordIsMadeOnceAndSetByEveryBegin) {
    FbCamera cam(math::Vec3(0, 0, -10), math::Vec3(0, 0, 0), kUp, math::Vec2(1.0f, 100.0f), 60.0f, 1.0f);
    EXPECT_EQ(cam.GetViewport(), nullptr);
    cam.SetViewport(100, 50, 10, 20, 0.0f, 1.0f);
    // The second SetViewport must write into this same object, so a caller that holds the pointer
    // sees the new values.
    const graphics::Viewport* record = cam.GetViewport();
    cam.SetViewport(200, 150, 1, 2, 0.25f, 0.75f);
    EXPECT_EQ(cam.GetViewport(), record);
    EXPECT_EQ(record->width, 200u);
    EXPECT_EQ(record->minZ, 0.25f);
    m_graphics->ClearRecord();
    ASSERT_TRUE(cam.Begin(false));
    cam.End();
    // Entry 3 follows BeginScene and the two SetTransform calls. The recorded text puts the
    // position before the size, while the camera's SetViewport takes the size first.
    EXPECT_EQ(m_graphics->Calls()[3], "SetViewport(1, 2, 200, 150)");
}

TEST_F(CameraTest, ClearTargetPassesItsFlagsInTheRenderersOrder) {
    FbCamera cam(math::Vec3(0, 0, -10), math::Vec3(0, 0, 0), kUp, math::Vec2(1.0f, 100.0f), 60.0f, 1.0f);
    cam.ClearTarget(true, false, true, 0.5f);
    // 4278190080 is 0xFF000000, the clear colour a camera has until another is set. The depth is
    // the 0.5 passed in, where Begin uses 1.
    EXPECT_EQ(m_graphics->Calls().back(), "Clear(4278190080, 0.5, 0, true, false, true)");
}

// A renderer whose scene never starts. It calls the base first so that the attempt is still
// recorded, then reports failure.
class FailingSceneGraphics : public testsupport::RecordingGraphics {
public:
    bool BeginScene() override {
        testsupport::RecordingGraphics::BeginScene();
        return false;
    }
};

TEST(CameraWithoutScene, AFailedSceneBeginSetsNothing) {
    testsupport::ScreenStateGuard screen(64.0f, 64.0f);
    // Kept so that the factory can be put back at the end; later tests would otherwise get the
    // failing renderer.
    const graphics::Graphics::Factory previous = graphics::Graphics::GetFactory();
    graphics::Graphics::Destroy();
    graphics::Graphics::SetFactory([]() -> std::unique_ptr<graphics::Graphics> { return std::make_unique<FailingSceneGraphics>(); });
    graphics::Graphics::Create();
    // The cast holds because the factory set above makes this type. The variable shares its name
    // with the namespace, but lookup before :: ignores variables, so graphics::Graphics still
    // resolves below.
    auto* graphics = static_cast<FailingSceneGraphics*>(graphics::Graphics::Instance());
    {
        // The inner block ends this camera's life before the renderer is destroyed. The viewport
        // is set so that a Begin that carried on after the failure would show up as an extra call.
        FbCamera cam(math::Vec3(0, 0, -10), math::Vec3(0, 0, 0), kUp, math::Vec2(1.0f, 100.0f), 60.0f, 1.0f);
        cam.SetViewport(10, 10, 0, 0, 0.0f, 1.0f);
        graphics->ClearRecord();
        EXPECT_FALSE(cam.Begin(true));
        EXPECT_EQ(graphics->Calls(), std::vector<std::string>({"BeginScene()"}));
    }
    graphics::Graphics::Destroy();
    // Restores the factory without creating an instance, which leaves no renderer for the last
    // camera.
    graphics::Graphics::SetFactory(previous);
    // Without a renderer at all, Begin fails too.
    FbCamera cam(math::Vec3(0, 0, -10), math::Vec3(0, 0, 0), kUp, math::Vec2(1.0f, 100.0f), 60.0f, 1.0f);
    EXPECT_FALSE(cam.Begin(true));
}

TEST(CameraLifetime, DestructionIsLogged) {
    testsupport::LogCapture log;
    { FbCamera cam(math::Vec3(0, 0, -10), math::Vec3(0, 0, 0), kUp, math::Vec2(1.0f, 100.0f), 60.0f, 1.0f); }
    // The camera above lives in its own block, so its destructor has already run while the log is
    // still being captured.
    EXPECT_TRUE(log.Contains("Camera Destroyed"));
}

// ---------------------------------------------------------------------------------------
// On the graphics device: a quad in clip space lands where the identity transforms put it.

using CameraPixelTest = dx9test::InstanceRendererTest;

TEST_F(CameraPixelTest, BeginUndoesEarlierTransformsSoAClipSpaceQuadFillsItsQuarter) {
    // Someone left a projection that would halve and move everything.
    graphics::Matrix4 squash = camera::IdentityMatrix();
    // Left in place, this would map x to 0.5 * x - 0.5 and y to 0.5 * y. The quad would then cover
    // x from -0.5 to 0, left of the centre, and the samples on the right would stay blue.
    squash.m[0][0] = 0.5f;
    squash.m[1][1] = 0.5f;
    squash.m[3][0] = -0.5f;
    Renderer().SetTransform(graphics::kTransformProjection, squash);
    // Begin sets only the view and projection transforms, so the test has to set the world
    // transform itself.
    Renderer().SetTransform(graphics::kTransformWorld, camera::IdentityMatrix());

    FbCamera cam(math::Vec3(0, 0, -10), math::Vec3(0, 0, 0), kUp, math::Vec2(1.0f, 100.0f), 60.0f, 1.0f);
    cam.SetClearColour(dx9test::kBlue);
    ASSERT_TRUE(cam.Begin(true));
    // The top right quarter of clip space: x and y from 0 to 1.
    const graphics::Vertex3D quad[6] = {{0, 0, 0.5f, dx9test::kRed, 0, 0}, {1, 1, 0.5f, dx9test::kRed, 0, 0},
                              {1, 0, 0.5f, dx9test::kRed, 0, 0}, {0, 0, 0.5f, dx9test::kRed, 0, 0},
                              {0, 1, 0.5f, dx9test::kRed, 0, 0}, {1, 1, 0.5f, dx9test::kRed, 0, 0}};
    Renderer().DrawVertex3D(quad, 6, graphics::kPrimitiveTriangleList);
    cam.End();

    // Read after End, once the scene is finished, and without a Present.
    const std::vector<uint32_t> pixels = ReadInstanceBackBuffer();
    // Pixels are stored row by row from the top, while clip space y points up, so the quad's
    // positive y lands in the small row numbers.
    auto at = [&](uint32_t x, uint32_t y) { return pixels[y * dx9test::kSize + x]; };
    EXPECT_TRUE(dx9test::ColourNear(at(48, 16), dx9test::kRed));   // top right
    EXPECT_TRUE(dx9test::ColourNear(at(36, 4), dx9test::kRed));
    EXPECT_TRUE(dx9test::ColourNear(at(16, 16), dx9test::kBlue));  // top left
    EXPECT_TRUE(dx9test::ColourNear(at(48, 48), dx9test::kBlue));  // bottom right
    EXPECT_TRUE(dx9test::ColourNear(at(16, 48), dx9test::kBlue));
}

}  // namespace
