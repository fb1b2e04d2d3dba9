// The demo's number strip and its number ini file: the picture's glyphs lie inside the
// boundaries the file gives, and the file loads into a number image whose cell keeps its
// design size in pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/ui/number/ui_number.h"
#include "platform/image/image_codec.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::UINumber;

constexpr const char* kStrip = "ui_img/numbers/digits.png";

class NumberDemoData : public spritetest::SpriteTest {};

TEST_F(NumberDemoData, TheIniFileLoadsAndItsBoundariesFrameEveryGlyphOfTheStrip) {
    Gfx().AddPicture(kStrip, 256, 32);
    UINumber number;
    ASSERT_TRUE(number.Load(std::string(WV_DEMO_DATA_DIR) + "/ui_img/numbers/digits.ini"));
    ASSERT_NE(number.GetImage(), nullptr);
    EXPECT_EQ(number.GetImage()->GetName(), kStrip);
    // A cell of 20 x 32 pixels of the 1366 x 768 design stays 20 x 32 on this screen.
    EXPECT_NEAR(number.GetSize().x * spritetest::kScreenWidth, 20.0f, 0.01f);
    EXPECT_NEAR(number.GetSize().y * spritetest::kScreenHeight, 32.0f, 0.01f);

    const std::string bytes = testsupport::TempDir::Read(std::string(WV_DEMO_DATA_DIR) + "/" + kStrip);
    img::DecodedImage decoded;
    ASSERT_EQ(img::DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), decoded),
              img::Status::Ok);
    const img::Picture& strip = decoded.Surface(0, 0);
    ASSERT_EQ(strip.width, 256u);
    ASSERT_EQ(strip.height, 32u);
    auto columnHasInk = [&](uint32_t x) {
        for (uint32_t y = 0; y < strip.height; ++y)
            if ((strip.GetArgb(x, y) >> 24) > 128) return true;
        return false;
    };

    const UINumber::Coords& coords = number.GetCoords();
    EXPECT_FLOAT_EQ(coords[0], 0.0f);
    EXPECT_LE(coords[UINumber::kCoordCount - 1], 1.0f);
    for (int32_t g = 0; g + 1 < UINumber::kCoordCount; ++g) {
        SCOPED_TRACE(g);
        ASSERT_LT(coords[g], coords[g + 1]);
        const auto from = static_cast<uint32_t>(coords[g] * 256.0f + 0.5f);
        const auto to = static_cast<uint32_t>(coords[g + 1] * 256.0f + 0.5f);
        int32_t inked = 0;
        for (uint32_t x = from; x < to; ++x) inked += columnHasInk(x) ? 1 : 0;
        EXPECT_GT(inked, 0);
        // A glyph keeps off its neighbours: its span's edge columns stay clear.
        EXPECT_FALSE(columnHasInk(from));
        EXPECT_FALSE(columnHasInk(to - 1));
    }
    // Nothing is drawn past the last glyph.
    for (auto x = static_cast<uint32_t>(coords[UINumber::kCoordCount - 1] * 256.0f + 0.5f); x < 256; ++x)
        EXPECT_FALSE(columnHasInk(x)) << x;
}

}  // namespace
