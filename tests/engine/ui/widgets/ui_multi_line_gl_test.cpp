// A multi-line text drawn for real with a DejaVu face on the offscreen OpenGL renderer:
// the ink lies inside the box less the border, on two separate lines, in the widget's
// colour.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/fonts/font_manager.h"
#include "engine/ui/widgets/ui_multi_line.h"
#include "tests/support/fonts/gl_font_test_support.h"

namespace ui_multi_line_gl_test {

constexpr uint32_t kWidth = 256;
constexpr uint32_t kHeight = 128;
constexpr const char* kFont = "MultiLineGl";

class MultiLineGlTest : public fonttest::GlFontTest {
protected:
    MultiLineGlTest()
        : GlFontTest({.title = "multi-line tests", .width = kWidth, .height = kHeight,
                      .fontFolder = "/usr/share/fonts/truetype/dejavu", .fontGlue = true}) {}
    void TearDown() override {
        fonts::FontManager::Instance().RemoveFont(kFont);
        GlFontTest::TearDown();
    }
};

TEST_F(MultiLineGlTest, WrappedLinesLandInsideTheBorderInTheWidgetsColour) {
    ASSERT_NE(fonts::FontManager::Instance().AddFont(kFont, "DejaVuSans", 0, 16, false, 500, 0, 0), nullptr);
    // The widget covers pixels (16, 16) to (136, 112); the box, 8 pixels in on each side,
    // (24, 24) to (128, 104).
    ui::UIMultiLine text(nullptr, "Text");
    text.Create("Text", {16.0f / kWidth, 16.0f / kHeight}, {120.0f / kWidth, 96.0f / kHeight});
    text.GetTextBlock().SetFont(kFont);
    text.GetTextBlock().SetBorder({8.0f / kWidth, 8.0f / kHeight});
    text.SetColorARGB(0xFFFF0000u);
    text.SetText(std::u16string(u"Red ink wraps here"));
    ASSERT_EQ(text.GetLineCount(), 2);

    ASSERT_TRUE(m_graphics->BeginScene());
    m_graphics->Clear(0xFF000000, 1.0f, 0, true, true, true);
    EXPECT_TRUE(text.Render(false));
    m_graphics->EndScene();

    const std::vector<uint32_t> pixels = ReadBack();
    int32_t red = 0;
    int32_t outside = 0;
    int32_t notRed = 0;
    std::vector<bool> inkRows(kHeight, false);
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const uint32_t argb = pixels[y * kWidth + x];
            const uint32_t r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
            if (r < 96) continue;
            ++red;
            inkRows[y] = true;
            notRed += (g > r / 2 || b > r / 2) ? 1 : 0;
            outside += (x + 1 < 24 || x > 129 || y + 1 < 24 || y > 105) ? 1 : 0;
        }
    }
    EXPECT_GT(red, 60);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(notRed, 0);
    // Two bands of ink with an empty row between them.
    int32_t bands = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
        if (inkRows[y] && (y == 0 || !inkRows[y - 1])) ++bands;
    EXPECT_EQ(bands, 2);
}

}  // namespace ui_multi_line_gl_test
