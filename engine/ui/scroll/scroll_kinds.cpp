#include "engine/ui/scroll/scroll_kinds.h"

#include "engine/ui/manager/widget_factory.h"
#include "engine/ui/scroll/ui_touch_scroll.h"

namespace ui {

UIWidget* CreateScrollWidget(int32_t kind, UIWidget* parent) {
    switch (kind) {
        case kKindTouchScroll:
            return new UITouchScroll(parent, "");
        default:
            return nullptr;
    }
}

void RegisterScrollKinds() {
    RegisterWidgetKind(GetKindName(kKindTouchScroll),
                       [](UIWidget* parent) { return CreateScrollWidget(kKindTouchScroll, parent); });
}

}  // namespace ui
