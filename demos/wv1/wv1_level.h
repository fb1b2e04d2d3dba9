#pragma once
// WV1Level: the game's running level, made by the in-level state (wv1_level_state.h). Its
// day is two modes: play ("play"), then the end of the level ("endui"), whose popup either
// starts the day again or finishes it; a finished day returns to the main menu (the game has
// no world map yet). In developer mode every stage it sets starts the C library's random
// numbers and the engine's generator from kDeveloperSeed, so that a day driven the same way
// plays the same way.

#include <string>

#include "wvh/level/wvh_level.h"

namespace wv1 {

class WV1Level : public wvh::WVHLevel {
public:
    // The seed of rand() and of math::Random in developer mode.
    static constexpr unsigned kDeveloperSeed = 20240601u;

    WV1Level() = default;

    bool SetStage(const std::string& stage) override;
    // The play mode, then the end-of-level mode; the play mode is current.
    void BuildModeQueue() override;
    // Back to the main menu through the screen transition, once per queue.
    void OnModeQueueFinished() override;

private:
    bool m_leaving = false;
};

}  // namespace wv1
