/*
 * Touches the panels only after the framework's entry has succeeded, and leaves by asking the
 * game-flow manager for a transition whose target is read from the configuration at the click.
 */
#include "demos/wv1/ui/wv1_credit_state.h"

#include <vector>

#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/ui/widget/widget.h"
#include "wvh/data/wvh_config.h"

namespace wv1 {

WV1CreditState::WV1CreditState(camera::AbstractCamera* camera) : CreditState(camera, kCreditsFile) {}

bool WV1CreditState::OnEnter() {
    if (!CreditState::OnEnter()) return false;
    const std::vector<ui::UIWidget*> panels = GetPanels();
    // A state that has no panels still enters successfully.
    if (!panels.empty()) panels.front()->Show();
    return true;
}

void WV1CreditState::OnReturn(int32_t, ui::UIWidget*) {
    gameflow::GameFlowManager::Instance().StartTransition(kTransition, wvh::WVHConfig::Instance().GetMenuStateName(),
                                                          "");
}

}  // namespace wv1
