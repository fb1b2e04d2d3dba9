#include "engine/gameflow/app/launcher.h"

#include "engine/core/log/logger.h"
#include "engine/core/vfs/vfs.h"
#include "engine/gameflow/app/app_renderer.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/screen/logical_screen_size.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/manager/ui_manager.h"

namespace gameflow {

namespace {

std::string g_chosenPreset;

// Shuts down what ReloadGame started, closes the archives and deletes the application.
void EndRun(std::unique_ptr<GameApp>& app) {
    app->Shutdown();
    vfs::VFS::Instance().UnmountAll();
    app.reset();
}

}  // namespace

const std::string& GetChosenPresetName() { return g_chosenPreset; }

int64_t RunMainLoop(GameApp& app) {
    int64_t frames = 0;
    while (app.Tick()) ++frames;
    return frames;
}

int32_t RunLauncher(const std::string& title, int32_t defaultWidth, int32_t defaultHeight,
                    const std::string& commandLine, const LaunchSteps& steps) {
    std::unique_ptr<GameApp> app = steps.createApp ? steps.createApp() : nullptr;
    if (!app || !app->GetWindowHandler()) {
        LOG_FATAL << "No application to run";
        return kExitNoWindow;
    }
    app->SetAutoPlayScale(true);
    if (steps.installFramework) steps.installFramework();
    util::SetDefaultLogMasks();

    LaunchOptions options;
    options.width = defaultWidth;
    options.height = defaultHeight;
    ApplyCommandLine(commandLine, steps.presets, options);
    g_chosenPreset = options.presetName;
    graphics::WindowHandler& handler = *app->GetWindowHandler();
    const graphics::WindowState& desktop = handler.GetState();
    ApplyAspectRule(desktop.desktopWidth, desktop.desktopHeight, options);
    if (FitPresetToDesktop(desktop.desktopWidth, desktop.desktopHeight, steps.fitPreset, options))
        g_chosenPreset = options.presetName;
    if (options.autoPlayScale) app->SetAutoPlayScale(true);

    app->SetLogicalSize(options.width, options.height);
    SetLayoutReferenceSize(GetLogicalScreenSize());
    if (steps.reloadPlayspace) steps.reloadPlayspace(*app);

    // Scaled, the game draws at its logical size into a target: its panels are laid out
    // for that size, not for the window the renderer starts with.
    if (options.scaleGiven) ui::UIManager::GetInstance().SetLayoutScreenSize(options.width, options.height);
    const int32_t windowWidth = static_cast<int32_t>(static_cast<float>(options.width) * options.scale);
    const int32_t windowHeight = static_cast<int32_t>(static_cast<float>(options.height) * options.scale);
    // The renderer's shader sources are translated while the window and its GL context are
    // made (loading the driver takes tens of milliseconds), ready when the device wants them.
    if (!graphics::Graphics::Instance()) StartAppRendererShaders(&handler);
    if (!handler.InitWindow(title, title, 0, 0, windowWidth, windowHeight)) return kExitNoWindow;

    if (!app->ReloadGame()) {
        // Without a renderer no frame can be drawn: end in order instead of idling. A window
        // closed by the player during the start-up ends the game normally.
        int32_t code = app->GetRequestedExitCode();
        if (code == 0) code = graphics::Graphics::Instance() && app->IsQuitting() ? kExitNormal : kExitStartupFailed;
        if (code != kExitNormal) LOG_FATAL << "The game could not start; exiting with code " << code;
        EndRun(app);
        return code;
    }
    if (options.scaleGiven) {
        AppServices::Get().InitScreenScale(windowWidth, windowHeight, options.width, options.height);
    }
    RunMainLoop(*app);
    EndRun(app);
    return kExitNormal;
}

}  // namespace gameflow
