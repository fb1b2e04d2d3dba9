// Floating texts drawn for real with a DejaVu face on the offscreen renderer (256 x 128
// logical screen): the image holds the letters in the text's colour over a blurred glow of a
// darker shade that reaches past them, and the drawn text shows both, centred on the anchor,
// fainter while it fades in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/graphics/targets/image_cache.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "tests/support/fonts/gl_font_test_support.h"
#include "wvh/level/floater/wvh_floater.h"

namespace {

using wvh::WVHFloater;

constexpr uint32_t kWidth = 256;
constexpr uint32_t kHeight = 128;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGlowRed = 178;  // 0.7 of full red

uint32_t Alpha(uint32_t argb) { return argb >> 24; }
uint32_t Red(uint32_t argb) { return argb >> 16 & 0xFF; }
bool Greenless(uint32_t argb) { return (argb >> 8 & 0xFF) <= 24 && (argb & 0xFF) <= 24; }
// A letter pixel: the text's full red, opaque.
bool IsLetter(uint32_t argb) { return Red(argb) >= 230 && Greenless(argb) && Alpha(argb) >= 230; }

// Pixels in an inclusive rectangle.
struct Box {
    int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    void Add(int32_t x, int32_t y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    bool Contains(int32_t x, int32_t y, int32_t margin) const {
        return x >= left - margin && x <= right + margin && y >= top - margin && y <= bottom + margin;
    }
};

class FloaterGlTest : public fonttest::GlFontTest {
protected:
    FloaterGlTest()
        : GlFontTest({.title = "floater tests",
                      .width = kWidth,
                      .height = kHeight,
                      .fontFolder = "/usr/share/fonts/truetype/dejavu",
                      .fontGlue = true}) {}
    void SetUp() override {
        GlFontTest::SetUp();
        WVHFloater::ForgetLineGap();
        fonts::Font* font = fonts::FontManager::Instance().AddFont(WVHFloater::kFontName, "DejaVuSans-Bold", 0, 24, false, 700, 0, 0);
        ASSERT_NE(font, nullptr);
        font->SetLinePreOffset(27);  // lines follow each other without a gap
        m_Floater = std::make_unique<WVHFloater>();
        m_Floater->SetAnchor({0.5f, 0.25f});
    }
    void TearDown() override {
        m_Floater.reset();
        fonts::FontManager::Instance().RemoveFont(WVHFloater::kFontName);
        WVHFloater::ForgetLineGap();
        GlFontTest::TearDown();
    }

    const WVHFloater::TextEntry& Only() const { return m_Floater->GetActive().front(); }

    std::vector<uint32_t> DrawFloater() {
        EXPECT_TRUE(m_graphics->BeginScene());
        m_graphics->Clear(0xFF000000u, 1.0f, 0, true, false, false);
        m_Floater->Render({0.5f, 0.25f}, 0.1f);
        m_graphics->EndScene();
        return ReadBack();
    }

    std::unique_ptr<WVHFloater> m_Floater;
};

TEST_F(FloaterGlTest, TheImageHoldsTheLettersOverASofterDarkerGlowThatReachesPastThem) {
    m_Floater->AddText(u"HIT", kRed, 0, false);
    ASSERT_EQ(m_Floater->GetActive().size(), 1u);
    graphics::ImageCache& image = *Only().image;
    const std::unique_ptr<uint32_t[]> pixels = image.ReadPixels();
    ASSERT_NE(pixels, nullptr);
    const int32_t width = static_cast<int32_t>(image.GetWidth());
    const int32_t height = static_cast<int32_t>(image.GetHeight());
    auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; };

    Box letters;
    int32_t letterCount = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (IsLetter(at(x, y))) {
                letters.Add(x, y);
                ++letterCount;
            }
    ASSERT_GT(letterCount, 40);

    // Around the letters the glow: the darker red, partly transparent, fading with distance.
    int32_t glowCount = 0;
    uint32_t strongestGlow = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = at(x, y);
            // The letters' smoothed edges lie within two pixels of the full ones.
            if (letters.Contains(x, y, 2) || Alpha(p) < 16) continue;
            ++glowCount;
            strongestGlow = std::max(strongestGlow, Alpha(p));
            EXPECT_NEAR(static_cast<int32_t>(Red(p)), static_cast<int32_t>(kGlowRed), 4) << x << "," << y;
            EXPECT_TRUE(Greenless(p));
        }
    EXPECT_GT(glowCount, 30);
    EXPECT_LT(strongestGlow, 230u);
    // The glow reaches above and below the letters, but not far.
    EXPECT_GT(Alpha(at((letters.left + letters.right) / 2, letters.top - 2)), 8u);
    EXPECT_GT(Alpha(at((letters.left + letters.right) / 2, letters.bottom + 2)), 8u);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (!letters.Contains(x, y, 12)) {
                EXPECT_EQ(Alpha(at(x, y)), 0u) << x << "," << y;
            }
}

TEST_F(FloaterGlTest, TheAmountFollowsTheTextOnItsFirstLine) {
    // The same text with and without an amount: the amount adds letters only to the right
    // of the text, past a gap, standing on the same baseline.
    m_Floater->AddText(u"HIT", kRed, 0, false);
    m_Floater->AddText(u"HIT", kRed, 5, false);
    ASSERT_EQ(m_Floater->GetActive().size(), 2u);
    auto lettersOf = [](const WVHFloater::TextEntry& entry) {
        const std::unique_ptr<uint32_t[]> pixels = entry.image->ReadPixels();
        const int32_t width = static_cast<int32_t>(entry.image->GetWidth());
        std::vector<std::pair<int32_t, int32_t>> letters;
        for (int32_t y = 0; pixels && y < static_cast<int32_t>(entry.imageHeight); ++y)
            for (int32_t x = 0; x < static_cast<int32_t>(entry.imageWidth); ++x)
                if (IsLetter(pixels[static_cast<size_t>(y) * width + x])) letters.emplace_back(x, y);
        return letters;
    };
    const auto plain = lettersOf(m_Floater->GetActive().front());
    const auto withAmount = lettersOf(m_Floater->GetActive().back());
    ASSERT_FALSE(plain.empty());
    Box text;
    for (const auto& [x, y] : plain) text.Add(x, y);
    Box amount;
    for (const auto& [x, y] : withAmount) {
        if (!text.Contains(x, y, 0)) amount.Add(x, y);
    }
    ASSERT_GE(amount.right, 0);
    EXPECT_GE(amount.left, text.right + 4);
    EXPECT_NEAR(amount.bottom, text.bottom, 2);
    EXPECT_GE(amount.top, text.top);
}

TEST_F(FloaterGlTest, TheDrawnTextShowsLettersAndGlowCentredOnTheAnchorAndFadesIn) {
    m_Floater->AddText(u"HIT", kRed, 0, false);
    m_Floater->Tick(1.0f);  // fully shown, drifted up a little
    const WVHFloater::TextEntry& entry = Only();
    const std::vector<uint32_t> pixels = DrawFloater();
    const int32_t quadLeft = static_cast<int32_t>(entry.position.x * kWidth);
    const int32_t quadTop = static_cast<int32_t>(entry.position.y * kHeight);
    Box quad;
    quad.Add(quadLeft, quadTop);
    quad.Add(quadLeft + static_cast<int32_t>(entry.imageWidth) - 1,
             quadTop + static_cast<int32_t>(entry.imageHeight) - 1);

    Box letters;
    int32_t glowCount = 0;
    for (int32_t y = 0; y < static_cast<int32_t>(kHeight); ++y)
        for (int32_t x = 0; x < static_cast<int32_t>(kWidth); ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * kWidth + x];
            if ((p & 0xFFFFFF) == 0) continue;
            EXPECT_TRUE(quad.Contains(x, y, 1)) << x << "," << y;
            if (Red(p) >= 230 && Greenless(p)) {
                letters.Add(x, y);
            } else if (Red(p) >= 24 && Red(p) < 200 && Greenless(p)) {
                ++glowCount;
            }
        }
    ASSERT_GE(letters.right, 0);
    EXPECT_GT(glowCount, 30);
    // The letters' middle lies on the anchor (a few pixels' play for the face's bearings).
    EXPECT_NEAR((letters.left + letters.right) / 2.0f, kWidth * 0.5f, 8.0f);
    EXPECT_GE(letters.top, quadTop);

    // Half faded in, the letters are fainter.
    m_Floater->Clear();
    m_Floater->AddText(u"HIT", kRed, 0, false);
    m_Floater->Tick(0.1f);
    const std::vector<uint32_t> faded = DrawFloater();
    uint32_t brightest = 0;
    for (uint32_t p : faded) brightest = std::max(brightest, Red(p));
    EXPECT_GT(brightest, 100u);
    EXPECT_LT(brightest, 240u);
}

}  // namespace
