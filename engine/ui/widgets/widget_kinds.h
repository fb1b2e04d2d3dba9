#pragma once
// The drag handle, the multi-line text and the list widget as the panel-file factory builds them.

#include <cstdint>

namespace ui {

class UIWidget;

// A new, empty widget of the kind (not yet loaded), owned by the caller, or null for a kind
// that is not one of these.
UIWidget* CreateHandleOrTextWidget(int32_t kind, UIWidget* parent);
// Registers "drag", "multiline" and "list" with the panel-file factory.
void RegisterHandleAndTextKinds();

}  // namespace ui
