#pragma once
// gameflow::FlowAppHooks: what the game flow's families (the game-flow manager, the game and
// UI states, the boot pages and the loading screen) ask of the application object, which
// sits above them in app/. The application registers its own set while it lives
// (SetInstance); until then, and after it is gone, the defaults below answer as a process
// without an application: nothing is suspended, no fallback, no dialog, no warnings, no
// cheats.
//
// One set per process: the registered one, else the defaults. Main thread only.

#include <string>

namespace gameflow {

class FlowAppHooks {
public:
    // The registered set, or the process-wide defaults.
    static FlowAppHooks& Get();
    // Null goes back to the defaults. A set unregisters itself when destroyed.
    static void SetInstance(FlowAppHooks* hooks);

    FlowAppHooks() = default;
    virtual ~FlowAppHooks();
    FlowAppHooks(const FlowAppHooks&) = delete;
    FlowAppHooks& operator=(const FlowAppHooks&) = delete;

    // ---- The application ---------------------------------------------------------------
    // An application object exists: only then does the game-flow manager draw its frame, and
    // does an idle window pause the current state.
    virtual bool HasApplication() { return false; }
    // The application is starting up (until its warnings are checked).
    virtual bool IsStarting() { return false; }
    // Whether the player may use the cheats.
    virtual bool CheatsAllowed() { return false; }
    // The file of the boot pages.
    virtual std::string GetDistroFile() { return "distro/distro.lua"; }
    // The application's dialog has finished: it is closed. Here: nothing.
    virtual void CloseFinishedAppDialog() {}

    // ---- Drawing -------------------------------------------------------------------------
    // True (after a short sleep) while nothing should be drawn: the session is suspended,
    // or a fullscreen window is unfocused or minimised.
    virtual bool IsRenderSuspended() { return false; }
    // A frame could not be drawn: wait, then reset the display when that may help.
    virtual void RenderFallback() {}
    // The debug drawing of the frame goes out before the frame ends. Here: the debug-draw
    // manager flushes, so that screens drawn without an application still empty its pools.
    virtual void FlushDebugDraw();

    // ---- Warnings ------------------------------------------------------------------------
    // The application's warnings wait for the first state entered after the start-up.
    virtual bool DefersAppWarnings() { return false; }
    // Queues the display and sound warnings and shows the first (the loading screen does
    // this once everything is loaded; it ends the start-up).
    virtual void CheckAppWarnings() {}
    // Shows the next queued warning unless a dialog popup is open.
    virtual void ShowAppWarning() {}
    virtual bool HasAppWarnings() { return false; }
};

}  // namespace gameflow
