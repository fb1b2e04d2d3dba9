#pragma once
// wvh::DebugFlags: the framework's debug switches, one record per program reached through
// wvh::GetDebugFlags. All are off at start; the editors and the cheat panel turn them on. The
// objects' debug drawing reads them.

#include <string>

namespace wvh {

// The switches with a meaning in this system, by index.
enum DebugSwitch : int {
    DRAW_FPS = 0,
    DRAW_GRID = 1,
    DRAW_CUSTOMER_DEBUG = 2,
    DRAW_PATHS = 3,
    DRAW_DECO_DEBUG = 4,
    DRAW_PROP_DEBUG = 5,
    DRAW_ACTOR_DEBUG = 6,
    DRAW_WAYPOINTS = 7,
};

struct DebugFlags {
    static constexpr int kSwitchCount = 255;
    bool m_Switches[kSwitchCount] = {};
    // A stage asked for by the cheat panel's level choice; the game's level state takes it
    // (and empties it) on its next frame. Empty: none asked for.
    std::string m_StageSelect;
};

DebugFlags& GetDebugFlags();

// Whether the switch of that index is on; false for indices out of range.
bool IsDebugSwitchOn(int index);

}  // namespace wvh
