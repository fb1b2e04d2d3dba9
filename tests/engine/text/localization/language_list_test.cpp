/*
 * Checks the functions that turn a language name into an index and into a table path, and the
 * digit grouping that depends on the current language. Setting a language on a Rules object moves
 * a current index shared by the whole process, and number formatting follows it. The fixture
 * therefore puts the index back to 0 after the test.
 */
#include "engine/text/localization/language_list.h"

#include <gtest/gtest.h>

#include "engine/text/localization/localized_numbers.h"
#include "engine/text/linebreak/rules.h"

namespace {

TEST(LanguageList, IndexIsTheFirstNameTheLanguageBeginsWith) {
    struct Case {
        const char* name;
        int32_t index;
    } cases[] = {
        {"english", 0},   {"French_Canada", 3}, {"JAPANESE", 6}, {"japanese_x", 6}, {"russian", 12},
        {"indonesian", 13}, {"vietnamese", 18}, {"klingon", 0},  {"", 0},           {"fr", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(lang::LanguageIndexOf(c.name), c.index) << c.name;
}

// A bare name gets the folder and the extension; a name with a separator is taken as a path
// unchanged. Only a path part that is exactly ".." is refused, so "a..b.bin" passes. Leading
// separators and drive letters are refused too.
TEST(LanguageList, TablePathStaysInsideTheData) {
    struct Case {
        const char* name;
        bool accepted;
        const char* path;
    } cases[] = {
        {"english", true, "localization/english.bin"},
        {"French_Canada", true, "localization/French_Canada.bin"},
        {"localization/french.bin", true, "localization/french.bin"},
        {"mods\\loc\\a..b.bin", true, "mods\\loc\\a..b.bin"},
        {"", false, ""},
        {"../english", false, ""},
        {"localization/../../secret.bin", false, ""},
        {"mods\\..\\..\\x.bin", false, ""},
        {"/etc/passwd", false, ""},
        {"\\\\server\\share\\x.bin", false, ""},
        {"c:/games/x.bin", false, ""},
        {"..", false, ""},
    };
    for (const Case& c : cases) {
        std::string path;
        EXPECT_EQ(lang::GetLanguageTablePath(c.name, path), c.accepted) << c.name;
        // On a refusal the content of path is not checked.
        if (c.accepted) {
            EXPECT_EQ(path, c.path);
        }
    }
}

// The number grouping follows the language the line-break rules were last set to.
class LocalizedNumbers : public ::testing::Test {
protected:
    void TearDown() override { lang::SetCurrentLanguageIndex(0); }
};

TEST_F(LocalizedNumbers, GroupDigitsByTheLanguage) {
    struct Case {
        const char* language;
        const char* expected;
    } cases[] = {
        {"english", "12,345"},  {"french", "12 345"},  {"german", "12.345"},    {"dutch", "12.345"},
        {"italian", "12.345"},  {"portuguese", "12.345"}, {"spanish", "12.345"}, {"polish", "12 345"},
        {"swedish", "12 345"},  {"russian", "12 345"}, {"danish", "12,345"},    {"japanese", "12,345"},
        {"klingon", "12,345"},  {"French_Canada", "12 345"},
    };
    // A local object is enough, because the index it sets is shared.
    lang::Rules rules;
    for (const Case& c : cases) {
        rules.SetLanguage(c.language);
        EXPECT_EQ(util::FormatNumberLocalized(12345), c.expected) << c.language;
    }
    // Groups of three count from the right and the sign stays in front; 999 fills just one group
    // and gets no separator.
    rules.SetLanguage("german");
    EXPECT_EQ(util::FormatNumberLocalized(-1234567), "-1.234.567");
    EXPECT_EQ(util::FormatNumberLocalized(999), "999");
    EXPECT_EQ(util::FormatNumberLocalized(0), "0");
}

}  // namespace
