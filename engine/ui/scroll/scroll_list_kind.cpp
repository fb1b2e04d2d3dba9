/*
 * Gives the panel-file factory a creator that constructs the scroll list directly, without
 * choosing by kind number.
 */
#include "engine/ui/scroll/scroll_list_kind.h"

#include "engine/ui/manager/widget_factory.h"
#include "engine/ui/scroll/ui_scroll_list.h"

namespace ui {

void RegisterScrollListKind() {
    RegisterWidgetKind(GetKindName(kKindScrollList), [](UIWidget* parent) -> UIWidget* {
        return new UIScrollList(parent, "", UIScrollList::kFactoryOptions);
    });
}

}  // namespace ui
