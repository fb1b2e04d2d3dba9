#include "wvh/ui/wvh_ui_connect.h"

#include "wvh/data/wvh_config.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/help/wvh_help_ui.h"
#include "wvh/ui/hud/wvh_game_ui.h"

namespace wvh {

namespace {

WVHGameUIBase* MakeFrameworkGameUI(WVHLevelBase* level) {
    auto* running = dynamic_cast<WVHLevel*>(level);
    return running ? new WVHGameUI(running) : nullptr;
}

WVHHelpUI* MakeFrameworkHelpUI() { return new WVHHelpUI(); }

}  // namespace

void ConnectUiLayer() {
    WVHConfig::SetFrameworkGameUIMaker(&MakeFrameworkGameUI);
    WVHConfig::SetFrameworkHelpUIMaker(&MakeFrameworkHelpUI);
    WVHLevel::SetLifeHook(&WVHHelpUI::OnLevelLife);
}

}  // namespace wvh
