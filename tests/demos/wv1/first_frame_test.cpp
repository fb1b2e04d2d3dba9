// A first frame of text, as the game draws its title: the application's renderer makes
// FreeType fonts through the font manager, with the demo's font shaders in the data folder,
// and the frame's screenshot shows glyphs (thin strokes on the background), not boxes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/app/app_services.h"
#include "engine/graphics/graphics.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/freetype_font.h"
#include "tests/support/gameflow/app_test_support.h"

namespace {

using apptest::AppTest;
using apptest::TestApp;

constexpr uint32_t kBackground = 0xFF203040;
constexpr uint32_t kText = 0xFFFFFFFF;

// Draws one line of text per frame and keeps the screenshot of the first frame.
class TextScreen : public gameflow::AppServices {
public:
    bool TickGameFlow(float dt) override {
        graphics::Graphics* renderer = graphics::Graphics::Instance();
        if (!renderer || !renderer->BeginScene()) return false;
        if (!font) font = fonts::FontManager::Instance().AddFont("first", "DejaVuSans", 0, 40, false, 500, 0, 0);
        renderer->ResetRenderStates();
        renderer->Clear(kBackground, 1.0f, 0, true, true, true);
        if (font) font->DrawW(u"Mabel's Thimbles", math::Vec2(0.1f, 0.3f), math::Vec2(1.0f, 1.0f), 0, kText);
        fonts::FontManager::Instance().RenderCache();
        if (frames++ == 0) renderer->RequestScreenshot("first", graphics::kScreenshotToMemory, &Keep, reinterpret_cast<uintptr_t>(this));
        renderer->EndScene();
        renderer->Present();
        return AppServices::TickGameFlow(dt);
    }

    static void Keep(const graphics::ScreenshotRequest& request) {
        auto* self = reinterpret_cast<TextScreen*>(request.userData);
        self->width = request.width;
        self->height = request.height;
        self->bytesPerPixel = request.formatOrBytesPerPixel;
        self->pixels = request.data;
    }

    // The pixel's brightness, 0 to 255.
    int Brightness(int32_t x, int32_t y) const {
        const size_t at = (static_cast<size_t>(y) * width + x) * static_cast<size_t>(bytesPerPixel);
        return (pixels[at] + pixels[at + 1] + pixels[at + 2]) / 3;
    }

    fonts::Font* font = nullptr;
    int32_t frames = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    std::vector<uint8_t> pixels;
};

TEST_F(AppTest, FirstFrameShowsTheTitleAsGlyphs) {
    // The game's own font shaders.
    std::filesystem::copy(std::string(WV_DEMO_DATA_DIR) + "/shaders", Data().File("shaders"));
    const std::string previousFolder = fonts::FreetypeFont::GetSystemFontFolder();
    fonts::FreetypeFont::SetSystemFontFolder("/usr/share/fonts/truetype/dejavu");
    TextScreen screen;
    gameflow::AppServices::SetInstance(&screen);
    std::unique_ptr<TestApp> app = MakeApp();
    ASSERT_TRUE(Start(*app, 800, 600));
    EXPECT_TRUE(app->Tick());
    app->Shutdown();
    fonts::FreetypeFont::SetSystemFontFolder(previousFolder);

    ASSERT_NE(screen.font, nullptr) << "the renderer made no font";
    ASSERT_GT(screen.width, 0) << "no screenshot was taken";
    ASSERT_EQ(screen.bytesPerPixel, 4);
    // The ink's box: every pixel that is not the background.
    int32_t minX = screen.width, minY = screen.height, maxX = -1, maxY = -1;
    const int background = screen.Brightness(0, 0);
    for (int32_t y = 0; y < screen.height; ++y) {
        for (int32_t x = 0; x < screen.width; ++x) {
            if (std::abs(screen.Brightness(x, y) - background) < 24) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    ASSERT_GE(maxX, 0) << "nothing but the background was drawn";
    // A line of text, not the whole screen.
    EXPECT_LT(maxY - minY, screen.height / 4);
    EXPECT_GT(maxX - minX, screen.width / 5);
    // Glyphs are strokes: in the ink's box most pixels stay background and some are bright.
    int32_t ink = 0;
    int32_t bright = 0;
    int32_t box = 0;
    for (int32_t y = minY; y <= maxY; ++y) {
        for (int32_t x = minX; x <= maxX; ++x) {
            ++box;
            const int brightness = screen.Brightness(x, y);
            if (std::abs(brightness - background) >= 24) ++ink;
            if (brightness > 200) ++bright;
        }
    }
    EXPECT_LT(ink, box * 6 / 10) << ink << " of " << box << " pixels are ink: the glyphs are boxes";
    EXPECT_GT(bright, box / 20) << bright << " of " << box << " pixels are bright";
}

}  // namespace
