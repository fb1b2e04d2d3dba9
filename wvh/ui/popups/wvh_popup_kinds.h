#pragma once
// The framework's popups by kind: their layout names and how each behaves as a popup (dims
// the screen, pauses the level, centres beside a vertical inventory). What each one shows
// and does is its own.

#include "wvh/ui/popups/wvh_popup.h"

// Every kind has its own header.
#include "wvh/ui/foldouts/wvh_foldout_menu_game.h"
#include "wvh/ui/foldouts/wvh_foldout_menu_main.h"
#include "wvh/ui/popups/wvh_level_popups.h"
#include "wvh/ui/shop/wvh_menu_select_ui.h"
#include "wvh/ui/shop/wvh_profile_ui.h"
#include "wvh/ui/shop/wvh_prop_menu_ui.h"
#include "wvh/ui/shop/wvh_upgrade_item_ui.h"
#include "wvh/ui/shop/wvh_upgrade_ui.h"
