#include "wvh/ui/shop/wvh_profile_ui.h"

namespace wvh {

// No level; no dimming, no pause, centred.
WVHProfileUI::WVHProfileUI() : WVHPopup(nullptr, false, false, true) { Preload(); }

void WVHProfileUI::Show() { WVHPopup::Show(); }
void WVHProfileUI::Tick(float) {}
void WVHProfileUI::OnCancelClicked(int32_t, ui::UIWidget*) {}
void WVHProfileUI::OnOkClicked(int32_t, ui::UIWidget*) {}
void WVHProfileUI::OnPictureClicked(int32_t, ui::UIWidget*) {}
void WVHProfileUI::OnDifficultyClicked(int32_t, ui::UIWidget*) {}

}  // namespace wvh
