// The game's entry point and launcher. The game runs in its data folder: the working
// folder holds "config.ini" and the data files (run.sh starts it there).
//
// The command line is one list of items ("Scale[150] w[1280] h[720]" and the like): the
// program's arguments are joined with ",".
//
// Diagnostics: with the environment variable WV1_STEP_SCREENSHOTS=1 the game saves one
// picture of each step on its way to the menu ("step_boot.png", "step_loading.png",
// "step_menu.png", "step_menu_later.png" once the menu has been shown a moment, and
// "step_endlevel.png" once a day's end-of-level popup has counted the score up) in the
// save folder, through the renderer's screenshot path, and logs
// "Screenshot saved: <file>" for each. The screens only report their steps; the
// screenshots listen from here.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demos/wv1/devtools/wv1_devtools.h"
#include "demos/wv1/wv1_app.h"
#include "demos/wv1/wv1_config.h"
#include "demos/wv1/wv1_win32_handler.h"
#include "engine/anim/anim_seams.h"
#include "engine/cutscene/cutscene_seams.h"
#include "engine/editor/editor_seams.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/threads/process_teardown.h"
#include "engine/gameflow/app/launcher.h"
#include "engine/gameflow/screen/launch_options.h"
#include "engine/gameflow/screen/screen_resolution_data.h"
#include "engine/web/web_seams.h"

namespace {

constexpr const char* kGameTitle = "Mabel's Thimbles";
constexpr const char* kStepScreenshotsVariable = "WV1_STEP_SCREENSHOTS";

// When the environment asks for them, the step screenshots listen to the game's screens.
// The log lies in the save folder, where the screenshots go; without one none is saved.
void InstallStepScreenshots(wv1::WV1App& app, const std::string& logPath) {
    const char* wanted = std::getenv(kStepScreenshotsVariable);
    const size_t slash = logPath.find_last_of('/');
    if (!wanted || std::string(wanted) != "1" || slash == std::string::npos) return;
    app.SetStepListener(wv1::devtools::MakeStepScreenshots(logPath.substr(0, slash + 1)));
}

// What the game reads from its data folder before it can draw anything.
constexpr const char* kDataFiles[] = {"config.ini", "framework", "fonts", "localization",
                                      "scripts",    "shaders",   "ui",    "ui_img"};

// The data files the working folder lacks, separated by ", "; empty when it is the data folder.
std::string MissingDataFiles() {
    std::string missing;
    for (const char* file : kDataFiles) {
        std::error_code error;
        if (std::filesystem::exists(file, error)) continue;
        missing += (missing.empty() ? "" : ", ") + std::string(file);
    }
    return missing;
}

// Started elsewhere the game would draw a black screen: it names what it misses in the log
// and on the terminal instead, and ends.
bool InDataFolder() {
    const std::string missing = MissingDataFiles();
    if (missing.empty()) return true;
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    const std::string text = "The game's data files are missing in " + here + ": " + missing +
                             ". Start the game in its data folder (run.sh does).";
    LOG_FATAL << text;
    std::fprintf(stderr, "wv1: %s\n", text.c_str());
    return false;
}

// The previous run's log stays beside the new one as "<log>.1" (one generation).
void KeepPreviousLog(const std::string& logPath) {
    std::error_code error;
    if (logPath.empty() || !std::filesystem::exists(logPath, error)) return;
    std::filesystem::rename(logPath, logPath + ".1", error);
    if (error)
        std::fprintf(stderr, "wv1: the previous log %s could not be kept: %s\n", logPath.c_str(),
                     error.message().c_str());
}

int WV1AppLauncher(std::unique_ptr<wv1::WV1Win32Handler> handler, const std::string& title, const std::string& logPath,
                   const std::string& commandLine) {
    gameflow::LaunchSteps steps;
    steps.createApp = [&]() -> std::unique_ptr<gameflow::GameApp> {
        auto app = std::make_unique<wv1::WV1App>(std::move(handler), std::string(), logPath);
        if (!InDataFolder()) return nullptr;
        InstallStepScreenshots(*app, logPath);
        return app;
    };
    // The game's framework factory, right after the application object and before the
    // application makes anything of the framework.
    steps.installFramework = [] { wv1::WV1Config::Install(); };
    steps.reloadPlayspace = [](gameflow::GameApp& app) { static_cast<wv1::WV1App&>(app).ReloadPlayspace(); };
    // On a desktop smaller than the logical screen the largest preset that fits is drawn.
    steps.fitPreset = &gameflow::FitResolutionPreset;
    return gameflow::RunLauncher(title, math::kDefaultScreenWidth, math::kDefaultScreenHeight, commandLine, steps);
}

}  // namespace

int main(int argc, char** argv) {
    util::SetDefaultLogMasks();
    anim::ConnectSeams();
    cutscene::ConnectSeams();
    web::ConnectSeams();
    editor::ConnectSeams();
    auto handler = std::make_unique<wv1::WV1Win32Handler>();
    // Without a display the game would run where nobody sees it, holding the instance lock.
    const std::string noDisplay = handler->GetMissingDisplayReason();
    if (!noDisplay.empty()) {
        std::fprintf(stderr, "wv1: %s\n", noDisplay.c_str());
        return 1;
    }
    const std::string title = std::string(kGameTitle) + ":" + wv1::WV1App::kVersionText;
    // The log goes to the save folder, the previous run's beside it. A second instance writes
    // none, so that the running game's log is kept (it refuses to open its window and says
    // so on the console); without a save folder (the player is told) there is no log file.
    const std::string folder = handler->GetSaveFolder();
    const bool alone = handler->HoldsInstanceLock();
    const std::string logPath = folder.empty() || !alone ? std::string() : folder + "wv1.log";
    KeepPreviousLog(logPath);
    const std::string commandLine = gameflow::JoinArguments(argc, argv);
    const int code = WV1AppLauncher(std::move(handler), title, logPath, commandLine);
    util::RunProcessTeardown();
    return code;
}
