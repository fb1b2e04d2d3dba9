#pragma once
// The widget kinds the panel-file factory builds from this family: the drag handle, the
// multi-line text, the list, the graph and the poly-line, the calendar, the dial and the
// roller, and the auto-arrange column.

#include <cstdint>

namespace ui {

class UIWidget;

// A new, empty widget of the kind (not yet loaded), owned by the caller, or null for a kind
// that is not one of these.
UIWidget* CreateHandleOrTextWidget(int32_t kind, UIWidget* parent);
// Registers "drag", "multiline", "list", "graph", "polyline", "calendar", "dial", "roller"
// and "autoarrange" with the panel-file factory.
void RegisterHandleAndTextKinds();

}  // namespace ui
