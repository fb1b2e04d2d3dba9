#include "engine/ui/widgets/widget_kinds.h"

#include "engine/ui/graph/ui_graph.h"
#include "engine/ui/graph/ui_poly_line.h"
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
        case kKindGraph:
            return new UIGraph(parent, "");
        case kKindPolyLine:
            return new UIPolyLine(parent, "");
        default:
            return nullptr;
    }
}

void RegisterHandleAndTextKinds() {
    RegisterWidgetKind(GetKindName(kKindDrag),
                       [](UIWidget* parent) { return CreateHandleOrTextWidget(kKindDrag, parent); });
    RegisterWidgetKind(GetKindName(kKindMultiLine),
                       [](UIWidget* parent) { return CreateHandleOrTextWidget(kKindMultiLine, parent); });
    RegisterWidgetKind(GetKindName(kKindGraph),
                       [](UIWidget* parent) { return CreateHandleOrTextWidget(kKindGraph, parent); });
    RegisterWidgetKind(GetKindName(kKindPolyLine),
                       [](UIWidget* parent) { return CreateHandleOrTextWidget(kKindPolyLine, parent); });
}

}  // namespace ui
