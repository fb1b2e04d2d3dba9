#pragma once
// The objects the application makes and owns besides the save store: its dialog, the
// start-up marker, the achievements and the settings. The application makes, keeps and
// deletes each at its moment through its Create* operations; a game that has achievements,
// settings dialogs or an application dialog derives its own from these bases.

#include <cstdint>

#include "engine/gameflow/achievements/achievements.h"
#include "engine/gameflow/settings/game_settings.h"

namespace gameflow {

// A dialog of the application (none in this game): started when made, it may finish at
// once; closing ends it.
class AppDialog {
public:
    virtual ~AppDialog() = default;
    virtual void Start(int32_t arg) {}
    virtual bool IsFinished() const { return true; }
    virtual void Close(int32_t arg) {}
};

// Exists from the start of ReloadGame until the game is unloaded or shut down: code that
// runs during that time can tell a start-up from a later frame.
class StartupMarker {};

}  // namespace gameflow
