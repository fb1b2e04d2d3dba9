#pragma once
// The value widgets (progress bar, sliders, check box) and the drop-down as the panel-file
// factory builds them.

#include <cstdint>

namespace ui {

class UIWidget;

// A new, empty widget of the kind (not yet loaded), owned by the caller, or null for a kind
// that is not a value widget.
UIWidget* CreateControlWidget(int32_t kind, UIWidget* parent);
// Registers "progress", "slider", "verslider", "dropdown" and "checkbox" with the
// panel-file factory.
void RegisterControlKinds();

}  // namespace ui
