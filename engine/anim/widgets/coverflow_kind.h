#pragma once
// The cover-flow widget as the panel-file factory builds it.

namespace ui {

// Registers "coverflow" with the panel-file factory.
void RegisterCoverflowKind();

}  // namespace ui
