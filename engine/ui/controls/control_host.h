#pragma once
// ui::ControlInputHost: the two services of the UI manager that the value widgets need and
// the widget host does not offer: the capture widget (which receives the pointer's events
// first while a slider is dragged) and the wheel widget (the widget that owns the mouse
// wheel at the moment, if any). The UI manager derives from it next to WidgetHost; a host
// without it has no capture and no wheel widget.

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
