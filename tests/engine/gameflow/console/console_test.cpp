// The Lua console: start-up script, running lines, output, history, typing and the overlay.

#include "engine/gameflow/console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/core/script/scripthelper.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/modifier_keys.h"
#include "tests/support/fonts/font_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui/input_test_support.h"

namespace console_test {

using console::Console;

// Feeds a console with keys, characters, script lines and log text, and checks its input line,
// output lines, Lua globals and drawing. Init runs a start-up script whose Console table sets the
// overlay's heights, and the functions it defines stay callable from later lines. Lines run either
// by typing and pressing Enter, which needs an open console, or through Execute, which does not.
// Printed text comes back to the output by way of the process-wide logger, so its script level
// matters to several tests. The overlay fixture adds a font and recording graphics to look at what
// is drawn.
constexpr uint32_t kF11 = 122;
constexpr uint32_t kBackspace = 8;
constexpr uint32_t kEnter = 13;
constexpr uint32_t kUp = 38;
constexpr uint32_t kDown = 40;
constexpr uint32_t kInsert = 45;

// Both heights differ from the console's defaults, so a test can tell that they were read. Twice
// stores its result in a global and prints it too, letting the run and its output be checked
// separately.
const char* const kScript =
    "Console = { TextHeight = 0.2, BackgroundHeight = 0.3 }\n"
    "function Twice(n) Result = n * 2; print('twice ' .. Result) end\n";

// Writes the start-up script but does not run it, so each test decides whether and with which file
// to call Init.
class ConsoleTest : public testing::Test {
protected:
    void SetUp() override { script = dir.Write("scripts/console.lua", kScript); }

    // Hands the key straight to the console, bypassing the keyboard; a shift key has to be set on
    // the fake host instead.
    void Press(uint32_t key) {
        input::KeyState state;
        state.key = key;
        state.down = true;
        console.OnKeyDown(state);
    }
    void TypeLine(const std::string& line) {
        // Without the cast a byte above 127 could be negative and widen into a huge character
        // code.
        for (char c : line) console.OnChar(static_cast<unsigned char>(c));
    }
    // Reads a number and pops it again so that the Lua stack stays level. A global that was never
    // set reads as 0, so the tests expect other values.
    double Global(const char* name) {
        lua_State* state = console.GetState();
        lua_getglobal(state, name);
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    }

    // Members are destroyed in reverse order: the console goes first, then the input host, and the
    // folder with the script last.
    testsupport::TempDir dir;
    std::string script;
    inputtest::FakeInputHost host;
    Console console;
};

TEST_F(ConsoleTest, InitRunsTheStartUpScriptAndReadsItsSettings) {
    console.Init(script, "verdana");
    EXPECT_FLOAT_EQ(console.GetTextBottom(), 0.2f);
    EXPECT_FLOAT_EQ(console.GetBackgroundHeight(), 0.3f);
    EXPECT_EQ(console.GetFontName(), "verdana");
    console.Execute("Twice(21)");
    EXPECT_EQ(Global("Result"), 42.0);
}

TEST_F(ConsoleTest, AMissingScriptIsLoggedAndLinesStillRun) {
    testsupport::LogCapture log;
    const std::string missing = dir.File("none.lua");
    console.Init(missing, "verdana");
    EXPECT_TRUE(log.Contains("Unable to open Console file " + missing));
    // With no Console table read, the default heights stand. The Lua state exists all the same,
    // which is why the line below still runs.
    EXPECT_FLOAT_EQ(console.GetTextBottom(), 0.35f);
    EXPECT_FLOAT_EQ(console.GetBackgroundHeight(), 0.45f);
    console.Execute("Value = 7");
    EXPECT_EQ(Global("Value"), 7.0);
}

// A start-up script from the user's folders runs on the user-data rules: the console's state
// loses the standard libraries, and a script that never ends stops at its budget.
TEST_F(ConsoleTest, AStartUpScriptFromAUserFolderRunsOnTheUserDataRules) {
    // Seen is worked out while the script runs, so it shows that the libraries were already gone
    // then, not merely removed afterwards.
    const std::string user =
        dir.Write("saves/console.lua", "Console = { TextHeight = 0.2 } Seen = io ~= nil or os ~= nil or dofile ~= nil");
    const std::string endless = dir.Write("saves/endless.lua", "while true do end");
    // The folder must be registered before Init, since it decides which rules the script runs
    // under.
    script::AddUserDataFolder(dir.File("saves"));
    testsupport::LogCapture log;

    console.Init(user, "verdana");
    EXPECT_FLOAT_EQ(console.GetTextBottom(), 0.2f);
    // The fallback is true, so a script that never set Seen fails the check too.
    EXPECT_FALSE(script::ScriptHelper::GetTableBool(script::LuaRef::Globals(console.GetState()), "Seen", true));
    EXPECT_FALSE(console.Execute("Now = os.time()"));

    // The same console is started a second time; Init returns only because the budget ends the
    // loop.
    console.Init(endless, "verdana");
    EXPECT_TRUE(log.Contains("Stopped script file " + endless + ": it ran past its instruction budget"));
    EXPECT_TRUE(log.Contains("Unable to open Console file " + endless));
    // The list of user folders is not part of the fixture and would carry over into later tests.
    script::ClearUserDataFolders();
}

TEST_F(ConsoleTest, ARunLineShowsItsOutputThroughTheLog) {
    util::Logger& logger = util::Logger::Instance();
    const int32_t mask = logger.GetLevelMask(util::MSG_SCRIPT);
    // Adds the callback bit that carries script messages to the console and keeps the other bits.
    // The old mask is put back before the assertions, as a failed ASSERT would leave the test
    // early.
    logger.SetLevelMask(util::MSG_SCRIPT, mask | util::LOG_CALLBACK_A);
    console.Init(script, "verdana");
    console.Execute("Twice(4)");
    logger.SetLevelMask(util::MSG_SCRIPT, mask);

    const std::vector<std::string> lines = console.GetOutputLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Twice(4)");  // the echo comes before the output
    EXPECT_NE(lines[1].find("twice 8"), std::string::npos) << lines[1];
}

TEST_F(ConsoleTest, TheCloseCommandClosesWithoutRunning) {
    console.Init(script, "verdana");
    for (const char* command : {"/q", "/Q"}) {
        // Reopened on each round, since the command before has closed it.
        console.SetOpen(true);
        console.Execute(command);
        EXPECT_FALSE(console.IsOpen()) << command;
    }
    EXPECT_TRUE(console.GetOutputLines().empty());
    console.SetEcho(false);
    console.Execute("Quiet = 1");
    EXPECT_EQ(Global("Quiet"), 1.0);
    // The line ran but printed nothing, and with the echo off it leaves no trace in the output.
    EXPECT_TRUE(console.GetOutputLines().empty());
}

TEST_F(ConsoleTest, OutputKeepsTheLastFiftyLinesAndDropsLongLogLines) {
    const std::string longText(1030, 'x');
    // The length limit applies to text ending in a newline, as log lines do; the same 1030
    // characters without one are kept below. A trailing newline is cut off, and an empty text adds
    // no line.
    console.AddOutputLine(longText + "\n");
    EXPECT_TRUE(console.GetOutputLines().empty());
    console.AddOutputLine(longText);
    console.AddOutputLine("entry\n");
    console.AddOutputLine("");
    EXPECT_EQ(console.GetOutputLines(), (std::vector<std::string>{longText, "entry"}));

    for (int i = 0; i < 60; ++i) console.LogCallback(("line " + std::to_string(i)).c_str());
    const std::vector<std::string> lines = console.GetOutputLines();
    ASSERT_EQ(lines.size(), Console::kMaxOutputLines);
    EXPECT_EQ(lines.front(), "line 10");
    EXPECT_EQ(lines.back(), "line 59");
}

TEST_F(ConsoleTest, HistoryRecallsEnteredLines) {
    console.Init(script, "verdana");
    Press(kF11);
    ASSERT_TRUE(console.IsOpen());
    // With an empty history both keys must leave the input line as it is.
    Press(kUp);
    Press(kDown);
    EXPECT_EQ(console.GetInputLine(), "");

    for (const char* line : {"A = 1", "B = 2", "C = 3"}) {
        TypeLine(line);
        Press(kEnter);
    }
    EXPECT_EQ(Global("C"), 3.0);
    // Recall starts at the newest line. Two steps up reach "B = 2", one down returns to "C = 3",
    // and a further one stays there instead of clearing the input.
    Press(kUp);
    EXPECT_EQ(console.GetInputLine(), "C = 3");
    Press(kUp);
    EXPECT_EQ(console.GetInputLine(), "B = 2");
    Press(kDown);
    EXPECT_EQ(console.GetInputLine(), "C = 3");
    Press(kDown);
    EXPECT_EQ(console.GetInputLine(), "C = 3");
}

TEST_F(ConsoleTest, TypingTakesPrintableAsciiAndEnterRunsTheLine) {
    console.Init(script, "verdana");
    console.OnChar('x');  // closed: ignored
    Press(kF11);
    TypeLine("Twice(5)z");
    console.OnChar(0xE9);   // above 127
    console.OnChar(0x141);  // its low byte is a letter, but the character is not ASCII
    console.OnChar(9);
    EXPECT_EQ(console.GetInputLine(), "Twice(5)z");
    // Removes the stray z; left in, the line would not compile and Result would stay unset.
    Press(kBackspace);
    Press(kEnter);
    EXPECT_EQ(Global("Result"), 10.0);
    EXPECT_EQ(console.GetInputLine(), "");
    // The entered line once, then what it printed.
    const std::vector<std::string> lines = console.GetOutputLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Twice(5)");
    EXPECT_NE(lines[1].find("twice 10"), std::string::npos) << lines[1];
    Press(kF11);
    EXPECT_FALSE(console.IsOpen());
}

// With the log's default levels, as the game runs: entered lines show what Lua's print
// writes and a failing line's error message, each line once and in order; the log's
// script level is as it was afterwards.
TEST_F(ConsoleTest, EnteredLinesShowTheirPrintOutputAndErrors) {
    util::SetDefaultLogMasks();
    util::Logger& logger = util::Logger::Instance();
    const int32_t mask = logger.GetLevelMask(util::MSG_SCRIPT);
    // Makes sure the callback bit is off by default, so the output seen below appears because the
    // console lets it through while an entered line runs.
    ASSERT_EQ(mask & util::LOG_CALLBACK_A, 0);
    console.Init(script, "verdana");
    Press(kF11);
    // One line that prints, one that fails while running and one that fails to compile.
    for (const char* line : {"print('sum', 1 + 2)", "Missing()", "Twice(("}) {
        TypeLine(line);
        Press(kEnter);
    }
    EXPECT_EQ(logger.GetLevelMask(util::MSG_SCRIPT), mask);

    const std::vector<std::string> lines = console.GetOutputLines();
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    // A text not found gives npos, the largest value, so it fails on the left of a comparison but
    // passes on the right. Each text below is on the left in turn, and the last gets its own check
    // against npos.
    const auto at = [&](const std::string& text) { return all.find(text); };
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Missing()"), 1) << all;
    // The console's print puts nothing between its arguments, where standard Lua puts a tab: 'sum'
    // and 3 give "sum3".
    EXPECT_LT(at("print('sum', 1 + 2)"), at("sum3")) << all;
    EXPECT_LT(at("sum3"), at("Missing()")) << all;
    EXPECT_LT(at("Missing()"), at("attempt to call global 'Missing'")) << all;
    EXPECT_LT(at("attempt to call global 'Missing'"), at("Twice((")) << all;
    EXPECT_NE(at("unexpected symbol"), std::string::npos) << all;
    EXPECT_LT(at("Twice(("), at("unexpected symbol")) << all;
}

TEST_F(ConsoleTest, TheKeyboardReachesItAndTheToggleKeyCanBeRemapped) {
    // Neither Init nor a registering call is made here, yet the keyboard's events arrive.
    console.SetToggleKey(112);
    input::Keyboard& keyboard = input::Keyboard::GetInstance();
    keyboard.OnKeyDown(kF11);
    keyboard.OnKeyUp(kF11);
    EXPECT_FALSE(console.IsOpen());
    keyboard.OnKeyDown(112);
    keyboard.OnKeyUp(112);
    EXPECT_TRUE(console.IsOpen());
    keyboard.OnChar('k');
    EXPECT_EQ(console.GetInputLine(), "k");
}

TEST_F(ConsoleTest, WhileDisabledNothingOpensOrTypesButLinesRun) {
    console.Init(script, "verdana");
    console.SetDisabled(true);
    Press(kF11);
    EXPECT_FALSE(console.IsOpen());
    // Even when opened by call, a disabled console takes no typed characters.
    console.SetOpen(true);
    TypeLine("abc");
    EXPECT_EQ(console.GetInputLine(), "");
    console.Execute("Twice(1)");
    EXPECT_EQ(Global("Result"), 2.0);
}

TEST_F(ConsoleTest, ShiftInsertPastesTheClipboard) {
    Press(kF11);
    TypeLine("S = ");
    // Holds two-byte UTF-8 characters. Typing refuses anything beyond ASCII, but a paste takes the
    // clipboard's bytes unchanged.
    host.clipboard = "'\xC3\xA9t\xC3\xA9'";
    Press(kInsert);  // without shift: nothing
    EXPECT_EQ(console.GetInputLine(), "S = ");
    host.systemKeysDown = {input::kVkRightShift};
    Press(kInsert);
    EXPECT_EQ(console.GetInputLine(), "S = '\xC3\xA9t\xC3\xA9'");
}

class ConsoleOverlay : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        // Text needs a font under the name given to Init. The recording graphics is a member, so
        // it is already in place here.
        ASSERT_NE(fonts::FontManager::Instance().AddFont("verdana", "test", 0, 20, false, 400, 0, 0), nullptr);
        console.Init(script, "verdana");
    }
    // The font manager is shared by the process, so the font is taken out again.
    void TearDown() override { fonts::FontManager::Instance().RemoveFont("verdana"); }

    fonttest::ScopedFontGraphics graphics;
};

TEST_F(ConsoleOverlay, DrawsBackgroundOutputAndInputOnlyWhileOpen) {
    console.AddOutputLine("hi");
    // There is output to show, but a closed console draws none of it.
    console.Render();
    EXPECT_TRUE(graphics->Draws().empty());

    Press(kF11);
    TypeLine("ok");
    console.Render();
    const std::vector<testsupport::RecordingGraphics::Draw>& draws = graphics->Draws();
    ASSERT_FALSE(draws.empty());
    // The background: one untextured, alpha-blended quad over the top of the screen.
    ASSERT_EQ(draws[0].vertices.size(), 6u);
    EXPECT_EQ(draws[0].texture0, nullptr);
    EXPECT_EQ(draws[0].vertices[0].colour, Console::kBackgroundColour);
    EXPECT_EQ(graphics->RenderStates().at(6), 7u);
    EXPECT_EQ(graphics->RenderStates().at(7), 8u);
    float bottom = 0.0f;
    for (const graphics::Vertex2D& v : draws[0].vertices) bottom = std::max(bottom, v.y);
    // The script's height is a fraction of the screen: 0.3 of 500 puts the lower edge at 150, give
    // or take a pixel.
    EXPECT_NEAR(bottom, 0.3f * 500.0f, 1.0f);

    // "hi" above the text bottom and the input line "ok": four glyphs.
    const std::vector<fonttest::DrawnQuad> quads = fonttest::QuadsOf(*graphics);
    size_t glyphs = 0;
    // Adds one for each white quad, which leaves the background out of the count.
    for (const fonttest::DrawnQuad& quad : quads) glyphs += quad.colour == 0xFFFFFFFF;
    EXPECT_EQ(glyphs, 4u);
    EXPECT_TRUE(fonts::FontManager::Instance().GetPrintQueue().empty());

    // The record is emptied first so that only the next render counts; the console is still open,
    // so being disabled is what stops the drawing.
    graphics->ClearRecord();
    console.SetDisabled(true);
    console.Render();
    EXPECT_TRUE(graphics->Draws().empty());
}

}  // namespace console_test
