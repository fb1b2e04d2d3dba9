#pragma once
// Connects the cutscene library to the layers below it, which cannot include it: the memory
// report counts the cached entries (given back and handed out), the game's unloading
// deletes every cached entry, the effect layer's VIDEO effects, its video preloading and the
// decorations get their scenes from the video cache (vfx::SetVideoSource; the source is taken
// out again at exit before the caches go), and panels take their intro and exit animations
// from the cache as UI cutscenes. Panel files get the video widget ("video"), boot page files
// the scene page ("video"). The program calls ConnectSeams once at start-up, before the
// application is made; a second call changes nothing.

namespace cutscene {

void ConnectSeams();

}  // namespace cutscene
