// A FreeType font drawn for real: the device renderer on an offscreen OpenGL window, the
// glyph cache on the graphics device, the back buffer read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/dx9/images/dx9_writable_texture.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/text/fonts/dx9_freetype_font.h"
#include "engine/text/linebreak/rules.h"
#include "platform/gpu/gpu_device.h"
#include "tests/support/fonts/gl_font_test_support.h"

namespace freetype_draw_gl_test {

constexpr uint32_t kWidth = 128;
constexpr uint32_t kHeight = 64;

class FreetypeDrawGlTest : public fonttest::GlFontTest {
protected:
    FreetypeDrawGlTest()
        : GlFontTest({.title = "font tests", .width = kWidth, .height = kHeight,
                      .fontFolder = "/usr/share/fonts/truetype/dejavu"}) {}
};

uint32_t Brightness(uint32_t argb) { return ((argb >> 16 & 0xFF) + (argb >> 8 & 0xFF) + (argb & 0xFF)) / 3; }

TEST_F(FreetypeDrawGlTest, DrawnTextLeavesInkWhereItWasPlacedOnly) {
    auto font = std::make_unique<fonts::DX9FreetypeFont>("gl");
    font->Init("DejaVuSans", 0, 24, false, 500);
    font->Configure("DejaVuSans", 0, 24, 500, 0, false);
    ASSERT_TRUE(font->HasFace());
    EXPECT_EQ(font->GetTexture(), nullptr) << "the cache texture waits for the first glyph drawn";

    ASSERT_TRUE(m_graphics->BeginScene());
    m_graphics->Clear(0xFF000000, 1.0f, 0, true, true, true);
    font->DrawW(u"Hi", math::Vec2(20.0f / kWidth, 16.0f / kHeight), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFF);
    const math::Vec2 inkMin = font->GetInkMin();
    const math::Vec2 inkMax = font->GetInkMax();
    m_graphics->EndScene();

    // The ink the layout reports lies where the text was placed.
    EXPECT_GE(inkMin.x, 20.0f);
    EXPECT_GE(inkMin.y, 16.0f);
    EXPECT_LT(inkMax.x, 60.0f);

    const std::vector<uint32_t> pixels = ReadBack();
    int32_t inside = 0;
    int32_t darkInside = 0;
    int32_t outside = 0;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const bool inBox = x + 1 >= inkMin.x && x <= inkMax.x + 1 && y + 1 >= inkMin.y && y <= inkMax.y + 1;
            if (Brightness(pixels[y * kWidth + x]) < 64)
                darkInside += inBox ? 1 : 0;
            else
                ++(inBox ? inside : outside);
        }
    }
    EXPECT_GT(inside, 40);  // two stems of "H", its bar and the "i"
    EXPECT_EQ(outside, 0);
    // The shapes come from the glyph cache: between the stems the quads stay dark.
    EXPECT_GT(darkInside, inside);

    // The glyph of "H" is in its cell of the device texture.
    const fonts::FontGlyph* glyph = font->GetGlyphTable().Find(u'H');
    ASSERT_NE(glyph, nullptr);
    ASSERT_NE(font->GetTexture(), nullptr);
    gpu::Texture* texture = static_cast<graphics::Dx9WritableTexture*>(font->GetTexture())->GetTexture();
    gpu::LockedRect locked;
    ASSERT_EQ(texture->Lock(0, gpu::kLockReadOnly, locked), gpu::kOk);
    int32_t covered = 0;
    for (int32_t y = glyph->CellY; y < glyph->CellY + glyph->CellHeight; ++y)
        for (int32_t x = glyph->CellX; x < glyph->CellX + glyph->CellWidth; ++x)
            if (locked.bits[static_cast<size_t>(y) * locked.pitch + static_cast<size_t>(x) * 4 + 3] > 128) ++covered;
    texture->Unlock(0);
    EXPECT_GT(covered, 40);
}

TEST_F(FreetypeDrawGlTest, ColourAndAlternatingTextsShareTheCache) {
    auto font = std::make_unique<fonts::DX9FreetypeFont>("gl");
    font->Init("DejaVuSans", 0, 24, false, 500);
    font->Configure("DejaVuSans", 0, 24, 500, 0, false);
    ASSERT_TRUE(m_graphics->BeginScene());
    m_graphics->Clear(0xFF000000, 1.0f, 0, true, true, true);
    // Red on the left half, green on the right half, drawn one after the other.
    font->DrawW(u"II", math::Vec2(4.0f / kWidth, 8.0f / kHeight), math::Vec2(1.0f, 1.0f), 0, 0xFFFF0000);
    font->DrawW(u"II", math::Vec2(80.0f / kWidth, 8.0f / kHeight), math::Vec2(1.0f, 1.0f), 0, 0xFF00FF00);
    m_graphics->EndScene();
    const std::vector<uint32_t> pixels = ReadBack();
    int32_t red = 0;
    int32_t green = 0;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const uint32_t p = pixels[y * kWidth + x];
            if ((p >> 16 & 0xFF) > 128 && (p >> 8 & 0xFF) < 32) red += x < kWidth / 2 ? 1 : -1000;
            if ((p >> 8 & 0xFF) > 128 && (p >> 16 & 0xFF) < 32) green += x >= kWidth / 2 ? 1 : -1000;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 20);
}

// The glyph cache grows on the device while an open glyph run still holds quads of the same
// font: the text comes out the same. After a device reset the cache starts over.
TEST_F(FreetypeDrawGlTest, TextDrawsTheSameAfterItsCacheGrowsInARunAndAfterADeviceReset) {
    auto font = std::make_unique<fonts::DX9FreetypeFont>("gl");
    font->Init("DejaVuSans", 0, 24, false, 500);
    font->Configure("DejaVuSans", 0, 24, 500, 0, false);
    const int32_t firstArea = font->GetTextureWidth() * font->GetTextureHeight();
    // More new letters than the first texture has cells, drawn right of the window.
    std::u16string many;
    for (size_t i = 0; many.size() < font->GetFreeCellCount() / 2; ++i) many += static_cast<char16_t>(0x100 + i);

    auto drawHi = [&](bool growing) {
        EXPECT_TRUE(m_graphics->BeginScene());
        m_graphics->Clear(0xFF000000, 1.0f, 0, true, true, true);
        fonts::Font::BeginGlyphRun();
        font->DrawW(u"Hi", math::Vec2(20.0f / kWidth, 16.0f / kHeight), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFF);
        if (growing) font->DrawW(many, math::Vec2(2.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFF);
        fonts::Font::EndGlyphRun();
        m_graphics->EndScene();
        return ReadBack();
    };
    const std::vector<uint32_t> before = drawHi(false);
    int32_t lit = 0;
    for (uint32_t pixel : before) lit += Brightness(pixel) > 128 ? 1 : 0;
    ASSERT_GT(lit, 40);

    EXPECT_TRUE(drawHi(true) == before);
    EXPECT_GT(font->GetTextureWidth() * font->GetTextureHeight(), firstArea);
    EXPECT_TRUE(drawHi(false) == before);

    // After a reset the reloaded font starts on a small texture again and draws as a font
    // made after the reset does.
    font->ReleaseTexture();
    ASSERT_TRUE(m_graphics->ResetWindow(kWidth, kHeight, false));
    font->Reload();
    EXPECT_EQ(font->GetTexture(), nullptr);
    const std::vector<uint32_t> reloaded = drawHi(false);
    ASSERT_NE(font->GetTexture(), nullptr);
    EXPECT_EQ(font->GetTexture()->GetWidth() * font->GetTexture()->GetHeight(), firstArea);
    EXPECT_GT(std::count_if(reloaded.begin(), reloaded.end(), [](uint32_t p) { return Brightness(p) > 128; }), 40);
    font = std::make_unique<fonts::DX9FreetypeFont>("fresh");
    font->Init("DejaVuSans", 0, 24, false, 500);
    font->Configure("DejaVuSans", 0, 24, 500, 0, false);
    EXPECT_TRUE(reloaded == drawHi(false));
}

}  // namespace freetype_draw_gl_test
