#pragma once
// The scrolling widgets as the panel-file factory builds them.

#include <cstdint>

namespace ui {

class UIWidget;

// A new, empty widget of the kind (not yet loaded), owned by the caller, or null for a kind
// that is not a scrolling widget.
UIWidget* CreateScrollWidget(int32_t kind, UIWidget* parent);
// Registers "scrolllist" and "touchscroll" with the panel-file factory.
void RegisterScrollKinds();

}  // namespace ui
