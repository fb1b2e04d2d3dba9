#pragma once
// gameflow::UIStateHooks: a UI state's calls into the parts of the game shell that sit
// beside it and are built on their own: the popup manager (its back key, its animations,
// widget bindings that open a popup), the screen transitions' widget bindings, the console
// overlay, the application's cheat switch and dialog, and the developer screenshot tool.
// The application registers one set that forwards to them (SetInstance); until then the
// defaults answer as a game without popups, transition bindings or developer tools.
//
// gameflow::UIStateTool: the form of the developer tool a UI state may hold while it is
// open; the state ticks and draws the tool in place of its own frame.
//
// One set per process: the registered one, else the defaults. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gameflow/flow/transition_runner.h"

namespace ui {
class UIWidget;
}

namespace gameflow {

class UIStateTool {
public:
    virtual ~UIStateTool() = default;
    virtual void Tick(float dt) = 0;
    // Drawn between the camera's begin and its end.
    virtual void Render() = 0;
    // The tool asked to be closed; the state then deletes it.
    virtual bool IsFinished() const = 0;
};

class UIStateHooks {
public:
    // Called when a bound widget is clicked, before the popup opens or the transition starts,
    // with the binding's user data and 0.
    using BindingCallback = void (*)(void* userData, int32_t value);

    // The registered set, or the process-wide defaults.
    static UIStateHooks& Get();
    // Null goes back to the defaults. A set unregisters itself when destroyed.
    static void SetInstance(UIStateHooks* hooks);

    UIStateHooks() = default;
    virtual ~UIStateHooks();
    UIStateHooks(const UIStateHooks&) = delete;
    UIStateHooks& operator=(const UIStateHooks&) = delete;

    // ---- Popups ------------------------------------------------------------------------------
    // Escape (enterKey false) or Enter (true) went down: the popup manager's back key. True
    // when a popup took it. Here: false.
    virtual bool HandlePopupBackKey(bool enterKey) { return false; }
    // The popup animations, drawn over the UI. Here: nothing.
    virtual void RenderPopupAnimations() {}
    // A click on the widget opens the named popup with the two arguments. Here: nothing.
    virtual void SetWidgetPopup(ui::UIWidget& widget, const std::string& popupName, void* userData,
                                BindingCallback callback, int32_t arg1, int32_t arg2) {}

    // ---- Screen transitions --------------------------------------------------------------
    // A click on the widget starts a transition of that kind towards the target state;
    // `completion` is handed to the game-flow manager's StartTransition. Here: nothing.
    virtual void SetupTransition(ui::UIWidget& widget, const std::string& targetState,
                                 const std::string& transition, void* userData, BindingCallback callback,
                                 const TransitionHandler& completion) {}

    // ---- Console ---------------------------------------------------------------------------
    // The console overlay is open (keys then belong to it). Here: the process console, once
    // it is set up.
    virtual bool IsConsoleOpen();
    // Here: the process console's overlay, once it is set up.
    virtual void RenderConsole();

    // ---- Application -----------------------------------------------------------------------
    // Here: the application's answer (FlowAppHooks); false without an application.
    virtual bool CheatsAllowed();
    // The application's open dialog draws itself. Here: nothing.
    virtual void RenderAppDialog() {}
    // The developer screenshot tool, opened and ready to tick. Here: none.
    virtual std::unique_ptr<UIStateTool> CreateScreenshotTool() { return nullptr; }
};

}  // namespace gameflow
