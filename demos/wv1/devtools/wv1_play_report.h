#pragma once
// wv1::PlayReport: in developer mode, the running shop described ten times a second in one
// COMMENT line of the log, for tools that drive the game from outside (a process test clicks
// the props and tables it names, and on a fast shop clock it must see a party's wish or the
// cat's hunger within a few of the shop's seconds). The line:
//
//   Play report: mode=play clock=0.250 time=12:00 score=40 stars=1 inventory=Tea+Cake
//     groups=1:START>WAITING:Tea+Cake:640,480;2:START:Tea:-1,-1
//     props=Counter:CounterIdle:245,210;Table:TableTaken:640,480;... cats=content:37.5
//     tip=683,520,500,300,860,560 tipsseen=FirstCustomer+tip_forecast
//
// (one line in the log), fields separated by single blanks, each field name=value:
// - mode: the level's current mode ("-" for none); clock: the level clock's elapsed part,
//   0 to 1; time: the shop's clock, hh:mm; score and stars (goals passed, 0 to 3).
// - inventory: the item names in slot order, joined by "+"; "-" when empty.
// - groups: one entry per customer group, ";" between entries, each id:states:order:x,y:
//   the id counts the groups from 1 in the order they came; the states are every group
//   state the group has passed (followed every frame, so a short one is not missed), in
//   capitals, oldest first, joined by ">" (a group that has left ends with ">GONE" and
//   shows in one more line only); order: the items still wanted, joined
//   by "+" ("-" for none); x,y: where a click reaches the group's table, in window pixels
//   (-1,-1 without a table).
// - props: every visible prop, ";" between entries, each name:state:x,y: where a click
//   reaches it, in window pixels: the centre of its drawn box, or when an actor stands over
//   that, another point of the box that no actor covers.
// - cats: every shop cat, ";" between entries, each mood:seconds: "content" or "hungry",
//   and the seconds of patience it has left, one decimal.
// - tip: while a tip is open, where a click reaches its OK label, then its window's top-left
//   and bottom-right corners, all in window pixels ("-" while none is open); tipsseen: the
//   tips the current player has been shown, in the tips table's order, joined by "+".
// Names lose blanks and the separators (" =;:,+>") to "_". "-" stands for an empty list.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"

namespace graphics { class WindowHandler; }

namespace wvh {
class WVHLevel;
}

namespace wv1 {

// Where the logical screen lies in the window: the game area in normalised window units
// (letterbox bars, and the bands beside a back buffer of another shape than a fullscreen
// window, outside it) and the window's size in pixels (a fullscreen window's is the display's).
struct WindowMapping {
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
    int32_t width = 0;
    int32_t height = 0;

    // The window the handler shows, at the size it has on the display (a fullscreen window
    // covers the display, the back buffer shown in its part of it); the whole window at the
    // logical size without one.
    static WindowMapping Of(graphics::WindowHandler* handler);
    // A point in screen units (0 to 1 over the logical screen) in window pixels, rounded.
    void ToWindow(const math::Vec2& screen, int32_t& x, int32_t& y) const;
};

class PlayReport {
public:
    static constexpr const char* kPrefix = "Play report: ";
    // Seconds of frame time between two lines.
    static constexpr float kInterval = 0.1f;

    // Every frame while a level runs (dt in seconds): follows the groups' states and, once
    // kInterval has passed since the last line, logs the next.
    void Tick(float dt, wvh::WVHLevel& level, const WindowMapping& window);
    // Follows the groups' states without logging (Tick does it first).
    void Follow(wvh::WVHLevel& level);
    // The line for the level as it stands, prefix included; the groups that left since the
    // previous line are then forgotten.
    std::string Describe(wvh::WVHLevel& level, const WindowMapping& window);

private:
    struct GroupRecord {
        const void* group = nullptr;  // not owned; read only while the controller holds it
        int32_t id = 0;
        std::vector<std::string> states;
        bool gone = false;
    };

    GroupRecord* Find(const void* group);

    std::vector<GroupRecord> m_groups;
    int32_t m_nextId = 1;
    float m_sinceLine = 0.0f;
};

}  // namespace wv1
