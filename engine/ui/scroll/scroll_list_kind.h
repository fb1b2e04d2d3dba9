#pragma once
// The scroll list as the panel-file factory builds it.

namespace ui {

// Registers "scrolllist" with the panel-file factory.
void RegisterScrollListKind();

}  // namespace ui
