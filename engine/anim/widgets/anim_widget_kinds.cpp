/*
 * Gives the panel-file factory one creator for each animation widget kind. A creator makes a new
 * widget under the given parent with an empty name.
 */
#include "engine/anim/widgets/anim_widget_kinds.h"

#include "engine/anim/widgets/ui_biped_widget.h"
#include "engine/anim/widgets/ui_vanim_widget.h"
#include "engine/ui/manager/widget_factory.h"

namespace ui {

void RegisterAnimWidgetKinds() {
    RegisterWidgetKind(GetKindName(kKindVAnim), [](UIWidget* parent) -> UIWidget* {
        return new UIVAnimWidget(parent, "");
    });
    RegisterWidgetKind(GetKindName(kKindBiped), [](UIWidget* parent) -> UIWidget* {
        return new UIBipedWidget(parent, "");
    });
}

}  // namespace ui
