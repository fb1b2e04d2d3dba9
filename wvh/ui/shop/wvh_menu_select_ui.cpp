#include "wvh/ui/shop/wvh_menu_select_ui.h"

namespace wvh {

// Dims the screen, no pause, centred in the play area.
WVHMenuSelectUI::WVHMenuSelectUI(WVHLevel* level) : WVHPopup(level, true, false, true) { Preload(); }

void WVHMenuSelectUI::Show() { WVHPopup::Show(); }
void WVHMenuSelectUI::OnChooseFirst(int32_t, ui::UIWidget*) {}
void WVHMenuSelectUI::OnChooseSecond(int32_t, ui::UIWidget*) {}
void WVHMenuSelectUI::OnClose(int32_t, ui::UIWidget*) { Hide(); }

bool WVHMenuSelectUI::SetupPropMenuItem(ui::UIWidget*, const WVHPropMenuInfo*, WVHLevel*,
                                        const ui::UIWidget::EventHandler&, const ui::UIWidget::EventHandler&) {
    return false;
}

}  // namespace wvh
