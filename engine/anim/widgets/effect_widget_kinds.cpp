/*
 * Gives the panel-file factory one creator for each effect widget kind. A creator makes a new
 * widget under the given parent with an empty name.
 */
#include "engine/anim/widgets/effect_widget_kinds.h"

#include "engine/anim/widgets/ui_banner_widget.h"
#include "engine/anim/widgets/ui_part2d_widget.h"
#include "engine/ui/manager/widget_factory.h"

namespace ui {

void RegisterEffectWidgetKinds() {
    RegisterWidgetKind(GetKindName(kKindPart2D), [](UIWidget* parent) -> UIWidget* {
        return new UIPart2DWidget(parent, "");
    });
    RegisterWidgetKind(GetKindName(kKindBanner), [](UIWidget* parent) -> UIWidget* {
        return new UIBannerWidget(parent, "");
    });
}

}  // namespace ui
