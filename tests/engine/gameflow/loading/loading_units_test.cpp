// The remembered units file: written as Lua text, read back, and read safely when someone
// else wrote it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/gameflow/loading/loading_units.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using gameflow::LoadingUnits;

// The text is compared exactly as well as read back, so a change in the written layout fails here
// even when Read would still accept it.
TEST(LoadingUnitsFile, WritesLuaTextThatReadsBack) {
    testsupport::TempDir folder;
    const std::string path = folder.File("loading.lua");
    ASSERT_TRUE(LoadingUnits::Write(path, 1234));
    EXPECT_EQ(testsupport::TempDir::Read(path), "Loading =\n{\n\tUnits = 1234,\n}\n");
    EXPECT_EQ(LoadingUnits::Read(path), 1234);

    // Writing to the same path again makes the later count the one that is read.
    ASSERT_TRUE(LoadingUnits::Write(path, 56));
    EXPECT_EQ(LoadingUnits::Read(path), 56);

    // Write does not make absent parent folders: it returns false and logs. The capture has to
    // exist before that call to see the message.
    testsupport::LogCapture log;
    EXPECT_FALSE(LoadingUnits::Write(folder.File("no/such/folder/loading.lua"), 1));
    EXPECT_TRUE(log.Contains("Unable to write"));
}

// Zero stands for "no count". The first case, 77, shows that the same setup can yield a value, so
// the zeros after it do not come from a reader that fails on everything.
TEST(LoadingUnitsFile, AnythingButAPlainCountReadsAsNone) {
    testsupport::TempDir folder;
    // Scripts below try to create this file. The test itself never does, so its existence means
    // that a script reached the disk.
    const std::string marker = folder.File("marker");
    struct Case {
        const char* name;
        std::string text;
    };
    // The precompiled chunk is built with its length, 12, because it contains zero bytes that
    // would end a plain C string early. The oversized file starts with a valid count of 9, so only
    // its size can make it read as 0.
    const Case cases[] = {
        {"a count", "Loading = { Units = 77 }"},
        {"no file", ""},
        {"runs a command", "os.execute('touch " + marker + "') Loading = { Units = 5 }"},
        {"opens a file", "io.open('" + marker + "', 'w'):write('x') Loading = { Units = 5 }"},
        {"runs another file", "dofile('" + marker + "') Loading = { Units = 5 }"},
        {"loads code", "loadstring('x = 1')() Loading = { Units = 5 }"},
        {"reaches the libraries", "require('os') Loading = { Units = 5 }"},
        {"a precompiled chunk", std::string("\x1bLua\x51\x00\x01\x04\x04\x04\x08\x00", 12)},
        {"a huge number", "Loading = { Units = 1e300 }"},
        {"not a number", "Loading = { Units = 1/0 - 1/0 }"},
        {"infinite", "Loading = { Units = 1/0 }"},
        {"a string", "Loading = { Units = '12' }"},
        {"negative", "Loading = { Units = -40 }"},
        {"zero", "Loading = { Units = 0 }"},
        {"not a table", "Loading = 12"},
        {"no Loading", "Units = 12"},
        {"never ends", "while true do end"},
        {"eats memory", "local t = {} local i = 1 while true do t[i] = { i, i, i } i = i + 1 end"},
        {"grows a string", "local s = 'xxxxxxxxxxxxxxxx' while true do s = s .. s end"},
        {"too large a file", "Loading = { Units = 9 }\n--" + std::string(LoadingUnits::kMaxFileSize, 'x')},
        {"broken text", "Loading = { Units = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("loading.lua");
        // The previous case's file has to go, or "no file", whose empty text writes nothing, would
        // read what was left behind.
        std::filesystem::remove(path);
        if (!c.text.empty()) folder.Write("loading.lua", c.text);
        EXPECT_EQ(LoadingUnits::Read(path), std::string(c.name) == "a count" ? 77 : 0);
        EXPECT_FALSE(std::filesystem::exists(marker));
    }
}

// A fraction is cut off, 12.9 to 12. The limit itself is accepted, while one more, 10000001, gives
// 0 and is not lowered to the limit.
TEST(LoadingUnitsFile, ACountIsTakenWholeAndOnlyUpToTheLimit) {
    testsupport::TempDir folder;
    const std::string path = folder.File("loading.lua");
    struct Case {
        const char* text;
        int32_t units;
    };
    // A loop that ends is allowed: 1 + 2 + ... + 100 = 100 * 101 / 2 = 5050. Other fields in the
    // table do not spoil Units.
    const Case cases[] = {
        {"Loading = { Units = 12.9 }", 12},
        {"Loading = { Units = 10000000 }", LoadingUnits::kMaxUnits},
        {"Loading = { Units = 10000001 }", 0},
        {"local n = 0 for i = 1, 100 do n = n + i end Loading = { Units = n }", 5050},
        {"Loading = { Units = 3 } Loading.Other = print", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        folder.Write("loading.lua", c.text);
        EXPECT_EQ(LoadingUnits::Read(path), c.units);
    }
}

}  // namespace
