/*
 * Ties the two video widget classes to the widget factory: each kind name gets a function that
 * makes a new widget under the parent it is given.
 */
#include "engine/ui/video/video_kinds.h"

#include "engine/ui/manager/widget_factory.h"
#include "engine/ui/video/ui_movie_widget.h"
#include "engine/ui/video/ui_stream_widget.h"

namespace ui {

void RegisterVideoKinds() {
    RegisterWidgetKind(GetKindName(kKindStream), [](UIWidget* parent) -> UIWidget* {
        return new UIStreamWidget(parent, "");
    });
    RegisterWidgetKind(GetKindName(kKindMovie), [](UIWidget* parent) -> UIWidget* {
        return new UIMovieWidget(parent, "");
    });
}

}  // namespace ui
