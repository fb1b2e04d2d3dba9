/*
 * Runs the real application start-up and frame loop in a temporary data folder, with hooks that
 * count or log instead of loading anything. AppTest prepares the folder and restores the process
 * afterwards; MakeApp and Start then bring up an application on its own window. Sleeps and popup
 * requests arrive through plain function pointers, and InOrder checks the log for the expected
 * sequence.
 */
#include "tests/support/gameflow/app_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/core/log/logger.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"

namespace apptest {

const char* const kConsoleScript =
    "function OnStartUp() LOG('test: OnStartUp') end\n"
    "function SetupLanguage(name) LOG('test: SetupLanguage ' .. name) end\n"
    "function ReloadGame() LOG('test: ReloadGame') end\n";

namespace {

// A plain function has no handler to write to, which is why the list it fills is static.
void RecordSleep(uint32_t milliseconds) { TestHandler::Sleeps().push_back(milliseconds); }

void RecordOpenRequest(gameflow::UIPopup* popup, void* recorder, uint32_t) {
    // The cast holds because PopupOpenRecorder subscribes with its own address as the recorder.
    static_cast<PopupOpenRecorder*>(recorder)->names.push_back(popup->GetName());
}

}  // namespace

// Sleeps are noted and not carried out, so frame pacing costs a test no time.
TestHandler::TestHandler() { SetSleepFunction(&RecordSleep); }

std::vector<uint32_t>& TestHandler::Sleeps() {
    static std::vector<uint32_t> sleeps;
    return sleeps;
}

TestApp::TestApp(std::unique_ptr<graphics::WindowHandler> handler, const std::string& logPath)
    : gameflow::GameApp(std::move(handler), "", logPath) {}

void TestApp::OnInitFonts() { LOG_INIT << "test: fonts"; }

bool TestApp::Tick() {
    ++ticks;
    // The frame that reaches the limit still runs: with quitAfterTicks at 3, the third call closes
    // the window and then goes through the base Tick.
    if (quitAfterTicks > 0 && ticks >= quitAfterTicks) DestroyWindow();
    return gameflow::GameApp::Tick();
}

void AppTest::SetUp() {
    // The folder and the factory are saved before anything changes them, as TearDown restores
    // both.
    m_previousFolder = std::filesystem::current_path().string();
    m_previousFactory = graphics::Graphics::GetFactory();
    m_data.Write("config.ini", "Config = { }\n");
    m_data.Write("scripts/console.lua", kConsoleScript);
    std::filesystem::current_path(m_data.Path());
    // The list is static and would otherwise still hold an earlier test's sleeps.
    TestHandler::Sleeps().clear();
    // Each test has a data folder of its own: a panel file that an earlier test's folder
    // lacked may be in this one.
    ui::UIManager::GetInstance().ForgetInvalidPanels();
}

void AppTest::TearDown() {
    // A test that failed half-way leaves its renderer behind.
    graphics::Graphics::Destroy();
    graphics::Graphics::SetFactory(m_previousFactory);
    vfs::VFS::Instance().UnmountAll();
    std::filesystem::current_path(m_previousFolder);
    // Each test starts from a fresh save.
    std::error_code ec;
    const char* home = std::getenv("XDG_DATA_HOME");
    // Saves are deleted only under an XDG_DATA_HOME that is set; without it nothing is removed.
    // The error code keeps a failed removal from throwing.
    if (home) std::filesystem::remove_all(std::filesystem::path(home) / "velmora" / "apptest", ec);
}

std::unique_ptr<TestApp> AppTest::MakeApp() {
    // Reuses the path the logger already has, so the application's lines go to the same log.
    return std::make_unique<TestApp>(std::make_unique<TestHandler>(), util::Logger::Instance().GetPath());
}

bool AppTest::Start(TestApp& app, int32_t width, int32_t height) {
    // The start-up needs the window, so when that fails ReloadGame is not run.
    if (!app.GetWindowHandler()->InitWindow("apptest:1.0", "apptest:1.0", 0, 0, width, height)) return false;
    return app.ReloadGame();
}

void UseEmptyProcessUI() {
    gameflow::UIPopupManager::Instance().Clear();
    ui::UIManager::GetInstance().RemoveAllPanels();
    ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
}

PopupOpenRecorder::PopupOpenRecorder() {
    gameflow::UIPopupManager::Instance()
        .GetEvent(gameflow::UIPopupManager::kOpenRequested)
        .Subscribe(this, &RecordOpenRequest);
}

PopupOpenRecorder::~PopupOpenRecorder() {
    // The event holds this object's address, so the subscription must end before the names go
    // away.
    gameflow::UIPopupManager::Instance().GetEvent(gameflow::UIPopupManager::kOpenRequested).Unsubscribe(this);
}

::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& parts) {
    size_t at = 0;
    for (const std::string& part : parts) {
        const size_t found = text.find(part, at);
        if (found == std::string::npos) {
            return ::testing::AssertionFailure() << "\"" << part << "\" is missing or out of order";
        }
        // The search goes on behind the whole match, so parts may not overlap: "ab" then "ba"
        // fails on "aba". An empty list succeeds.
        at = found + part.size();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace apptest
