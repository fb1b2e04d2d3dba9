#include "engine/ui/controls/control_host.h"

#include "engine/ui/widget/widget_host.h"

namespace ui {

ControlInputHost* GetControlInputHost(WidgetHost& host) { return dynamic_cast<ControlInputHost*>(&host); }

std::string TakeCloneName(UIWidget& source) {
    // The base's Clone draws the name from the shared counter; the plain copy it makes is
    // only a carrier for that name.
    std::unique_ptr<UIWidget> carrier(source.UIWidget::Clone());
    return carrier->GetName();
}

}  // namespace ui
