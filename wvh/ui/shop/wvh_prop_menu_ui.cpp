#include "wvh/ui/shop/wvh_prop_menu_ui.h"

namespace wvh {

// Dims the screen, pauses the level, centred in the play area.
WVHPropMenuUI::WVHPropMenuUI(WVHLevel* level) : WVHPopup(level, true, true, true) { Preload(); }

void WVHPropMenuUI::Show() { WVHPopup::Show(); }
void WVHPropMenuUI::OnFirstChoiceClicked(int32_t, ui::UIWidget*) {}
void WVHPropMenuUI::OnSecondChoiceClicked(int32_t, ui::UIWidget*) {}
void WVHPropMenuUI::OnCloseClicked(int32_t, ui::UIWidget*) { Hide(); }

}  // namespace wvh
