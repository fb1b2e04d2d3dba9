#pragma once
// What the scoring tests share: a temporary working folder with a string table of the award
// texts, a sound bank of the nine coin sounds (each of its own length, so a channel tells
// which one plays), long-lived coin effects, the real controller of a level whose stage name,
// difficulty, star goals, camera, "self" actor and HUD a test sets, customer groups whose
// hearts, order value, liked items and state a test sets, and actors whose floating texts are
// written down. The clock's time source is the test's own.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/interfaces/wvh_floater_base.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace scoretest {

// Writes "text|argb|amount|deferred" per added text and "next" per ShowNextDeferred.
class RecordingFloater : public wvh::WVHFloaterBase {
public:
    void AddText(const std::u16string& text, uint32_t argb, int32_t amount, bool deferred) override;
    void Tick(float) override {}
    void Render(const math::Vec2&, float) override {}
    void Clear() override { lines.clear(); }
    void ShowNextDeferred() override { lines.push_back("next"); }

    std::vector<std::string> lines;
};

// A HUD that only answers its score point.
class ScoreHUD : public wvh::WVHGameUIBase {
public:
    void SetVisible(bool) override {}
    std::unique_ptr<wvh::WVHMiniTimerBase> CreateMiniTimer(const std::string&, math::Counter*, const math::Vec2&,
                                                           int32_t, float) override {
        return nullptr;
    }
    math::Vec2 GetTimerSize(int32_t) const override { return {}; }
    void QueuePickup(const wvh::WVHItemInfo*) override {}
    const wvh::WVHItemInfo* GetLastQueuedPickup() const override { return nullptr; }
    void UnqueuePickup(bool) override {}
    void FlyItemBetween(wvh::WVHObj*, wvh::WVHObj*, const wvh::WVHItemInfo*) override {}
    void ShowAutoFormBubble(wvh::WVHProp*, const std::vector<std::string>&) override {}
    void MergeAutoFormBubble(wvh::WVHProp*, const std::vector<std::string>&) override {}
    void FailAutoFormBubble(wvh::WVHProp*, const std::vector<std::string>&) override {}
    void FinishAutoFormBubble(wvh::WVHProp*, const std::vector<std::string>&) override {}
    math::Vec2 GetScorePoint() const override { return scorePoint; }

    math::Vec2 scorePoint{0.9f, 0.05f};
};

// An actor placed where the test wants it, with a recording floater.
class TestActor : public wvh::WVHActor {
public:
    using WVHActor::WVHActor;
    void Place(const math::Vec2& position) { m_Position = position; }
    // What its floater was given; nothing without one.
    std::vector<std::string> Texts() const { return floater ? floater->lines : std::vector<std::string>(); }

    RecordingFloater* floater = nullptr;  // owned by the actor
};

// A customer group whose members, hearts and state the test sets; its frame step does
// nothing but, when asked, lose its members (so the controller deletes it).
class ScoreGroup : public wvh::WVHCustomerGroup {
public:
    ScoreGroup(wvh::WVHLevel* level, std::vector<std::string>* journal, std::string id);
    ~ScoreGroup() override;

    void AddMember(wvh::WVHActor* actor) { m_Members.push_back(Member{actor, names::HashedName(), nullptr}); }
    // A patience of 100 s with that many hearts left (0 to 5).
    void SetHearts(int32_t hearts);
    // The group's state and every member's.
    void SetState(const names::HashedName& state);
    void SetAllMembersState(const names::HashedName& state) override;
    void Tick(float) override;

    bool emptyOnTick = false;

private:
    std::vector<std::string>* m_journal;
    std::string m_id;
};

// The controller with its counters and groups in reach.
class ScoreController : public wvh::WVHController {
public:
    using WVHController::WVHController;
    using WVHController::AdoptGroup;
    int32_t OrdersInARow() const { return m_OrdersInARow; }
    int32_t CoinNumber() const { return m_CoinNumber; }
    void SetServed(int32_t served, int32_t started) {
        m_GroupsServed = served;
        m_GroupsStarted = started;
    }
    void SetScore(int32_t score) { m_Score = score; }
};

class ScoreConfig : public wvh::WVHConfig {
public:
    wvh::Made<wvh::WVHControllerBase> CreateController(wvh::WVHLevelBase* level) override;
    wvh::Made<wvh::WVHFloaterBase> CreateFloater() override;
    // The floater made last; the actor that was just set up owns it.
    RecordingFloater* lastFloater = nullptr;
};

// A level whose stage name, difficulty, star goals, camera, "self" actor and HUD the test sets.
class ScoreLevel : public wvh::WVHLevel {
public:
    ~ScoreLevel() override;
    void UseStageName(const std::string& name) { m_StageName = name; }
    void UseDifficulty(int32_t difficulty) { m_StageDifficulty = difficulty; }
    void UseStars(int32_t one, int32_t two, int32_t three);
    void UseHUD(wvh::WVHGameUIBase* hud) { LendHUD(hud); }
    wvh::WVHActor* FindActorInGroup(const names::HashedName& group) override;
    bool IsCutscenePlaying() const override { return cutscene; }

    wvh::WVHActor* self = nullptr;
    bool cutscene = false;
};

class ScoreTest : public ::testing::Test {
public:
    // The sound a coin's channel plays, by its length: 1 for "coin1" ... 9 for "coin9"; 0
    // when nothing plays.
    static int32_t CoinSoundOf(uint32_t channel);
    // The texts' argb of a constant (its low 32 bits), as the awards read it.
    static uint32_t Colour(const char* name);

protected:
    void SetUp() override;
    void TearDown() override;

    ScoreController& Controller();
    // A group of the given members in the controller's list, with 5 hearts and TipScale 1.
    ScoreGroup* AddGroup(const std::vector<TestActor*>& members);
    // A new actor at the position, with its floater.
    TestActor* MakeActor(const math::Vec2& position);
    // Moves the clock on by dt and runs one controller frame with that step.
    void Frame(float dt);
    // Frames of dt until the coin queue is empty (at most limit frames).
    void RunCoins(float dt = 0.05f, int32_t limit = 400);

    testsupport::TempDir m_dir;
    ScoreConfig m_config;
    std::unique_ptr<ScoreLevel> m_Level;
    ScoreHUD m_hud;
    std::vector<std::string> m_journal;
    std::vector<std::unique_ptr<TestActor>> m_actors;
    double m_now = 10.0;  // clock seconds
    int32_t m_groupsMade = 0;

private:
    std::string m_previousDir;
};

}  // namespace scoretest
