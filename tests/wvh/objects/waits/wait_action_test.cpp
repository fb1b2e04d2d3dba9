// The waiting and meeting actions on the stand-in level: countdowns and their random ranges,
// waits for a prop state and for a click, named meeting points and the group meeting.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math/random.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/objects/conditions/condition_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actions/wvh_wait_actions.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"

namespace wait_action_test {

using conditiontest::ConditionTest;
using conditiontest::TestActor;
using conditiontest::TestProp;

// A HUD whose mini timers say what they watch and how often they were drawn.
class TimerHud : public testsupport::RecordingGameUI {
public:
    class Widget : public wvh::WVHMiniTimerBase {
    public:
        explicit Widget(TimerHud& hud) : m_hud(hud) { ++m_hud.alive; }
        ~Widget() override { --m_hud.alive; }
        bool RenderTimer(const math::Vec2&, float) override { ++m_hud.draws; return true; }

    private:
        TimerHud& m_hud;
    };

    std::unique_ptr<wvh::WVHMiniTimerBase> CreateMiniTimer(const std::string&, math::Counter* watched, const math::Vec2& at,
                                                       int32_t, float size) override {
        countdown = watched;
        position = at;
        scale = size;
        return std::make_unique<Widget>(*this);
    }

    const math::Counter* countdown = nullptr;
    math::Vec2 position{-1.0f, -1.0f};
    float scale = 0.0f;
    int draws = 0;
    int alive = 0;
};

class WaitActionTest : public ConditionTest {
protected:
    void SetUp() override {
        ConditionTest::SetUp();
        // An oven whose states differ from each other only in their capitals.
        dir.Write("infos/props.lua",
                  "Props = {\n"
                  "  { Name = 'counter', GrantItem = 'tea', States = 'on, off' },\n"
                  "  { Name = 'oven', States = 'cold, Ready' },\n"
                  "}\n");
        dir.Write("infos/propstates.lua",
                  "PropStates = { { Name = 'on' }, { Name = 'off' }, { Name = 'cold' }, { Name = 'Ready' } }\n");
        wvh::WVHPropData::Instance().Load();
        wvh::WVHPropStateData::Instance().Load();
    }

    // Another actor of the level, like the hero.
    TestActor* AddActor(const std::string& name) {
        auto ownedActor = std::make_unique<TestActor>(&level);
        auto* actor = ownedActor.get();
        actor->SetTypeName("ACTOR");
        actor->WVHObj::Init(name);
        level.AddObject(std::move(ownedActor));
        return actor;
    }

    // A started action of that keyword on the hero, not queued.
    std::unique_ptr<wvh::WVHAction> Start(const std::string& keyword, const std::string& params,
                                          wvh::WVHProp* prop = nullptr) {
        std::unique_ptr<wvh::WVHAction> action = wvh::WVHAction::CreateFromName(keyword, hero, params, prop);
        if (action) action->OnStart();
        return action;
    }

    // The seconds a started countdown of that keyword waits.
    float Seconds(const std::string& keyword, const std::string& params) {
        std::unique_ptr<wvh::WVHAction> action = Start(keyword, params);
        auto* wait = dynamic_cast<wvh::WVHWait*>(action.get());
        return wait ? wait->GetTimer().m_duration : -100.0f;
    }

    static std::string CurrentKeyword(const wvh::WVHActor* actor) {
        return actor->GetCurrentAction() ? actor->GetCurrentAction()->GetKeyword().name : std::string();
    }
};

TEST_F(WaitActionTest, RandomWaitsStayInTheirRangesAndRepeatWithTheSeed) {
    struct Case {
        const char* keyword;
        const char* params;
        int lowest, highest;  // whole seconds, both reached over many draws
    };
    const std::vector<Case> cases = {
        {"wait_random", "5", 0, 4},
        {"wait_random", "3, 4", 3, 6},
        {"wait_random", "2|2|9", 2, 3},
        {"wait_timer", "2, 3", 2, 4},
        {"wait_timer", "3", 3, 5},
        {"wait_timer", "x", 0, 0},  // atoi: no digits read 0
        // No random part without a positive spread (the draw would divide by it).
        {"wait_random", "0", 0, 0},
        {"wait_random", "-2", 0, 0},
        {"wait_random", "4, 0", 4, 4},
        {"wait_random", "4, -1", 4, 4},
        {"wait_timer", "2, 0", 2, 2},
        {"wait_timer", "0", 0, 0},
        {"wait_timer", "-3", -3, -3},
    };
    for (const Case& c : cases) {
        math::Random::Instance().Seed(11);
        std::set<int> seen;
        std::vector<float> first;
        for (int i = 0; i < 120; ++i) {
            const float seconds = Seconds(c.keyword, c.params);
            seen.insert(static_cast<int>(seconds));
            first.push_back(seconds);
            ASSERT_EQ(seconds, static_cast<float>(static_cast<int>(seconds))) << c.keyword << "[" << c.params << "]";
        }
        EXPECT_EQ(*seen.begin(), c.lowest) << c.keyword << "[" << c.params << "]";
        EXPECT_EQ(*seen.rbegin(), c.highest) << c.keyword << "[" << c.params << "]";
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.highest - c.lowest + 1)) << c.keyword << "[" << c.params << "]";
        // The same seed draws the same waits.
        math::Random::Instance().Seed(11);
        for (float expected : first) ASSERT_EQ(Seconds(c.keyword, c.params), expected) << c.keyword;
    }
}

TEST_F(WaitActionTest, PlainWaitsCountWholeSecondsOrARandomFractionAndEndAfterTheirTime) {
    EXPECT_EQ(Seconds("wait", "2"), 2.0f);
    EXPECT_EQ(Seconds("WAIT_COUNTER", "2"), 2.0f);
    EXPECT_EQ(Seconds("wait", "0"), 0.0f);
    for (const char* params : {"", "-3"}) {
        for (int i = 0; i < 20; ++i) {
            const float seconds = Seconds("wait", params);
            EXPECT_GE(seconds, 0.01f) << params;
            EXPECT_LE(seconds, 1.0f) << params;
        }
    }

    Run("wait[2], t_instant[after]");
    EXPECT_EQ(CurrentKeyword(hero), "wait");
    hero->Tick(1.5f);
    hero->Tick(0.5f);  // exactly 0 left is not over yet
    EXPECT_EQ(CurrentKeyword(hero), "wait");
    hero->Tick(0.1f);
    EXPECT_NE(CurrentKeyword(hero), "wait");
    EXPECT_EQ(hero->GetActionHistory().front()->GetKeyword().name, "wait");

    // A wait of 0 ends in its first tick.
    Run("wait_counter[0]");
    EXPECT_EQ(CurrentKeyword(hero), "wait_counter");
    hero->Tick(0.01f);
    EXPECT_EQ(hero->GetCurrentAction(), nullptr);
}

TEST_F(WaitActionTest, TheTimedWaitShowsAMiniTimerOverTheActor) {
    std::unique_ptr<wvh::WVHAction> action = Start("wait_timer", "2, 3");
    auto* timer = dynamic_cast<wvh::WVHWaitTimer*>(action.get());
    ASSERT_NE(timer, nullptr);
    EXPECT_NE(timer->GetWidget(), nullptr);
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"CreateMiniTimer(pa_timer_, 0)"}));

    // The widget watches the action's own countdown at half size over the actor (a figure
    // without bounds: at its position), draws with it and goes with it.
    TimerHud watching;
    level.SetHUD(&watching);
    hero->SetTilePosition(2, 3);
    action = Start("wait_timer", "4");
    timer = dynamic_cast<wvh::WVHWaitTimer*>(action.get());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(watching.countdown, &timer->GetTimer());
    EXPECT_FLOAT_EQ(watching.position.x, hero->GetPosition().x);
    EXPECT_FLOAT_EQ(watching.position.y, hero->GetPosition().y);
    EXPECT_EQ(watching.scale, 0.5f);
    timer->Render({0.0f, 0.0f}, 1.0f);
    timer->Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(watching.draws, 2);
    action.reset();
    EXPECT_EQ(watching.alive, 0);
    level.SetHUD(&hud);

    // No values: logged, over at once, no timer.
    hud.calls.clear();
    testsupport::LogCapture log;
    for (const char* keyword : {"wait_timer", "wait_random"}) {
        std::unique_ptr<wvh::WVHAction> empty = Start(keyword, "");
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->IsDone()) << keyword;
    }
    EXPECT_TRUE(log.Contains("Must specify at least one parameter for wait_timer"));
    EXPECT_TRUE(log.Contains("Must specify at least one parameter for wait_random"));
    EXPECT_TRUE(hud.calls.empty());
}

TEST_F(WaitActionTest, TheStateWaitComparesTheNameWithItsCapitals) {
    TestProp* oven = AddProp("oven");
    ASSERT_NE(oven, nullptr);
    oven->SetState("cold", false);
    MakeHeroCustomer();

    Run("wait_prop_state[ready]", oven);
    ASSERT_EQ(CurrentKeyword(hero), "wait_prop_state");
    EXPECT_EQ(group.GetMembers()[0].state, names::HashedName("WAITING_PROP"));
    EXPECT_TRUE(hero->GetCurrentAction()->IsWaitingForPlayer());
    oven->SetState("Ready", false);
    hero->Tick(0.1f);
    EXPECT_EQ(CurrentKeyword(hero), "wait_prop_state") << "Ready is not ready";
    hero->ClearActions();
    hero->Tick(0.0f);

    Run("wait_prop_state[Ready]", oven);
    hero->Tick(0.1f);
    EXPECT_EQ(hero->GetCurrentAction(), nullptr);
    EXPECT_TRUE(group.GetMembers()[0].state.IsEmpty());

    // Without a state or an issuing prop there is nothing to wait for.
    testsupport::LogCapture log;
    EXPECT_TRUE(Start("wait_prop_state", "", oven)->IsDone());
    EXPECT_TRUE(log.Contains("wait_prop_state requires at least one parameter"));
    EXPECT_TRUE(Start("wait_prop_state", "Ready")->IsDone());
}

TEST_F(WaitActionTest, TheClickWaitEndsByTheLevelAndForgetsItsRegistrationWhenItGoes) {
    TestProp* counter = AddProp("counter");
    ASSERT_NE(counter, nullptr);

    // A missing object: logged, and the set goes on at once.
    testsupport::LogCapture log;
    Run("wait_click[nowhere], t_instant[next]");
    EXPECT_TRUE(log.Contains("wait_click specified object nowhere which doesn't exist right now"));
    EXPECT_EQ(level.CountClickWaits(), 0u);
    hero->Tick(0.0f);
    EXPECT_EQ(hero->GetCurrentAction(), nullptr);

    // The click ends it, interrupted, and the level drops the wait.
    Run("wait_click[COUNTER]");
    ASSERT_EQ(level.CountClickWaits(), 1u);
    hero->Tick(5.0f);
    EXPECT_EQ(CurrentKeyword(hero), "wait_click") << "a click wait never ends by time";
    EXPECT_TRUE(level.DeliverClickWait(names::HashedName("counter")));
    EXPECT_TRUE(hero->GetCurrentAction()->IsInterrupted());
    hero->Tick(0.0f);
    EXPECT_EQ(hero->GetCurrentAction(), nullptr);
    EXPECT_EQ(level.CountClickWaits(), 0u);

    // Cleared actions take their registration with them, so no later click reaches them.
    Run("wait_click[counter]");
    ASSERT_EQ(level.CountClickWaits(), 1u);
    hero->ClearActions();
    hero->Tick(0.0f);
    EXPECT_EQ(level.CountClickWaits(), 0u);
    EXPECT_FALSE(level.DeliverClickWait(names::HashedName("counter")));

    // So does a destroyed actor.
    TestActor* ann = AddActor("ann");
    ann->AddActions("wait_click[counter]", nullptr, "test");
    ann->Tick(0.0f);
    ASSERT_EQ(level.CountClickWaits(), 1u);
    ann->RequestRemove();
    level.Update(0.0f);
    EXPECT_EQ(level.CountClickWaits(), 0u);
    EXPECT_FALSE(level.DeliverClickWait(names::HashedName("counter")));
}

TEST_F(WaitActionTest, TwoActorsMeetAndGoOnInTheSameFrame) {
    // The level ticks its objects from the back: ann, added last, is ticked before the hero.
    TestActor* ann = AddActor("ann");
    ann->AddActions("sync[door, 2]", nullptr, "test");
    level.Update(0.1f);  // ann arrives alone
    level.Update(0.1f);
    EXPECT_EQ(CurrentKeyword(ann), "sync");

    hero->AddActions("sync[door]", nullptr, "test");
    level.Update(0.1f);  // the hero arrives: two of two
    EXPECT_EQ(CurrentKeyword(hero), "sync");
    EXPECT_EQ(CurrentKeyword(ann), "sync");
    level.Update(0.1f);  // ann sees the meeting complete, the hero finds it gone: both go on
    EXPECT_EQ(hero->GetCurrentAction(), nullptr);
    EXPECT_EQ(ann->GetCurrentAction(), nullptr);

    // A late third starts the meeting point afresh and waits for a partner of its own.
    TestActor* bob = AddActor("bob");
    bob->AddActions("sync[door]", nullptr, "test");
    level.Update(0.1f);
    level.Update(0.1f);
    EXPECT_EQ(CurrentKeyword(bob), "sync");
    hero->AddActions("sync[door]", nullptr, "test");
    level.Update(0.1f);
    level.Update(0.1f);
    EXPECT_EQ(bob->GetCurrentAction(), nullptr);
    EXPECT_EQ(hero->GetCurrentAction(), nullptr);
}

TEST_F(WaitActionTest, AMeetingExpectsAtLeastTwoAndLateJoinersOfTheSameFrameGoOnToo) {
    // A count of 1 (or none usable) still expects two arrivals.
    std::unique_ptr<wvh::WVHAction> alone = Start("sync", "gate, 1");
    alone->Tick(0.1f);
    EXPECT_FALSE(alone->IsDone());
    level.JoinSync(names::HashedName("gate"), 2);
    alone->Tick(0.1f);
    EXPECT_TRUE(alone->IsDone());

    // Three arrive before anyone looks: all three go on.
    TestActor* ann = AddActor("ann");
    TestActor* bob = AddActor("bob");
    for (wvh::WVHActor* actor : std::vector<wvh::WVHActor*>{hero, ann, bob})
        actor->AddActions("sync[hall, 2]", nullptr, "test");
    level.Update(0.1f);
    level.Update(0.1f);
    EXPECT_EQ(hero->GetCurrentAction(), nullptr);
    EXPECT_EQ(ann->GetCurrentAction(), nullptr);
    EXPECT_EQ(bob->GetCurrentAction(), nullptr);

    // Without a name there is no meeting.
    EXPECT_TRUE(Start("sync", "")->IsDone());
}

TEST_F(WaitActionTest, AGroupMeetingHoldsEveryMemberUntilTheLastArrives) {
    TestActor* ann = AddActor("ann");
    TestActor* bob = AddActor("bob");
    MakeHeroCustomer();
    group.AddMember(ann);
    group.AddMember(bob);

    ann->AddActions("sync_group", nullptr, "test");
    bob->AddActions("sync_group", nullptr, "test");
    hero->AddActions("wait[1], sync_group", nullptr, "test");
    int frame = 0;
    int released[3] = {-1, -1, -1};
    const wvh::WVHActor* members[3] = {hero, ann, bob};
    for (; frame < 12; ++frame) {
        level.Update(0.25f);
        for (int i = 0; i < 3; ++i) {
            if (released[i] < 0 && CurrentKeyword(members[i]).empty()) released[i] = frame;
        }
    }
    // The hero's wait ends in frame 4 and its meeting starts behind it; in the next frame all
    // three are released together.
    EXPECT_GT(released[0], 3);
    EXPECT_EQ(released[1], released[0]);
    EXPECT_EQ(released[2], released[0]);

    // Outside a group and a cutscene there is nobody to wait for.
    TestActor* loner = AddActor("loner");
    std::unique_ptr<wvh::WVHAction> alone = wvh::WVHAction::CreateFromName("sync_group", loner, "", nullptr);
    ASSERT_NE(alone, nullptr);
    alone->OnStart();
    EXPECT_TRUE(alone->IsDone());
}

// A level whose cutscene plays while a test says so, with a manager that names the cast.
class CastManager : public wvh::WVHCutsceneManager {
public:
    bool answers = true;
    std::vector<wvh::WVHActor*> cast;
    bool GetParticipants(std::vector<wvh::WVHActor*>& out) const override {
        if (answers) out = cast;
        return answers;
    }
};

class CutsceneLevel : public testsupport::StandInLevel {
public:
    bool playing = true;
    bool IsCutscenePlaying() const override { return playing; }
};

TEST_F(WaitActionTest, OutsideAGroupTheCutsceneCastMeetsAndIdleActorsAreNotWaitedFor) {
    CutsceneLevel stage;
    CastManager manager;
    stage.SetCutsceneManager(&manager);
    const auto actor = [&stage](const std::string& name) {
        auto ownedMade = std::make_unique<TestActor>(&stage);
        auto* made = ownedMade.get();
        made->SetTypeName("ACTOR");
        made->WVHObj::Init(name);
        stage.AddObject(std::move(ownedMade));
        return made;
    };
    TestActor* ann = actor("ann");
    TestActor* bob = actor("bob");
    TestActor* idle = actor("idle");
    manager.cast = {ann, bob, idle};

    ann->AddActions("sync_group", nullptr, "test");
    bob->AddActions("t_hold[busy]", nullptr, "test");
    stage.Update(0.1f);
    stage.Update(0.1f);
    EXPECT_EQ(CurrentKeyword(ann), "sync_group") << "bob runs another action";
    bob->ClearActions();
    bob->AddActions("sync_group", nullptr, "test");
    stage.Update(0.1f);  // bob starts its meeting
    stage.Update(0.1f);  // everybody with an action is there: both go on
    EXPECT_EQ(ann->GetCurrentAction(), nullptr);
    EXPECT_EQ(bob->GetCurrentAction(), nullptr);

    // A manager that names nobody, or no running cutscene at the start: nothing to wait for.
    manager.answers = false;
    ann->AddActions("sync_group", nullptr, "test");
    stage.Update(0.1f);
    stage.Update(0.1f);
    EXPECT_EQ(ann->GetCurrentAction(), nullptr);
    stage.playing = false;
    ann->AddActions("sync_group", nullptr, "test");
    stage.Update(0.1f);
    EXPECT_EQ(ann->GetCurrentAction(), nullptr);
    stage.SetCutsceneManager(nullptr);
}

TEST_F(WaitActionTest, TheWaitsDescribeTheirParameters) {
    struct Case {
        const char* keyword;
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases = {
        {"wait", {"Time to wait (sec)"}},
        {"wait_timer", {"Time to wait min (sec)", "Time to wait max (sec)"}},
        {"wait_random", {"Time to wait min (sec)", "Time to wait max (sec)"}},
        {"wait_prop_state", {"Prop state to wait for"}},
        {"sync", {"Required actors"}},
        {"sync_group", {}},
        {"wait_click", {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<wvh::WVHAction> action = wvh::WVHAction::CreateFromName(c.keyword, hero, "1", nullptr);
        ASSERT_NE(action, nullptr) << c.keyword;
        EXPECT_TRUE(action->WaitsInPlace()) << c.keyword;
        action->DescribeParams();
        action->DescribeParams();  // a second call yields the same list
        std::vector<std::string> labels;
        for (const wvh::WVHActionParam& param : action->GetParams()) labels.push_back(param.label);
        EXPECT_EQ(labels, c.labels) << c.keyword;
    }
    std::unique_ptr<wvh::WVHAction> timer = wvh::WVHAction::CreateFromName("wait_timer", hero, "", nullptr);
    timer->DescribeParams();
    EXPECT_EQ(timer->GetParams()[0].type, "time");
    EXPECT_EQ(timer->GetParams()[0].optional, 0);
    EXPECT_EQ(timer->GetParams()[1].optional, 1);
    std::unique_ptr<wvh::WVHAction> sync = wvh::WVHAction::CreateFromName("sync", hero, "", nullptr);
    sync->DescribeParams();
    EXPECT_EQ(sync->GetParams()[0].type, "integer");
    EXPECT_EQ(sync->GetParams()[0].defaultInt, 2);
}

}  // namespace wait_action_test
