/*
 * Finds a host's control services by a run-time cast across its base classes.
 */
#include "engine/ui/controls/control_host.h"

#include "engine/ui/widget/widget_host.h"

namespace ui {

ControlInputHost* GetControlInputHost(WidgetHost& host) { return dynamic_cast<ControlInputHost*>(&host); }

}  // namespace ui
