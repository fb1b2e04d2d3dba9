/*
 * Checks how language records are built from the table files found on disk and the FONTS entries
 * of a Lua script, and how lookups answer from them. The tests write tables and script first and
 * then list them, since listing fills the records. Languages without usable settings get plain
 * values: character set 1, line space 0, not east-asian and their own name as base.
 */
#include "engine/text/localization/lang_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/text/localization/language_test_support.h"

namespace {

using Info = lang::LangManager::LangInfo;

class LangManagerTest : public ::testing::Test {
protected:
    void List() { m_languages.ListLanguages("localization/*.bin", "fonts/fonts.lua"); }

    const Info& Record(const std::string& name) {
        const Info* info = m_languages.Find(name);
        EXPECT_NE(info, nullptr) << name;
        // EXPECT_NE does not stop the test, so a missing record still needs a valid object to
        // refer to. It is static because a reference to it is returned.
        static const Info none;
        return info ? *info : none;
    }

    langtest::DataFolder m_data;
    lang::LangManager m_languages;
};

// A MapTo that starts with EastAsia, in any case, makes a language east-asian. The base language
// then picks a preset: chinese_s finds 136 through its base "chinese", while taiwanese has no
// BaseLanguage and finds 134 by its own name. kor_big has its own CharSet, so the preset's line
// space of 2 is dropped as well.
TEST_F(LangManagerTest, ReadsEachLanguagesSettingsWithTheirDefaults) {
    struct Case {
        const char* name;
        const char* entry;  // Lua table body, or null for no entry
        const char* baseLanguage;
        int32_t charSet;
        int32_t lineSpace;
        bool eastAsian;
        int32_t heightMethod;
    };
    const Case cases[] = {
        {"english", "CharSet = 0, LineSpace = 4, HeightCalculationMethod = 2", "english", 0, 4, false, 2},
        // A line space counts only together with a character set of the entry's own.
        {"german", "LineSpace = 4", "german", 1, 0, false, 0},
        {"chinese_s", "MapTo = 'EastAsia_Fonts', BaseLanguage = 'chinese'", "chinese", 136, 2, true, 0},
        {"taiwanese", "MapTo = 'eastasia_fonts'", "taiwanese", 134, 2, true, 0},
        {"japanese", "MapTo = 'EASTASIA'", "japanese", 128, 2, true, 0},
        {"korean", "MapTo = 'EastAsia_Fonts', HeightCalculationMethod = 1", "korean", 129, 2, true, 1},
        // East-asian without a preset keeps the plain values; an own CharSet wins over the preset.
        {"thai", "MapTo = 'EastAsia_Fonts'", "thai", 1, 0, true, 0},
        {"kor_big", "MapTo = 'EastAsia_Fonts', BaseLanguage = 'korean', CharSet = 0", "korean", 0, 0, true, 0},
        // A MapTo to a western set is not east-asian.
        {"french", "MapTo = 'english'", "french", 1, 0, false, 0},
    };
    // Built from the cases themselves, so each table has exactly the entry its case describes.
    std::string lua = "FONTS = {\n";
    for (const Case& c : cases) {
        m_data.AddTable(c.name);
        lua += std::string(c.name) + " = { " + c.entry + " },\n";
    }
    m_data.WriteFonts(lua + "}\n");
    List();

    ASSERT_EQ(m_languages.GetCount(), std::size(cases));
    for (const Case& c : cases) {
        const Info& info = Record(c.name);
        EXPECT_EQ(info.baseLanguage, c.baseLanguage) << c.name;
        EXPECT_EQ(info.charSet, c.charSet) << c.name;
        EXPECT_EQ(info.lineSpace, c.lineSpace) << c.name;
        EXPECT_EQ(info.eastAsian, c.eastAsian) << c.name;
        EXPECT_EQ(info.heightCalculationMethod, c.heightMethod) << c.name;
        EXPECT_EQ(info.file, "localization/" + std::string(c.name) + ".bin");
        EXPECT_EQ(m_languages.IsEastAsian(c.name), c.eastAsian);
    }
}

// english_uk has no entry but contains "english", so it takes over the base language, character
// set, line space and east-asian flag of that record.
TEST_F(LangManagerTest, LanguageWithoutEntryInheritsFromALanguageItsNameContains) {
    for (const char* name : {"english", "english_uk", "klingon", "uk"}) m_data.AddTable(name);
    m_data.WriteFonts(
        "FONTS = { english = { MapTo = 'EastAsia_x', BaseLanguage = 'japanese', HeightCalculationMethod = 3 } }");
    List();

    const Info& english = Record("english");
    // The inherited values below mean something only if english itself got the preset of its base,
    // japanese, so the test stops here otherwise.
    ASSERT_EQ(english.charSet, 128);
    const Info& uk = Record("english_uk");
    EXPECT_EQ(uk.baseLanguage, "japanese");
    EXPECT_EQ(uk.charSet, 128);
    EXPECT_EQ(uk.lineSpace, 2);
    EXPECT_TRUE(uk.eastAsian);
    EXPECT_EQ(uk.heightCalculationMethod, 0);  // not inherited
    // "uk" has no entry either, so english_uk cannot be its partner; klingon has none at all.
    for (const char* name : {"klingon", "uk"}) {
        const Info& info = Record(name);
        EXPECT_EQ(info.baseLanguage, name);
        EXPECT_EQ(info.charSet, 1);
        EXPECT_FALSE(info.eastAsian);
    }
    // The lookup ignores case, and a name without a record is its own base language.
    EXPECT_EQ(m_languages.GetBaseLanguage("English_UK"), "japanese");
    EXPECT_EQ(m_languages.GetBaseLanguage("unknown"), "unknown");
}

TEST_F(LangManagerTest, ListsNamesInLowerCaseAndKeepsTheFirstOfTwoNamesDifferingInCase) {
    m_data.AddTable("French");
    m_data.AddTable("english");
    // Three files on disk, two of them equal but for case, which needs a file system that tells
    // case apart.
    m_data.AddTable("FRENCH");
    m_data.Dir().Write("localization/readme.txt", "not a table");
    m_data.WriteFonts("FONTS = { french = { CharSet = 0 } }");
    List();

    std::vector<std::string> names;
    for (const auto& info : m_languages.GetLanguages()) names.push_back(info->name);
    // All three records stay in the list, sorted without regard to case; otherwise the capital F
    // would come before "english". Between the two equal names the byte order decides, and R comes
    // before r. The text file does not match the pattern.
    EXPECT_EQ(names, (std::vector<std::string>{"english", "french", "french"}));
    // The count is of distinct names, so the second french is left out although the list holds it.
    EXPECT_EQ(m_languages.GetCount(), 2u);
    // Names differing only in case are listed in byte order.
    EXPECT_EQ(Record("french").file, "localization/FRENCH.bin");
    EXPECT_EQ(Record("french").charSet, 0);
}

// Goes through no file, a script whose FONTS is not a table, and a text that does not parse.
// Listing still succeeds each time, and english_uk has nothing to inherit, as english has no entry
// either.
TEST_F(LangManagerTest, WithoutAFontsFileEveryLanguageKeepsThePlainSettings) {
    m_data.AddTable("english");
    m_data.AddTable("english_uk");
    for (const char* fonts : {"", "FONTS = 3", "this is not lua"}) {
        // The first round writes nothing and has to stay first, because later rounds leave a file
        // behind.
        if (*fonts) m_data.WriteFonts(fonts);
        // A new manager for each script, so no record of an earlier listing can hide a failure.
        lang::LangManager languages;
        languages.ListLanguages("localization/*.bin", "fonts/fonts.lua");
        ASSERT_EQ(languages.GetCount(), 2u) << fonts;
        for (const auto& info : languages.GetLanguages()) {
            EXPECT_EQ(info->charSet, 1) << fonts;
            EXPECT_EQ(info->lineSpace, 0) << fonts;
            EXPECT_EQ(info->baseLanguage, info->name) << fonts;
        }
    }
}

// The queries without a name answer for the language last given to SetFontLanguage, which is
// matched without regard to case.
TEST_F(LangManagerTest, FontLanguageAnswersTheQueriesOfItsRecord) {
    m_data.AddTable("english");
    m_data.AddTable("odd");
    m_data.WriteFonts(
        "FONTS = { english = { CharSet = 0, LineSpace = 3, HeightCalculationMethod = 2 },"
        "          odd = { CharSet = -5 } }");
    List();

    m_languages.SetFontLanguage("ENGLISH");
    EXPECT_EQ(m_languages.GetCharSet(), 0);
    EXPECT_EQ(m_languages.GetLineSpace(), 3);
    EXPECT_EQ(m_languages.GetHeightCalculationMethod(), 2);
    m_languages.SetFontLanguage("odd");  // a negative set counts as the default
    EXPECT_EQ(m_languages.GetCharSet(), 1);
    // No record has this name, so the queries give the plain values instead of failing.
    m_languages.SetFontLanguage("none");
    EXPECT_EQ(m_languages.GetCharSet(), 1);
    EXPECT_EQ(m_languages.GetLineSpace(), 0);
    EXPECT_EQ(m_languages.GetHeightCalculationMethod(), 0);
}

// The comparison runs one way: "French_Canada" begins with "french" and gets 3, but "eng" does not
// begin with "english". It gets 0 as an unknown name, which is also the index of english.
TEST(LangManagerIndex, IsThePositionOfTheFirstNameTheLanguageBeginsWith) {
    const std::pair<const char*, int32_t> cases[] = {
        {"French_Canada", 3}, {"indonesian", 13}, {"japanese_x", 6}, {"VIETNAMESE", 18},
        {"klingon", 0},       {"", 0},            {"eng", 0},        {"russian", 12},
    };
    for (const auto& [name, index] : cases) EXPECT_EQ(lang::LangManager::GetLanguageIndex(name), index) << name;
}

}  // namespace
