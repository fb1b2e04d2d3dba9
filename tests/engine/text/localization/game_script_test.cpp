/*
 * Runs whole language switches and font rebuilds against language tables and a Lua font script
 * written to a data folder. A test writes what it needs, lists the languages, calls SetupLanguage
 * or ResetFonts, and then reads the loaded strings, the line-break rules, the font manager, the
 * recorded hook calls or the log. Tables must be on disk before the listing, while the font script
 * can still be replaced afterwards. The font manager and the rules are shared by the whole
 * process, so the fixture resets both around each test.
 */
#include "engine/text/localization/game_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/strings/string_util.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/linebreak/rules.h"
#include "engine/text/localization/lang_manager.h"
#include "engine/text/localization/language_list.h"
#include "engine/text/localization/strman.h"
#include "tests/engine/text/localization/language_test_support.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/fonts/font_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using testing::ElementsAre;

// What a language switch tells the layers above, in order; edition variants replace the
// paths listed in variants.
class RecordingHooks : public lang::LanguageHooks {
public:
    void OnLanguageChanged() override { calls.push_back("OnLanguageChanged"); }
    void RefreshText() override { calls.push_back("RefreshText"); }
    void ApplyLanguage(const std::string& name) override { calls.push_back("ApplyLanguage " + name); }
    void SetEastAsian(bool on) override { calls.push_back(on ? "SetEastAsian on" : "SetEastAsian off"); }
    void RefreshFonts() override { calls.push_back("RefreshFonts"); }
    void ReloadLocalizedSamples() override { calls.push_back("ReloadLocalizedSamples"); }
    void ClearTexts() override { calls.push_back("ClearTexts"); }
    // Compares the whole path exactly and rewrites it in place on the first match. Without a match
    // the path stays as it came and false tells the caller to keep it.
    bool FindVariantFile(std::string& path) override {
        for (const auto& [from, to] : variants) {
            if (path == from) {
                path = to;
                return true;
            }
        }
        return false;
    }

    // Grows over all switches of a test, so a test that looks at positions clears it before the
    // switch it checks.
    std::vector<std::string> calls;
    // Pairs of requested path and replacement. Empty unless a test fills it, so no path is
    // replaced by default.
    std::vector<std::pair<std::string, std::string>> variants;
};

// One script covers the ways a set is found: "english" plus the suffix "_hd" selects english_hd,
// french and japanese borrow another set through MapTo, and default serves an empty language name.
// The faces and heights differ between sets so that a test can tell from the font alone which set
// was used.
const char* const kFonts = R"(
FONTS = {
    english = { CharSet = 0, LineSpace = 3, HeightCalculationMethod = 2,
        { Name = "Default", Face = "sans", Height = 20, Highlights = { { 1, 0, 0, 1 }, { 0, 0, 1, 1 } } },
        { Name = "Title", MapTo = "Default", Highlight = { 0, 1, 0, 1 } },
        { Name = "Styled", Face = "Serif", File = "SerifFile", Width = 8, Height = 30, Weight = 700,
          HasDropShadow = true, Border = true, BorderColor = { 1, 0, 0, 1 }, BorderThickness = 2.5,
          Color = { 0, 1, 0, 1 }, Hinting = 7, LineSpace = 9, LinePreOffset = 4, BaseLineYType = 1 },
        { Name = "Sharp", Face = "sans", Hinting = -1 },
        { Name = "Extra", Face = "sans", IsLocFont = true },
        { Name = "Digits", Bitmap = "fonts/digits.lua", LineSpace = 5, LinePreOffset = 6 },
    },
    english_hd = { { Name = "Default", Face = "sans", Height = 40 } },
    french = { MapTo = "english" },
    japanese = { MapTo = "EastAsia_Fonts", BaseLanguage = "japanese" },
    EastAsia_Fonts = { { Name = "Default", Face = "gothic", Height = 22 } },
    default = { { Name = "Default", Face = "fallback", Height = 10 } },
}
)";

// Makes a test font for a Bitmap entry, so no bitmap file has to exist: no test here writes
// fonts/digits.lua.
std::unique_ptr<fonts::Font> MakeBitmapFont(const std::string& name) { return std::make_unique<fonttest::TestFont>(name); }

class GameScriptTest : public ::testing::Test {
protected:
    // The creator has to be in place before the first switch, because fonts are made during it.
    // Setting the rules to english keeps a language left by an earlier test from showing through.
    GameScriptTest() {
        for (const char* name : {"english", "french", "japanese"}) m_data.AddTable(name);
        m_data.WriteFonts(kFonts);
        fonts::FontManager::SetBitmapFontCreator(MakeBitmapFont);
        lang::Rules::Instance().SetLanguage("english");
    }

    // The body runs before the members are destroyed, so the fonts are shut down while m_graphics
    // still exists.
    ~GameScriptTest() override {
        fonts::FontManager::Instance().Shutdown();
        fonts::FontManager::SetBitmapFontCreator(nullptr);
        lang::Rules::Instance().SetLanguage("english");
    }

    // Lists the tables written so far and registers the hooks.
    void Start() {
        m_languages.ListLanguages("localization/*.bin", "fonts/fonts.lua");
        m_script.SetHooks(&m_hooks);
    }

    // Null means that no font has the name. An alias yields the font it maps to, so Title and
    // Default give the same pointer.
    fonts::Font* Get(const std::string& name) { return fonts::FontManager::Instance().GetFont(name); }
    // Tells which table is loaded, since the tables made by AddTable answer this key with their
    // own language name. The empty default comes back when the key is missing.
    std::u16string LanguageText() { return m_strings.Get("LANGUAGE_NAME", u""); }

    // Declared first, so it is set up before the other members and outlives them.
    fonttest::ScopedFontGraphics m_graphics;
    langtest::DataFolder m_data;
    lang::StrMan m_strings;
    lang::LangManager m_languages;
    // Built from the two members above, which therefore have to be declared before it.
    lang::GameScript m_script{m_strings, m_languages};
    RecordingHooks m_hooks;
    testsupport::LogCapture m_log;
};

TEST_F(GameScriptTest, SetupLanguageLoadsTheTableAndTellsEveryLayerInOrder) {
    Start();
    m_script.SetupLanguage("ENGLISH", "");

    EXPECT_EQ(m_strings.GetLanguageFile(), "localization/english.bin");
    EXPECT_EQ(LanguageText(), u"english");
    EXPECT_EQ(lang::Rules::Instance().GetLanguage(), "english");
    EXPECT_EQ(m_languages.GetFontLanguage(), "english");
    // Pins the complete sequence, repeats included: ApplyLanguage and ReloadLocalizedSamples come
    // once before SetEastAsian and once after it. ElementsAre fails on a missing, additional or
    // reordered call. The switching test below relies on SetEastAsian being the fifth call.
    EXPECT_THAT(m_hooks.calls,
                ElementsAre("RefreshText", "OnLanguageChanged", "ApplyLanguage english", "ReloadLocalizedSamples",
                            "SetEastAsian off", "ApplyLanguage english", "ReloadLocalizedSamples", "RefreshFonts",
                            "ClearTexts"));
    ASSERT_NE(Get("Default"), nullptr);
    EXPECT_EQ(fonts::FontManager::Instance().GetDefaultFont(), Get("Default"));
}

// Reads the english set of kFonts back entry by entry. A value the entry leaves out comes from the
// language's settings or from the font's plain default, and an entry's own value wins over both.
TEST_F(GameScriptTest, FontEntriesConfigureEveryKindOfFont) {
    Start();
    m_script.SetupLanguage("english", "");

    fonts::Font* normal = Get("Default");
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->GetFace(), "sans");
    EXPECT_EQ(normal->GetHeight(), 20);
    // The entry has no Weight, so 500 is the default, as are the hinting of 0 and the border
    // thickness of 1 below.
    EXPECT_EQ(normal->GetWeight(), 500);
    EXPECT_EQ(normal->GetLineSpace(), 3);       // the language's
    EXPECT_EQ(normal->GetBaseLineYType(), 2);   // the language's height method
    EXPECT_EQ(normal->GetHinting(), 0);
    EXPECT_EQ(normal->GetBorderThickness(), 1.0f);
    // The alias's highlight (green) replaced the font's own default yellow; the list grew
    // by the entry's colours.
    EXPECT_EQ(Get("Title"), normal);
    // Script colours are red, green, blue, alpha from 0 to 1 and are packed with alpha on top: {
    // 0, 1, 0, 1 } becomes 0xFF00FF00.
    EXPECT_EQ(normal->GetHighlight(), 0xFF00FF00u);
    EXPECT_THAT(normal->GetHighlights(), ElementsAre(0xFFFF0000u, 0xFF0000FFu));

    fonts::Font* styled = Get("Styled");
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(styled->GetFace(), "Serif");  // configured with Face after being made with File
    EXPECT_EQ(styled->GetWidth(), 8);
    EXPECT_EQ(styled->GetHeight(), 30);
    EXPECT_EQ(styled->GetWeight(), 700);
    EXPECT_TRUE(styled->HasDropShadow());
    EXPECT_TRUE(styled->GetBorder());
    EXPECT_EQ(styled->GetBorderColor(), 0xFFFF0000u);
    EXPECT_EQ(styled->GetBorderThickness(), 2.5f);
    // The text colour is kept as a vector, not packed: x is red and y is green.
    EXPECT_EQ(styled->GetColor().y, 1.0f);
    EXPECT_EQ(styled->GetColor().x, 0.0f);
    EXPECT_EQ(styled->GetHinting(), 0);  // 7 is no hinting mode
    EXPECT_EQ(styled->GetLineSpace(), 9);
    EXPECT_EQ(styled->GetLinePreOffset(), 4);
    EXPECT_EQ(styled->GetBaseLineYType(), 1);
    // Styled sets no highlight and nothing maps to it, so it still has the default yellow.
    EXPECT_EQ(styled->GetHighlight(), 0xFFFFFF00u);

    ASSERT_NE(Get("Sharp"), nullptr);
    // A negative mode is accepted here, while the 7 of Styled fell back to 0.
    EXPECT_EQ(Get("Sharp")->GetHinting(), -1);
    EXPECT_NE(Get("Extra"), nullptr);  // three languages: the translated game's font is made

    fonts::Font* digits = Get("Digits");
    ASSERT_NE(digits, nullptr);
    // For a bitmap font the face reads back as the path of its file.
    EXPECT_EQ(digits->GetFace(), "fonts/digits.lua");
    // The entry's own 5 wins over the language's 3.
    EXPECT_EQ(digits->GetLineSpace(), 5);
    EXPECT_EQ(digits->GetLinePreOffset(), 6);
}

// The cases run on one manager and each starts from the fonts the previous one left, so the set of
// one switch has to be gone after the next. The suffix is appended to the language name to find
// the set: "english" with "_hd" gives english_hd.
TEST_F(GameScriptTest, SwitchingRebuildsTheNamedFontsAndKeepsTheOthers) {
    Start();
    m_script.SetupLanguage("english", "");
    // No font set names this font, so a rebuild must leave it alone; the same pointer is expected
    // after each switch.
    fonts::Font* kept = fonts::FontManager::Instance().AddFont("Kept", "face", 0, 12, false, 500, 0, 0);
    ASSERT_NE(kept, nullptr);

    struct Case {
        const char* language;
        const char* suffix;
        const char16_t* text;
        const char* face;
        int32_t height;
        int32_t lineSpace;
        bool eastAsian;
    };
    // The line space follows the language and not the set its fonts come from. French draws with
    // english's fonts but has 0, having no settings of its own; english_hd has no LineSpace, yet
    // the english record still gives 3; japanese gets 2 from its preset.
    const Case cases[] = {
        {"french", "", u"french", "sans", 20, 0, false},  // english's fonts with french's settings
        {"english", "_hd", u"english", "sans", 40, 3, false},
        {"Japanese", "", u"japanese", "gothic", 22, 2, true},
        {"english", "_none", u"english", "sans", 20, 3, false},  // no such set: the language's own
    };
    for (const Case& c : cases) {
        // Makes index 4 below count from the start of this switch.
        m_hooks.calls.clear();
        m_script.SetupLanguage(c.language, c.suffix);
        EXPECT_EQ(LanguageText(), c.text) << c.language;
        fonts::Font* font = Get("Default");
        ASSERT_NE(font, nullptr) << c.language;
        EXPECT_EQ(font->GetFace(), c.face) << c.language;
        EXPECT_EQ(font->GetHeight(), c.height) << c.language;
        EXPECT_EQ(font->GetLineSpace(), c.lineSpace) << c.language;
        EXPECT_EQ(fonts::FontManager::Instance().GetDefaultFont(), font);
        // Fifth call of a switch, after RefreshText, OnLanguageChanged, ApplyLanguage and
        // ReloadLocalizedSamples.
        EXPECT_EQ(m_hooks.calls[4], c.eastAsian ? "SetEastAsian on" : "SetEastAsian off") << c.language;
        EXPECT_EQ(Get("Kept"), kept) << c.language;
    }
    // The last case was english. Index 0 is also what an unknown language gets, so japanese with 6
    // follows to show that the index really moves.
    EXPECT_EQ(lang::GetCurrentLanguageIndex(), 0);
    m_script.SetupLanguage("japanese", "");
    EXPECT_EQ(lang::GetCurrentLanguageIndex(), 6);
}

// Covers a name without a table, names that step upwards, an absolute path and an empty name.
// localization/../localization/french.bin leads to a table that exists, so english afterwards
// shows that the name itself is refused and not that the file was missing.
TEST_F(GameScriptTest, UnreadableOrUnsafeLanguagesFallBackToTheDefault) {
    const std::string outside = m_data.Dir().File("localization/french.bin");  // absolute
    Start();
    for (const std::string& name : {std::string("klingon"), std::string("../localization/french"),
                                    std::string("localization/../localization/french.bin"), outside,
                                    std::string("")}) {
        m_log.Clear();
        m_strings.Clear();
        // Starts each round from french, so the english text and rules checked below can only come
        // from the fallback.
        m_script.SetupLanguage("french", "");
        ASSERT_EQ(LanguageText(), u"french");

        m_script.SetupLanguage(name, "");
        const std::string lower = util::ToLower(name);
        // The message quotes the name in lower case, as the switch converts it first. This matters
        // for the absolute path, whose folders may contain capitals.
        EXPECT_TRUE(m_log.Contains("Could not load language " + lower + " !!! File corrupt?")) << name;
        EXPECT_TRUE(m_log.Contains("Defaulting to default language english")) << name;
        EXPECT_EQ(LanguageText(), u"english") << name;
        EXPECT_EQ(lang::Rules::Instance().GetLanguage(), "english") << name;
        EXPECT_EQ(m_languages.GetFontLanguage(), "english") << name;
    }
}

TEST_F(GameScriptTest, ANameWithAFolderIsATablePathInsideTheData) {
    // These four bytes are enough for the table to load without an error; it holds no texts.
    m_data.Dir().Write("more/extra.bin", std::string("bcol"));
    Start();
    m_script.SetupLanguage("More/Extra.BIN", "");
    EXPECT_FALSE(m_log.Contains("Could not load language"));
    EXPECT_EQ(m_strings.GetLanguageFile(), "more/extra.bin");
    // The whole lower-case path becomes the language name; it is not cut down to "extra".
    EXPECT_EQ(lang::Rules::Instance().GetLanguage(), "more/extra.bin");
}

// The language stored is the one that ended up loaded: klingon has no table, so english is written
// in its place.
TEST_F(GameScriptTest, TheLanguageIsStoredInTheSaveHeader) {
    savetest::TestHost host(m_data.Dir().Path());
    savetest::LegacyStore store(host);
    save::GameRMS::SetInstance(&store);
    Start();
    m_script.SetupLanguage("French", "");
    m_script.SetupLanguage("klingon", "");
    // The store is a local object, so the global pointer is reset before the checks. No ASSERT
    // stands between setting and resetting it, so an early return cannot leave it pointing at a
    // dead object.
    save::GameRMS::SetInstance(nullptr);

    EXPECT_THAT(host.languages, ElementsAre("french", "english"));
    EXPECT_EQ(store.GetLanguage(), "english");
}

// Extra is marked IsLocFont and is made only when more than one language is listed. Adding a font
// of that name first shows that the old one goes even though nothing replaces it.
TEST_F(GameScriptTest, TranslatedGameFontsAreLeftOutWithASingleLanguage) {
    fonts::FontManager::Instance().AddFont("Extra", "face", 0, 12, false, 500, 0, 0);
    // The fixture's folder holds three tables, so a separate manager lists a folder with just one.
    lang::LangManager single;
    m_data.Dir().Write("single/english.bin", std::string("bcol"));
    single.ListLanguages("single/*.bin", "fonts/fonts.lua");
    lang::GameScript script(m_strings, single);
    script.ResetFonts("fonts/fonts.lua", "english", "");
    EXPECT_EQ(Get("Extra"), nullptr);  // removed all the same
    // Sharp comes from the same set without the mark; its presence proves that the set was built
    // and Extra was skipped on purpose.
    EXPECT_NE(Get("Sharp"), nullptr);
}

// The face "fallback" occurs only in the default set, so it identifies the set that was chosen.
TEST_F(GameScriptTest, AnEmptyLanguageUsesTheDefaultSet) {
    Start();
    m_script.ResetFonts("fonts/fonts.lua", "", "");
    ASSERT_NE(Get("Default"), nullptr);
    EXPECT_EQ(Get("Default")->GetFace(), "fallback");
}

// The font script and the bitmap files are looked up separately. The gold script still names
// fonts/digits.lua, and that path is replaced by a second lookup.
TEST_F(GameScriptTest, EditionVariantsReplaceTheFontsFileAndBitmapFiles) {
    m_data.Dir().Write("fonts/fonts_gold.lua",
                       "FONTS = { english = { { Name = 'Default', Face = 'gold', Height = 33 },"
                       "                      { Name = 'Digits', Bitmap = 'fonts/digits.lua' } } }");
    m_hooks.variants = {{"fonts/fonts.lua", "fonts/fonts_gold.lua"}, {"fonts/digits.lua", "fonts/digits_gold.lua"}};
    Start();
    m_script.SetupLanguage("english", "");
    ASSERT_NE(Get("Default"), nullptr);
    EXPECT_EQ(Get("Default")->GetFace(), "gold");
    ASSERT_NE(Get("Digits"), nullptr);
    EXPECT_EQ(Get("Digits")->GetFace(), "fonts/digits_gold.lua");
}

// The old fonts may go only after the new set has been found. The same pointers must therefore
// survive each failure, and no hook may be called.
TEST_F(GameScriptTest, ABrokenFontSetChangesNoFont) {
    Start();
    m_script.SetupLanguage("english", "");
    fonts::Font* before = Get("Default");

    struct Case {
        const char* lua;  // null: no file
        const char* language;
        const char* message;
    };
    // From a missing file to a missing set. With MapTo the message names the target, "missing",
    // and not the english that was asked for; the last script has neither klingon nor a default
    // set.
    const Case cases[] = {
        {nullptr, "english", "Unable to load font data fonts/fonts.lua!"},
        {"FONTS = nil", "english", "Unable to load font data fonts/fonts.lua. No active FONTS object!"},
        {"FONTS = { english = { MapTo = 'missing' } }", "english",
         "Unable to load font data fonts/fonts.lua. No active language missing!"},
        {"FONTS = { english = {} }", "klingon", "Unable to load font data fonts/fonts.lua. No active language klingon!"},
    };
    for (const Case& c : cases) {
        // Removes the script of the previous round, so the null case really finds no file.
        std::remove("fonts/fonts.lua");
        if (c.lua) m_data.WriteFonts(c.lua);
        m_log.Clear();
        m_hooks.calls.clear();
        m_script.ResetFonts("fonts/fonts.lua", c.language, "");
        EXPECT_TRUE(m_log.Contains(c.message)) << m_log.Text();
        EXPECT_EQ(Get("Default"), before);
        EXPECT_EQ(fonts::FontManager::Instance().GetDefaultFont(), before);
        EXPECT_TRUE(m_hooks.calls.empty());
    }
}

}  // namespace
