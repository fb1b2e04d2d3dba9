/*
 * Checks the chunk format from both ends: what the luac program writes and what the VM's loader
 * accepts. The fixture compiles one sample program in a separate luac process before each of its
 * tests, which then run the chunk, swap its byte order, edit its header or cut it short. Another
 * test patches one instruction of a dumped function to find where the loader's range of opcodes
 * ends. The last one drives luac itself and looks at its exit codes, output files and messages.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "tests/lua/chunk_layout.h"
#include "tests/lua/lua_script.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

using luatest::LuaScript;
using testsupport::TempDir;

// Exercises nested functions, upvalues, varargs, every constant type, locals and
// line numbers, so every kind of field of a chunk is present.
const char* const kProgram =
    "local scale = 0x10\n"
    "local names = { 'a', 'b', [3] = true, [4.25] = false }\n"
    "local function join(...)\n"
    "  local s, keep = '', nil\n"
    "  for i = 1, select('#', ...) do\n"
    "    local v = (select(i, ...))\n"
    "    if i == 2 then keep = function() return v end continue end\n"
    "    s = s .. tostring(v)\n"
    "  end\n"
    "  return s .. keep()\n"
    "end\n"
    "return join(names[1], names[2], 2.5 * scale, (scale << 4) | 1, names[4.25], nil)\n";
// The call passes 'a', 'b', 40, 257, false and nil. The second pass skips its append and stores a
// closure instead, so 'b' comes last, from keep(). 257 is (16 << 4) | 1, and the trailing nil
// counts because select('#') includes it.
const char* const kProgramResult = "a40257falsenilb";

// Runs our luac with the arguments; its error output goes to errorPath.
int RunLuac(const std::vector<std::string>& arguments, const std::string& errorPath) {
    std::vector<std::string> all = {WV_LUAC_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers refer into the strings of the other vector, so that vector must not change from
    // here until the process is spawned.
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 2 is the child's error output. O_TRUNC empties the file first, so it holds the
    // messages of the latest run only.
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, WV_LUAC_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // A child ended by a signal has no exit code and gives -1, as a failed spawn does, so neither
    // can pass for one of luac's own codes.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class ChunkLoader : public testing::Test {
protected:
    void SetUp() override {
        const std::string source = m_dir.Write("program.lua", kProgram);
        ASSERT_EQ(RunLuac({source}, m_dir.File("luac.err")), 0) << TempDir::Read(m_dir.File("luac.err"));
        // Without -o the output lands beside the source with a "c" added: program.lua becomes
        // program.luac.
        m_chunk = TempDir::Read(source + "c");
        // More than 12 bytes means the tests can cut out or edit any header byte without a range
        // check.
        ASSERT_GT(m_chunk.size(), 12u);
    }

    TempDir m_dir;
    std::string m_chunk;  // kProgram as our luac compiled it
};

TEST_F(ChunkLoader, LuacWritesTheFixedHeaderWithFourByteSizes) {
    // The length is given because the header contains zero bytes, and a plain C string would end
    // at the first one.
    const std::string expected("\x1bLua\x51\x00\x01\x04\x04\x04\x08\x00", 12);
    EXPECT_EQ(m_chunk.substr(0, 12), expected);
    luatest::ChunkLayout layout;
    EXPECT_TRUE(luatest::ReadChunkLayout(m_chunk, layout));  // every size field is 4 bytes
}

TEST_F(ChunkLoader, ChunkFromLuacRunsOnTheHost) {
    LuaScript lua;
    ASSERT_EQ(lua.Run(m_chunk), "");
    EXPECT_EQ(lua_tostring(lua.State(), -1), std::string(kProgramResult));
}

TEST_F(ChunkLoader, BigEndianTwinLoadsAsTheSameFunction) {
    const std::string twin = luatest::ByteSwapped(m_chunk);
    // An unreadable chunk gives an empty twin, which this size check catches before the
    // comparisons below.
    ASSERT_EQ(twin.size(), m_chunk.size());
    ASSERT_NE(twin, m_chunk);
    LuaScript lua;
    ASSERT_EQ(lua.Compile(twin), "");
    // dumped again on this host it is byte for byte the chunk luac wrote
    EXPECT_EQ(lua.DumpResult(), m_chunk);
    // Run compiles the twin afresh, since compiling clears the stack and with it the function
    // dumped above.
    ASSERT_EQ(lua.Run(twin), "");
    EXPECT_EQ(lua_tostring(lua.State(), -1), std::string(kProgramResult));
}

TEST_F(ChunkLoader, ForeignHeadersAreRefused) {
    struct Case {
        size_t index;
        char value;
    } cases[] = {
        {1, 'l'},   // signature
        {4, 0x52},  // version
        {5, 1},     // format
        {7, 8},     // int
        {8, 8},     // size_t of a 64-bit host
        {9, 8},     // instruction
        {10, 4},    // number
        {11, 1},    // integral numbers
    };
    LuaScript lua;
    // Each case changes one byte of a fresh copy. Byte 6, the byte order, is not among them
    // because both of its values load.
    for (const Case& c : cases) {
        std::string chunk = m_chunk;
        chunk[c.index] = c.value;
        const std::string error = lua.Compile(chunk);
        if (c.index == 1)
            EXPECT_FALSE(error.empty());  // no signature: read as text, which fails
        else
            EXPECT_EQ(error, "test: bad header in precompiled chunk") << c.index;
    }
}

TEST_F(ChunkLoader, TruncatedChunksFailWithAnError) {
    const std::string twin = luatest::ByteSwapped(m_chunk);
    LuaScript lua;
    for (const std::string& whole : {m_chunk, twin}) {
        // Size 0 is left out because empty text is a valid, empty program, and the full size
        // because that chunk is whole.
        for (size_t size = 1; size < whole.size(); ++size) {
            EXPECT_EQ(lua.Compile(whole.substr(0, size)), "test: unexpected end in precompiled chunk") << size;
        }
    }
}

// Turns the ADD of "a + b" into each opcode number and runs it with 12 and 10.
TEST(ChunkVerifier, AcceptsTheBitwiseOpcodesAndNothingBeyond) {
    LuaScript lua;
    ASSERT_EQ(lua.Run("return function(a, b) return a + b end"), "");
    const std::string chunk = lua.DumpResult();
    luatest::ChunkLayout layout;
    ASSERT_TRUE(luatest::ReadChunkLayout(chunk, layout));
    // The dump starts at the returned function, not at the script that made it, so code[0] is "a +
    // b" and its first instruction is the addition.
    const size_t addAt = layout.code[0].offset;
    const uint32_t add = luatest::InstructionAt(chunk, addAt);
    ASSERT_EQ(add & 0x3f, 12u);

    struct Case {
        uint32_t opcode;
        double result;  // of 12 op 10
    } cases[] = {{38, 12 & 10}, {39, 12 | 10}, {40, 12 ^ 10}, {41, 12 << 10}, {42, 12 >> 10}};
    for (const Case& c : cases) {
        std::string edited = chunk;
        // The low six bits hold the opcode. Replacing just these keeps the operands, so the new
        // operation still reads a and b and writes the same register.
        luatest::SetInstructionAt(edited, addAt, (add & ~0x3fu) | c.opcode);
        ASSERT_EQ(lua.Compile(edited), "") << c.opcode;
        // Compile left the function alone on the stack. The call takes it and both arguments off
        // and leaves one result.
        lua_pushnumber(lua.State(), 12);
        lua_pushnumber(lua.State(), 10);
        ASSERT_EQ(lua_pcall(lua.State(), 2, 1, 0), 0) << c.opcode;
        EXPECT_EQ(lua_tonumber(lua.State(), -1), c.result) << c.opcode;
    }
    // 43 is the first number after the last accepted opcode, 42, and 63 is the largest that six
    // bits can hold. Both must fail at load, before anything runs.
    for (uint32_t opcode : {43u, 63u}) {
        std::string edited = chunk;
        luatest::SetInstructionAt(edited, addAt, (add & ~0x3fu) | opcode);
        EXPECT_EQ(lua.Compile(edited), "test: bad code in precompiled chunk") << opcode;
    }
}

TEST(LuacTool, WritesWhereAskedAndReportsSyntaxErrors) {
    TempDir dir;
    const std::string good = dir.Write("good.lua", "return 1 << 3");
    const std::string bad = dir.Write("bad.lua", "x = = 1");
    const std::string errors = dir.File("luac.err");

    EXPECT_EQ(RunLuac({"-o", dir.File("out.bin"), good}, errors), 0);
    LuaScript lua;
    ASSERT_EQ(lua.Run(TempDir::Read(dir.File("out.bin"))), "");
    EXPECT_EQ(lua_tonumber(lua.State(), -1), 8);

    EXPECT_EQ(RunLuac({bad}, errors), 1);
    EXPECT_NE(TempDir::Read(errors).find("bad.lua:1: unexpected symbol near '='"), std::string::npos);
    EXPECT_EQ(TempDir::Read(bad + "c"), "");

    EXPECT_EQ(RunLuac({"-p", good}, errors), 0);  // checks only
    // This also covers the first run above: with -o given, it must not have left a good.luac
    // either.
    EXPECT_EQ(TempDir::Read(good + "c"), "");
    EXPECT_EQ(RunLuac({}, errors), 2);
}

}  // namespace
