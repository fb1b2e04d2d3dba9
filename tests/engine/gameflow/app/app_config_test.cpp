// The configuration file: typed keys with defaults, whatever state the file is in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gameflow/app/app_config.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using gameflow::AppConfig;

// Writes small configuration tables into a temporary directory, loads them through AppConfig and
// checks what the typed getters answer. Where a key can be read, the default passed in differs
// from the value in the file, so a passing check tells a real read from a fallback. Failed loads,
// a second load on the same object and the splitting of version tags are covered too.
TEST(AppConfig, ReadsEachKeyAsItsTypeAndOtherwiseTheDefault) {
    testsupport::TempDir dir;
    const std::string path = dir.Write("config.ini",
                                       "Config = { SaveFile = \"thimbles\", LogTimestamp = true, ForceWidth = 800,\n"
                                       "           ForceHeight = \"600\", EnableBaby = 0, Language = 7 }\n");
    AppConfig config;
    ASSERT_TRUE(config.Load(path));
    EXPECT_EQ(config.GetString("SaveFile", "velmora"), "thimbles");
    EXPECT_TRUE(config.GetBool("LogTimestamp", false));
    EXPECT_EQ(config.GetInt("ForceWidth", 0), 800);
    // A value of another type reads as the default.
    EXPECT_EQ(config.GetInt("ForceHeight", 0), 0);
    // Nothing is converted in either direction: the text "600" is not parsed into a number, and
    // the number 7 does not become the text "7".
    EXPECT_EQ(config.GetString("Language", "auto"), "auto");
    // Numbers count as booleans.
    EXPECT_FALSE(config.GetBool("EnableBaby", true));
    // Missing keys.
    EXPECT_EQ(config.GetString("DistroID", ""), "");
    EXPECT_EQ(config.GetInt("RemapConsole", 0), 0);
    EXPECT_TRUE(config.GetBool("ForceLang", true));
}

// Three ways to have no usable table: no file, a table cut off before its value, and a Config that
// is the number 5. In the last one the SaveFile under Settings must not be picked up.
TEST(AppConfig, AnswersDefaultsWhenTheFileIsMissingBrokenOrHasNoTable) {
    testsupport::TempDir dir;
    const std::vector<std::string> files = {
        dir.File("missing.ini"),
        dir.Write("broken.ini", "Config = { SaveFile = \n"),
        dir.Write("other.ini", "Settings = { SaveFile = \"x\" }\nConfig = 5\n"),
    };
    for (const std::string& file : files) {
        testsupport::LogCapture log;
        AppConfig config;
        config.Load(file);
        EXPECT_EQ(config.GetString("SaveFile", "velmora"), "velmora") << file;
        EXPECT_EQ(config.GetInt("ForceWidth", 3), 3) << file;
        EXPECT_TRUE(config.GetBool("EnableBaby", true)) << file;
    }
}

// The second load fails but must still drop the first file's values; an answer of "a" would be
// stale.
TEST(AppConfig, AReloadForgetsTheEarlierFile) {
    testsupport::TempDir dir;
    AppConfig config;
    ASSERT_TRUE(config.Load(dir.Write("a.ini", "Config = { SaveFile = \"a\" }")));
    testsupport::LogCapture log;
    EXPECT_FALSE(config.Load(dir.File("none.ini")));
    EXPECT_EQ(config.GetString("SaveFile", "velmora"), "velmora");
}

TEST(AppConfig, SplitsVersionTagsAtEachSeparator) {
    struct Case {
        const char* value;
        std::vector<std::string> tags;
    };
    // Pieces are trimmed and blank ones dropped while inner spaces stay, so the last value leaves
    // just two tags.
    const std::vector<Case> cases = {
        {"", {}},
        {"pc", {"pc"}},
        {"a,b;c|d+e", {"a", "b", "c", "d", "e"}},
        {" demo \t, ,;  big fish ++", {"demo", "big fish"}},
    };
    for (const Case& c : cases) EXPECT_EQ(AppConfig::SplitVersionTags(c.value), c.tags) << c.value;
}

}  // namespace
