#pragma once
// What the application tests share: a game application with nothing of its own to load, a
// window handler on the offscreen window that names its own save folder and records its
// sleeps, and a fixture that runs each test in a data folder of its own (the application
// reads "config.ini" and "scripts/console.lua" from the working folder).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gameflow/app/game_app.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/sdl/window_handler_win32.h"
#include "tests/support/temp_dir.h"

namespace apptest {

// The console script of the tests: each start-up line logs that it ran.
extern const char* const kConsoleScript;

class TestHandler : public graphics::WindowHandlerWin32 {
public:
    TestHandler();
    std::string GetName() const override { return "apptest"; }
    bool ConfirmsClose() const override { return confirmsClose; }
    bool OnFileDropped(const std::string& file) override {
        droppedFiles.push_back(file);
        return true;
    }

    // The sleeps of every test handler since the last ClearSleeps, in milliseconds.
    static std::vector<uint32_t>& Sleeps();

    std::vector<std::string> droppedFiles;
    bool confirmsClose = false;
};

class TestApp : public gameflow::GameApp {
public:
    TestApp(std::unique_ptr<graphics::WindowHandler> handler, const std::string& logPath);

    void OnInitFonts() override;
    void InitInput() override {}
    void SetupConsole() override { ++setupConsoleCalls; }
    void InitGame() override { ++initGameCalls; }
    std::string GetSaveFileName() const override { return "apptest.rms"; }
    void MountArchives() override { ++mountCalls; }
    bool PauseWhenInactive() const override { return pauseWhenInactive; }
    bool AcceptsAnyWindowSize() const override { return acceptsAnyWindowSize; }
    bool CountsWindowFrame() const override { return countsWindowFrame; }
    void OnFullscreenKey() override { ++fullscreenKeyCalls; }
    // Counts the frames and closes the window once quitAfterTicks frames have begun.
    bool Tick() override;

    int32_t ticks = 0;
    int32_t quitAfterTicks = 0;  // 0: never
    int32_t initGameCalls = 0;
    int32_t setupConsoleCalls = 0;
    int32_t mountCalls = 0;
    bool acceptsAnyWindowSize = false;
    bool countsWindowFrame = true;
    bool pauseWhenInactive = false;
    int32_t fullscreenKeyCalls = 0;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new application on a new handler, logging to the test's log.
    std::unique_ptr<TestApp> MakeApp();
    // Opens the handler's window (320 x 240) and runs the start-up.
    bool Start(TestApp& app, int32_t width = 320, int32_t height = 240);
    // Writes a file into the data folder.
    void WriteData(const std::string& relative, const std::string& text) { m_data.Write(relative, text); }
    const testsupport::TempDir& Data() const { return m_data; }

private:
    testsupport::TempDir m_data;
    std::string m_previousFolder;
    graphics::Graphics::Factory m_previousFactory = nullptr;
};

// The process's popup and UI managers emptied, the UI manager the widget host: the panels
// earlier suites left behind would otherwise be taken instead of a test's own, and widgets
// would be made by another suite's host.
void UseEmptyProcessUI();

// Notes the name of every popup the popup manager is asked to open while it lives.
class PopupOpenRecorder {
public:
    PopupOpenRecorder();
    ~PopupOpenRecorder();
    PopupOpenRecorder(const PopupOpenRecorder&) = delete;
    PopupOpenRecorder& operator=(const PopupOpenRecorder&) = delete;

    std::vector<std::string> names;
};

// True when the texts appear in the log text in this order (others may lie between).
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& parts);

}  // namespace apptest
