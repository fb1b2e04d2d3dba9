/*
 * Hides the feedback button after the framework's set-up; a page lacking it stays unchanged.
 */
#include "demos/wv1/ui/wv1_subpanel_settings.h"

#include "engine/ui/widget/widget.h"

namespace wv1 {

void WV1SubpanelSettings::Init() {
    WVHSubpanelSettings::Init();
    if (ui::UIWidget* feedback = Find("s_feedback")) feedback->SetVisible(false);
}

}  // namespace wv1
