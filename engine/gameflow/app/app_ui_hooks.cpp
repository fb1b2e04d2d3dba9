/*
 * Connects the game flow, the UI states and display resets to the popup manager, the UI manager,
 * the transitions and the video streams. Most calls go straight to the singleton concerned. Widget
 * transitions with a callback are the exception: their callback and data are stored in a binding,
 * which CallBinding unpacks when the transition manager calls back.
 */
#include "engine/gameflow/app/app_ui_hooks.h"

#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/screencap/screencap_tool.h"
#include "engine/gameflow/transition/transition_manager.h"
#include "engine/graphics/video/theora_stream.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"

namespace gameflow {

void PanelMediaListener::OnDisplayRestored() {
    // The list can hold null entries, so each is checked before its media is refreshed.
    for (ui::UIWidget* panel : ui::UIManager::GetInstance().GetPanels()) {
        if (panel) panel->RefreshMedia();
    }
}

void UIFlowHooks::TickPopups(float dt) { UIPopupManager::Instance().Tick(dt); }

void UIFlowHooks::TickUI(float dt) { ui::UIManager::GetInstance().Tick(dt); }

void UIFlowHooks::OnLanguageChanged() { ui::UIManager::GetInstance().RefreshText(); }

void UIFlowHooks::TickVideo(float dt) { graphics::TheoraStream::TickAll(dt); }

// Enter closes popups only when the popup manager treats it as a back key; otherwise false leaves
// the key to the caller. Any other back key goes straight to the popups, whose answer tells
// whether they used it.
bool AppStateHooks::HandlePopupBackKey(bool enterKey) {
    UIPopupManager& popups = UIPopupManager::Instance();
    if (enterKey && !popups.GetEnterIsBackKey()) return false;
    return popups.HandleBackKey(false);
}

void AppStateHooks::RenderPopupAnimations() { UIPopupManager::Instance().RenderTransitions(); }

std::unique_ptr<UIStateTool> AppStateHooks::CreateScreenshotTool() {
    auto tool = std::make_unique<ScreenCapTool>();
    // The picture is taken before the tool is handed over, so it shows the frame from before the
    // tool itself can be drawn.
    tool->FromBackBuffer();
    return tool;
}

void AppStateHooks::SetWidgetPopup(ui::UIWidget& widget, const std::string& popupName, void* userData,
                                   BindingCallback callback, int32_t arg1, int32_t arg2) {
    UIPopupManager::Instance().SetWidgetPopup(&widget, popupName, userData, callback, arg1, arg2);
}

void AppStateHooks::SetupTransition(ui::UIWidget& widget, const std::string& targetState, const std::string& transition,
                                    void* userData, BindingCallback callback, const TransitionHandler& completion) {
    TransitionManager* transitions = TransitionManager::Instance();
    // Without a transition manager the widget is left as it was and no binding is stored.
    if (!transitions) return;
    if (!callback) {
        // With no callback there is nothing to adapt, so no binding is made; CallBinding would
        // otherwise call a null function.
        transitions->SetupTransitionDg(&widget, targetState, transition, userData, nullptr, completion);
        return;
    }
    // Store first, then pass the address of the stored element. A deque keeps its elements in
    // place when it grows at the end; a vector could move them and leave earlier widgets with
    // dangling pointers.
    m_bindings.push_back(Binding{callback, userData});
    transitions->SetupTransitionDg(&widget, targetState, transition, &m_bindings.back(), &CallBinding, completion);
}

// Adapts the two callback shapes: the first argument is the Binding stored by SetupTransition, not
// the state's own data. The number and the widget are dropped, and the result is true whatever the
// callback did.
bool AppStateHooks::CallBinding(void* binding, int32_t, ui::UIWidget*) {
    const Binding* own = static_cast<const Binding*>(binding);
    own->callback(own->userData, 0);
    return true;
}

}  // namespace gameflow
