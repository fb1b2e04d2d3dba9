/*
 * Builds either scrolling widget from its kind number and gives the panel-file factory one creator
 * for each, both going through CreateScrollWidget.
 */
#include "engine/ui/scroll/scroll_kinds.h"

#include "engine/ui/manager/widget_factory.h"
#include "engine/ui/scroll/ui_scroll_list.h"
#include "engine/ui/scroll/ui_touch_scroll.h"

namespace ui {

UIWidget* CreateScrollWidget(int32_t kind, UIWidget* parent) {
    switch (kind) {
        case kKindScrollList:
            return new UIScrollList(parent, "", UIScrollList::kFactoryOptions);
        case kKindTouchScroll:
            return new UITouchScroll(parent, "");
        default:
            return nullptr;
    }
}

void RegisterScrollKinds() {
    // The creator is handed only the parent, so each lambda fixes its own kind and needs no
    // captured state.
    RegisterWidgetKind(GetKindName(kKindScrollList),
                       [](UIWidget* parent) { return CreateScrollWidget(kKindScrollList, parent); });
    RegisterWidgetKind(GetKindName(kKindTouchScroll),
                       [](UIWidget* parent) { return CreateScrollWidget(kKindTouchScroll, parent); });
}

}  // namespace ui
