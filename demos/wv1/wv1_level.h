#pragma once
// WV1Level: the game's running level, made by the in-level state (game/wv1_game_state.h). Its
// day is a queue of modes: cutscenes for the triggers "LevelStart", "EndUpgradeMode",
// "EndPropMenuMode" and "LevelEnd", the upgrade shop, the prop menu, play ("play") and the
// end of the level ("endui"), whose popup either starts the day again or finishes it. The
// first stage (Index 1) teaches the prop menu (WV1PropMenuModeTutorial) until the profile has
// finished it once, and passes a "checktut" marker before play; every other stage passes a
// "checkstory" marker between its steps, and the highest stage ends with the "Epilogue"
// cutscene. A finished queue fades to the world map, or to the credits after the highest
// stage. In developer mode every stage it sets starts the C library's random
// numbers and the engine's generator from kDeveloperSeed, so that a day driven the same way
// plays the same way.
//
// The first order of a player's day opens the tip "FirstCustomer" over the prop that makes the
// first ordered item, once per profile (while hints are on): a new player sees it on the first
// day. Stages outside the player's days (Index 0) open none.

#include <string>
#include <vector>

#include "wvh/level/wvh_level.h"

namespace wv1 {

class WV1Level : public wvh::WVHLevel {
public:
    // The seed of rand() and of math::Random in developer mode.
    static constexpr unsigned kDeveloperSeed = 20240601u;
    // The tip of the first order of a day.
    static constexpr const char* kFirstOrderTip = "FirstCustomer";
    // Where a finished day goes after the highest stage (else to the world map).
    static constexpr const char* kCreditsState = "credits";
    // The object whose attention arrow stands a little higher, and by how much (screen units).
    static constexpr const char* kRaisedArrowObject = "bonusmouse_env1-1_tut";
    static constexpr float kRaisedArrowOffset = 0.01f;

    WV1Level() = default;

    bool SetStage(const std::string& stage) override;
    // Drops the old queue (its current mode too) and builds the stage's; its first mode is
    // current. Without a UI layer connected, the framework's one plain mode.
    void BuildModeQueue() override;
    // The fade to the credits after the highest stage, else to the world map; once per queue.
    void OnModeQueueFinished() override;
    // The framework's arrow, drawn higher over "bonusmouse_env1-1_tut".
    void SetAttention(const std::string& objectName) override;
    // A customer group shows its order (the items' names). The first one of a player's day
    // asks for the first-order tip, pointing at the first prop that grants the first ordered
    // item (the tip's own AttentionObj when none does); the profile keeps it from opening twice.
    void OnOrderShown(const std::vector<std::string>& order);

private:
    bool m_leaving = false;
    bool m_firstOrderShown = false;
};

}  // namespace wv1
