// The screenshot tool on the device renderer (offscreen, 64 x 64): the frozen frame under
// the strokes, what the tool draws, and the JPEG its SAVE button has the renderer write.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gameflow/screencap/screencap_tool.h"
#include "engine/gameflow/settings/settings_app_hooks.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"
#include "platform/image/image_codec.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/temp_dir.h"

namespace screencap_tool_gl_test {

using gameflow::ScreenCapTool;

constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kYellow = 0xFFFFFF00;
// The stroke runs along this row, well below the tool's buttons (which on a 64-pixel
// screen reach down to about y = 52).
constexpr float kStrokeRow = 58.0f;

class AppHooks : public gameflow::SettingsAppHooks {
public:
    AppHooks() { SetInstance(this); }
    bool HasApplication() override { return true; }
};

bool IsRed(uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 0x90 && r > g + 0x50 && r > b + 0x50;
}

class ScreenCapToolGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        m_ui = std::make_unique<ui::UIManager>();
        ui::WidgetHost::SetCurrent(m_ui.get());
        input::Mouse::GetInstance().Init();
        Handler().saveFolder = m_saves.Path() + "/";
    }
    void TearDown() override {
        input::Mouse::GetInstance().Init();
        ui::WidgetHost::SetCurrent(nullptr);
        m_ui.reset();
        ImagesGlTest::TearDown();
    }

    // A presented frame: blue above, yellow below the middle.
    void PresentGameFrame() {
        ASSERT_TRUE(Renderer().BeginScene());
        Renderer().Clear(kBlue, 1.0f, 0, true, false, false);
        Renderer().ResetRenderStates();
        graphics::Vertex2D quad[6];
        const uint32_t count = BuildQuad({0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, kYellow, quad);
        Renderer().SetTexture(0, nullptr);
        Renderer().DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
        Renderer().EndScene();
    }
    // The tool's frame over a black screen, as the state draws it.
    void DrawToolFrame(ScreenCapTool& tool) {
        ASSERT_TRUE(Renderer().BeginScene());
        Renderer().Clear(0xFF000000, 1.0f, 0, true, false, false);
        Renderer().ResetRenderStates();
        tool.Render();
        Renderer().EndScene();
    }
    // A stroke with the left button from one point to another, a tick at each.
    static void Stroke(ScreenCapTool& tool, const math::Vec2& from, const math::Vec2& to) {
        input::Mouse& mouse = input::Mouse::GetInstance();
        mouse.OnMouseMove(from);
        mouse.OnMousePress(input::kMouseLeft);
        tool.Tick(0.016f);
        mouse.Update(0.016f);
        mouse.OnMouseMove(to);
        tool.Tick(0.016f);
        mouse.Update(0.016f);
        mouse.OnMouseRelease(input::kMouseLeft, 0);
        tool.Tick(0.016f);
        mouse.Update(0.016f);
    }
    std::vector<std::string> SavedFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_saves.Path()))
            files.push_back(entry.path().filename().string());
        return files;
    }

    std::unique_ptr<ui::UIManager> m_ui;
    testsupport::TempDir m_saves;
    AppHooks m_app;
};

TEST_F(ScreenCapToolGlTest, StrokesDrawInRedOverTheFrozenFrameAndSaveAsAJpeg) {
    PresentGameFrame();
    ScreenCapTool tool;
    ASSERT_NE(tool.GetOverlayTarget(), nullptr);
    ASSERT_TRUE(tool.FromBackBuffer());
    // From the left edge to the right along one row, in the yellow half.
    const float y = kStrokeRow / 64.0f;
    Stroke(tool, {4.0f / 64.0f, y}, {60.0f / 64.0f, y});

    DrawToolFrame(tool);
    const std::vector<uint32_t> back = ReadBack();
    EXPECT_EQ(PixelAt(back, 40, 10), kBlue) << "the frozen frame, top half";
    EXPECT_EQ(PixelAt(back, 40, 62), kYellow) << "the frozen frame, below the stroke";
    int red = 0;
    for (uint32_t x = 8; x < 56; ++x) red += IsRed(PixelAt(back, x, static_cast<uint32_t>(kStrokeRow))) ? 1 : 0;
    EXPECT_EQ(red, 48) << "the stroke covers its row";

    // SAVE: the renderer writes the next finished frame, named after the date and second.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    ScreenCapTool::OnSave(&tool, 0, nullptr);
    DrawToolFrame(tool);
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    const std::vector<std::string> files = SavedFiles();
    ASSERT_EQ(files.size(), 1u);
    bool named = false;
    for (int64_t t = before; t <= after; ++t)
        named = named || files[0] == ScreenCapTool::ScreenshotName("", t) + ".jpg";
    EXPECT_TRUE(named) << files[0];

    const std::string bytes = testsupport::TempDir::Read(m_saves.Path() + "/" + files[0]);
    img::DecodedImage decoded;
    ASSERT_EQ(img::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), decoded), img::Status::Ok);
    const img::Picture& picture = decoded.surfaces[0];
    ASSERT_EQ(picture.width, 64u);
    EXPECT_TRUE(dx9test::ColourNear(picture.GetArgb(40, 10), kBlue, 24));
    EXPECT_TRUE(dx9test::ColourNear(picture.GetArgb(40, 62), kYellow, 24));
}

TEST_F(ScreenCapToolGlTest, StrokesAccumulateAndTheTargetsGoBackToThePool) {
    PresentGameFrame();
    graphics::ImageCachePool* pool = Renderer().GetRenderCachePool();
    ASSERT_NE(pool, nullptr);
    const res::PoolStats before = pool->Stats();
    {
        ScreenCapTool tool;
        ASSERT_TRUE(tool.FromBackBuffer());
        EXPECT_EQ(pool->Stats().used, before.used + 2);
        Stroke(tool, {8.0f / 64.0f, 56.0f / 64.0f}, {30.0f / 64.0f, 56.0f / 64.0f});
        Stroke(tool, {34.0f / 64.0f, 60.0f / 64.0f}, {56.0f / 64.0f, 60.0f / 64.0f});
        DrawToolFrame(tool);
        const std::vector<uint32_t> back = ReadBack();
        EXPECT_TRUE(IsRed(PixelAt(back, 20, 56))) << "the first stroke stays";
        EXPECT_TRUE(IsRed(PixelAt(back, 45, 60)));
        EXPECT_EQ(PixelAt(back, 45, 56), kYellow);
    }
    EXPECT_EQ(pool->Stats().used, before.used);
}

}  // namespace screencap_tool_gl_test
