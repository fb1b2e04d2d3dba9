#pragma once
// ui::ControlInputHost: the services of the UI manager that the value widgets need and the
// widget host does not offer: the capture widget (which receives the pointer's events
// first while a slider is dragged), the wheel widget (the widget that owns the mouse wheel
// at the moment, if any) and the open drop-down (which gets the pointer before any panel
// while its list is shown). The UI manager derives from it next to WidgetHost; a host
// without it has no capture, no wheel widget and no open drop-down.

#include <string>

#include "engine/ui/widget/widget.h"

namespace ui {

class ControlInputHost {
public:
    virtual ~ControlInputHost() = default;
    // Makes the widget the capture widget, releasing any previous capture.
    virtual void SetCaptureWidget(UIWidget* widget) = 0;
    // The widget that currently takes the wheel, or null.
    virtual UIWidget* GetWheelWidget() const = 0;
    // The drop-down that gets the pointer first; null forgets it.
    virtual void SetOpenDropDown(UIWidget* widget) {}
    virtual UIWidget* GetOpenDropDown() const { return nullptr; }
    // Moves a panel to its place among the panels by its layer; other widgets stay.
    virtual void SortPanelByLayer(UIWidget* panel) {}
};

// The host's control services, or null when the host has none.
ControlInputHost* GetControlInputHost(WidgetHost& host);

// Asks the children from the last (drawn on top) to the first; the first true answer wins.
template <typename Ask>
bool AskChildrenTopDown(UIWidget& parent, Ask ask) {
    const num::NamedList<UIWidget>& children = parent.GetChildList();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (it->value && ask(*it->value)) return true;
    return false;
}

}  // namespace ui
