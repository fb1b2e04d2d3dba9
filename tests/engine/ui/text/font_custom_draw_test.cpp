// Inline sprite tags: the registry of tag objects, the room a sprite tag takes in a DejaVu
// font, and tags drawn inside real texts on the offscreen device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/res/res_man.h"
#include "engine/text/fonts/dx9_freetype_font.h"
#include "engine/text/fonts/font_draw_hooks.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/text/font_custom_draw.h"
#include "engine/ui/text/font_custom_draw_sprite.h"
#include "tests/support/fonts/gl_font_test_support.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace font_custom_draw_test {

constexpr uint32_t kWidth = 128;
constexpr uint32_t kHeight = 64;
constexpr int32_t kFontHeight = 20;
constexpr const char* kNotShutDown = "FontCustomDrawManager wasn't shutdown properly!!";

// A tag object of the test's own: measures a fixed size and counts its draws.
class CountingTag : public ui::FontCustomDrawObj {
public:
    explicit CountingTag(std::string tag) : m_tag(std::move(tag)) {}
    std::string GetTag() const override { return m_tag; }
    void Measure(math::Vec2& size, fonts::Font*, const std::string& argument) override {
        lastArgument = argument;
        size = math::Vec2(7.0f, 3.0f);
    }
    void Draw(fonts::Font*, const std::string&, graphics::Vertex2D*) override { ++draws; }

    std::string lastArgument;
    int draws = 0;

private:
    std::string m_tag;
};

// ---- the registry alone ----

TEST(FontCustomDrawManagerTest, FindSplitsNameAndArgumentIgnoringCase) {
    ui::FontCustomDrawManager manager;
    EXPECT_EQ(manager.GetCount(), 3u);
    struct Case {
        const char* tag;
        const char* object;  // the tag of the object found, null for none
        const char* argument;
    };
    const Case cases[] = {
        {"sprite(coin.png)", "sprite", "coin.png"},
        {"FSPRITE(coin.png)", "fsprite", "coin.png"},
        {"fxSprite(a(1).png)", "fxsprite", "a(1).png"},  // first "(" to last ")"
        {"sprite(coin.png)rest", "sprite", "coin.png"},
        {"sprite", "sprite", ""},
        {"sprite)coin.png(", nullptr, ""},  // no ")" after the "(": the whole text is the name
        {"coin(sprite)", nullptr, "sprite"},
        {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        std::string argument = "stale";
        ui::FontCustomDrawObj* found = manager.Find(c.tag, argument);
        if (c.object) {
            ASSERT_NE(found, nullptr) << c.tag;
            EXPECT_EQ(found->GetTag(), c.object) << c.tag;
        } else {
            EXPECT_EQ(found, nullptr) << c.tag;
        }
        EXPECT_EQ(argument, c.argument) << c.tag;
    }
    manager.Clear();
}

TEST(FontCustomDrawManagerTest, RegisterRefusesTakenNamesAndClearEmptiesTheRegistry) {
    ui::FontCustomDrawManager manager;
    EXPECT_FALSE(manager.Register(std::make_unique<CountingTag>("Sprite")));
    EXPECT_FALSE(manager.Register(nullptr));
    auto coin = std::make_unique<CountingTag>("coin");
    CountingTag* coinTag = coin.get();
    EXPECT_TRUE(manager.Register(std::move(coin)));
    EXPECT_EQ(manager.GetCount(), 4u);
    std::string argument;
    EXPECT_EQ(manager.Find("sprite(x.png)", argument)->GetTag(), "sprite") << "the first object keeps its name";

    // Measuring goes through the object with its argument; without a font nothing is asked.
    fonts::DX9FreetypeFont font("registry");
    const math::Vec2 size = manager.MeasureTag("COIN(gold)", &font);
    EXPECT_EQ(size.x, 7.0f);
    EXPECT_EQ(size.y, 3.0f);
    EXPECT_EQ(coinTag->lastArgument, "gold");
    coinTag->lastArgument.clear();
    EXPECT_EQ(manager.MeasureTag("coin(gold)", nullptr).x, 0.0f);
    EXPECT_EQ(coinTag->lastArgument, "");

    manager.Clear();
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(manager.Find("coin(gold)", argument), nullptr);
    EXPECT_EQ(manager.MeasureTag("coin(gold)", &font).x, 0.0f);
}

TEST(FontCustomDrawManagerTest, DestroyedWithoutClearLogsAnError) {
    testsupport::LogCapture log;
    {
        ui::FontCustomDrawManager cleared;
        cleared.Clear();
    }
    EXPECT_EQ(log.Count(kNotShutDown), 0);
    { ui::FontCustomDrawManager forgotten; }
    ASSERT_EQ(log.Count(kNotShutDown), 1);
    for (const auto& entry : log.Entries()) {
        if (entry.text.find(kNotShutDown) != std::string::npos) {
            EXPECT_EQ(entry.level, util::MSG_ERROR);
        }
    }
}

// ---- sprite tags with a real font and real pictures ----

// The working folder, made before the font fixture moves into it.
struct PictureFolder {
    testsupport::TempDir folder;
};

class FontCustomDrawGl : protected PictureFolder, public fonttest::GlFontTest {
protected:
    FontCustomDrawGl()
        : GlFontTest({.title = "inline tags",
                      .width = kWidth,
                      .height = kHeight,
                      .fontFolder = "/usr/share/fonts/truetype/dejavu",
                      .dataFolder = folder.Path()}) {}

    void SetUp() override {
        GlFontTest::SetUp();
        // Pictures of any size load as they are (no power-of-two stand-in).
        m_pictureHooks.config["EnableBaby"] = 0;
        graphics::GraphicsAppHooks::SetInstance(&m_pictureHooks);
        ui::SpriteSet::GetInstance().Clear();
        ui::UISprite::s_TexelInsetSwitch = false;
        m_font = std::make_unique<fonts::DX9FreetypeFont>("tags");
        m_font->Init("DejaVuSans", 0, kFontHeight, false, 500);
        m_font->Configure("DejaVuSans", 0, kFontHeight, 500, 0, false);
        ASSERT_TRUE(m_font->HasFace());
        m_manager = std::make_unique<ui::FontCustomDrawManager>();
        fonts::SetFontTagHandler(m_manager.get());
    }
    void TearDown() override {
        fonts::SetFontTagHandler(nullptr);
        if (m_manager) m_manager->Clear();
        m_manager.reset();
        m_font.reset();
        res::ResMan::Instance().DeleteAll();
        ui::SpriteSet::GetInstance().Clear();
        GlFontTest::TearDown();
    }

    void WritePicture(const std::string& name, const img::Picture& picture) {
        folder.Write(name, imagestest::Encode(picture, img::FileFormat::PNG));
    }
    math::Vec2 Measure(const std::string& tag) { return m_manager->MeasureTag(tag, m_font.get()); }
    // The text drawn alone on black at a pixel position; the back buffer read back.
    std::vector<uint32_t> DrawText(const std::u16string& text, float x, float y, uint32_t colour) {
        EXPECT_TRUE(m_graphics->BeginScene());
        m_graphics->Clear(0xFF000000, 1.0f, 0, true, true, true);
        m_font->DrawW(text, math::Vec2(x / kWidth, y / kHeight), math::Vec2(1.0f, 1.0f), 0, colour);
        m_graphics->EndScene();
        return ReadBack();
    }

    dx9test::TestHooks m_pictureHooks;
    std::unique_ptr<fonts::DX9FreetypeFont> m_font;
    std::unique_ptr<ui::FontCustomDrawManager> m_manager;
};

uint32_t Red(uint32_t argb) { return argb >> 16 & 0xFF; }
uint32_t Green(uint32_t argb) { return argb >> 8 & 0xFF; }
uint32_t Blue(uint32_t argb) { return argb & 0xFF; }

// The pixel box of the pixels that pass the test; empty (min > max) when none does.
struct PixelBox {
    int32_t minX = 1 << 20;
    int32_t minY = 1 << 20;
    int32_t maxX = -1;
    int32_t maxY = -1;
    int32_t count = 0;
    bool Empty() const { return count == 0; }
    int32_t Width() const { return maxX - minX + 1; }
    int32_t Height() const { return maxY - minY + 1; }
};

PixelBox FindPixels(const std::vector<uint32_t>& pixels, const std::function<bool(uint32_t)>& test) {
    PixelBox box;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            if (!test(pixels[y * kWidth + x])) continue;
            box.minX = std::min(box.minX, static_cast<int32_t>(x));
            box.minY = std::min(box.minY, static_cast<int32_t>(y));
            box.maxX = std::max(box.maxX, static_cast<int32_t>(x));
            box.maxY = std::max(box.maxY, static_cast<int32_t>(y));
            ++box.count;
        }
    }
    return box;
}

bool Near(uint32_t value, uint32_t expected, uint32_t tolerance = 24) {
    return value + tolerance >= expected && value <= expected + tolerance;
}

bool IsPure(uint32_t argb, uint32_t r, uint32_t g, uint32_t b) {
    return Near(Red(argb), r, 40) && Near(Green(argb), g, 40) && Near(Blue(argb), b, 40);
}

// 32 x 16 pixels in four quadrants: red and green on top, blue and yellow below. Drawn
// pictures have power-of-two sizes: the device pads other sizes. In the 20-pixel font it
// takes 40 x 20 pixels.
img::Picture Quadrants() {
    img::Picture picture = imagestest::Solid(32, 16, 0xFFFF0000);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            const bool right = x >= 16;
            const bool bottom = y >= 8;
            picture.SetArgb(x, y, bottom ? (right ? 0xFFFFFF00 : 0xFF0000FF) : (right ? 0xFF00FF00 : 0xFFFF0000));
        }
    }
    return picture;
}

TEST_F(FontCustomDrawGl, TagsMeasureFromTheFontHeightOrThePicturesOwnSize) {
    WritePicture("pics/wide.png", imagestest::Solid(40, 20, 0xFFFFFFFF));
    WritePicture("pics/tall.png", imagestest::Solid(60, 100, 0xFFFFFFFF));
    struct Case {
        const char* tag;
        float width;
        float height;
    };
    // In order: the upper-case names come after the lower-case ones were cached (no file of
    // the upper-case name exists, so only the cache can answer them).
    const Case cases[] = {
        {"sprite(pics/wide.png)", 40.0f, 20.0f},
        {"SPRITE(PICS/WIDE.PNG)", 40.0f, 20.0f},
        {"fsprite(pics/wide.png)", 40.0f, 20.0f},
        {"sprite(pics/tall.png)", 12.0f, 20.0f},    // scaled to the font's height
        {"fxsprite(pics/wide.png)", 40.0f, 20.0f},  // fits twice the line height as it is
        {"fxsprite(pics/tall.png)", 15.0f, 25.0f},  // 100 -> 50 -> 25 under the limit of 40
        {"FxSprite(Pics/Tall.png)", 15.0f, 25.0f},
        {"sprite", 0.0f, 0.0f},  // no argument
        {"sprite()", 0.0f, 0.0f},
        {"sprite(pics/none.png)", 0.0f, 0.0f},
        {"coin(pics/wide.png)", 0.0f, 0.0f},
        {"", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const math::Vec2 size = Measure(c.tag);
        EXPECT_NEAR(size.x, c.width, 0.01f) << c.tag;
        EXPECT_NEAR(size.y, c.height, 0.01f) << c.tag;
    }
}

TEST_F(FontCustomDrawGl, FixedTagFollowsTheLineSpacingAndKeepsItsSizeWithoutAPositiveLimit) {
    WritePicture("pics/tall.png", imagestest::Solid(60, 100, 0xFFFFFFFF));
    struct Case {
        int32_t lineSpace;
        float height;  // limit = (20 + line space) x 2
    };
    const Case cases[] = {
        {10, 50.0f},    // limit 60: one halving
        {-10, 12.5f},   // limit 20: three halvings
        {-20, 100.0f},  // limit 0: nothing to halve towards
        {-30, 100.0f},  // limit -20: the halving would never end
    };
    for (const Case& c : cases) {
        m_font->SetLineSpace(c.lineSpace);
        const math::Vec2 size = Measure("fxsprite(pics/tall.png)");
        EXPECT_NEAR(size.y, c.height, 0.01f) << "line space " << c.lineSpace;
        EXPECT_NEAR(size.x, c.height * 0.6f, 0.01f) << "line space " << c.lineSpace;
    }
}

TEST_F(FontCustomDrawGl, MissingPictureIsLookedUpOnceAndNotRetried) {
    testsupport::LogCapture log;
    EXPECT_EQ(Measure("sprite(pics/late.png)").x, 0.0f);
    EXPECT_EQ(Measure("fsprite(pics/late.png)").x, 0.0f) << "another object has a cache of its own";
    const int attempts = log.Count("pics/late.png");
    EXPECT_GE(attempts, 2);

    // The picture appears afterwards: the cached failure still answers.
    WritePicture("pics/late.png", imagestest::Solid(40, 20, 0xFFFFFFFF));
    EXPECT_EQ(Measure("sprite(pics/late.png)").x, 0.0f);
    EXPECT_EQ(Measure("SPRITE(PICS/LATE.PNG)").x, 0.0f);
    EXPECT_EQ(log.Count("pics/late.png"), attempts);
    std::string argument;
    auto* sprites = dynamic_cast<ui::FontCustomSpriteObj*>(m_manager->Find("sprite", argument));
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprites->GetSprite("pics/late.png", true), nullptr);
    // A new object (a new cache) finds it.
    ui::FontCustomSpriteObj fresh;
    ASSERT_NE(fresh.GetSprite("pics/late.png", true), nullptr);
    EXPECT_NE(fresh.GetSprite("PICS/LATE.PNG", false), nullptr);
}

TEST_F(FontCustomDrawGl, TagsTakeRoomBetweenTheGlyphsAndUnknownOnesOnlyVanish) {
    WritePicture("pics/wide.png", imagestest::Solid(40, 20, 0xFFFFFFFF));
    DrawText(u"HH", 8.0f, 20.0f, 0xFFFFFFFF);
    const float plain = m_font->GetInkMax().x - m_font->GetInkMin().x;
    ASSERT_GT(plain, 10.0f);
    struct Case {
        const char16_t* text;
        float extra;
    };
    const Case cases[] = {
        {u"H!:sprite(pics/wide.png)!H", 40.0f},                           // one tag
        {u"H!:fsprite(pics/wide.png)!!:sprite(pics/wide.png)!H", 80.0f},  // two in a row
        {u"H!:coin(pics/wide.png)!H", 0.0f},                              // unknown name: its characters are consumed
        {u"H!:sprite(pics/none.png)!H", 0.0f},                            // missing picture
        {u"H!:sprite!H", 0.0f},                                           // no argument
    };
    for (const Case& c : cases) {
        DrawText(c.text, 8.0f, 20.0f, 0xFFFFFFFF);
        EXPECT_NEAR(m_font->GetInkMax().x - m_font->GetInkMin().x, plain + c.extra, 1.0f)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    }
}

TEST_F(FontCustomDrawGl, DrawnTagShowsThePictureUprightBetweenTheGlyphs) {
    WritePicture("pics/quad.png", Quadrants());
    const std::vector<uint32_t> pixels = DrawText(u"H!:fsprite(pics/quad.png)!H", 8.0f, 20.0f, 0xFFFFFFFF);
    const PixelBox red = FindPixels(pixels, [](uint32_t p) { return IsPure(p, 255, 0, 0); });
    const PixelBox green = FindPixels(pixels, [](uint32_t p) { return IsPure(p, 0, 255, 0); });
    const PixelBox blue = FindPixels(pixels, [](uint32_t p) { return IsPure(p, 0, 0, 255); });
    const PixelBox yellow = FindPixels(pixels, [](uint32_t p) { return IsPure(p, 255, 255, 0); });
    ASSERT_FALSE(red.Empty() || green.Empty() || blue.Empty() || yellow.Empty());
    for (const PixelBox* box : {&red, &green, &blue, &yellow}) {
        EXPECT_NEAR(box->Width(), 20, 1);
        EXPECT_NEAR(box->Height(), 10, 1);
    }
    // Red and green on top, blue and yellow below, as in the picture.
    EXPECT_LT(red.maxX, green.minX);
    EXPECT_LT(blue.maxX, yellow.minX);
    EXPECT_LT(red.maxY, blue.minY);
    EXPECT_LT(green.maxY, yellow.minY);

    // The glyphs (grey to white, equal channels) lie left and right of the picture.
    const PixelBox ink = FindPixels(
        pixels, [](uint32_t p) { return Red(p) > 96 && Near(Red(p), Blue(p), 8) && Near(Red(p), Green(p), 8); });
    ASSERT_FALSE(ink.Empty());
    EXPECT_LT(ink.minX, red.minX);
    EXPECT_GT(ink.maxX, green.maxX);
}

TEST_F(FontCustomDrawGl, FlatTagIsWhiteWithTheTextAlphaWhilePlainTagTakesTheTextColour) {
    WritePicture("pics/white.png", imagestest::Solid(32, 16, 0xFFFFFFFF));
    // Half-transparent red text over black.
    const std::vector<uint32_t> pixels =
        DrawText(u"!:sprite(pics/white.png)!!:fsprite(pics/white.png)!", 20.0f, 20.0f, 0x80FF0000);
    const PixelBox tinted = FindPixels(pixels, [](uint32_t p) { return Red(p) > 64 && Green(p) < 24 && Blue(p) < 24; });
    const PixelBox flat =
        FindPixels(pixels, [](uint32_t p) { return Near(Red(p), 128) && Near(Green(p), 128) && Near(Blue(p), 128); });
    ASSERT_FALSE(tinted.Empty());
    ASSERT_FALSE(flat.Empty());
    EXPECT_NEAR(tinted.Width(), 40, 1);
    EXPECT_NEAR(tinted.Height(), 20, 1);
    EXPECT_NEAR(flat.Width(), 40, 1);
    EXPECT_NEAR(flat.Height(), 20, 1);
    EXPECT_LT(tinted.maxX, flat.minX) << "the sprite tag comes first";
    const uint32_t middle =
        pixels[static_cast<size_t>(tinted.minY + 10) * kWidth + static_cast<size_t>(tinted.minX + 20)];
    EXPECT_TRUE(Near(Red(middle), 128)) << std::hex << middle;
}

TEST_F(FontCustomDrawGl, TagFollowsTheGlyphsUnderADrawScale) {
    WritePicture("pics/quad.png", Quadrants());
    const auto redBox = [](const std::vector<uint32_t>& pixels) {
        return FindPixels(pixels, [](uint32_t p) { return IsPure(p, 255, 0, 0); });
    };
    const PixelBox unscaled = redBox(DrawText(u"H!:fsprite(pics/quad.png)!", 40.0f, 24.0f, 0xFFFFFFFF));
    ASSERT_FALSE(unscaled.Empty());

    // A back buffer half the logical height: the renderer draws at half scale.
    m_graphics->UpdateDrawScale(kWidth, kHeight / 2);
    ASSERT_FLOAT_EQ(m_graphics->GetDrawScale(), 0.5f);
    m_graphics->SetLetterboxOffset(0, 0);  // drawn from the top-left corner, not centred
    const PixelBox scaled = redBox(DrawText(u"H!:fsprite(pics/quad.png)!", 40.0f, 24.0f, 0xFFFFFFFF));
    m_graphics->UpdateDrawScale(kWidth, kHeight);
    ASSERT_FALSE(scaled.Empty());
    // Drawn once through the renderer's scale, like the glyphs: half the position and size.
    EXPECT_NEAR(scaled.minX, unscaled.minX / 2, 1);
    EXPECT_NEAR(scaled.minY, unscaled.minY / 2, 1);
    EXPECT_NEAR(scaled.Width(), 10, 1);
    EXPECT_NEAR(scaled.Height(), 5, 1);
}

TEST_F(FontCustomDrawGl, ReleasedPicturesStillMeasureButDrawNothing) {
    WritePicture("pics/quad.png", Quadrants());
    ASSERT_NEAR(Measure("fsprite(pics/quad.png)").x, 40.0f, 0.01f);
    std::string argument;
    ui::FontCustomDrawObj* flat = m_manager->Find("fsprite", argument);
    ASSERT_NE(flat, nullptr);
    flat->ReleaseAll();
    EXPECT_NEAR(Measure("fsprite(pics/quad.png)").x, 40.0f, 0.01f);
    const std::vector<uint32_t> pixels = DrawText(u"!:fsprite(pics/quad.png)!", 20.0f, 20.0f, 0xFFFFFFFF);
    EXPECT_TRUE(FindPixels(pixels, [](uint32_t p) { return IsPure(p, 255, 0, 0); }).Empty());
}

}  // namespace font_custom_draw_test
