// The FreeType font on real DejaVu faces, with its cache texture kept in memory (the texture
// on the graphics device is tested in freetype_draw_gl_test.cpp).

#include "engine/text/fonts/freetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/time/clock.h"
#include "engine/text/fonts/dx9_freetype_font.h"
#include "engine/text/fonts/glyph_image.h"
#include "engine/text/linebreak/rules.h"
#include "tests/support/fonts/font_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace freetype_font_test {

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

// A FreeType font whose cache texture is plain memory, so the texels can be read.
class MemoryFreetypeFont : public fonts::FreetypeFont {
public:
    explicit MemoryFreetypeFont(const std::string& name = "memory") : fonts::FreetypeFont(name) {}
    ~MemoryFreetypeFont() override { FreeTexture(); }

    bool CreateTexture() override {
        texels.assign(static_cast<size_t>(GetTextureWidth()) * GetTextureHeight(), 0);
        ++creations;
        return true;
    }
    bool FreeTexture() override {
        texels.clear();
        return true;
    }
    bool StartTextureCache() override {
        ++starts;
        return !texels.empty();
    }
    bool EndTextureCache() override { return true; }
    bool WriteGlyph(fonts::FontGlyph& glyph, const fonts::ComposedGlyph& pixels, int32_t left, int32_t top) override {
        if (texels.empty()) return false;
        uint8_t* cell = reinterpret_cast<uint8_t*>(texels.data() + static_cast<size_t>(glyph.CellY) * GetTextureWidth() +
                                                   glyph.CellX);
        WriteCell(cell, GetTextureWidth() * 4, glyph.CellWidth, glyph.CellHeight, pixels, left, top);
        ++writes;
        return true;
    }
    void BindTexture(bool) override {}

    uint32_t Texel(int32_t x, int32_t y) const { return texels[static_cast<size_t>(y) * GetTextureWidth() + x]; }
    // The texels of a glyph's cell.
    std::vector<uint32_t> Cell(const fonts::FontGlyph& glyph) const {
        std::vector<uint32_t> cell;
        for (int32_t y = glyph.CellY; y < glyph.CellY + glyph.CellHeight; ++y)
            for (int32_t x = glyph.CellX; x < glyph.CellX + glyph.CellWidth; ++x) cell.push_back(Texel(x, y));
        return cell;
    }

    std::vector<uint32_t> texels;
    int creations = 0;
    int starts = 0;
    int writes = 0;
};

// The frame clock driven by hand: every NextFrame is a later frame.
class ManualClock {
public:
    ManualClock() {
        util::Clock::Instance().SetTimeSource([this] { return m_time; });
        util::Clock::Instance().Init();
        NextFrame();
    }
    ~ManualClock() {
        util::Clock::Instance().SetTimeSource({});
        util::Clock::Instance().Init();
    }
    void NextFrame() {
        m_time += 0.02;
        util::Clock::Instance().Tick();
    }

private:
    double m_time = 100.0;
};

class FreetypeFontTest : public testing::Test {
protected:
    void SetUp() override {
        m_previousFolder = fonts::FreetypeFont::GetSystemFontFolder();
        fonts::FreetypeFont::SetSystemFontFolder(kDejaVuFolder);
        lang::Rules::Instance().SetLanguage("english");
    }
    void TearDown() override { fonts::FreetypeFont::SetSystemFontFolder(m_previousFolder); }

    // A font of DejaVu Sans (or another face) of that pixel height.
    std::unique_ptr<MemoryFreetypeFont> Load(int32_t height, const std::string& face = "DejaVuSans",
                                             bool border = false) {
        auto font = std::make_unique<MemoryFreetypeFont>();
        font->SetBorder(border);
        font->Init(face, 0, height, false, 500);
        font->Configure(face, 0, height, 500, 0, false);
        return font;
    }

    fonttest::ScopedFontGraphics graphics;
    ManualClock clock;

private:
    std::string m_previousFolder;
};

// The cell size and texture size the glyph cache should choose for a face at a height.
struct Geometry {
    int32_t cellSize;
    int32_t baseline;
    int32_t textureWidth;
    int32_t textureHeight;
};

Geometry ExpectedGeometry(const std::string& path, int32_t height, float thickness, int32_t baseLineYType) {
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    FT_New_Face(library, path.c_str(), 0, &face);
    const float h = static_cast<float>(height);
    const float em = static_cast<float>(face->units_per_EM);
    const int32_t yMax = static_cast<int32_t>(static_cast<float>(face->bbox.yMax) * h / em);
    const int32_t yMin = static_cast<int32_t>(static_cast<float>(-face->bbox.yMin) * h / em);
    const int32_t descent = static_cast<int32_t>(static_cast<float>(-face->descender) * h / em);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    Geometry geometry;
    geometry.cellSize = static_cast<int32_t>(2.0f * thickness) + yMax + yMin;
    geometry.baseline = static_cast<int32_t>(thickness) - descent + yMax + (baseLineYType == 1 ? yMin : 0);
    int32_t width = 512;
    int32_t heightPx = 256;
    while (width < 2048 || heightPx < 2048) {
        if (((heightPx - 2) / geometry.cellSize) * ((width - 2) / geometry.cellSize) >= 160) break;
        if (width == heightPx)
            width *= 2;
        else
            heightPx *= 2;
    }
    geometry.textureWidth = width;
    geometry.textureHeight = heightPx;
    return geometry;
}

TEST_F(FreetypeFontTest, LoadsDejaVuSansAtSeveralSizes) {
    for (int32_t height : {12, 20, 32, 64}) {
        std::unique_ptr<MemoryFreetypeFont> font = Load(height);
        ASSERT_TRUE(font->HasFace()) << height;
        EXPECT_EQ(font->GetFaceFile(), std::string(kDejaVuFolder) + "/DejaVuSans.ttf");
        const Geometry expected = ExpectedGeometry(font->GetFaceFile(), height, 1.0f, 0);
        EXPECT_EQ(font->GetCellSize(), expected.cellSize) << height;
        EXPECT_EQ(font->GetBaseline(), expected.baseline) << height;
        EXPECT_EQ(font->GetCacheCellSize(), expected.cellSize);
        EXPECT_EQ(font->GetLargestTextureWidth(), expected.textureWidth) << height;
        EXPECT_EQ(font->GetLargestTextureHeight(), expected.textureHeight) << height;
        // The cache starts on a smaller texture; free cells count those it grows into.
        EXPECT_LE(font->GetTextureWidth() * font->GetTextureHeight(), expected.textureWidth * expected.textureHeight);
        const int32_t columns = expected.textureWidth / expected.cellSize - 1;
        const int32_t rows = expected.textureHeight / expected.cellSize - 1;
        EXPECT_EQ(font->GetFreeCellCount(), static_cast<size_t>(columns * rows));
        EXPECT_GE(columns * rows, height < 64 ? 136 : 100);

        fonts::FontGlyph* glyph = font->GetGlyph(u'A');
        ASSERT_NE(glyph, nullptr);
        EXPECT_TRUE(glyph->Pending);
        font->PrepareGlyphs(true);
        EXPECT_FALSE(glyph->Pending);
        EXPECT_GT(glyph->AdvanceX, height * 0.4f);
        EXPECT_LT(glyph->AdvanceX, height * 1.0f);
        EXPECT_EQ(glyph->Height, expected.cellSize - 1);
        EXPECT_GT(glyph->Width, 0);
        EXPECT_LE(glyph->Width, glyph->CellWidth);
    }
}

TEST_F(FreetypeFontTest, BaselineTypeOneMovesTheBaselineDown) {
    auto font = std::make_unique<MemoryFreetypeFont>();
    font->SetBaseLineYType(1);
    font->Init("DejaVuSans", 0, 20, false, 500);
    font->Configure("DejaVuSans", 0, 20, 500, 0, false);
    const Geometry expected = ExpectedGeometry(font->GetFaceFile(), 20, 1.0f, 1);
    EXPECT_EQ(font->GetBaseline(), expected.baseline);
    EXPECT_GT(font->GetBaseline(), Load(20)->GetBaseline());
}

TEST_F(FreetypeFontTest, TheFirstLookUpTakesTheLastCellMade) {
    std::unique_ptr<MemoryFreetypeFont> font = Load(20);
    const int32_t side = font->GetCacheCellSize();
    const int32_t columns = font->GetTextureWidth() / side - 1;
    const int32_t rows = font->GetTextureHeight() / side - 1;
    const fonts::FontGlyph* glyph = font->GetGlyph(u'x');
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->CellX, 1 + (columns - 1) * side);  // the last column
    EXPECT_EQ(glyph->CellY, 1 + (rows - 1) * side);     // its bottom cell
    EXPECT_FLOAT_EQ(glyph->U, static_cast<float>(glyph->CellX) / static_cast<float>(font->GetTextureWidth()));
    EXPECT_EQ(font->GetGlyph(u'x'), glyph);  // cached
    EXPECT_EQ(font->GetPendingCount(), 1);
}

TEST_F(FreetypeFontTest, RenderedGlyphsHaveCoverageInTheirCellOnly) {
    std::unique_ptr<MemoryFreetypeFont> font = Load(32);
    fonts::FontGlyph* glyph = font->GetGlyph(u'H');
    font->PrepareGlyphs(true);
    ASSERT_FALSE(glyph->Pending);
    int32_t inked = 0;
    for (uint32_t texel : font->Cell(*glyph)) {
        if (texel >> 24 == 0) continue;
        ++inked;
        EXPECT_EQ(texel & 0x00FFFFFF, 0x00FFFFFFu);  // without a border the fill is full
    }
    EXPECT_GT(inked, 50);
    // Everything outside the cell stays transparent.
    int32_t outside = 0;
    for (int32_t y = 0; y < font->GetTextureHeight(); ++y)
        for (int32_t x = 0; x < font->GetTextureWidth(); ++x) {
            const bool inCell = x >= glyph->CellX && x < glyph->CellX + glyph->CellWidth && y >= glyph->CellY &&
                                y < glyph->CellY + glyph->CellHeight;
            if (!inCell && font->Texel(x, y) != 0) ++outside;
        }
    EXPECT_EQ(outside, 0);
}

TEST_F(FreetypeFontTest, BorderedGlyphsCarryTheStrokeWithoutFill) {
    std::unique_ptr<MemoryFreetypeFont> font = Load(32, "DejaVuSans", true);
    font->SetBorderThickness(2.0f);
    fonts::FontGlyph* glyph = font->GetGlyph(u'O');
    font->PrepareGlyphs(true);
    ASSERT_FALSE(glyph->Pending);
    int32_t strokeOnly = 0;
    int32_t inside = 0;
    for (uint32_t texel : font->Cell(*glyph)) {
        const uint32_t coverage = texel >> 24;
        const uint32_t fill = texel & 0xFF;
        if (coverage > 0 && fill == 0) ++strokeOnly;
        if (coverage == 255 && fill == 255) ++inside;
        EXPECT_GE(coverage, fill);
    }
    EXPECT_GT(strokeOnly, 20);
    EXPECT_GT(inside, 20);
    // The bordered glyph is wider than the plain one.
    std::unique_ptr<MemoryFreetypeFont> plain = Load(32);
    fonts::FontGlyph* plainGlyph = plain->GetGlyph(u'O');
    plain->PrepareGlyphs(true);
    EXPECT_GT(glyph->Width, plainGlyph->Width);
}

TEST_F(FreetypeFontTest, LeastRecentlyUsedCellsAreReusedAndOverloadIsLoggedOncePerFrame) {
    std::unique_ptr<MemoryFreetypeFont> font = Load(200);  // few, large cells
    const size_t cells = font->GetFreeCellCount();
    ASSERT_GT(cells, 10u);
    ASSERT_LT(cells, 200u);
    // Frame 1: fill every cell.
    std::vector<fonts::FontGlyph*> first;
    for (size_t i = 0; i < cells; ++i) first.push_back(font->GetGlyph(static_cast<uint16_t>(0x4E00 + i)));
    EXPECT_EQ(font->GetFreeCellCount(), 0u);

    // Frame 2: a new character takes the cell of the first one looked up in frame 1.
    clock.NextFrame();
    testsupport::LogCapture log;
    const fonts::FontGlyph* reused = font->GetGlyph(u'a');
    EXPECT_EQ(reused, first[0]);
    EXPECT_EQ(reused->Code, u'a');
    EXPECT_TRUE(reused->Pending);
    EXPECT_EQ(font->GetGlyphTable().Find(0x4E00), nullptr);
    EXPECT_FALSE(log.Contains("overloaded"));

    // Still frame 2: more new characters than cells. Once only cells used in this frame
    // are left, they are taken anyway and the overload is logged once.
    for (size_t i = 0; i < cells + 5; ++i) font->GetGlyph(static_cast<uint16_t>(0x5000 + i));
    EXPECT_EQ(log.Count("FreeTypeFont glyph texture overloaded!"), 1);
    clock.NextFrame();
    for (size_t i = 0; i < cells + 5; ++i) font->GetGlyph(static_cast<uint16_t>(0x6000 + i));
    EXPECT_EQ(log.Count("FreeTypeFont glyph texture overloaded!"), 2);
    font->PrepareGlyphs(true);
}

// The cache starts on a small texture and doubles it whenever its cells are all taken.
// Every glyph drawn before a growth keeps its record, its cell and its metrics, its
// coordinates follow the new size and its cell holds the same texels; nothing is re-used
// before the largest texture is full. Bordered glyphs are laid out with spacing taken from
// the stroke, which a second rendering must not add twice.
TEST_F(FreetypeFontTest, AGrowingCacheKeepsEveryGlyphItHeldAndStopsAtItsLargestSize) {
    struct Case {
        int32_t height;
        bool border;
    } cases[] = {{20, false}, {32, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        std::unique_ptr<MemoryFreetypeFont> font = Load(c.height, "DejaVuSans", c.border);
        if (c.border) font->SetBorderThickness(2.0f);
        const int32_t firstWidth = font->GetTextureWidth();
        const int32_t firstHeight = font->GetTextureHeight();
        ASSERT_LT(firstWidth * firstHeight, font->GetLargestTextureWidth() * font->GetLargestTextureHeight());
        const size_t cells = font->GetFreeCellCount();

        struct Held {
            fonts::FontGlyph* glyph;
            fonts::FontGlyph copy;
            std::vector<uint32_t> texels;
        };
        std::vector<Held> held;
        testsupport::LogCapture log;
        // One frame at a time, a few new letters each (Latin Extended: all in DejaVu Sans).
        for (size_t i = 0; i < cells; ++i) {
            if (i % 8 == 0) clock.NextFrame();
            fonts::FontGlyph* glyph = font->GetGlyph(static_cast<uint16_t>(0x100 + i));
            ASSERT_NE(glyph, nullptr);
            font->PrepareGlyphs(true);
            ASSERT_FALSE(glyph->Pending);
            held.push_back({glyph, *glyph, font->Cell(*glyph)});
        }
        EXPECT_EQ(font->GetTextureWidth(), font->GetLargestTextureWidth());
        EXPECT_EQ(font->GetTextureHeight(), font->GetLargestTextureHeight());
        // A texture was made at the start and again at each doubling.
        int32_t doublings = 0;
        for (int32_t area = firstWidth * firstHeight; area < font->GetTextureWidth() * font->GetTextureHeight(); area *= 2)
            ++doublings;
        EXPECT_GE(doublings, 1);
        EXPECT_EQ(font->creations, 1 + doublings);
        EXPECT_EQ(font->GetFreeCellCount(), 0u);
        EXPECT_FALSE(log.Contains("overloaded"));

        const float width = static_cast<float>(font->GetTextureWidth());
        const float height = static_cast<float>(font->GetTextureHeight());
        for (size_t i = 0; i < held.size(); ++i) {
            const Held& h = held[i];
            const fonts::FontGlyph& now = *h.glyph;
            ASSERT_EQ(font->GetGlyphTable().Find(static_cast<uint16_t>(0x100 + i)), h.glyph) << i;
            EXPECT_FALSE(now.Pending) << i;
            EXPECT_EQ(now.CellX, h.copy.CellX) << i;
            EXPECT_EQ(now.CellY, h.copy.CellY) << i;
            EXPECT_EQ(now.Width, h.copy.Width) << i;
            EXPECT_EQ(now.PreSpacing, h.copy.PreSpacing) << i;
            EXPECT_EQ(now.BearingX, h.copy.BearingX) << i;
            EXPECT_EQ(now.AdvanceX, h.copy.AdvanceX) << i;
            EXPECT_FLOAT_EQ(now.U, static_cast<float>(now.CellX) / width) << i;
            EXPECT_FLOAT_EQ(now.V, static_cast<float>(now.CellY) / height) << i;
            EXPECT_TRUE(font->Cell(now) == h.texels) << i;
        }
        // Full at its largest size: the next letter takes the least recently used cell.
        clock.NextFrame();
        const fonts::FontGlyph* reused = font->GetGlyph(u'a');
        EXPECT_EQ(reused, held[0].glyph);
        EXPECT_EQ(font->GetTextureWidth(), font->GetLargestTextureWidth());
    }
}

TEST_F(FreetypeFontTest, ConfigureDropsThePlaceholdersOfMarkup) {
    std::unique_ptr<MemoryFreetypeFont> font = Load(20);
    EXPECT_EQ(font->GetGlyphTable().Find(0xA3), nullptr);
    const fonts::FontGlyph* pound = font->GetGlyph(0xA3);
    ASSERT_NE(pound, nullptr);
    EXPECT_FALSE(pound->Hidden);
    EXPECT_TRUE(font->GetUseShaders());
}

TEST_F(FreetypeFontTest, MissingCharactersGetTheMissingGlyphShape) {
    std::unique_ptr<MemoryFreetypeFont> font = Load(20);
    fonts::FontGlyph* glyph = font->GetGlyph(0xE123);  // private use: in no face
    font->PrepareGlyphs(true);
    EXPECT_FALSE(glyph->Pending);
    EXPECT_GT(glyph->AdvanceX, 0.0f);
}

TEST_F(FreetypeFontTest, FaceNamesFindFilesInAnyLetterCaseAndThroughAliases) {
    testsupport::TempDir system;
    const std::string sans = testsupport::TempDir::Read(std::string(kDejaVuFolder) + "/DejaVuSans.ttf");
    ASSERT_FALSE(sans.empty());
    system.Write("times.ttc", sans);
    system.Write("Mixed.otf", sans);
    fonts::FreetypeFont::SetSystemFontFolder(system.Path());

    std::unique_ptr<MemoryFreetypeFont> times = Load(20, "Times New Roman");
    EXPECT_EQ(times->GetFaceFile(), system.File("times.ttc"));
    std::unique_ptr<MemoryFreetypeFont> mixed = Load(20, "mixed");
    EXPECT_EQ(mixed->GetFaceFile(), system.File("Mixed.otf"));
    EXPECT_EQ(fonts::FreetypeFont::ResolveFaceAlias("TIMES NEW ROMAN"), "times");
    EXPECT_EQ(fonts::FreetypeFont::ResolveFaceAlias("Kozuka Gothic Pro B"), "KozGoPro-Bold");
    EXPECT_EQ(fonts::FreetypeFont::ResolveFaceAlias("arial"), "arial");
}

TEST_F(FreetypeFontTest, TheFontsFolderComesBeforeTheSystemFolder) {
    testsupport::TempDir work;
    const std::string sans = testsupport::TempDir::Read(std::string(kDejaVuFolder) + "/DejaVuSans.ttf");
    work.Write("fonts/dejavusans.otf", sans);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(work.Path().c_str()), 0);
    std::unique_ptr<MemoryFreetypeFont> font = Load(20, "dejavusans");
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(font->GetFaceFile(), "fonts/dejavusans.otf");
}

TEST_F(FreetypeFontTest, FacesAreFoundInTheFoldersBelowTheSystemFolder) {
    testsupport::TempDir system;
    const std::string sans = testsupport::TempDir::Read(std::string(kDejaVuFolder) + "/DejaVuSans.ttf");
    ASSERT_FALSE(sans.empty());
    system.Write("family/Deep.ttf", sans);
    system.Write("family/styles/Deeper.otf", sans);
    system.Write("Both.ttf", sans);
    system.Write("family/Both.ttf", sans);
    system.Write(".hidden/Secret.ttf", sans);
    fonts::FreetypeFont::SetSystemFontFolder(system.Path());

    struct Case {
        const char* face;
        std::string expected;  // empty: not found
    };
    const Case cases[] = {
        {"Deep", system.File("family/Deep.ttf")},
        {"deeper", system.File("family/styles/Deeper.otf")},
        {"Both", system.File("Both.ttf")},  // the folder itself comes first
        {"Secret", ""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MemoryFreetypeFont> font = Load(20, c.face);
        EXPECT_EQ(font->GetFaceFile(), c.expected) << c.face;
        EXPECT_EQ(font->HasFace(), !c.expected.empty()) << c.face;
    }

    // The real system folder: the DejaVu faces lie in a folder of their own.
    fonts::FreetypeFont::SetSystemFontFolder("/usr/share/fonts/truetype");
    std::unique_ptr<MemoryFreetypeFont> mono = Load(20, "DejaVuSansMono");
    EXPECT_EQ(mono->GetFaceFile(), std::string(kDejaVuFolder) + "/DejaVuSansMono.ttf");
}

TEST_F(FreetypeFontTest, AFileThatIsNotAFontIsPassedOver) {
    testsupport::TempDir work;
    work.Write("fonts/dejavusans.ttf", "this is no font file, only text");
    work.Write("fonts/broken.ttf", std::string(4096, '\x7F'));
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(work.Path().c_str()), 0);
    testsupport::LogCapture log;
    std::unique_ptr<MemoryFreetypeFont> sans = Load(20, "dejavusans");
    std::unique_ptr<MemoryFreetypeFont> broken = Load(20, "broken");
    ASSERT_EQ(chdir(previous), 0);

    // The system folder's face of the same name stands in.
    EXPECT_EQ(sans->GetFaceFile(), std::string(kDejaVuFolder) + "/DejaVuSans.ttf");
    EXPECT_NE(sans->GetGlyph(u'a'), nullptr);
    // Nothing else of that name: the font stays empty and draws nothing.
    EXPECT_TRUE(log.Contains("Failed to initialize font broken"));
    EXPECT_FALSE(broken->HasFace());
    graphics->ClearRecord();
    broken->DrawW(u"abc", math::Vec2(), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFF);
    EXPECT_TRUE(graphics->Draws().empty());
}

TEST_F(FreetypeFontTest, AFaceThatCannotBeFoundLeavesAnEmptyFont) {
    testsupport::LogCapture log;
    std::unique_ptr<MemoryFreetypeFont> font = Load(20, "no-such-face");
    EXPECT_TRUE(log.Contains("Failed to initialize font no-such-face"));
    EXPECT_FALSE(font->HasFace());
    EXPECT_EQ(font->GetGlyph(u'a'), nullptr);
    graphics->ClearRecord();
    font->DrawW(u"abc", math::Vec2(), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFF);
    EXPECT_TRUE(graphics->Draws().empty());
}

TEST_F(FreetypeFontTest, CharacterSetsChooseTheCharacterMap) {
    std::unique_ptr<MemoryFreetypeFont> font = Load(20);
    FT_Face face = font->GetPrimaryFace();
    ASSERT_NE(face, nullptr);
    const FT_CharMap chosen = face->charmap;
    fonts::FreetypeFont::SetCharMap(face, 0);
    fonts::FreetypeFont::SetCharMap(face, 1);
    EXPECT_EQ(face->charmap, chosen);
    // DejaVu has no Shift-JIS map: its Microsoft Unicode map is taken, without complaint.
    testsupport::LogCapture log;
    fonts::FreetypeFont::SetCharMap(face, 128);
    ASSERT_NE(face->charmap, nullptr);
    EXPECT_EQ(face->charmap->encoding, FT_ENCODING_UNICODE);
    EXPECT_EQ(face->charmap->platform_id, 3);
    EXPECT_FALSE(log.Contains("setting charmap"));
}

TEST_F(FreetypeFontTest, DrawsTextsLongerThanAThousandGlyphs) {
    std::unique_ptr<MemoryFreetypeFont> font = Load(12);
    std::u16string text;
    for (int i = 0; i < 300; ++i) text += u"word ";  // 1500 characters
    graphics->ClearRecord();
    font->DrawW(text, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), 0, 0xFFFFFFFF);
    size_t vertices = 0;
    for (const auto& draw : graphics->Draws()) vertices += draw.vertices.size();
    // Every character but the spaces dropped at line ends makes a quad.
    EXPECT_GT(vertices, 1200u * 6u);
    EXPECT_LE(vertices, 1500u * 6u);
}

// The cache texture is made with the first glyphs drawn, not when the font is set up: most
// fonts of a game are set up at its start and only some are shown on a screen.
TEST_F(FreetypeFontTest, TheTextureComesWithTheFirstGlyphDrawnAndAgainAfterARelease) {
    std::unique_ptr<MemoryFreetypeFont> font = Load(20);
    EXPECT_TRUE(font->texels.empty());
    EXPECT_EQ(font->creations, 0);
    font->GetGlyph(u'a');
    font->PrepareGlyphs(true);
    EXPECT_FALSE(font->texels.empty());
    EXPECT_EQ(font->creations, 1);
    font->GetGlyph(u'b');
    font->PrepareGlyphs(true);
    EXPECT_EQ(font->creations, 1);

    font->Release();
    EXPECT_FALSE(font->HasFace());
    EXPECT_TRUE(font->texels.empty());
    EXPECT_EQ(font->GetFreeCellCount(), 0u);
    font->Reload();
    EXPECT_TRUE(font->HasFace());
    EXPECT_TRUE(font->texels.empty());
    EXPECT_EQ(font->GetGlyphTable().Find(u'a'), nullptr);  // the cache starts over
    font->GetGlyph(u'a');
    font->PrepareGlyphs(true);
    EXPECT_FALSE(font->texels.empty());
    EXPECT_EQ(font->creations, 2);
}

TEST_F(FreetypeFontTest, TheLibraryLivesWhileAFontHoldsIt) {
    const int32_t before = fonts::FreetypeFont::GetLibraryUsers();
    {
        std::unique_ptr<MemoryFreetypeFont> one = Load(20);
        std::unique_ptr<MemoryFreetypeFont> two = Load(20);
        EXPECT_EQ(fonts::FreetypeFont::GetLibraryUsers(), before + 2);
        one->Configure("DejaVuSans", 0, 24, 500, 0, false);  // a font counts once
        EXPECT_EQ(fonts::FreetypeFont::GetLibraryUsers(), before + 2);
    }
    EXPECT_EQ(fonts::FreetypeFont::GetLibraryUsers(), before);
}

TEST_F(FreetypeFontTest, DeviceFontWithoutADeviceKeepsMetricsAndDrawsNothingFromTheCache) {
    testsupport::LogCapture log;
    fonts::DX9FreetypeFont font("device");
    font.Init("DejaVuSans", 0, 20, false, 500);
    font.Configure("DejaVuSans", 0, 20, 500, 0, false);
    fonts::FontGlyph* glyph = font.GetGlyph(u'a');
    font.PrepareGlyphs(true);
    EXPECT_TRUE(log.Contains("Unable to create Font texture : "));
    EXPECT_EQ(font.GetTexture(), nullptr);
    EXPECT_FALSE(glyph->Pending);
    EXPECT_GT(glyph->AdvanceX, 0.0f);
}

namespace {

// The width of the text in the face's own unhinted advances, pixels.
float FaceWidth(const std::string& path, int32_t height, const std::u16string& text) {
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    FT_New_Face(library, path.c_str(), 0, &face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height));
    float width = 0.0f;
    for (const char16_t c : text) {
        FT_Fixed advance = 0;
        FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING, &advance);
        width += static_cast<float>(advance) / 65536.0f;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return width;
}

}  // namespace

// A button label at the sizes the menu draws it: the glyph advances keep their fractions,
// so the word is as wide as the face says and no letter pair drifts a pixel apart.
TEST_F(FreetypeFontTest, LabelsKeepTheFacesFractionalAdvances) {
    const std::u16string label = u"Settings";
    for (int32_t height : {14, 18, 20, 24, 27, 36}) {
        SCOPED_TRACE(height);
        std::unique_ptr<MemoryFreetypeFont> font = Load(height);
        std::vector<fonts::FontGlyph*> glyphs;
        for (const char16_t c : label) glyphs.push_back(font->GetGlyph(c));
        font->PrepareGlyphs(true);
        float width = 0.0f;
        bool anyFraction = false;
        for (const fonts::FontGlyph* glyph : glyphs) {
            ASSERT_NE(glyph, nullptr);
            width += glyph->AdvanceX;
            anyFraction = anyFraction || glyph->AdvanceX != std::floor(glyph->AdvanceX);
        }
        EXPECT_NEAR(width, FaceWidth(font->GetFaceFile(), height, label), 0.01f);
        EXPECT_TRUE(anyFraction);
        // The pen is rounded once per glyph from the running sum: every gap is the face's
        // advance rounded one way or the other, never more than a pixel off.
        float pen = 0.0f;
        int32_t previous = 0;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const int32_t left = static_cast<int32_t>(std::floor(pen + 0.25f));
            if (i > 0) {
                EXPECT_LE(std::fabs(static_cast<float>(left - previous) - glyphs[i - 1]->AdvanceX), 1.0f);
            }
            previous = left;
            pen += glyphs[i]->AdvanceX;
        }
    }
}

}  // namespace freetype_font_test
