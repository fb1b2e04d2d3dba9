/*
 * Ties the widget kinds of this family to the code that constructs them. Registration gives the
 * widget factory one maker per kind, stored under the kind's name; when a maker runs, it builds a
 * new widget under the given parent with an empty second argument. Five makers go through the
 * switch, which can also be called directly with a kind number, while the other five construct
 * their widget in place.
 */
#include "engine/ui/widgets/widget_kinds.h"

#include "engine/ui/arrange/ui_autoarrange_widget.h"
#include "engine/ui/calendar/ui_calendar.h"
#include "engine/ui/dial/ui_dial_widget.h"
#include "engine/ui/dial/ui_roller_widget.h"
#include "engine/ui/graph/ui_graph.h"
#include "engine/ui/graph/ui_poly_line.h"
#include "engine/ui/list/ui_list_widget.h"
#include "engine/ui/manager/widget_factory.h"
#include "engine/ui/widgets/ui_drag_widget.h"
#include "engine/ui/widgets/ui_flex_effect.h"
#include "engine/ui/widgets/ui_multi_line.h"

namespace ui {

// Covers only the five kinds in the switch: kKindCalendar, for example, is registered below yet
// answers null here, so a caller with a bare kind number must test the result.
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
    RegisterWidgetKind(GetKindName(kKindGraph),
                       [](UIWidget* parent) { return CreateHandleOrTextWidget(kKindGraph, parent); });
    RegisterWidgetKind(GetKindName(kKindPolyLine),
                       [](UIWidget* parent) { return CreateHandleOrTextWidget(kKindPolyLine, parent); });
    // The named return type matters: left out, this lambda would answer UICalendar* and not the
    // UIWidget* that the makers going through the switch answer.
    RegisterWidgetKind(GetKindName(kKindCalendar), [](UIWidget* parent) -> UIWidget* { return new UICalendar(parent, ""); });
    RegisterWidgetKind(GetKindName(kKindDial), [](UIWidget* parent) -> UIWidget* { return new UIDialWidget(parent, ""); });
    RegisterWidgetKind(GetKindName(kKindRoller), [](UIWidget* parent) -> UIWidget* { return new UIRollerWidget(parent, ""); });
    RegisterWidgetKind(GetKindName(kKindAutoArrange),
                       [](UIWidget* parent) -> UIWidget* { return new UIAutoarrangeWidget(parent, ""); });
    RegisterWidgetKind(GetKindName(kKindList),
                       [](UIWidget* parent) { return CreateHandleOrTextWidget(kKindList, parent); });
    RegisterWidgetKind(GetKindName(kKindFlexEffect),
                       [](UIWidget* parent) -> UIWidget* { return new UIFlexEffect(parent, ""); });
}

}  // namespace ui
