#include "wvh/ui/hud/wvh_game_ui.h"

namespace wvh {

void WVHGameUI::OnStarReached(int32_t) {}
int32_t WVHGameUI::GetStarTier(int32_t) const { return 0; }
void WVHGameUI::ResetScoreDisplay() {}
void WVHGameUI::CountUpScore(float) {}
void WVHGameUI::UpdateScoreDisplay() {}
void WVHGameUI::TickMarquee(float) {}
void WVHGameUI::RenderMarquee() {}

}  // namespace wvh
