#pragma once
// The bars of a HUD panel: its visible widgets that stand along the top edge of the screen
// (their top within kBarEdgeReach of it) or along the bottom edge (their bottom within that
// reach of it). A widget as tall as half the screen or more is a column, not a bar, and one
// without area is no bar either. Only the panel's own children count: what a bar holds lies
// inside it. Screen units throughout (0 to 1, y down).

#include "wvh/objects/interfaces/wvh_game_ui_base.h"

namespace ui {
class UIWidget;
}

namespace wvh {

// How near an edge of the screen a widget must start (or end) to be a bar along it.
constexpr float kBarEdgeReach = 0.05f;

// Narrows the band to what lies below the panel's top bars and above its bottom bars;
// nothing for a hidden panel.
void NarrowBandToBars(const ui::UIWidget& panel, WVHScreenBand& band);

}  // namespace wvh
