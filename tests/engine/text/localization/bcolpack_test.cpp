/*
 * Follows string tables from source text to the running game: ParseSource turns "key = text" lines
 * into entries, TableWriter lays records out as bytes, and the packer program joins the two. The
 * parser and writer are called directly, while the program runs as a child process judged by its
 * exit code and output file. One test loads the packed file through StrMan, so the writing and
 * reading sides must agree on the format.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/strings/unicode.h"
#include "engine/text/localization/strman.h"
#include "tests/support/temp_dir.h"
#include "tools/bcolpack/source_text.h"
#include "tools/bcolpack/table_writer.h"

namespace {

using testsupport::TempDir;

TEST(BcolSource, ReadsEntriesWithTheirEscapes) {
    // Mixes CRLF and LF endings, starts with a byte order mark and leaves the last line without a
    // newline; none of these may leak into a key or text.
    const std::string source =
        "\xEF\xBB\xBF# a comment\r\n"
        "\n"
        "   # an indented comment\n"
        "PLAY = Play\r\n"
        "  menu quit\t=  Quit now  \n"
        "EQUATION = 1 + 1 = 2\n"
        "LINES = one\\ntwo\\tthree\\\\\n"
        "MARKUP = \\hGold\\h \\c255red|alt|\\mdot !:sprite(coin)! %PARAM%\n"
        "BLANKS = \\spadded\\s\n"
        "UNIT = \\u00e9t\\u00C9\n"
        "UTF8 = caf\xC3\xA9 \xE3\x81\xAD\xF0\x9F\x98\x80";
    std::vector<bcolpack::SourceEntry> entries;
    std::string error;
    ASSERT_TRUE(bcolpack::ParseSource(source, entries, error)) << error;

    // The first '=' splits the line, so EQUATION keeps its second one. Blanks around keys and
    // texts are trimmed, which is why BLANKS needs \s to keep its outer spaces.
    const std::vector<std::pair<std::string, std::u16string>> expected = {
        {"PLAY", u"Play"},
        {"menu quit", u"Quit now"},
        {"EQUATION", u"1 + 1 = 2"},
        {"LINES", u"one\ntwo\tthree\\"},
        {"MARKUP", u"\u00A3Gold\u00A3 \u00A5255red|alt|\u00B7dot !:sprite(coin)! %PARAM%"},
        {"BLANKS", u" padded "},
        {"UNIT", u"\u00E9t\u00C9"},
        {"UTF8", u"caf\u00E9 \u306D\U0001F600"},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].key, expected[i].first);
        EXPECT_EQ(entries[i].text, expected[i].second) << expected[i].first;
    }
    // Comments and blank lines count too: PLAY comes after two comments and an empty line, hence
    // 4.
    EXPECT_EQ(entries[0].line, 4);
    EXPECT_EQ(entries.back().line, 11);
}

TEST(BcolSource, RefusesFaultsWithTheirLine) {
    // The greatest length accepted, in UTF-16 units; one more "x" must fail.
    const std::string longest(4095, 'x');
    struct Case {
        std::string source;
        std::string error;
    } cases[] = {
        {"A = a\nno separator\n", "line 2: no '=' between key and text"},
        {" = text", "line 1: the key is empty"},
        {"EMPTY =   ", "line 1: the text of EMPTY is empty"},
        {"A = \\q", "line 1: unknown escape \\q"},
        {"A = ends \\", "line 1: a '\\' ends the line"},
        {"A = \\u12", "line 1: \\u needs four hexadecimal digits"},
        {"A = \\u12G4", "line 1: \\u needs four hexadecimal digits"},
        {"A = \\u0000", "line 1: \\u0000 would end the text"},
        {"A = caf\xC3(", "line 1: not UTF-8 text"},
        {std::string("A = a\0b", 7), "line 1: not UTF-8 text"},
        {"Key = 1\n\nKEY = 2\n", "line 3: the key KEY repeats Key of line 1"},
        {"A = " + longest + "x", "line 1: the text of A is longer than 4095 UTF-16 units"},
        {longest + "x = a", "line 1: the key is longer than 4095 UTF-16 units"},
    };
    for (const Case& c : cases) {
        std::vector<bcolpack::SourceEntry> entries;
        std::string error;
        EXPECT_FALSE(bcolpack::ParseSource(c.source, entries, error)) << c.error;
        // Only the start is compared, so a message may carry further detail after it.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
        // Nothing may remain even when earlier lines were good, as with "Key = 1" before the
        // repeated KEY.
        EXPECT_TRUE(entries.empty());
    }

    // Key and text may both sit exactly at the limit.
    std::vector<bcolpack::SourceEntry> entries;
    std::string error;
    EXPECT_TRUE(bcolpack::ParseSource(longest + " = " + longest, entries, error)) << error;
}

TEST(BcolTableWriter, WritesLittleEndianLengthsAndUnits) {
    bcolpack::TableWriter table;
    table.AddRecord(u"K", u"\u00E9\u306D");
    // The length is given because the bytes contain zeros that would end a C string: 4 + 4 + 2 + 4
    // + 4 = 18. Lengths count UTF-16 units, so the two-unit text stores 2 but fills four bytes.
    const std::string expected("bcol"
                               "\x01\x00\x00\x00"
                               "K\x00"
                               "\x02\x00\x00\x00"
                               "\xE9\x00\x6D\x30",
                               18);
    EXPECT_EQ(table.GetBytes(), expected);

    TempDir dir;
    std::string error;
    ASSERT_TRUE(table.Write(dir.File("out.bin"), error)) << error;
    EXPECT_EQ(TempDir::Read(dir.File("out.bin")), expected);
    EXPECT_FALSE(table.Write(dir.File("no/such/folder/out.bin"), error));
    EXPECT_FALSE(error.empty());
}

// Gives the program's exit code, or -1 if it did not exit normally. The shell splits the arguments
// at blanks, so paths must not contain any.
int RunBcolpack(const std::string& arguments) {
    const int status = std::system((std::string(WV_BCOLPACK_PATH) + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BcolPack, PacksASourceFileThatTheGameReads) {
    TempDir dir;
    const std::string source = dir.Write("english.txt",
                                         "# Menu\n"
                                         "PLAY = Play\n"
                                         "TOO_MANY_PROFILES_TXT = Room for %PARAM% players.\\nRemove one.\n"
                                         "WELCOME_TXT = Welcome to the \\hShop\\h!\n");
    ASSERT_EQ(RunBcolpack(source + " " + dir.File("english.bin")), 0);

    // Looking up "play" finds PLAY, so case does not matter. The empty fallback makes a missing
    // key fail the comparison.
    lang::StrMan strings;
    ASSERT_TRUE(strings.SetLanguage(dir.File("english.bin"), false));
    EXPECT_EQ(strings.GetCount(), 3u);
    EXPECT_EQ(strings.Get("play", u""), u"Play");
    EXPECT_EQ(strings.Get("TOO_MANY_PROFILES_TXT", u""), u"Room for %PARAM% players.\nRemove one.");
    EXPECT_EQ(strings.Get("WELCOME_TXT", u""), u"Welcome to the \u00A3Shop\u00A3!");
}

TEST(BcolPack, FailsWithoutWritingOnABadSource) {
    TempDir dir;
    // The keys differ only in case, which the parser treats as a repeat.
    const std::string source = dir.Write("bad.txt", "PLAY = Play\nplay = again\n");
    EXPECT_EQ(RunBcolpack(source + " " + dir.File("bad.bin")), 1);
    EXPECT_TRUE(TempDir::Read(dir.File("bad.bin")).empty());
    EXPECT_EQ(RunBcolpack(dir.File("missing.txt") + " " + dir.File("out.bin")), 1);
    // Leaving out the output path is a usage error with its own code, 2, apart from the 1 for a
    // source that cannot be packed.
    EXPECT_EQ(RunBcolpack(source), 2);
    EXPECT_EQ(RunBcolpack("--help"), 0);
}

}  // namespace
