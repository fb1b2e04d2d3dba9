#pragma once
// Connects the animation library to the layers below it, which cannot include it: the UI's
// particle movers play cached particle systems, the swirl screen transition draws through
// the effects' swirl grid, the loading list's animation-pack entry fills the biped set and
// the vertex-animation cache, its soft-body cache entries fill the soft-body cache, the
// application's language switch clears the effect system's floating texts after the fonts
// were rebuilt (they hold font pointers), the game's unloading empties the particle cache,
// every UI state's scene is a background scene, and the panel files can build the widget
// kinds that play the library's effects (vector animations, bipeds, particles, banners, cover
// strips). The program calls ConnectSeams once at start-up, before the application is made.

namespace anim {

void ConnectSeams();

}  // namespace anim
