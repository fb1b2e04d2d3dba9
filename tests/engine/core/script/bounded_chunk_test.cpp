// Lua text from outside the game run under a memory and an instruction budget.

#include "engine/core/script/bounded_chunk.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/script/scripthelper.h"

namespace {

using script::ChunkBudget;
using script::LuaRef;
namespace SH = script::ScriptHelper;

// Separates the results of a run: ran is the return value, read tells whether the callback was
// called, and value is 0 without a read but -1 when the chunk ran and left no number in
// Settings.Value.
struct Outcome {
    bool ran = false;
    bool read = false;
    int32_t value = 0;
    std::string error;
};

// The globals are only read inside the callback, which copies out a plain int, so no LuaRef
// outlives the call.
Outcome RunChunk(const std::string& text, const ChunkBudget& budget = {}) {
    Outcome outcome;
    outcome.ran = script::RunBoundedChunk(
        text, "=test.lua", budget,
        [&outcome](const LuaRef& globals) {
            outcome.read = true;
            outcome.value = SH::GetTableInt(SH::GetSubTable(globals, "Settings"), "Value", -1);
        },
        outcome.error);
    return outcome;
}

TEST(BoundedChunk, ReadsTheGlobalsAChunkLeaves) {
    const Outcome outcome = RunChunk("Settings = { Value = 42 }");
    EXPECT_TRUE(outcome.ran);
    EXPECT_TRUE(outcome.read);
    EXPECT_EQ(outcome.value, 42);
    EXPECT_EQ(outcome.error, "");
}

TEST(BoundedChunk, FailuresGiveLuasMessageAndNoRead) {
    struct Case {
        const char* text;
        const char* errorPart;
    };
    const Case cases[] = {
        {"Settings = {", "test.lua:1:"},                                       // does not compile
        {"local t = nil t.x = 1", "attempt to index local 't'"},               // raises
        {"print('x')", "attempt to call global 'print'"},                      // no libraries, none of our globals
        {"while true do end", "chunk runs too long"},                          // instruction budget
        {"local t = {} for i = 1, 1e7 do t[i] = i end", "not enough memory"},  // memory budget
    };
    // Both flags must stay false: a chunk that raises half-way may have set globals already, but
    // they are not handed to the callback.
    for (const Case& test : cases) {
        const Outcome outcome = RunChunk(test.text);
        EXPECT_FALSE(outcome.ran) << test.text;
        EXPECT_FALSE(outcome.read) << test.text;
        EXPECT_NE(outcome.error.find(test.errorPart), std::string::npos) << test.text << ": " << outcome.error;
    }
}

TEST(BoundedChunk, TheBudgetsAreTheCallers) {
    ChunkBudget tight;
    tight.instructions = 2000;
    tight.hookStep = 100;
    tight.overrunMessage = "settings run too long";
    const std::string loop = "local n = 0 for i = 1, 5000 do n = n + 1 end Settings = { Value = n }";
    // The same text passes under the default budget, so the failure below comes from the limit.
    // One addition per pass already makes 5000 instructions, well over the 2000 allowed.
    EXPECT_EQ(RunChunk(loop).value, 5000);
    const Outcome stopped = RunChunk(loop, tight);
    EXPECT_FALSE(stopped.ran);
    EXPECT_NE(stopped.error.find("settings run too long"), std::string::npos) << stopped.error;

    ChunkBudget small;
    // 32 KiB is 32768 bytes, while 5000 Lua numbers of 8 bytes need 40000 before any table
    // overhead, so the table cannot be completed.
    small.memoryBytes = 32 * 1024;
    const std::string table = "local t = {} for i = 1, 5000 do t[i] = i end Settings = { Value = #t }";
    EXPECT_EQ(RunChunk(table).value, 5000);
    EXPECT_FALSE(RunChunk(table, small).ran);
}

}  // namespace
