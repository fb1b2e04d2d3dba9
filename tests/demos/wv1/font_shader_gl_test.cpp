// Fonts on the device renderer through the font glue: Graphics::CreateFont makes FreeType
// fonts, and the renderer's default font packages (the demo's shader files, loaded when the
// device starts) draw the outline and fill passes. Drawn on an offscreen OpenGL window and
// read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/dx9/shaders/dx9_shader.h"
#include "engine/text/fonts/dx9_freetype_font.h"
#include "engine/text/fonts/font_graphics_glue.h"
#include "engine/text/linebreak/rules.h"
#include "platform/gpu/gpu_device.h"
#include "tests/support/fonts/gl_font_test_support.h"
#include "tests/support/log_capture.h"

namespace font_shader_gl_test {

// The back buffer's size in pixels: it sizes the window, turns pixel positions into the fractions
// DrawW takes, and gives Measure its row length.
constexpr uint32_t kWidth = 128;
constexpr uint32_t kHeight = 64;
constexpr uint32_t kRed = 0xFFFF0000;

// DrawHi draws a font that MakeFont made, and Measure counts the colours in the pixels it returns.
class FontShaderGlTest : public fonttest::GlFontTest {
protected:
    FontShaderGlTest()
        : GlFontTest({.title = "font shader tests", .width = kWidth, .height = kHeight,
                      .fontFolder = "/usr/share/fonts/truetype/dejavu",
                      .dataFolder = WV_DEMO_DATA_DIR, .fontGlue = true}) {}

    // A DejaVu Sans font of 24 pixels from the renderer.
    std::unique_ptr<fonts::Font> MakeFont(bool border) {
        // CreateFont's own smart pointer gives up the font here, so the returned unique_ptr is its
        // sole owner.
        std::unique_ptr<fonts::Font> font(m_graphics->CreateFont(border ? "outlined" : "plain").release());
        if (!font) return nullptr;
        font->SetBorder(border);
        // Set for plain fonts too: any red in a plain font's picture then means that the border
        // was drawn although it is off.
        font->SetBorderColor(kRed);
        font->Init("DejaVuSans", 0, 24, false, 500);
        font->Configure("DejaVuSans", 0, 24, 500, 0, false);
        return font;
    }

    // "Hi" in white on black at (20, 16); the back buffer afterwards.
    std::vector<uint32_t> DrawHi(fonts::Font& font) {
        // An ASSERT cannot stand here, because it needs a function that returns void.
        EXPECT_TRUE(m_graphics->BeginScene());
        m_graphics->Clear(0xFF000000, 1.0f, 0, true, true, true);
        // Positions are fractions of the screen: 20 / 128 = 0.15625 across and 16 / 64 = 0.25
        // down.
        font.DrawW(u"Hi", math::Vec2(20.0f / kWidth, 16.0f / kHeight), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFF);
        m_graphics->EndScene();
        return ReadBack();
    }
};

// The shift binds before the mask: for kRed and shift 16, 0xFFFF0000 becomes 0xFFFF, then 0xFF, so
// 255. Shifts 16, 8 and 0 give red, green and blue.
int Channel(uint32_t argb, int shift) { return static_cast<int>(argb >> shift & 0xFF); }
// White and red leave a gap between them for blended edges. A grey edge of plain text such as
// 0xFF808080 is neither: 128 is below 200, and its green is not below 64.
bool IsWhite(uint32_t argb) { return Channel(argb, 16) >= 200 && Channel(argb, 8) >= 200 && Channel(argb, 0) >= 200; }
bool IsRed(uint32_t argb) { return Channel(argb, 16) >= 128 && Channel(argb, 8) < 64 && Channel(argb, 0) < 64; }

struct Coverage {
    int white = 0;
    int red = 0;
    int redFarFromWhite = 0;  // red pixels with no white pixel within 4 pixels
};

// Needs kWidth * kHeight pixels, row by row from the top, since at() checks no bounds: (20, 16) is
// index 16 * 128 + 20 = 2068.
Coverage Measure(const std::vector<uint32_t>& pixels) {
    Coverage coverage;
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]; };
    for (int y = 0; y < static_cast<int>(kHeight); ++y) {
        for (int x = 0; x < static_cast<int>(kWidth); ++x) {
            if (IsWhite(at(x, y))) ++coverage.white;
            if (!IsRed(at(x, y))) continue;
            ++coverage.red;
            bool near = false;
            // Searches a 9 x 9 square, so a white pixel 4 across and 4 down still counts as near.
            // Both loops stop at the first one found.
            for (int dy = -4; dy <= 4 && !near; ++dy)
                for (int dx = -4; dx <= 4 && !near; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    // The bounds come first so that at() is not reached outside the picture: at x
                    // = 0, dx = -4 gives nx = -4, which would turn into a huge index.
                    near = nx >= 0 && ny >= 0 && nx < static_cast<int>(kWidth) && ny < static_cast<int>(kHeight) &&
                           IsWhite(at(nx, ny));
                }
            if (!near) ++coverage.redFarFromWhite;
        }
    }
    return coverage;
}

TEST_F(FontShaderGlTest, CreateFontMakesAWorkingFreetypeFontOnceTheGlueIsInstalled) {
    // The factory is shared by all renderers, so the glue must be installed again below before a
    // font can be made.
    graphics::Graphics::SetFontFactory(nullptr);
    {
        testsupport::LogCapture log;
        EXPECT_EQ(m_graphics->CreateFont("plain"), nullptr);
        EXPECT_TRUE(log.Contains("No font implementation is installed: the font plain cannot be created"));
    }
    fonts::InstallFontGraphicsGlue();
    std::unique_ptr<fonts::Font> font = MakeFont(false);
    // Casting a null font gives null as well, so the ASSERT also covers a failed MakeFont before
    // the font is used.
    auto* freetype = dynamic_cast<fonts::DX9FreetypeFont*>(font.get());
    ASSERT_NE(freetype, nullptr);
    EXPECT_EQ(font->GetName(), "plain");
    ASSERT_TRUE(freetype->HasFace());
    const Coverage coverage = Measure(DrawHi(*font));
    EXPECT_GT(coverage.white, 40);
    EXPECT_EQ(coverage.red, 0);
}

TEST_F(FontShaderGlTest, AnOutlinedFontShowsItsOutlineAroundTheInk) {
    ASSERT_TRUE(m_graphics->HasFontShaders());
    ASSERT_TRUE(fonts::FontShadersAvailable());
    ASSERT_NE(m_graphics->GetShaderPackage("DefaultFontOutline"), nullptr);

    std::unique_ptr<fonts::Font> outlined = MakeFont(true);
    ASSERT_NE(outlined, nullptr);
    const Coverage withBorder = Measure(DrawHi(*outlined));
    EXPECT_GT(withBorder.white, 40);
    EXPECT_GT(withBorder.red, 60);  // a ring around both letters
    // Every red pixel must hug a letter; a red box or a misplaced outline would leave some further
    // off.
    EXPECT_EQ(withBorder.redFarFromWhite, 0);
    // Drawing has to leave no shader current, or later draws would run through it.
    EXPECT_EQ(graphics::DX9Shader::GetCurrent(), nullptr);

    std::unique_ptr<fonts::Font> plain = MakeFont(false);
    ASSERT_NE(plain, nullptr);
    // DrawHi clears the whole picture first, so no red of the outlined text is left to be counted.
    const Coverage without = Measure(DrawHi(*plain));
    EXPECT_GT(without.white, 40);
    EXPECT_EQ(without.red, 0);
}

// Needs no device: the shader is made with a null one and only its parameter list is used.
TEST(PackageFontShaderBackend, MergesFontParametersIntoThePackageDefaults) {
    graphics::DX9Shader shader(nullptr);
    graphics::ShaderParameter first;
    first.name = "outline_color";
    first.kind = graphics::kShaderParameterFloat;
    shader.CopyParameters({first}, true);

    fonts::FontShaderParameter colour;
    colour.name = "outline_color";
    // Here the kind is the number of floats: 4 comes out as Float4 and 2 as Float2.
    colour.kind = 4;
    colour.values[0] = 0.25f;
    colour.values[3] = 1.0f;
    fonts::FontShaderParameter width;
    width.name = "width";
    width.kind = 2;
    width.values[1] = 3.0f;
    // A known name is overwritten in its place, kind included, and a new one goes to the end: one
    // default and two parameters make two entries, not three.
    fonts::PackageFontShaderBackend().CopyParameters(shader, {colour, width});

    const graphics::Shader::ParameterList& defaults = shader.GetDefaults();
    ASSERT_EQ(defaults.size(), 2u);
    EXPECT_EQ(defaults[0].name, "outline_color");
    EXPECT_EQ(defaults[0].kind, graphics::kShaderParameterFloat4);
    EXPECT_FLOAT_EQ(defaults[0].values[0], 0.25f);
    EXPECT_FLOAT_EQ(defaults[0].values[3], 1.0f);
    EXPECT_EQ(defaults[1].name, "width");
    EXPECT_EQ(defaults[1].kind, graphics::kShaderParameterFloat2);
    EXPECT_FLOAT_EQ(defaults[1].values[1], 3.0f);
}

}  // namespace font_shader_gl_test
