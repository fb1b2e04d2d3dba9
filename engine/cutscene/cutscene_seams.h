#pragma once
// Connects the cutscene library to the layers below it, which cannot include it: the memory
// report counts the cached entries (given back and handed out), and the game's unloading
// deletes every cached entry. The program calls ConnectSeams once at start-up, before the
// application is made; a second call changes nothing.

namespace cutscene {

void ConnectSeams();

}  // namespace cutscene
