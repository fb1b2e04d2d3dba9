/*
 * Maps kind numbers to constructors for the value widgets and the drop-down, and hands the same
 * mapping to the panel-file factory under each kind's name. RegisterControlKinds has to run before
 * a panel file can use these kinds through the factory.
 */
#include "engine/ui/controls/control_kinds.h"

#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_drop_down.h"
#include "engine/ui/controls/ui_progress.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/manager/widget_factory.h"

namespace ui {

UIWidget* CreateControlWidget(int32_t kind, UIWidget* parent) {
    // Each widget starts with an empty name and default fields. A new kind needs a case here and a
    // registration below; without the case its factory function would return null.
    switch (kind) {
        case kKindProgress:
            return new UIProgress(parent, "");
        case kKindSlider:
            return new UISlider(parent, "");
        case kKindVerSlider:
            return new UIVerSlider(parent, "");
        case kKindDropDown:
            return new UIDropDown(parent, "");
        case kKindCheckBox:
            return new UICheckBox(parent, "");
        default:
            return nullptr;
    }
}

void RegisterControlKinds() {
    // The factory function receives just the parent, so each lambda fixes its own kind number.
    RegisterWidgetKind(GetKindName(kKindProgress),
                       [](UIWidget* parent) { return CreateControlWidget(kKindProgress, parent); });
    RegisterWidgetKind(GetKindName(kKindSlider),
                       [](UIWidget* parent) { return CreateControlWidget(kKindSlider, parent); });
    RegisterWidgetKind(GetKindName(kKindVerSlider),
                       [](UIWidget* parent) { return CreateControlWidget(kKindVerSlider, parent); });
    RegisterWidgetKind(GetKindName(kKindDropDown),
                       [](UIWidget* parent) { return CreateControlWidget(kKindDropDown, parent); });
    RegisterWidgetKind(GetKindName(kKindCheckBox),
                       [](UIWidget* parent) { return CreateControlWidget(kKindCheckBox, parent); });
}

}  // namespace ui
