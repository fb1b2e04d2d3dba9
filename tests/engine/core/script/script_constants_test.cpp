/*
 * Loads a constants script through ScriptConstants and checks which entries are kept, how names
 * are matched, and what GetValue returns for a name that is absent or a file that is missing.
 */
#include "engine/core/script/script_constants.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// An entry is kept when Data or ValueStr is present: OnlyName has neither and is dropped, while
// WrongType has a Data that is no number and is stored with 0. Of Speed and SPEED the first wins,
// without a log line.
TEST(ScriptConstants, KeepsEntriesThatSetAFieldAndMatchNamesIgnoringCase) {
    testsupport::TempDir dir;
    const std::string path = dir.Write("constants.lua",
                                       "Constants = {\n"
                                       "  { Name = 'OnlyName' },\n"
                                       "  { Name = 'ZeroData', Data = 0 },\n"
                                       "  { Name = 'EmptyText', ValueStr = '' },\n"
                                       "  { Name = 'Speed', Data = 2.5 },\n"
                                       "  { Name = 'SPEED', Data = 9 },\n"
                                       "  { Name = '', Data = 3 },\n"
                                       "  'junk',\n"
                                       "  { Name = 'Label', ValueStr = 'abc' },\n"
                                       "  { Name = 'Tiny', Data = 0.000001 },\n"
                                       "  { Name = 'WrongType', Data = 'seven' },\n"
                                       "}\n");
    script::ScriptConstants constants;
    testsupport::LogCapture log;
    constants.LoadConstants(path);

    struct Case {
        const char* name;
        float expected;
    } cases[] = {
        {"OnlyName", -1.0f}, {"ZeroData", 0.0f}, {"EmptyText", 0.0f}, {"speed", 2.5f},
        {"Label", 0.0f},     {"tiny", 0.000001f}, {"Unknown", -1.0f},  {"WrongType", 0.0f},
    };
    // The default -1 tells a missing entry from one stored as 0, such as ZeroData or Label.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(constants.GetValue(c.name, -1.0f), c.expected) << c.name;
    // ZeroData, EmptyText, Speed, Label, Tiny and WrongType.
    EXPECT_EQ(constants.GetCount(), 6u);
    EXPECT_FALSE(log.Contains("Duplicate"));
    EXPECT_EQ(constants.GetState(), nullptr);  // closed once loaded
}

TEST(ScriptConstants, MissingFileLeavesDefaults) {
    testsupport::TempDir dir;
    script::ScriptConstants constants;
    testsupport::LogCapture log;
    constants.LoadConstants(dir.File("none.lua"));
    EXPECT_EQ(constants.GetCount(), 0u);
    EXPECT_FLOAT_EQ(constants.GetValue("Speed", 4.0f), 4.0f);
    EXPECT_TRUE(log.Contains("Unable to load Script from"));
}

}  // namespace
