#pragma once
// gameflow::FlowHooks: the game-flow manager's and the game states' calls into the parts
// of the game shell that sit beside them: popups, the UI manager, the window cursor's
// requests, the video streams and the console. Each of those registers its own hooks as
// it is built (SetInstance); until then the defaults below answer as a game without
// them, except the console line, which runs in the process console once it is set up.
//
// One set per process: the registered one, else the defaults. Main thread only.

#include <string>

namespace gameflow {

class FlowHooks {
public:
    // The registered set, or the process-wide defaults.
    static FlowHooks& Get();
    // Null goes back to the defaults. A set unregisters itself when destroyed.
    static void SetInstance(FlowHooks* hooks);

    FlowHooks() = default;
    virtual ~FlowHooks();
    FlowHooks(const FlowHooks&) = delete;
    FlowHooks& operator=(const FlowHooks&) = delete;

    // The popup manager's frame: always the real step, whatever the focus pause.
    virtual void TickPopups(float dt) {}
    // The UI manager's frame.
    virtual void TickUI(float dt) {}
    // The UI manager takes the save store's language.
    virtual void OnLanguageChanged() {}
    // The window cursor's requests: cleared on every enter and exit of a state, and
    // updated by every state's tick.
    virtual void ResetCursorRequests() {}
    virtual void UpdateCursorRequests() {}
    // The video streams advance; 0 while the focus pause holds.
    virtual void TickVideo(float dt) {}
    // Runs one console line (delayed commands); false when it failed. Here: the process
    // console (console::Console::ExecuteLine).
    virtual bool ExecuteCommand(const std::string& line);
};

}  // namespace gameflow
