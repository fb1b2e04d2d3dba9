#pragma once
// The framework's popups by kind: their layout names and how each behaves as a popup (dims
// the screen, pauses the level, centres beside a vertical inventory). What each one shows
// and does is its own; until a kind is filled in, its panel opens and closes empty.

#include "wvh/ui/popups/wvh_popup.h"

// The start, replay and end-of-level popups and the shop's popups have their own headers.
#include "wvh/ui/popups/wvh_level_popups.h"
#include "wvh/ui/shop/wvh_menu_select_ui.h"
#include "wvh/ui/shop/wvh_profile_ui.h"
#include "wvh/ui/shop/wvh_prop_menu_ui.h"
#include "wvh/ui/shop/wvh_upgrade_item_ui.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"

namespace wvh {

// Popups inside a level take the level; the others take none. Each constructor preloads its
// panel.
class WVHFoldoutMenuGame : public WVHPopup {
public:
    explicit WVHFoldoutMenuGame(WVHLevel* level);
    std::string GetLayoutName() const override { return "slideoutmenu_game"; }
};

class WVHFoldoutMenuMain : public WVHPopup {
public:
    WVHFoldoutMenuMain();
    std::string GetLayoutName() const override { return "slideoutmenu_main"; }
};

}  // namespace wvh
