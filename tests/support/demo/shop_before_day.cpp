/*
 * Drives a level to its play mode by polling: each frame it reads the current mode, the upgrade
 * shop and the menu popup afresh, makes the presses that fit what is open, then lets the caller's
 * step advance the game. Nothing is kept between frames except which mode has already had its play
 * button pressed. Running out of frames is reported as a test failure as well as by the return
 * value.
 */
#include "tests/support/demo/shop_before_day.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/gameflow/popup/ui_popup.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/cutscene/wvh_cutscene.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/hud/wvh_game_ui.h"
#include "wvh/ui/modes/wvh_cutscene_exclusive_mode.h"
#include "wvh/ui/modes/wvh_prop_menu_mode.h"
#include "wvh/ui/modes/wvh_upgrade_mode.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace demorun {

namespace {

constexpr float kFrame = 1.0f / 30.0f;
// 60 s at 30 frames a second: 1800 frames. The 30 has to follow kFrame for the limit to stay a
// minute.
constexpr int kFrames = 60 * 30;
constexpr const char* kMenuSelect = "menu_item";

// A click on the widget of an open popup; false when there is none.
bool Press(gameflow::UIPopup* popup, const std::string& name) {
    ui::UIWidget* widget = popup && popup->IsOpen() ? popup->GetWidget(name) : nullptr;
    if (!widget) return false;
    // The event goes straight to the widget, with no pointer or hit test. A true result means the
    // widget was found, not that anything reacted.
    widget->FireEvent(ui::kEventLmbRelease);
    return true;
}

}  // namespace

bool PlayThroughTheShop(wvh::WVHLevel& level, const std::function<void(float)>& step) {
    // The mode whose play button was already pressed. It is only compared by address, so each mode
    // gets one press even if its shop stays open for more frames.
    const wvh::WVHLevelMode* pressed = nullptr;
    for (int frame = 0; frame < kFrames && !level.IsInPlayMode(); ++frame) {
        wvh::WVHLevelMode* mode = level.GetCurrentMode();
        const std::string name = mode ? mode->GetName() : std::string();
        auto* hud = dynamic_cast<wvh::WVHGameUI*>(level.GetHUD());
        wvh::WVHUpgradeUI* shop = hud ? hud->GetUpgradeShop() : nullptr;
        const bool shopMode = name == wvh::WVHUpgradeMode::kName || name == wvh::WVHPropMenuMode::kName;
        wvh::WVHController* controller = wvh::WVHController::Of(&level);
        wvh::WVHProp* box = controller ? controller->GetPendingMenuProp() : nullptr;
        gameflow::UIPopup* menu = gameflow::UIPopupManager::Instance().FindPopup(kMenuSelect);

        wvh::WVHCutsceneManager* cutscenes = level.GetCutsceneManager();
        wvh::WVHCutscene* cutscene = cutscenes ? cutscenes->GetCutscene() : nullptr;

        // One branch at most runs per frame, and their order matters: an open menu is dealt with
        // before the box, so the box is not clicked again beneath it, and play in the prop menu
        // waits until no box is pending.
        if (name == wvh::WVHCutsceneExclusiveMode::kName && cutscene && !cutscene->IsFinished()) {
            // The story panel's Skip, once the panel is up.
            Press(cutscene->GetStoryPanel(), "btn_skip");
        } else if (name == wvh::WVHPropMenuMode::kName && menu && menu->IsOpen()) {
            // The first product, then the popup's close button.
            if (box) Press(menu, "menu1");
            // Pressed in the same frame as the product, and also when no box is pending, so a
            // leftover menu cannot hold up the play button.
            Press(menu, "btn_close");
        } else if (name == wvh::WVHPropMenuMode::kName && box && shop && shop->IsOpen()) {
            mode->OnClickObject(box, box->GetPosition());
        } else if (shopMode && mode != pressed && shop && shop->IsOpen() && !(menu && menu->IsOpen())) {
            // Remembered only when the button was found; otherwise the next frame tries again.
            if (Press(shop->GetPopup(), "btn_play")) pressed = mode;
        }
        // Runs even when nothing was pressed, which gives panels time to open and modes time to
        // end by themselves.
        step(kFrame);
    }
    if (!level.IsInPlayMode()) {
        const wvh::WVHLevelMode* mode = level.GetCurrentMode();
        auto* hud = dynamic_cast<wvh::WVHGameUI*>(level.GetHUD());
        wvh::WVHUpgradeUI* shop = hud ? hud->GetUpgradeShop() : nullptr;
        const auto* cutscene = dynamic_cast<const wvh::WVHCutsceneExclusiveMode*>(mode);
        // ADD_FAILURE does not leave the function, so the caller still gets false.
        ADD_FAILURE() << "stuck in mode " << (mode ? mode->GetName() : std::string("-"))
                      << (cutscene ? " " + cutscene->GetTriggerName() : std::string()) << ", shop "
                      << (shop ? (shop->IsOpen() ? "open" : "closed") : "none");
    }
    return level.IsInPlayMode();
}

}  // namespace demorun
