#pragma once
// The application's answers to the game flow's and the UI states' calls into the UI, the
// popups and the screen transitions, and its display-reset listener for the UI panels.
// AppServices::ConnectUI registers one of each for the process once the UI manager joins
// the application.

#include <cstdint>
#include <deque>
#include <string>

#include "engine/gameflow/flow/flow_hooks.h"
#include "engine/gameflow/flow/ui_state_hooks.h"
#include "engine/gameflow/screen/display_reset_hooks.h"

namespace gameflow {

// After a display reset every loaded panel makes its pictures again.
class PanelMediaListener : public DisplayResetListener {
public:
    void OnDisplayRestored() override;
};

// The game-flow manager's calls into the UI: the popups' frame, the UI's frame while a
// transition runs, the language switch and the video clips' frame step.
class UIFlowHooks : public FlowHooks {
public:
    void TickPopups(float dt) override;
    void TickUI(float dt) override;
    void OnLanguageChanged() override;
    // Every open clip's time moves on (TheoraStream::TickAll); 0 holds them.
    void TickVideo(float dt) override;
};

// The UI states' calls into the popups (their back key, their animations, widgets that
// open them) and the screen transitions (widgets that start one).
class AppStateHooks : public UIStateHooks {
public:
    bool HandlePopupBackKey(bool enterKey) override;
    void RenderPopupAnimations() override;
    void SetWidgetPopup(ui::UIWidget& widget, const std::string& popupName, void* userData, BindingCallback callback,
                        int32_t arg1, int32_t arg2) override;
    void SetupTransition(ui::UIWidget& widget, const std::string& targetState, const std::string& transition,
                         void* userData, BindingCallback callback, const TransitionHandler& completion) override;
    // The screenshot tool with the last presented frame frozen in it.
    std::unique_ptr<UIStateTool> CreateScreenshotTool() override;

private:
    struct Binding {
        BindingCallback callback;
        void* userData;
    };
    // The transitions call back with the widget; the state's callback takes its data and 0.
    static bool CallBinding(void* binding, int32_t, ui::UIWidget*);

    std::deque<Binding> m_bindings;  // stable addresses for the widgets' bindings
};

}  // namespace gameflow
