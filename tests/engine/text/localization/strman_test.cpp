/*
 * Checks the string manager against small binary tables written on the spot: what a read accepts,
 * what survives a damaged record, how keys are matched, and how languages and extra tables replace
 * or join each other. One fixture reads a table by its full path and collects the longest-text
 * reports. The other works inside a folder of language files, so the relative names given to
 * SetLanguage resolve there and show up unchanged in the log. Results are observed through
 * look-ups, counts and captured log lines.
 */
#include "engine/text/localization/strman.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/core/script_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/bcolpack/table_writer.h"

namespace {

using bcolpack::TableWriter;
using testsupport::LogCapture;
using testsupport::TempDir;

// Logged for a damaged record, while a file without the magic gets a message of its own. Tests
// also check that it is absent, to tell a quiet end from damage.
const char* const kReadError = "Error in reading Loc file!";

// One table read into a manager of its own, with the longest-text reports collected.
class StrManTable : public ::testing::Test {
protected:
    bool Load(const TableWriter& table) { return Load(table.GetBytes()); }
    bool Load(const std::string& bytes) {
        // Must be set before the read, since the length is reported while AddLangBin runs. The
        // vector keeps one entry per report, so a test also sees when there was none.
        m_strings.SetLongestTextCallback([this](uint32_t length) { m_longest.push_back(length); });
        return m_strings.AddLangBin(m_dir.Write("table.bin", bytes));
    }

    TempDir m_dir;
    lang::StrMan m_strings;
    std::vector<uint32_t> m_longest;
    LogCapture m_log;
};

TEST_F(StrManTable, FindsTextsByKeyIgnoringCase) {
    TableWriter table;
    table.AddRecord(u"PLAY", u"Play");
    table.AddRecord(u"menu_quit", u"Quit \u00A3now\u00A3");
    ASSERT_TRUE(Load(table));
    EXPECT_EQ(m_strings.GetCount(), 2u);
    EXPECT_EQ(m_strings.Get("play", u"?"), u"Play");
    EXPECT_EQ(m_strings.Get("MENU_QUIT", u"?"), u"Quit \u00A3now\u00A3");
    EXPECT_EQ(m_strings.GetW(u"Play", u"?"), u"Play");
    EXPECT_EQ(m_longest, std::vector<uint32_t>{10});
    EXPECT_FALSE(m_log.Contains(kReadError));
}

TEST_F(StrManTable, MagicAloneLoadsNothingAndReportsNoLength) {
    // No records is still a success, but the callback is not called at all, rather than called
    // with 0.
    EXPECT_TRUE(Load(TableWriter()));
    EXPECT_EQ(m_strings.GetCount(), 0u);
    EXPECT_TRUE(m_longest.empty());
    EXPECT_FALSE(m_log.Contains(kReadError));
}

TEST_F(StrManTable, RefusesMissingFilesAndFilesWithoutTheMagic) {
    const std::string missing = m_dir.File("none.bin");
    EXPECT_FALSE(m_strings.AddLangBin(missing));
    EXPECT_TRUE(m_log.Contains("Unable to load Language file " + missing + "!"));

    // Shorter than a magic, a magic in the wrong case, and an empty file. The size 8 is spelled
    // out because the literal holds zero bytes; without it the string would end after five.
    for (const std::string& bytes : {std::string("bco"), std::string("BCOL\1\0\0\0", 8), std::string()}) {
        m_log.Clear();
        EXPECT_FALSE(Load(bytes));
        EXPECT_TRUE(m_log.Contains("Unable to load Language file " + m_dir.File("table.bin") + "!"));
    }
    EXPECT_EQ(m_strings.GetCount(), 0u);
}

TEST_F(StrManTable, TableEndingRightAfterAKeyLengthEndsQuietly) {
    TableWriter table;
    table.AddRecord(u"A", u"first");
    // A key length with nothing behind it counts as the end of the table, not as damage. Once some
    // of the key follows, as in "key cut short" below, it is an error.
    table.AddLength(5);
    EXPECT_TRUE(Load(table));
    EXPECT_EQ(m_strings.Get("A", u""), u"first");
    EXPECT_FALSE(m_log.Contains(kReadError));
}

TEST_F(StrManTable, DamagedRecordEndsTheReadingAndKeepsWhatCameBefore) {
    // Damage at the end of the table, or an oversized length with a good record after it.
    struct Case {
        const char* what;
        // Appends the broken part behind the good record KEPT.
        void (*damage)(TableWriter&);
    } cases[] = {
        {"stray bytes after a record", [](TableWriter& t) { t.AddUnits(u"x"); }},
        {"key length 4096",
         [](TableWriter& t) { t.AddLength(4096); t.AddUnits(u"key"); t.AddRecord(u"LOST", u"lost"); }},
        {"key cut short", [](TableWriter& t) { t.AddLength(3); t.AddUnits(u"ke"); }},
        {"no text length", [](TableWriter& t) { t.AddLength(2); t.AddUnits(u"ke"); }},
        {"text length 4096",
         [](TableWriter& t) {
             t.AddLength(1);
             t.AddUnits(u"K");
             // One more than the longest length that loads, 4095. Reading stops here, so the
             // complete LOST record behind it must not turn up in the count.
             t.AddLength(4096);
             t.AddUnits(u"text");
             t.AddRecord(u"LOST", u"lost");
         }},
        {"text cut short",
         [](TableWriter& t) {
             t.AddLength(1);
             t.AddUnits(u"K");
             // Five units announced, four present: the key K is whole, yet it gets no entry.
             t.AddLength(5);
             t.AddUnits(u"text");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // KEPT and the log line of the case before must not answer for this one.
        m_strings.Clear();
        m_log.Clear();
        TableWriter table;
        table.AddRecord(u"KEPT", u"kept");
        c.damage(table);
        // Damage does not make the load fail; it shows in the log alone.
        EXPECT_TRUE(Load(table));
        // The line names the damaged file.
        EXPECT_EQ(m_log.Count(std::string(kReadError) + " " + m_dir.File("table.bin")), 1);
        EXPECT_EQ(m_strings.GetCount(), 1u);
        EXPECT_EQ(m_strings.Get("KEPT", u""), u"kept");
    }
}

// The upper limit for key and text at once; 4096 is refused as damage in the test above.
TEST_F(StrManTable, KeysAndTextsOf4095UnitsLoad) {
    const std::u16string key(4095, u'k');
    const std::u16string text(4095, u't');
    TableWriter table;
    table.AddRecord(key, text);
    ASSERT_TRUE(Load(table));
    EXPECT_EQ(m_strings.Get(std::string(4095, 'k'), u""), text);
    EXPECT_EQ(m_longest, std::vector<uint32_t>{4095});
    EXPECT_FALSE(m_log.Contains(kReadError));
}

// The length is taken from what a record announces, before it is known whether the record will be
// kept or can be read to its end.
TEST_F(StrManTable, LongestTextCountsSkippedRecordsAndTheRecordThatBreaks) {
    TableWriter skipped;
    skipped.AddRecord(u"A", u"ab");
    skipped.AddRecord(u"", u"a text of twenty....");  // no key: skipped, still measured
    ASSERT_TRUE(Load(skipped));
    EXPECT_EQ(m_longest, std::vector<uint32_t>{20});

    // Reports pile up over several loads, so the first one has to go.
    m_longest.clear();
    TableWriter broken;
    broken.AddRecord(u"A", u"ab");
    broken.AddLength(1);
    broken.AddUnits(u"B");
    broken.AddLength(30);  // only four units follow
    broken.AddUnits(u"abcd");
    ASSERT_TRUE(Load(broken));
    // 30 is the announced length, neither the 4 units present nor the 2 of the good record.
    EXPECT_EQ(m_longest, std::vector<uint32_t>{30});
}

TEST_F(StrManTable, FirstDefinitionOfAKeyWins) {
    TableWriter table;
    table.AddRecord(u"Greeting", u"first");
    table.AddRecord(u"GREETING", u"second");
    table.AddRecord(u"greeting", u"third");
    ASSERT_TRUE(Load(table));
    // Case is ignored when records are added too: three spellings make one entry, and the later
    // two are dropped without failing the load.
    EXPECT_EQ(m_strings.GetCount(), 1u);
    EXPECT_EQ(m_strings.Get("greeting", u""), u"first");
}

TEST_F(StrManTable, ZeroUnitEndsKeyAndText) {
    TableWriter table;
    // The explicit sizes 5 and 4 carry the inner zero units into the file; without them the
    // literals would end at the first zero. On reading, "AB" and "xy" remain and the rest is cut
    // off, not joined on.
    table.AddRecord(std::u16string(u"AB\0CD", 5), std::u16string(u"xy\0z", 4));
    ASSERT_TRUE(Load(table));
    EXPECT_EQ(m_strings.Get("AB", u"?"), u"xy");
    EXPECT_EQ(m_strings.Get("ABCD", u"?"), u"?");
}

TEST_F(StrManTable, RecordsWithoutKeyOrTextAreSkipped) {
    TableWriter table;
    table.AddRecord(u"", u"no key");
    table.AddRecord(u"NO_TEXT", u"");
    table.AddRecord(u"B", u"b");
    ASSERT_TRUE(Load(table));
    // Both incomplete records are passed over without ending the read, so B behind them is still
    // found.
    EXPECT_EQ(m_strings.GetCount(), 1u);
    EXPECT_EQ(m_strings.Get("NO_TEXT", u"?"), u"?");
    EXPECT_FALSE(m_log.Contains(kReadError));
}

TEST_F(StrManTable, LookUpsFallBackAsDocumented) {
    TableWriter table;
    table.AddRecord(u"PLAY", u"Play");
    table.AddRecord(u"QUIT", u"Quit");
    ASSERT_TRUE(Load(table));

    EXPECT_EQ(m_strings.Get("", u"default"), u"default");
    EXPECT_EQ(m_strings.Get("MISSING", u"default"), u"default");
    EXPECT_EQ(m_strings.GetW(u"", u"default"), u"default");
    EXPECT_EQ(m_strings.GetW(u"missing", u"default"), u"default");

    // The order tried is the key's text, the alternate's text, the alternate itself, then the key
    // itself. "MISSING" with an empty alternate therefore comes back as "MISSING", and two empty
    // strings give an empty text.
    struct Case {
        const char* key;
        const char* alternate;
        std::u16string expected;
    } cases[] = {
        {"PLAY", "QUIT", u"Play"},
        {"MISSING", "QUIT", u"Quit"},
        {"MISSING", "ALSO_MISSING", u"ALSO_MISSING"},
        {"", "ALSO_MISSING", u"ALSO_MISSING"},
        {"", "QUIT", u"Quit"},
        {"MISSING", "", u"MISSING"},
        {"", "", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_strings.GetWithFallback(c.key, c.alternate), c.expected) << c.key << " / " << c.alternate;
}

// Languages: main tables under "localization/" and extra tables under "moregames_loc/".
class StrManLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        Table("localization/english.bin", {{u"PLAY", u"Play"}, {u"LINK", u"Main link"}});
        Table("localization/french.bin", {{u"PLAY", u"Jouer"}});
        // LINK stands in both English tables with different texts, which shows the one that wins.
        // French has no extra table.
        Table("moregames_loc/english.bin", {{u"LINK", u"Extra link"}, {u"MORE", u"More games"}});
    }

    // Called again with the same path, it replaces the file. Tests use that to tell a real read
    // from a skipped one.
    void Table(const std::string& path, const std::vector<std::pair<std::u16string, std::u16string>>& records) {
        TableWriter table;
        for (const auto& [key, text] : records) table.AddRecord(key, text);
        m_dir.Write(path, table.GetBytes());
    }

    TempDir m_dir;
    // Declared after m_dir because members are built in this order and it needs the folder's path.
    scripttest::WorkingFolder m_folder{m_dir.Path()};
    lang::StrMan m_strings;
    LogCapture m_log;
};

TEST_F(StrManLanguage, SwitchingLanguageReplacesTheTexts) {
    ASSERT_TRUE(m_folder.Ok());
    ASSERT_TRUE(m_strings.SetLanguage("localization/english.bin", false));
    EXPECT_EQ(m_strings.Get("LINK", u""), u"Main link");
    ASSERT_TRUE(m_strings.SetLanguage("localization/french.bin", false));
    EXPECT_EQ(m_strings.Get("PLAY", u""), u"Jouer");
    // French has no LINK, so an empty answer shows that the English texts are gone rather than
    // showing through.
    EXPECT_EQ(m_strings.Get("LINK", u""), u"");

    EXPECT_FALSE(m_strings.SetLanguage("localization/german.bin", false));
    // A failed switch drops the old language as well: the French text is not kept.
    EXPECT_EQ(m_strings.GetCount(), 0u);
    EXPECT_TRUE(m_log.Contains("Unable to load Language file localization/german.bin!"));
}

// A table that could not be read leaves no language loaded: once the file is there, asking
// for it again reads it instead of answering with the empty texts of the failed attempt.
TEST_F(StrManLanguage, ATableThatFailedToLoadIsReadWhenAskedAgain) {
    ASSERT_TRUE(m_folder.Ok());
    EXPECT_FALSE(m_strings.SetLanguage("localization/german.bin", false));
    EXPECT_EQ(m_strings.GetLanguageFile(), "");
    Table("localization/german.bin", {{u"PLAY", u"Spielen"}});
    EXPECT_TRUE(m_strings.SetLanguage("localization/german.bin", false));
    EXPECT_EQ(m_strings.Get("PLAY", u""), u"Spielen");
    EXPECT_EQ(m_strings.GetLanguageFile(), "localization/german.bin");
}

TEST_F(StrManLanguage, SameFileInOtherCaseLoadsOnlyWhenForced) {
    ASSERT_TRUE(m_folder.Ok());
    ASSERT_TRUE(m_strings.SetLanguage("localization/english.bin", false));
    // From here "Play" means the file was not read again, and "Play again" means it was.
    Table("localization/english.bin", {{u"PLAY", u"Play again"}});

    // The names are compared without regard to case, so this succeeds without a read, and the
    // stored name keeps its first spelling.
    EXPECT_TRUE(m_strings.SetLanguage("Localization/ENGLISH.bin", false));
    EXPECT_EQ(m_strings.Get("PLAY", u""), u"Play");
    EXPECT_EQ(m_strings.GetLanguageFile(), "localization/english.bin");

    EXPECT_TRUE(m_strings.SetLanguage("localization/english.bin", true));
    EXPECT_EQ(m_strings.Get("PLAY", u""), u"Play again");
}

TEST_F(StrManLanguage, ReloadReadsTheCurrentFilesAgain) {
    ASSERT_TRUE(m_folder.Ok());
    m_strings.Reload();  // nothing loaded yet: nothing to do
    EXPECT_EQ(m_strings.GetCount(), 0u);
    EXPECT_FALSE(m_log.Contains("Unable to load"));

    ASSERT_TRUE(m_strings.SetLanguage("localization/english.bin", false));
    Table("localization/english.bin", {{u"NEW", u"New"}});
    m_strings.Reload();
    EXPECT_EQ(m_strings.Get("NEW", u""), u"New");
    // The rewritten file lacks PLAY: a reload empties the manager first instead of merging into
    // it.
    EXPECT_EQ(m_strings.Get("PLAY", u""), u"");
}

TEST_F(StrManLanguage, ExtraTableJoinsTheLanguageWithoutOverridingIt) {
    ASSERT_TRUE(m_folder.Ok());
    // The prefix is joined with the file name of the language, so "localization/english.bin"
    // brings in "moregames_loc/english.bin".
    m_strings.SetExtraTable("moregames_loc/");
    ASSERT_TRUE(m_strings.SetLanguage("localization/english.bin", false));
    EXPECT_EQ(m_strings.Get("MORE", u""), u"More games");
    // Both tables define LINK, and the main one prevails.
    EXPECT_EQ(m_strings.Get("LINK", u""), u"Main link");

    // The extra table of a language that has none is only a log line.
    EXPECT_TRUE(m_strings.SetLanguage("localization/french.bin", false));
    EXPECT_TRUE(m_log.Contains("Unable to load Language file moregames_loc/french.bin!"));
    EXPECT_EQ(m_strings.Get("PLAY", u""), u"Jouer");
}

TEST_F(StrManLanguage, SettingTheExtraTableAddsItToTheLoadedLanguage) {
    ASSERT_TRUE(m_folder.Ok());
    ASSERT_TRUE(m_strings.SetLanguage("localization/english.bin", false));
    // The other order of calls: with a language already loaded, the extra table is read at once.
    m_strings.SetExtraTable("moregames_loc/");
    EXPECT_EQ(m_strings.Get("MORE", u""), u"More games");

    // The same prefix again, in any case, reads nothing.
    Table("moregames_loc/english.bin", {{u"LATER", u"Later"}});
    m_strings.SetExtraTable("MoreGames_Loc/");
    EXPECT_EQ(m_strings.Get("LATER", u""), u"");

    // An empty prefix adds nothing now and leaves the extra table out of later loads.
    m_strings.SetExtraTable("");
    EXPECT_EQ(m_strings.Get("MORE", u""), u"More games");
    // Changing the prefix does not take texts out; MORE goes when the language is read afresh.
    m_strings.Reload();
    EXPECT_EQ(m_strings.Get("MORE", u""), u"");
    EXPECT_EQ(m_strings.Get("PLAY", u""), u"Play");
}

}  // namespace
