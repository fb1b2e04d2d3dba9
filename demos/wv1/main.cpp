// The game's entry point and launcher. The game runs in its data folder: the working
// folder holds "config.ini" and the data files (run.sh starts it there).
//
// The command line is one list of items ("Scale[150] w[1280] h[720]" and the like): the
// program's arguments are joined with ",".

#include <memory>
#include <string>

#include "demos/wv1/wv1_app.h"
#include "demos/wv1/wv1_win32_handler.h"
#include "engine/core/log/logger.h"
#include "engine/gameflow/app/launch_options.h"
#include "engine/gameflow/app/launcher.h"

namespace {

constexpr const char* kGameTitle = "Mabel's Thimbles";
constexpr const char* kVersion = "1.0.3";
constexpr int32_t kDefaultWidth = 1366;
constexpr int32_t kDefaultHeight = 768;

}  // namespace

int WV1AppLauncher(WindowHandler* handler, const std::string& title, const std::string& logPath, int32_t width,
                   int32_t height, const std::string& commandLine) {
    gameflow::LaunchSteps steps;
    steps.createApp = [&]() -> std::unique_ptr<GameApp> {
        return std::make_unique<WV1App>(handler, std::string(), logPath);
    };
    steps.reloadPlayspace = [](GameApp& app) { static_cast<WV1App&>(app).ReloadPlayspace(); };
    return gameflow::RunLauncher(title, width, height, commandLine, steps);
}

int main(int argc, char** argv) {
    util::SetDefaultLogMasks();
    auto* handler = new WV1Win32Handler();
    const std::string title = std::string(kGameTitle) + ":" + kVersion;
    const std::string logPath = handler->GetSaveFolder() + "wv1.log";
    const std::string commandLine = gameflow::JoinArguments(argc, argv);
    return WV1AppLauncher(handler, title, logPath, kDefaultWidth, kDefaultHeight, commandLine);
}
