#pragma once
// gameflow::UIPopup: one popup, a ".ui" panel shown over the current screen on request.
// The popup manager owns it; the panel belongs to the UI manager. Creating a popup loads
// (or finds) its panel, wires its close buttons and hides it; its name then becomes the
// panel's Name.
//
// A popup is shown while its panel is visible or a transition object runs, and animating
// while its panel has movers or a transition object runs. A popup whose panel failed to
// load stays without a panel and every operation on it does nothing. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/widget/widget.h"

namespace gameflow {

class UIPopup;
class UIPopupManager;

// Popup names compare without regard to case.
bool SamePopupName(const std::string& a, const std::string& b);

// A running per-popup open or close transition, made by the manager's transition
// factories. When IsDone answers true the popup's panel takes the visibility of IsShowing.
class UIPopupTransition {
public:
    explicit UIPopupTransition(bool showing) : m_showing(showing) {}
    virtual ~UIPopupTransition() = default;
    virtual void Tick(float dt, UIPopup& popup) = 0;
    virtual void Render(UIPopup& popup) = 0;
    virtual bool IsDone() const = 0;
    bool IsShowing() const { return m_showing; }

private:
    bool m_showing;
};

class UIPopup {
public:
    // Called by Show (open) or Hide (close) with the popup and its argument; true means the
    // callback animates (or hides) the panel itself.
    using Callback = std::function<bool(UIPopup& popup, int32_t argument)>;

    // Loads the panel: `name` itself when a loaded panel has that Name, else the file
    // "ui/<name>.ui" (no prefix when the name has a "/", no suffix when it has a ".").
    UIPopup(UIPopupManager& manager, const std::string& name, const std::string& closeWidgetName);
    virtual ~UIPopup();
    UIPopup(const UIPopup&) = delete;
    UIPopup& operator=(const UIPopup&) = delete;

    // ---- Showing and hiding (the two integers are the request's, unused here) ----
    virtual void Show(int32_t argument1, int32_t argument2, bool immediate);
    virtual void Hide(int32_t argument1, int32_t argument2, bool immediate);
    virtual void RenderTransition();
    virtual void Tick(float dt);
    // Hides the panel at once.
    virtual void HideNow();
    // Steps through the navigation widgets (step), presses the highlighted one (press 1) or
    // sends it left or right (direction -1 or 1).
    virtual void Navigate(int32_t direction, int32_t step, int32_t press);

    bool IsOpen() const;
    bool IsAnimating() const;

    // ---- Widgets ----
    // Binds lmb_release of the close widget and of every child tagged button=close to
    // closing the popup (again, for a panel whose handlers were replaced). Nothing without a panel.
    void WireCloseButtons();
    // The panel's descendant of that name; null without a panel.
    ui::UIWidget* GetWidget(const std::string& name) const;
    void ShowWidget(const std::string& name, bool show);
    void SetWidgetHandler(const std::string& name, const ui::UIWidget::EventHandler& handler, int32_t eventId);
    // Sets the widget's handler; the popup takes it off again when it is deleted while its
    // panel lives on.
    void Bind(ui::UIWidget* widget, int32_t eventId, const ui::UIWidget::EventHandler& handler);
    // A non-null widget also makes the popup back-closable.
    void SetBackWidget(ui::UIWidget* widget, int32_t eventId);
    void AddNavWidget(const std::string& name);
    void ClearNavWidgets();
    // With clearFirst every held widget loses its held look first; then the named widget
    // gains it (held) or loses it.
    void SetWidgetHeld(const std::string& name, bool held, bool clearFirst);
    // The text goes to the child "<button><suffix>" inside the button when there is one
    // (the button's own text is then emptied), else to the button.
    void SetButtonText(const std::string& buttonName, const std::u16string& text, const std::string& suffix);
    // Replace (or extend, with append) the shared open or close animation lists.
    void SetStartAnimations(const std::string& names, bool append);
    void SetEndAnimations(const std::string& names, bool append);
    // A click on the child closes the popup, then starts the screen transition to the
    // target state; the handler runs once the screen is covered. False (logged) when the
    // child does not exist.
    bool SetupTransition(const std::string& childName, const std::string& targetState,
                         const std::string& transition, const ui::UIWidget::EventHandler& handler);

    // ---- Fields ----
    const std::string& GetName() const { return m_name; }
    const std::string& GetPanelFile() const { return m_panelFile; }
    const std::string& GetCloseWidgetName() const { return m_closeWidgetName; }
    ui::UIWidget* GetPanel() const { return m_panel; }
    bool IsPanelWidget() const { return m_panelIsPanelWidget; }
    bool IsModal() const { return m_modal; }
    void SetModal(bool on) { m_modal = on; }
    bool IsBackClosable() const { return m_backClosable; }
    void SetBackClosable(bool on) { m_backClosable = on; }
    bool IsAllowedDuringStateChange() const { return m_allowedDuringStateChange; }
    void SetAllowedDuringStateChange(bool on) { m_allowedDuringStateChange = on; }
    bool IsDialog() const { return m_dialog; }
    void SetDialog(bool on) { m_dialog = on; }
    bool IsNoDim() const { return m_noDim; }
    void SetNoDim(bool on) { m_noDim = on; }
    int32_t GetPriority() const { return m_priority; }
    void SetPriority(int32_t priority) { m_priority = priority; }
    // 0 waits, 1 is dropped, 2 always opens (the manager's priority rule).
    int32_t GetPriorityClass() const { return m_priorityClass; }
    void SetPriorityClass(int32_t priorityClass) { m_priorityClass = priorityClass; }
    ui::UIWidget* GetBackWidget() const { return m_backWidget; }
    int32_t GetBackEvent() const { return m_backEvent; }
    void SetOpenCallback(Callback callback, int32_t argument) {
        m_openCallback = std::move(callback);
        m_openArgument = argument;
    }
    void SetCloseCallback(Callback callback, int32_t argument) {
        m_closeCallback = std::move(callback);
        m_closeArgument = argument;
    }
    const std::vector<ui::UIWidget*>& GetNavWidgets() const { return m_navWidgets; }
    int32_t GetNavIndex() const { return m_navIndex; }
    const std::vector<ui::UIWidget*>& GetHeldWidgets() const { return m_heldWidgets; }
    UIPopupTransition* GetTransition() const { return m_transition.get(); }

private:
    struct TransitionBinding {
        UIPopup* popup;
        std::string targetState;
        std::string transition;
        ui::UIWidget::EventHandler handler;
    };

    void LoadPanel();
    // Moves input blocking from the panel to its background (back key closes with a dim
    // panel): once per popup.
    void BlockBackground();
    ui::UIWidget* FindBackground() const;
    // The open (or close) animation step of Show (Hide) when the application runs.
    void AnimateOpen();
    void AnimateClose();
    void ClearHeld();
    // Closes through the manager when a dim panel is configured, else hides directly.
    void CloseFromClick();

    static bool OnTaggedCloseClicked(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnCloseClicked(void* self, int32_t eventId, ui::UIWidget* widget);
    static bool OnTransitionClicked(void* binding, int32_t eventId, ui::UIWidget* widget);

    UIPopupManager& m_manager;
    std::string m_name;
    std::string m_panelFile;
    std::string m_closeWidgetName;
    ui::UIWidget* m_panel = nullptr;
    bool m_modal = true;
    bool m_backClosable = false;
    bool m_allowedDuringStateChange = false;
    bool m_dialog = false;
    bool m_noDim = false;
    std::vector<ui::UIWidget*> m_navWidgets;
    int32_t m_navIndex = 0;
    std::vector<ui::UIWidget*> m_heldWidgets;
    Callback m_openCallback;
    Callback m_closeCallback;
    int32_t m_openArgument = 0;
    int32_t m_closeArgument = 0;
    int32_t m_priority = 0;
    int32_t m_priorityClass = 0;
    ui::UIWidget* m_backWidget = nullptr;
    int32_t m_backEvent = ui::kEventLmbRelease;
    std::unique_ptr<UIPopupTransition> m_transition;
    bool m_panelIsPanelWidget = false;
    std::vector<std::unique_ptr<TransitionBinding>> m_transitionBindings;
    std::vector<std::pair<ui::UIWidget*, int32_t>> m_bound;  // handlers set through Bind
};

}  // namespace gameflow
