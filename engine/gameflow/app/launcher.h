#pragma once
// The launcher: from the application object to the exit code. It reads the command line,
// fixes the logical screen size (screen/logical_screen_size.h), opens the window at that size times the window scale,
// starts the engine, runs the main loop until a frame step answers false, shuts down,
// unmounts the archives and deletes the application.
//
// The game supplies what only it knows through LaunchSteps: its application object, its
// framework factory, its play-field set-up and the resolution presets.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/gameflow/screen/launch_options.h"

namespace gameflow {

class GameApp;

// Exit codes of the launcher.
constexpr int32_t kExitNormal = 0;
constexpr int32_t kExitNoWindow = -1;      // the window could not be opened
constexpr int32_t kExitStartupFailed = 1;  // no renderer, or the start-up failed otherwise

struct LaunchSteps {
    // The game's application object, which owns the window handler. Required.
    std::function<std::unique_ptr<GameApp>()> createApp;
    // Installs the game's framework factory; may be empty.
    std::function<void()> installFramework;
    // Places the play field once the logical size is fixed; may be empty.
    std::function<void(GameApp&)> reloadPlayspace;
    // The resolution presets by name; may be empty.
    PresetLookup presets;
    // The largest preset that fits a desktop, for a desktop smaller than the logical
    // screen; may be empty.
    PresetFit fitPreset;
};

// The resolution preset named on the command line; empty when none was.
const std::string& GetChosenPresetName();

// The whole run. The title names the window class and is its caption. Answers 0 after a
// normal shutdown (also when the player closed the window during the start-up), -1 when
// the window could not be opened (nothing else was started), and the renderer's exit code
// or 1 when the start-up failed: the main loop is then skipped and everything started is
// shut down in order.
int32_t RunLauncher(const std::string& title, int32_t defaultWidth, int32_t defaultHeight,
                    const std::string& commandLine, const LaunchSteps& steps);

// Calls the application's frame step until it answers false; the number of frames run.
int64_t RunMainLoop(GameApp& app);

}  // namespace gameflow
