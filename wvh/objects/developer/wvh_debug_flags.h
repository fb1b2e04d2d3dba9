#pragma once
// wvh::DebugFlags: the framework's developer aids, one record per program reached through
// wvh::GetDebugFlags:
//  - the debug switches, all off at start; the editors and the cheat panel turn them on and
//    the objects' debug drawing reads them;
//  - the level picker (WVHStagesSelect) and the stage picked in it, which the game's level
//    state takes on its next frame;
//  - the shop's rows of the engine's cheat panel ("dd": the drawing switches, "level": the
//    picker, "cheats": money, unlocked stages, tips), made only while the application
//    allows cheats.
//
// The picker and the cheat rows need the UI manager and the Stages table: they are made by
// the first Tick (or Build), not by GetDebugFlags, and let go by Release before the UI goes.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

namespace wvh {

class WVHStagesSelect;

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

    // A switch row's user data: the switch's name and index.
    struct ToggleRow {
        const char* name;
        int32_t index;
    };
    // The "dd" rows in their order.
    static constexpr ToggleRow kToggleRows[] = {
        {"DRAW_FPS", DRAW_FPS},
        {"DRAW_GRID", DRAW_GRID},
        {"DRAW_CUSTOMER_DEBUG", DRAW_CUSTOMER_DEBUG},
        {"DRAW_PATHS", DRAW_PATHS},
        {"DRAW_PROP_DEBUG", DRAW_PROP_DEBUG},
        {"DRAW_ACTOR_DEBUG", DRAW_ACTOR_DEBUG},
        {"DRAW_DECO_DEBUG", DRAW_DECO_DEBUG},
        {"DRAW_WAYPOINTS", DRAW_WAYPOINTS},
    };

    DebugFlags();
    ~DebugFlags();
    DebugFlags(const DebugFlags&) = delete;
    DebugFlags& operator=(const DebugFlags&) = delete;

    bool m_Switches[kSwitchCount] = {};
    // The level picker; null until Build.
    std::unique_ptr<WVHStagesSelect> m_StagesSelect;
    // A stage picked in the level picker and not yet taken by the game's level state, which
    // empties it. Empty: none waits.
    std::string m_SelectedLevel;

    // Once: makes the picker (hidden) and, while cheats are allowed, the shop's cheat rows,
    // with the shop's panel when none is attached yet; then closes the cheat panel.
    void Build();
    bool IsBuilt() const { return m_Built; }
    // Drops the picker and forgets the build; the next Tick builds again.
    void Release();

    // Once a frame: builds when not yet built, runs the engine panel's tick, and hides the
    // picker while the cheat panel is open. dt in seconds.
    void Tick(float dt);
    void SetCheatPanelOpen(bool open);
    bool IsCheatPanelOpen() const;

    // ---- Row callbacks (apply performs the row; the result is the row's label) ----
    static std::string ToggleDebugSwitch(bool apply, uint32_t row);
    static std::string SelectLevelCheat(bool apply, uint32_t user);
    static std::string AddCashCheat(bool apply, uint32_t user);
    static std::string UnlockAllLevelsCheat(bool apply, uint32_t user);
    static std::string ResetTipPopupsCheat(bool apply, uint32_t user);
    static const char* OnOffText(bool on) { return on ? "<ON>" : "<OFF>"; }

private:
    void BuildCheatPanel();

    bool m_Built = false;
};

DebugFlags& GetDebugFlags();

// Whether the switch of that index is on; false for indices out of range.
bool IsDebugSwitchOn(int index);

}  // namespace wvh
