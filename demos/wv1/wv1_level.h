#pragma once
// WV1Level: the game's running level, made by the in-level state (wv1_level_state.h). Its
// day is the framework's mode queue: the opening cutscene, the upgrade shop, the prop menu,
// play ("play"), the closing cutscene and the end of the level ("endui"), whose popup either
// starts the day again or finishes it; a finished queue returns to the world map, the
// framework's way. In developer mode every stage it sets starts the C library's random
// numbers and the engine's generator from kDeveloperSeed, so that a day driven the same way
// plays the same way.
//
// On the demo stage the first order of the day opens the tip "FirstCustomer" over the prop that
// makes the first ordered item, once per profile (while hints are on).

#include <string>
#include <vector>

#include "wvh/level/wvh_level.h"

namespace wv1 {

class WV1Level : public wvh::WVHLevel {
public:
    // The seed of rand() and of math::Random in developer mode.
    static constexpr unsigned kDeveloperSeed = 20240601u;
    // The stage whose first order opens the first-order tip, and that tip.
    static constexpr const char* kTutorialStage = "demo_01";
    static constexpr const char* kFirstOrderTip = "FirstCustomer";

    WV1Level() = default;

    bool SetStage(const std::string& stage) override;
    // The framework's queue (installed by the UI layer); its first mode is current.
    void BuildModeQueue() override;
    // Back to the world map through the framework's screen transition, once per queue.
    void OnModeQueueFinished() override;
    // A customer group shows its order (the items' names). The first one of a day on the
    // tutorial stage asks for the first-order tip, pointing at the first prop that grants the
    // first ordered item (the tip's own AttentionObj when none does).
    void OnOrderShown(const std::vector<std::string>& order);

private:
    bool m_leaving = false;
    bool m_firstOrderShown = false;
};

}  // namespace wv1
