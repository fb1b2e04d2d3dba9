#include "engine/text/fonts/font_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "engine/text/fonts/font.h"
#include "tests/support/fonts/font_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using fonttest::QuadsOf;
using fonttest::TestFont;
using testing::ElementsAre;

class FontManagerTest : public testing::Test {
protected:
    // Only the name and height matter to most tests. The last argument, 0 here, is the base line
    // type, which the first test sets to 3 and reads back.
    fonts::Font* Add(const std::string& name, int32_t height = 20) {
        return manager.AddFont(name, "face", 0, height, false, 500, 0, 0);
    }

    // Declared before the manager and so destroyed after it: fonts the manager still holds at the
    // end of a test go while the graphics are still there.
    fonttest::ScopedFontGraphics graphics;
    fonts::FontManager manager;
};

TEST_F(FontManagerTest, AddingAnExistingNameReturnsTheFontUnchanged) {
    fonts::Font* font = manager.AddFont("SmallFont", "one", 0, 20, false, 500, 0, 3);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetFace(), "one");
    EXPECT_EQ(font->GetHeight(), 20);
    EXPECT_EQ(font->GetBaseLineYType(), 3);
    EXPECT_EQ(manager.AddFont("SMALLFONT", "two", 0, 30, false, 500, 0, 0), font);
    EXPECT_EQ(font->GetHeight(), 20);
    EXPECT_EQ(manager.GetFont("smallfont"), font);
    // The second AddFont never reached the renderer, and the name was passed on in the caller's
    // spelling.
    EXPECT_THAT(graphics->RequestedNames(), ElementsAre("SmallFont"));
    // A taken name wins over a new alias: the existing font comes back although no "Other" exists.
    EXPECT_EQ(manager.AddFontAlias("smallFont", "Other"), font);
}

TEST_F(FontManagerTest, NoFontForEmptyNamesOrFacesOrWhenTheRendererMakesNone) {
    EXPECT_EQ(manager.AddFont("", "face", 0, 20, false, 500, 0, 0), nullptr);
    EXPECT_EQ(manager.AddFont("Name", "", 0, 20, false, 500, 0, 0), nullptr);
    // A renderer that makes nothing must not leave an entry behind, hence the count of 0 below.
    graphics->SetFontFactory([](const std::string&) -> fonts::Font* { return nullptr; });
    EXPECT_EQ(Add("Name"), nullptr);
    EXPECT_EQ(manager.GetFontCount(), 0u);
}

TEST_F(FontManagerTest, AliasResolvesOnceItsTargetExistsAndAgainAfterItGoes) {
    // The result is null because "Big" is missing, yet the alias is recorded and starts to work
    // once "Big" is added.
    EXPECT_EQ(manager.AddFontAlias("Title", "Big"), nullptr);
    EXPECT_EQ(manager.GetFont("Title"), nullptr);
    fonts::Font* big = Add("Big");
    EXPECT_EQ(manager.GetFont("title"), big);

    // The counter is static and carries over between tests, so only the difference counts.
    const int destroyedBefore = TestFont::destroyed;
    manager.RemoveFont("BIG");
    EXPECT_EQ(TestFont::destroyed, destroyedBefore + 1);  // the entry's font goes with it
    EXPECT_EQ(manager.GetFont("Title"), nullptr);
    EXPECT_EQ(manager.GetFontCount(), 1u);  // the alias stays

    // The different height proves that the alias gives the new font, even if it were allocated at
    // the old one's address.
    fonts::Font* bigger = Add("Big", 40);
    EXPECT_EQ(manager.GetFont("Title"), bigger);
    EXPECT_EQ(manager.GetFont("Title")->GetHeight(), 40);
}

TEST_F(FontManagerTest, RemovingAFontClearsEveryPointerToIt) {
    fonts::Font* font = Add("Main");
    manager.AddFontAlias("Second", "Main");
    manager.AddFontAlias("Third", "Second");
    // Both aliases are looked up before the removal, so that they have already resolved to the
    // font when it goes.
    ASSERT_EQ(manager.GetFont("Second"), font);
    ASSERT_EQ(manager.GetFont("Third"), font);  // resolved through the resolved alias
    manager.SetDefaultFont(font);
    manager.PrintfFont(font, math::Vec2(0.1f, 0.1f), "queued");

    manager.RemoveFont("Main");
    EXPECT_EQ(manager.GetDefaultFont(), nullptr);
    // The queued print stays in the queue and only loses its font. Printf leaves the same null in
    // its entries.
    EXPECT_EQ(manager.GetPrintQueue()[0].font, nullptr);
    EXPECT_EQ(manager.GetFont("Second"), nullptr);
    EXPECT_EQ(manager.GetFont("Third"), nullptr);
}

TEST_F(FontManagerTest, RemovingAnAliasKeepsItsTarget) {
    fonts::Font* font = Add("Main");
    manager.AddFontAlias("Second", "Main");
    // Resolves the alias first, so its removal is tested while it refers to a font that "Main"
    // owns.
    manager.GetFont("Second");
    const int destroyedBefore = TestFont::destroyed;
    manager.RemoveFont("Second");
    EXPECT_EQ(TestFont::destroyed, destroyedBefore);
    EXPECT_EQ(manager.GetFont("Main"), font);
    EXPECT_EQ(manager.GetFont("Second"), nullptr);
}

TEST_F(FontManagerTest, BitmapFontsNeedTheirCreator) {
    testsupport::LogCapture log;
    EXPECT_EQ(manager.AddBitmapFont("Digits", "fonts/digits.lua"), nullptr);
    EXPECT_TRUE(log.Contains("No bitmap fonts can be made"));

    // The creator is static, shared by every manager. It is reset before the first assertion on
    // the result, because a failing ASSERT leaves the test and would let the creator reach later
    // tests.
    fonts::FontManager::SetBitmapFontCreator(
        [](const std::string& name) -> std::unique_ptr<fonts::Font> { return std::make_unique<TestFont>(name); });
    fonts::Font* font = manager.AddBitmapFont("Digits", "fonts/digits.lua");
    fonts::FontManager::SetBitmapFontCreator(nullptr);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetFace(), "fonts/digits.lua");
    EXPECT_EQ(font->GetWeight(), 900);
    // The creator is gone again by now, so an existing name must be found before a creator is
    // asked for.
    EXPECT_EQ(manager.AddBitmapFont("digits", "other.lua"), font);
    fonts::Font* freetype = Add("Body");
    EXPECT_EQ(manager.AddBitmapFont("Body", "x.lua"), freetype);  // whatever kind it is
}

TEST_F(FontManagerTest, PrintQueueKeepsColoursAndFonts) {
    fonts::Font* font = Add("Main");
    manager.Printf(math::Vec2(0.1f, 0.2f), "%d apples", 3);
    manager.PrintfColor(math::Vec2(0.0f, 0.0f), 0xFF00FF00, "green");
    // Applies to prints queued afterwards; each entry keeps the colour it was queued with.
    manager.SetPrintColour(0xFF0000FF);
    manager.PrintfFont(font, math::Vec2(0.0f, 0.0f), "%s", "blue");
    const auto& queue = manager.GetPrintQueue();
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].text, "3 apples");
    EXPECT_EQ(queue[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(queue[0].font, nullptr);
    EXPECT_FLOAT_EQ(queue[0].position.y, 0.2f);
    EXPECT_EQ(queue[1].colour, 0xFF00FF00u);
    EXPECT_EQ(queue[2].colour, 0xFF0000FFu);
    EXPECT_EQ(queue[2].font, font);
}

TEST_F(FontManagerTest, PrintfHasNoLengthLimit) {
    const std::string text(5000, 'x');
    manager.Printf(math::Vec2(), "%s!", text.c_str());
    EXPECT_EQ(manager.GetPrintQueue()[0].text.size(), 5001u);
}

TEST_F(FontManagerTest, CentredPrintsNeedAFontToMeasureWith) {
    manager.PrintfCentered(math::Vec2(0.5f, 0.5f), "abcd");
    EXPECT_FLOAT_EQ(manager.GetPrintQueue()[0].position.x, 0.5f);  // no default font: as given

    fonts::Font* font = Add("Main");
    manager.SetDefaultFont(font);
    manager.PrintfCentered(math::Vec2(0.5f, 0.5f), "abcd");
    // Measured 41 x 21 pixels on the 1000 x 500 screen.
    EXPECT_FLOAT_EQ(manager.GetPrintQueue()[1].position.x, 0.5f - 0.0205f);
    // Centring moves the text back by half its size as a fraction of the screen: 20.5 / 1000 =
    // 0.0205 across and 10.5 / 500 = 0.021 down.
    EXPECT_FLOAT_EQ(manager.GetPrintQueue()[1].position.y, 0.5f - 0.021f);
    // The default font did the measuring but is not stored, whereas PrintfCenteredFont given null
    // stores the default font itself.
    EXPECT_EQ(manager.GetPrintQueue()[1].font, nullptr);

    fonts::Font* other = Add("Other");
    manager.PrintfCenteredFont(nullptr, math::Vec2(0.5f, 0.5f), "abcd");
    EXPECT_EQ(manager.GetPrintQueue()[2].font, font);
    manager.PrintfCenteredFont(other, math::Vec2(0.5f, 0.5f), "abcd");
    EXPECT_EQ(manager.GetPrintQueue()[3].font, other);
}

TEST_F(FontManagerTest, RenderCacheWithoutFontsOnlyComplains) {
    testsupport::LogCapture log;
    manager.Printf(math::Vec2(), "text");
    manager.RenderCache();
    EXPECT_TRUE(log.Contains("Invalid default font!"));
    EXPECT_TRUE(log.Contains("No valid fonts!!"));
    EXPECT_EQ(manager.GetPrintQueue().size(), 1u);  // kept for a later frame
}

TEST_F(FontManagerTest, RenderCacheFallsBackToSmallFontThenAnyFont) {
    fonts::Font* any = Add("Body");
    {
        testsupport::LogCapture log;
        manager.RenderCache();
        EXPECT_EQ(log.Count("Invalid default font!"), 1);
        EXPECT_EQ(manager.GetDefaultFont(), any);
    }
    // Clearing the default makes RenderCache choose again. "SmallFont" now wins although "Body"
    // was added earlier.
    manager.SetDefaultFont(nullptr);
    fonts::Font* small = Add("SmallFont");
    manager.RenderCache();
    EXPECT_EQ(manager.GetDefaultFont(), small);
}

TEST_F(FontManagerTest, RenderCacheDrawsTheQueueAndResetsThePrintColour) {
    fonts::Font* font = Add("Main");
    manager.SetDefaultFont(font);
    manager.SetPrintColour(0xFF0000FF);
    manager.Printf(math::Vec2(0.0f, 0.0f), "ab");
    manager.PrintfColor(math::Vec2(0.0f, 0.5f), 0xFF00FF00, "c");
    graphics->ClearRecord();
    manager.RenderCache();
    const auto quads = QuadsOf(*graphics);
    // One quad per letter in queue order: "a", "b", then "c" at index 2.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].colour, 0xFF0000FFu);
    EXPECT_EQ(quads[2].colour, 0xFF00FF00u);
    // 0.5 of the 500 pixel height is 250, less half a pixel.
    EXPECT_FLOAT_EQ(quads[2].top, 249.5f);
    EXPECT_TRUE(manager.GetPrintQueue().empty());
    EXPECT_EQ(manager.GetPrintColour(), 0xFFFFFFFFu);
}

TEST_F(FontManagerTest, ReloadKeepsLineSpacing) {
    fonts::Font* font = Add("Main");
    font->SetLineSpace(4);
    font->SetLinePreOffset(7);
    manager.ReloadFonts();  // no default font: nothing happens
    manager.SetDefaultFont(font);
    manager.ReloadFonts();
    EXPECT_EQ(font->GetLineSpace(), 4);
    EXPECT_EQ(font->GetLinePreOffset(), 7);
}

TEST_F(FontManagerTest, ShutdownReleasesAndDestroysEveryFont) {
    Add("One");
    Add("Two");
    // An alias owns no font, so three names lead to only two destructions.
    manager.AddFontAlias("Three", "One");
    manager.SetDefaultFont(manager.GetFont("One"));
    const int destroyedBefore = TestFont::destroyed;
    EXPECT_TRUE(manager.Shutdown());
    EXPECT_EQ(TestFont::destroyed, destroyedBefore + 2);
    EXPECT_EQ(manager.GetFontCount(), 0u);
    EXPECT_EQ(manager.GetDefaultFont(), nullptr);
}

// The font files of the current folder's "fonts" subfolder are registered at start-up.
class FontManagerInitTest : public FontManagerTest {
protected:
    // The files are looked for relative to the current folder, so the test moves into its own
    // temporary one. The .txt file must be ignored, which is why two registrations are expected.
    void SetUp() override {
        dir.Write("fonts/b.ttf", "x");
        dir.Write("fonts/a.otf", "x");
        dir.Write("fonts/c.txt", "x");
        ASSERT_NE(getcwd(m_previous, sizeof(m_previous)), nullptr);
        ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time dir goes.
    void TearDown() override { ASSERT_EQ(chdir(m_previous), 0); }

    testsupport::TempDir dir;

private:
    char m_previous[4096] = {};
};

TEST_F(FontManagerInitTest, RegistersTheFontFilesAndMakesTheDefaultFont) {
    testsupport::LogCapture log;
    EXPECT_TRUE(manager.Init("arial", 16, 24));
    EXPECT_EQ(log.Count("Successfully addded font resource: "), 2);
    const std::string text = log.Text();
    // The .ttf is named "b" and the .otf "a", so plain alphabetical order would fail the check
    // below.
    const size_t ttf = text.find("Successfully addded font resource: fonts/b.ttf !!");
    const size_t otf = text.find("Successfully addded font resource: fonts/a.otf !!");
    ASSERT_NE(ttf, std::string::npos);
    ASSERT_NE(otf, std::string::npos);
    EXPECT_LT(ttf, otf);  // every *.ttf before every *.otf
    fonts::Font* font = manager.GetDefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(manager.GetFont("Default"), font);
    EXPECT_EQ(font->GetFace(), "arial");
    EXPECT_EQ(font->GetWeight(), 500);
    EXPECT_EQ(font->GetHeight(), 24);
    EXPECT_TRUE(manager.Shutdown());
}

// Having no default font is no failure: Init still returns true and adds no entry.
TEST_F(FontManagerInitTest, WithoutADefaultFaceThereIsNoDefaultFont) {
    EXPECT_TRUE(manager.Init("", 16, 24));
    EXPECT_EQ(manager.GetDefaultFont(), nullptr);
    EXPECT_EQ(manager.GetFontCount(), 0u);
}

}  // namespace
