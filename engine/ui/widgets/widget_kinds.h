#pragma once
// The widget kinds the panel-file factory builds from this family: the drag handle, the
// multi-line text, the list, the graph and the poly-line, the calendar, the dial and the
// roller, the auto-arrange column and the owner-drawn flex effect.

#include <cstdint>

namespace ui {

class UIWidget;

// A new, empty widget of the kind (not yet loaded), owned by the caller, or null for a kind
// that is not one of these.
UIWidget* CreateHandleOrTextWidget(int32_t kind, UIWidget* parent);
// Registers "drag", "multiline", "list", "graph", "polyline", "calendar", "dial", "roller",
// "autoarrange" and "flexeffect" with the panel-file factory.
void RegisterHandleAndTextKinds();

}  // namespace ui
