/*
 * Gives the panel-file factory a creator that makes a nameless cover-flow widget under the given
 * parent.
 */
#include "engine/anim/widgets/coverflow_kind.h"

#include "engine/anim/widgets/ui_coverflow.h"
#include "engine/ui/manager/widget_factory.h"

namespace ui {

void RegisterCoverflowKind() {
    RegisterWidgetKind(GetKindName(kKindCoverFlow),
                       [](UIWidget* parent) -> UIWidget* { return new UICoverflow(parent, ""); });
}

}  // namespace ui
