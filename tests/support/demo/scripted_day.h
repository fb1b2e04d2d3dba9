#pragma once
// demorun::ScriptedDay: one day of the demo shop played by the scripted player, headless:
// no frame is drawn. Each step is 1/60 s of simulated time: the frame clock's time source
// follows it (walks, deliveries and coins read the clock), the player looks at the shop,
// and the level takes its frame. The run is decided by its seed: the C library's rand (the
// framework's choices) and the engine's generator (party sizes) both start from it.
//
// The day is the play mode's (the level's queue holds it alone): it ends once the level clock
// has run out and the shop has emptied, when the mode says it is finished.
//
// Needs a ShopWorld (shop_world.h) for its whole life.

#include <cstdint>
#include <memory>
#include <string>

#include "tests/support/demo/scripted_level.h"
#include "tests/support/demo/scripted_player.h"

namespace wvh {
class WVHController;
}

namespace demorun {

// What a day came to.
struct DayResult {
    int32_t score = 0;
    int32_t groupsServed = 0;
    int32_t groupsFailed = 0;  // groups that came and were not served
    int32_t stars = 0;         // star goals of the level's difficulty the score reached
    int32_t frames = 0;
    float simulatedSeconds = 0.0f;
    int32_t clicks = 0;         // clicks that reached the current mode
    int32_t mostCustomers = 0;  // customers in the shop at once, at most
    bool over = false;          // the day ended within the run
};

class ScriptedDay {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr const char* kStage = "demo_01";
    // Who plays the day: the scripted player, or nobody (the customers come, wait and leave
    // on their own, and only what the day gives without a click is scored).
    enum class Player { kScripted, kNobody };

    // Seeds the generators, points the frame clock at the simulated time and starts the
    // stage on a new level.
    explicit ScriptedDay(uint32_t seed, const std::string& stage = kStage, Player player = Player::kScripted);
    // The level goes first; then the frame clock reads the system's clock again.
    ~ScriptedDay();
    ScriptedDay(const ScriptedDay&) = delete;
    ScriptedDay& operator=(const ScriptedDay&) = delete;

    // The stage loaded and the level has a controller.
    bool IsLoaded() const { return m_loaded; }
    // One frame of kStep.
    void Step();
    bool IsOver() const;
    // Steps until the day is over or limitSeconds of simulated time have passed.
    DayResult Play(float limitSeconds);
    DayResult GetResult() const;

    ScriptedLevel& GetLevel() { return *m_level; }
    wvh::WVHController* GetController() const;
    const ScriptedPlayer& GetPlayer() const { return m_player; }
    // Customers in the shop now (members of every group).
    int32_t CountCustomers() const;

private:
    double m_now = 1.0;  // seconds, what the frame clock reads
    int32_t m_frames = 0;
    int32_t m_mostCustomers = 0;
    bool m_loaded = false;
    bool m_played = true;
    ScriptedPlayer m_player;
    std::unique_ptr<ScriptedLevel> m_level;
};

}  // namespace demorun
