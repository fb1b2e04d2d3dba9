#pragma once
// The loading list's "Bipeds" entry: connecting it makes the entry create the biped
// animation set and the vertex animation cache, which load (or build) their packs there,
// during the loading screen.

namespace bones {

// Installs the loader for the animation-pack entry kind. Safe to call more than once.
void ConnectBipedLoader();

}  // namespace bones
