#pragma once
// Connects the cutscene library to the layers below it, which cannot include it: the memory
// report counts the cached entries (given back and handed out), the game's unloading deletes
// every cached entry, and panels take their intro and exit animations from the cache as UI
// cutscenes. The program calls ConnectSeams once at start-up, before the application is
// made; a second call changes nothing.

namespace cutscene {

void ConnectSeams();

}  // namespace cutscene
