// Bitmap fonts on the device renderer (an offscreen OpenGL window): description files and
// sprite sheets written into a temporary working folder, glyphs cut out of the sheet and
// drawn for real, the back buffer read back.

#include "engine/text/fonts/bitmap_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/res/res_man.h"
#include "engine/graphics/images/image.h"
#include "engine/text/fonts/font_manager.h"
#include "tests/support/fonts/gl_font_test_support.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace bitmap_font_gl_test {

constexpr uint32_t kWidth = 128;
constexpr uint32_t kHeight = 64;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// The sheets: 64 x 32, one 10 x 16 glyph box at (0, 0) and one 8 x 16 box at (16, 0),
// transparent elsewhere. The main sheet paints both red, the alternate one blue.
img::Picture Sheet(uint32_t argb) {
    img::Picture picture = imagestest::Solid(64, 32, 0x00000000);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 10; ++x) picture.SetArgb(x, y, argb);
        for (uint32_t x = 16; x < 24; ++x) picture.SetArgb(x, y, argb);
    }
    return picture;
}

// The working folder exists before the fixture's base switches into it.
struct WorkingFolder {
    testsupport::TempDir folder;
};

class BitmapFontGlTest : private WorkingFolder, public fonttest::GlFontTest {
protected:
    BitmapFontGlTest()
        : GlFontTest({.title = "bitmap font tests", .width = kWidth, .height = kHeight,
                      .fontFolder = "/usr/share/fonts/truetype", .dataFolder = folder.Path()}) {}

    void SetUp() override {
        GlFontTest::SetUp();
        Write("fonts/sheet.png", imagestest::Encode(Sheet(kRed), img::FileFormat::PNG));
        Write("fonts/sheet_alt.png", imagestest::Encode(Sheet(kBlue), img::FileFormat::PNG));
        m_graphics->SetBilinearFiltering(false);
    }

    void TearDown() override {
        res::ResMan::Instance().DeleteAll();
        GlFontTest::TearDown();
    }

    void Write(const std::string& name, const std::string& bytes) { folder.Write(name, bytes); }

    // A description of the two sheets above with the given glyph list.
    static std::string Description(const std::string& glyphs, const std::string& globals = "") {
        return globals + "Img = \"fonts/sheet.png\"\nAltImg = \"fonts/sheet_alt.png\"\nFont = {\n" + glyphs + "}\n";
    }

    std::unique_ptr<fonts::BitmapFont> LoadFont(const std::string& description) {
        Write("fonts/test.lua", description);
        auto font = std::make_unique<fonts::BitmapFont>("bitmap");
        EXPECT_TRUE(font->Init("fonts/test.lua", 0, 0, false, 900));
        return font;
    }

    // The records the description made (the markup placeholders every font starts with are
    // left out).
    static std::vector<const fonts::FontGlyph*> Records(const fonts::Font& font) {
        std::vector<const fonts::FontGlyph*> records;
        for (const fonts::FontGlyph* glyph : font.GetGlyphTable())
            if (!glyph->Hidden) records.push_back(glyph);
        return records;
    }

    // One row of the back buffer after drawing the text in white at (x, y) pixels.
    std::vector<uint32_t> DrawRow(fonts::Font& font, const std::u16string& text, float x, float y, uint32_t row) {
        EXPECT_TRUE(m_graphics->BeginScene());
        m_graphics->Clear(0xFF000000, 1.0f, 0, true, true, true);
        font.DrawW(text, math::Vec2(x / kWidth, y / kHeight), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFF);
        m_graphics->EndScene();
        const std::vector<uint32_t> pixels = ReadBack();
        return std::vector<uint32_t>(pixels.begin() + row * kWidth, pixels.begin() + (row + 1) * kWidth);
    }

    static res::KRLResourceFile* Resource(const std::string& name) {
        return res::ResMan::Instance().FindResource(name);
    }
};

// Runs of one colour along a row: where each starts and how long it is.
struct InkRun {
    uint32_t start;
    uint32_t length;
    uint32_t colour;
};

std::vector<InkRun> Runs(const std::vector<uint32_t>& row) {
    std::vector<InkRun> runs;
    for (uint32_t x = 0; x < row.size(); ++x) {
        const uint32_t colour = row[x] | 0xFF000000;
        if (colour == 0xFF000000) continue;
        if (!runs.empty() && runs.back().colour == colour && runs.back().start + runs.back().length == x)
            ++runs.back().length;
        else
            runs.push_back({x, 1, colour});
    }
    return runs;
}

TEST_F(BitmapFontGlTest, DescriptionMakesOneRecordPerCodedGlyph) {
    auto font = LoadFont(Description(
        "  { Glyph = \"A\", x = 0, y = 0, w = 10, h = 18, Offset = 2, PreOffset = 1,\n"
        "    u1 = 1, v1 = 2, u2 = 5, v2 = 9 },\n"
        "  { x = 40, y = 0, w = 4, h = 24 },\n"  // no code: dropped, but the tallest
        "  { GlyphID = 66, x = 16, y = 8, w = 8, h = 20, Offset = -1 },\n"
        "  { Glyph = \"A\", x = 30, w = 30, h = 12 },\n"  // the first "A" stays
        "  \"not a glyph\",\n",
        "Offset = 3\nPreOffset = 5\n"));

    EXPECT_EQ(font->GetLineSpace(), 3);
    EXPECT_EQ(font->GetLinePreOffset(), 5);
    EXPECT_EQ(font->GetHeight(), 24);
    EXPECT_EQ(font->GetTextureWidth(), 64);
    EXPECT_EQ(font->GetTextureHeight(), 32);
    ASSERT_NE(font->GetImage(), nullptr);
    ASSERT_NE(font->GetAltImage(), nullptr);
    EXPECT_EQ(font->GetAltImageName(), "fonts/sheet_alt.png");

    const std::vector<const fonts::FontGlyph*> records = Records(*font);
    ASSERT_EQ(records.size(), 2u);
    const fonts::FontGlyph* a = font->GetGlyphTable().Find(65);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Width, 10);
    EXPECT_EQ(a->Height, 18);
    EXPECT_FLOAT_EQ(a->AdvanceX, 12.0f);
    EXPECT_FLOAT_EQ(a->BearingX, 1.0f);
    EXPECT_EQ(a->PostSpacing, 2);
    EXPECT_EQ(a->PreSpacing, 1);
    EXPECT_EQ(a->CellX, 1);
    EXPECT_EQ(a->CellY, 2);
    EXPECT_EQ(a->CellWidth, 4);
    EXPECT_EQ(a->CellHeight, 7);
    EXPECT_FALSE(a->Pending);

    const fonts::FontGlyph* b = font->GetGlyphTable().Find(66);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->SourceX, 16);
    EXPECT_EQ(b->SourceY, 8);
    EXPECT_FLOAT_EQ(b->U, 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(b->V, 8.0f / 32.0f);
    EXPECT_FLOAT_EQ(b->UWidth, 8.0f / 64.0f);
    EXPECT_FLOAT_EQ(b->VHeight, 20.0f / 32.0f);
    EXPECT_FLOAT_EQ(b->AdvanceX, 7.0f);

    int32_t post = 0;
    int32_t pre = 0;
    EXPECT_TRUE(font->GetGlyphSpacing(65, &post, &pre));
    EXPECT_EQ(post, 2);
    EXPECT_EQ(pre, 1);
    EXPECT_FALSE(font->GetGlyphSpacing(67, &post, &pre));
}

TEST_F(BitmapFontGlTest, GlyphCodeComesFromTheFirstByteAsASignedByte) {
    struct Case {
        const char* element;  // Lua text of the one glyph element
        uint16_t code;
    };
    const Case cases[] = {
        {"Glyph = \"A\"", 65},
        {"Glyph = \"~\"", 0x7E},
        {"Glyph = \"\\128\"", 0xFF80},
        {"Glyph = \"\\195\\169\"", 0xFFC3},  // U+00E9 in UTF-8: only its lead byte counts
        {"Glyph = \"\\255\"", 0xFFFF},
        {"Glyph = \"z\", GlyphID = 5", 0x7A},  // the glyph text wins
        {"Glyph = \"\", GlyphID = 233", 0xE9},
        {"GlyphID = 9786", 0x263A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        auto font = LoadFont(Description(std::string("  { ") + c.element + ", w = 8, h = 16 },\n"));
        const std::vector<const fonts::FontGlyph*> records = Records(*font);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]->Code, c.code);
    }
    // Neither text nor number: no glyph at all.
    auto font = LoadFont(Description("  { GlyphID = 0, w = 8, h = 16 },\n  { w = 8, h = 16 },\n"));
    EXPECT_TRUE(Records(*font).empty());
}

TEST_F(BitmapFontGlTest, LineIsCutFromTheSheetAndBarsSwitchToTheAlternateSheet) {
    auto font = LoadFont(Description(
        "  { Glyph = \"A\", x = 0, y = 0, w = 10, h = 16, Offset = 2 },\n"
        "  { Glyph = \"B\", x = 16, y = 0, w = 8, h = 16, Offset = 4 },\n",
        "PreOffset = 4\n"));

    // Main sheet, then the alternate one between the bars, then the main one again.
    const std::vector<InkRun> runs = Runs(DrawRow(*font, u"AB|A|A", 20.0f, 10.0f, 20));
    ASSERT_EQ(runs.size(), 4u);
    // Each glyph is its own box of the sheet, the pen moving on by Offset + w.
    const uint32_t expectedLength[] = {10, 8, 10, 10};
    const uint32_t expectedColour[] = {kRed, kRed, kBlue, kRed};
    const uint32_t expectedStep[] = {12, 12, 12};
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].length, expectedLength[i]);
        EXPECT_EQ(runs[i].colour, expectedColour[i]);
        if (i > 0) {
            EXPECT_EQ(runs[i].start - runs[i - 1].start, expectedStep[i - 1]);
        }
    }
    EXPECT_NEAR(static_cast<float>(runs[0].start), 20.0f, 1.0f);

    // The lines start PreOffset pixels lower: rows 14 to 29 carry ink, 13 and 30 none.
    EXPECT_TRUE(Runs(DrawRow(*font, u"A", 20.0f, 10.0f, 13)).empty());
    EXPECT_EQ(Runs(DrawRow(*font, u"A", 20.0f, 10.0f, 14)).size(), 1u);
    EXPECT_EQ(Runs(DrawRow(*font, u"A", 20.0f, 10.0f, 29)).size(), 1u);
    EXPECT_TRUE(Runs(DrawRow(*font, u"A", 20.0f, 10.0f, 30)).empty());
    // Characters the sheet lacks take no room and draw nothing.
    EXPECT_EQ(Runs(DrawRow(*font, u"AzA", 20.0f, 10.0f, 20)).size(), 2u);
}

TEST_F(BitmapFontGlTest, ReleaseUnloadsTheSheetAndReloadKeepsOneRecordPerGlyph) {
    auto font = LoadFont(Description(
        "  { Glyph = \"A\", x = 0, y = 0, w = 10, h = 16, Offset = 2 },\n"
        "  { Glyph = \"B\", x = 16, y = 0, w = 8, h = 16 },\n",
        "Offset = 3\n"));
    const fonts::FontGlyph* a = font->GetGlyphTable().Find(65);
    const size_t records = Records(*font).size();
    res::KRLResourceFile* sheet = Resource("fonts/sheet.png");
    res::KRLResourceFile* alternate = Resource("fonts/sheet_alt.png");
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(alternate, nullptr);
    EXPECT_EQ(sheet->GetState(), res::ResourceState::Ready);

    font->ReleaseTexture();
    EXPECT_EQ(sheet->GetState(), res::ResourceState::Unloaded);
    EXPECT_EQ(alternate->GetState(), res::ResourceState::Ready);
    // The image stays and loads its sheet again when bound.
    EXPECT_FALSE(Runs(DrawRow(*font, u"A", 20.0f, 10.0f, 20)).empty());
    EXPECT_EQ(sheet->GetState(), res::ResourceState::Ready);

    font->SetLineSpace(9);
    font->Reload();
    EXPECT_EQ(Records(*font).size(), records);
    EXPECT_EQ(font->GetGlyphTable().Find(65), a);  // the first record of a code stays
    EXPECT_EQ(font->GetLineSpace(), 3);            // read again from the description
    const std::vector<InkRun> runs = Runs(DrawRow(*font, u"AB", 20.0f, 10.0f, 20));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].start - runs[0].start, 12u);
}

TEST_F(BitmapFontGlTest, MissingDescriptionIsLoggedAndLeavesAnEmptyFont) {
    testsupport::LogCapture log;
    fonts::BitmapFont font("bitmap");
    EXPECT_FALSE(font.Init("fonts/missing.lua", 0, 0, false, 900));
    ASSERT_EQ(log.Count("Unable to load font file fonts/missing.lua!"), 1);
    for (const testsupport::LogCapture::Entry& entry : log.Entries()) {
        if (entry.text.find("Unable to load font file") != std::string::npos) {
            EXPECT_EQ(entry.level, util::MSG_ERROR);
        }
    }
    EXPECT_TRUE(Records(font).empty());
    EXPECT_EQ(font.GetImage(), nullptr);
    EXPECT_TRUE(Runs(DrawRow(font, u"A", 20.0f, 10.0f, 20)).empty());

    // A broken file reads the same way.
    Write("fonts/broken.lua", "Font = {\n");
    EXPECT_FALSE(font.Load("fonts/broken.lua"));
    EXPECT_EQ(log.Count("Unable to load font file fonts/broken.lua!"), 1);
}

TEST_F(BitmapFontGlTest, MissingSheetMakesNoGlyphsWithoutTheFileMessage) {
    testsupport::LogCapture log;
    for (const char* globals : {"", "Img = \"fonts/none.png\"\n"}) {
        SCOPED_TRACE(globals);
        Write("fonts/nosheet.lua", std::string(globals) + "Font = { { Glyph = \"A\", w = 8, h = 16 } }\n");
        fonts::BitmapFont font("bitmap");
        EXPECT_FALSE(font.Init("fonts/nosheet.lua", 0, 0, false, 900));
        EXPECT_TRUE(Records(font).empty());
    }
    EXPECT_FALSE(log.Contains("Unable to load font file"));
}

// The device reset: the release step before it leaves bitmap fonts alone; the reload after
// it lets their sheets go and reads their descriptions again, keeping the font set's line
// settings.
TEST_F(BitmapFontGlTest, DeviceResetReleasesTheSheetOnlyWhenTheFontsReload) {
    Write("fonts/test.lua", Description("  { Glyph = \"A\", x = 0, y = 0, w = 10, h = 16, Offset = 2 },\n",
                                        "Offset = 3\n"));
    fonts::FontManager fonts;
    fonts::FontManager::SetBitmapFontCreator(&fonts::BitmapFont::Create);
    fonts::Font* font = fonts.AddBitmapFont("Score", "fonts/test.lua");
    fonts::FontManager::SetBitmapFontCreator(nullptr);
    auto* bitmap = dynamic_cast<fonts::BitmapFont*>(font);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetDescriptionFile(), "fonts/test.lua");
    fonts.SetDefaultFont(font);
    font->SetLineSpace(7);
    res::KRLResourceFile* sheet = Resource("fonts/sheet.png");
    ASSERT_NE(sheet, nullptr);

    fonts.ReleaseTextures();
    EXPECT_EQ(sheet->GetState(), res::ResourceState::Ready);

    fonts.ReloadFonts();
    EXPECT_EQ(sheet->GetState(), res::ResourceState::Unloaded);
    EXPECT_EQ(font->GetLineSpace(), 7);
    EXPECT_EQ(Records(*font).size(), 1u);
    EXPECT_EQ(Runs(DrawRow(*font, u"AA", 20.0f, 10.0f, 20)).size(), 2u);
    EXPECT_EQ(sheet->GetState(), res::ResourceState::Ready);
    fonts.Shutdown();
}

}  // namespace bitmap_font_gl_test
