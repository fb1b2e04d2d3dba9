#pragma once
// What the level-mode tests share: the running level of the HUD tests (real controller, HUD,
// UI and popup managers, in a temporary working folder) whose mode queue holds the play mode
// and the end-of-level mode, small Actors, Props and PropStates tables, the screen effects
// the play mode starts, and customer parties whose members, table and state a test sets.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/wvh/ui/score/hud_level_fixture.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace modestest {

// A party of actors the test placed; it keeps still: no patience, no reactions to its
// states. Its state is the real group state its members' states make.
class Party : public wvh::WVHCustomerGroup {
public:
    explicit Party(wvh::WVHLevel* level) : WVHCustomerGroup(level) {}
    // The members and the table are the level's.
    ~Party() override {
        m_Members.clear();
        m_Table = nullptr;
    }
    void Join(wvh::WVHActor* actor) { m_Members.push_back(Member{actor, names::HashedName(), nullptr}); }
    void SeatAt(wvh::WVHTableGroup* table) { m_Table = table; }
    // Every member takes the state, and so the group.
    void Enter(const names::HashedName& state);
    // The members go: the controller drops the party on its next frame.
    void Leave() { m_Members.clear(); }
    void Tick(float) override {}
    void OnStateChanged(const wvh::WVHCustomerState&) override {}
};

// The real controller, with parties added by the test and the level reward counted.
class ModesController : public hudtest::ClockController {
public:
    using ClockController::ClockController;
    using ClockController::AdoptGroup;
    void AwardLevelReward(bool goalReached) override { rewards.push_back(goalReached); }
    std::vector<bool> rewards;
};

class ModesConfig : public hudtest::HudConfig {
public:
    using HudConfig::HudConfig;
    wvh::Made<wvh::WVHControllerBase> CreateController(wvh::WVHLevelBase* level) override;
};

// The queue: play, then the end of the level. The end of the queue and a restart are
// counted instead of changing the game state or loading the stage again.
class ModesLevel : public hudtest::HudLevel {
public:
    void BuildModeQueue() override;
    void OnModeQueueFinished() override { ++queueEnds; }
    bool DoRestartLevel() override {
        m_RestartRequested = false;
        ++restarts;
        return true;
    }
    void SaveFlags() override {
        ++flagSaves;
        HudLevel::SaveFlags();
    }
    wvh::WVHLevelMode* Mode(size_t index) const {
        return index < m_ModeQueue.size() ? m_ModeQueue[index].get() : nullptr;
    }

    int32_t queueEnds = 0;
    int32_t restarts = 0;
    int32_t flagSaves = 0;
};

class ModesTest : public hudtest::HudLevelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The level's content made again, then its queue built and its first mode entered.
    void StartQueue();
    ModesLevel& Level() { return *static_cast<ModesLevel*>(m_Level.get()); }
    ModesController& Control();
    // An object of the tables below placed on tile (x, y) of the level.
    wvh::WVHProp* AddProp(const std::string& kind, int32_t x, int32_t y);
    wvh::WVHActor* AddActor(const std::string& kind, int32_t x, int32_t y);
    // A new party of those members, handed to the controller.
    Party* AddParty(const std::vector<wvh::WVHActor*>& members);
    // The popup and UI managers' frame: a requested popup opens.
    void Frame();
    static bool Playing(const char* effect);

    ModesConfig m_modesConfig{&m_Script};
};

}  // namespace modestest
