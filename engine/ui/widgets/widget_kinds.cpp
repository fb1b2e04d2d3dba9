#include "engine/ui/widgets/widget_kinds.h"

#include "engine/ui/list/ui_list_widget.h"
#include "engine/ui/manager/widget_factory.h"
#include "engine/ui/widgets/ui_drag_widget.h"
#include "engine/ui/widgets/ui_multi_line.h"

namespace ui {

UIWidget* CreateHandleOrTextWidget(int32_t kind, UIWidget* parent) {
    switch (kind) {
        case kKindDrag:
            return new UIDragWidget(parent, "");
        case kKindMultiLine:
            return new UIMultiLine(parent, "");
        case kKindList:
            return new UIListWidget(parent, "", UIListWidget::kTable, UIListWidget::kFactoryOptions);
        default:
            return nullptr;
    }
}

void RegisterHandleAndTextKinds() {
    RegisterWidgetKind(GetKindName(kKindDrag),
                       [](UIWidget* parent) { return CreateHandleOrTextWidget(kKindDrag, parent); });
    RegisterWidgetKind(GetKindName(kKindMultiLine),
                       [](UIWidget* parent) { return CreateHandleOrTextWidget(kKindMultiLine, parent); });
    RegisterWidgetKind(GetKindName(kKindList),
                       [](UIWidget* parent) { return CreateHandleOrTextWidget(kKindList, parent); });
}

}  // namespace ui
