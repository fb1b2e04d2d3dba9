// Actor logics: the factory and its messages, the logics an actor makes from its record, what
// the actor tells them, and the framework's "scripted_actor" and "defer" logics.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "tests/wvh/objects/actor/actor_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actions/wvh_goto.h"
#include "wvh/objects/actor/logics/wvh_actor_logic.h"
#include "wvh/objects/actor/logics/wvh_actor_logic_script.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace actor_logic_test {

using Names = std::vector<std::string>;

// One list serves the EarLogic objects of all actors, in the order they are told. It outlives a
// test, so SetUp clears it.
Names& Heard() {
    static Names heard;
    return heard;
}

// Notes what it hears; takes the animation's end when asked to, and moves walk targets one
// column right.
class EarLogic : public wvh::WVHActorLogic {
public:
    using WVHActorLogic::WVHActorLogic;
    // Static because the actor makes its logics itself from the record; this way a test can switch
    // them all without reaching for the objects.
    static inline bool takeAnimationEnd = false;

    bool Init(const std::string& params) override {
        WVHActorLogic::Init(params);
        Heard().push_back("init:" + params);
        // The text "refuse" makes Init fail, which lets a record ask for a logic that is created
        // but cannot be initialised. The attempt is noted all the same.
        return params != "refuse";
    }
    bool OnAnimationFinished() override {
        Heard().push_back("animation");
        return takeAnimationEnd;
    }
    void OnWalkEnd() override { Heard().push_back("walk end"); }
    void OnActionEnd(wvh::WVHAction* action) override { Heard().push_back("end:" + action->GetParamText()); }
    void OnClick() override { Heard().push_back("click"); }
    void OnStartCutscene() override { Heard().push_back("cutscene start"); }
    void OnEndCutscene() override { Heard().push_back("cutscene end"); }
    // Changes x in place, and by returning true claims the target, so that later logics are not
    // asked.
    bool AdjustWalkTarget(wvh::WVHProp*, int32_t& x, int32_t&) override {
        ++x;
        return true;
    }
};

std::unique_ptr<wvh::WVHActorLogic> MakeEar(wvh::WVHActor* owner) { return std::make_unique<EarLogic>(owner); }

class ActorLogicTest : public actortest::ActorTest {
protected:
    // The creators are registered and both tables loaded before a test calls Make, because an
    // actor builds its logics from them during Init. Registering again for each test is harmless,
    // as the first creator is kept.
    void SetUp() override {
        ActorTest::SetUp();
        actiontest::RegisterTestActions();
        wvh::WVHActorLogic::Register("t_ear", &MakeEar);
        // A routine is found by the script's name plus a suffix: scripted_actor[stroll] uses
        // stroll_start when idle and stroll_onclick for clicks, while DoAction("wave") looks for
        // stroll_wave. The mute script has only a start routine, so its actor cannot be clicked.
        WriteFile("infos/logicscript.lua",
                  "LogicScript = {\n"
                  "  { Name = 'stroll_start', ActionSet = 't_instant[s1], t_hold[s2]' },\n"
                  "  { Name = 'stroll_onclick_oneshot', ActionSet = 't_instant[hello]' },\n"
                  "  { Name = 'stroll_onclick', ActionSet = 't_instant[click]' },\n"
                  "  { Name = 'stroll_onendcutscene', ActionSet = 't_hold[after]' },\n"
                  "  { Name = 'stroll_wave', ActionSet = 't_instant[wave]' },\n"
                  "  { Name = 'mute_start', ActionSet = 't_hold[idle]' },\n"
                  "}\n");
        wvh::WVHLogicScriptData::Instance().Load();
        // Eared mixes two working logics with an unregistered name and one that refuses Init.
        // Broken names a script that has no routines at all.
        WriteFile("infos/actors.lua",
                  "Actors = {\n"
                  "  { Name = 'Walker', BoneRig = 'girl', Logic = 'scripted_actor[stroll]' },\n"
                  "  { Name = 'Mute', BoneRig = 'girl', Logic = 'scripted_actor[mute]' },\n"
                  "  { Name = 'Eared', BoneRig = 'girl', Logic = 't_ear[a], nobody[x], t_ear[refuse], t_ear[b]' },\n"
                  "  { Name = 'Broken', BoneRig = 'girl', Logic = 'scripted_actor[nothing]' },\n"
                  "  { Name = 'Clerk', BoneRig = 'girl', Logic = 'defer[Till]' },\n"
                  "}\n");
        wvh::WVHActorData::Instance().Load();
        Heard().clear();
        actiontest::Journal().clear();
        EarLogic::takeAnimationEnd = false;
    }
    // Returns the journal and empties it, so each expectation covers only what happened since the
    // previous call.
    static Names TakeJournal() {
        Names out = actiontest::Journal();
        actiontest::Journal().clear();
        return out;
    }
};

TEST_F(ActorLogicTest, TheActorMakesItsRecordsLogicsInOrderAndSkipsThoseThatFail) {
    testsupport::LogCapture log;
    auto actor = Make("Eared");
    ASSERT_NE(actor, nullptr);
    // Four logics are listed and two remain: nobody has no creator, and t_ear[refuse] fails in
    // Init. Neither failure keeps the following t_ear[b] from being made.
    ASSERT_EQ(actor->GetLogics().size(), 2u);
    EXPECT_EQ(actor->GetLogics()[0]->GetParamText(), "a");
    EXPECT_EQ(actor->GetLogics()[1]->GetParamText(), "b");
    // The lookup ignores case and gives the first of the two logics that share the name.
    EXPECT_EQ(actor->FindLogic(names::HashedName("T_EAR")), actor->GetLogics()[0].get());
    EXPECT_EQ(actor->FindLogic(names::HashedName("scripted_actor")), nullptr);
    EXPECT_TRUE(log.Contains("unable to create object nobody")) << log.Text();
    EXPECT_TRUE(log.Contains("unable to initialize object t_ear")) << log.Text();

    // Init again starts from the record afresh; an edited level makes none.
    ASSERT_TRUE(actor->Init("Eared"));
    // Still 2 and not 4, so the earlier logics were dropped before the new ones were made.
    EXPECT_EQ(actor->GetLogics().size(), 2u);
    level.SetEditing(true);
    ASSERT_TRUE(actor->Init("Eared"));
    EXPECT_TRUE(actor->GetLogics().empty());
    level.SetEditing(false);
}

TEST_F(ActorLogicTest, RegisterKeepsTheFirstCreator) {
    // The name is already taken by the framework's own logic, so this call must change nothing,
    // and Walker still gets a WVHActorLogicScript.
    wvh::WVHActorLogic::Register("scripted_actor", &MakeEar);
    auto actor = Make("Walker");
    ASSERT_NE(actor, nullptr);
    ASSERT_EQ(actor->GetLogics().size(), 1u);
    EXPECT_NE(dynamic_cast<wvh::WVHActorLogicScript*>(actor->GetLogics()[0].get()), nullptr);
    // The name is registered, but without an owner no logic is made.
    EXPECT_EQ(wvh::WVHActorLogic::CreateFromName("t_ear", nullptr, ""), nullptr);
}

TEST_F(ActorLogicTest, LogicsHearActionEndsWalksClicksCutscenesAndAnimationEnds) {
    auto actor = Make("Eared");
    ASSERT_NE(actor, nullptr);
    // Drops the init entries that making the actor has just left.
    Heard().clear();
    actor->AddActions("t_instant[one], t_walk[two]", nullptr, "test");
    actor->Tick(0.0f);
    actor->Tick(0.0f);
    actor->OnClick({0.0f, 0.0f});
    actor->OnStartCutscene();
    actor->OnEndCutscene();
    // Both logics hear each event, hence the pairs. The end of a walk is told per logic: the first
    // hears "end:two" and "walk end" before the second hears either, whereas the two "end:one"
    // entries simply follow each other.
    EXPECT_EQ(Heard(), (Names{"end:one", "end:one", "end:two", "walk end", "end:two", "walk end", "click", "click",
                              "cutscene start", "cutscene start", "cutscene end", "cutscene end"}));

    // An animation's end goes to the logics in turn until one takes it; taken, the actor
    // plays no fallback.
    Heard().clear();
    ASSERT_TRUE(actor->PlayAnimation("rightface_wave", false, true));
    EXPECT_TRUE(actor->GetFigure().GetAnimation());
    EarLogic::takeAnimationEnd = true;
    actor->OnAnimationFinished();
    EXPECT_EQ(Heard(), Names{"animation"});
    EXPECT_EQ(actor->GetCurrentAnimation(), names::HashedName("rightface_wave"));
}

// Each Eared logic moves the target one column; the first takes it, so the second is not
// asked.
TEST_F(ActorLogicTest, WalkTargetsAreOfferedToTheLogicsUntilOneTakesThem) {
    WriteFile("infos/propstates.lua", "PropStates = { { Name = 'open' } }\n");
    WriteFile("infos/props.lua", "Props = { { Name = 'Crate', States = 'open' } }\n");
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHPropData::Instance().Load();
    auto ownedCrate = std::make_unique<wvh::WVHProp>(&level);
    // Taken before ownership moves to the level, so that the test can go on using the prop.
    auto* crate = ownedCrate.get();
    crate->SetTypeName("PROP");
    crate->SetTilePosition(3, 3);
    ASSERT_TRUE(crate->Init("Crate"));
    level.AddObject(std::move(ownedCrate));

    auto actor = Make("Eared", 0, 0);
    ASSERT_NE(actor, nullptr);
    auto walk = wvh::WVHAction::CreateFromName("go_prop", actor.get(), "Crate", nullptr);
    ASSERT_NE(walk, nullptr);
    // The crate stands at column 3, and one logic adds 1, giving 4. If both had been asked it
    // would be 5. The row is left untouched.
    EXPECT_EQ(static_cast<wvh::WVHGoto*>(walk.get())->GetTargetX(), 4);
    EXPECT_EQ(static_cast<wvh::WVHGoto*>(walk.get())->GetTargetY(), 3);
}

TEST_F(ActorLogicTest, AScriptedActorRunsItsStartRoutineWheneverItFallsIdle) {
    auto actor = Make("Walker");
    ASSERT_NE(actor, nullptr);
    EXPECT_TRUE(TakeJournal().empty());  // Init's own tick comes before the logic exists
    actor->Tick(0.0f);                   // idle: the routine is queued ...
    actor->Tick(0.0f);                   // ... and starts
    // s1 is instant, so it starts and ends within the tick, and s2 starts in that same tick and
    // then holds the actor.
    EXPECT_EQ(TakeJournal(), (Names{"start:s1", "end:s1", "start:s2"}));
    actor->Tick(0.0f);
    EXPECT_TRUE(TakeJournal().empty());  // busy with s2
    // Clearing ends the running s2, which shows as "end:s2" in the journal. The actor is idle
    // again, so the routine needs the same two ticks as before: one to queue it, one to start it.
    actor->ClearActions();
    actor->Tick(0.0f);
    actor->Tick(0.0f);
    EXPECT_EQ(TakeJournal(), (Names{"end:s2", "start:s1", "end:s1", "start:s2"}));

    // Paused, it leaves the idle actor alone.
    actor->PauseLogics();
    actor->ClearActions();
    actor->Tick(0.0f);
    actor->Tick(0.0f);
    // The clearing itself is noted, but after two ticks nothing has started.
    EXPECT_EQ(TakeJournal(), Names{"end:s2"});
    actor->ResumeLogics();
    actor->Tick(0.0f);
    actor->Tick(0.0f);
    EXPECT_EQ(TakeJournal(), (Names{"start:s1", "end:s1", "start:s2"}));
}

TEST_F(ActorLogicTest, TheFirstClickRunsTheOneShotAndTheRegularRoutineLaterClicksOnlyTheRegular) {
    auto actor = Make("Walker");
    ASSERT_NE(actor, nullptr);
    auto* script = dynamic_cast<wvh::WVHActorLogicScript*>(actor->GetLogics().front().get());
    ASSERT_NE(script, nullptr);
    // Keeps the actor busy, so the start routine is not queued and the click actions stay waiting
    // in the queue where they can be counted.
    actor->AddActions("t_hold[busy]", nullptr, "test");
    actor->Tick(0.0f);
    TakeJournal();
    EXPECT_TRUE(script->IsClickable());
    actor->OnClick({0.0f, 0.0f});
    EXPECT_EQ(actor->GetGlowMode(), 1);
    actor->OnClick({0.0f, 0.0f});
    std::vector<std::string> queued;
    for (const auto& action : actor->GetActionQueue()) queued.push_back(action->GetParamText());
    // The first click adds hello and click, the second only click. The running t_hold[busy] is not
    // part of the queue.
    EXPECT_EQ(queued, (Names{"hello", "click", "click"}));

    // A named routine, also through the "do" action, and one the script lacks.
    testsupport::LogCapture log;
    script->DoAction("wave");
    EXPECT_EQ(actor->GetActionQueue().back()->GetParamText(), "wave");
    actor->ClearActions();
    auto action = wvh::WVHAction::CreateFromName("do", actor.get(), "wave", nullptr);
    ASSERT_NE(action, nullptr);
    // Started directly rather than through the actor's queue, so the one entry found there
    // afterwards is the wave routine it added.
    EXPECT_TRUE(action->OnStart());
    ASSERT_EQ(actor->GetActionQueue().size(), 1u);
    EXPECT_EQ(actor->GetActionQueue().back()->GetParamText(), "wave");
    // A routine the script lacks is reported with its suffix and the actor's name.
    script->DoAction("dance");
    EXPECT_TRUE(log.Contains("LogicScript stroll has no _dance script! (specified for actor Walker)")) << log.Text();

    // Without click routines the actor is not clickable; paused, no script is.
    auto mute = Make("Mute");
    ASSERT_NE(mute, nullptr);
    EXPECT_FALSE(mute->GetLogics().front()->IsClickable());
    // The script does have click routines, so it is the pause alone that makes it unclickable
    // here.
    actor->PauseLogics();
    EXPECT_FALSE(script->IsClickable());
}

TEST_F(ActorLogicTest, ACutsceneEndClearsTheActionsThenRunsItsRoutine) {
    auto actor = Make("Walker");
    ASSERT_NE(actor, nullptr);
    actor->Tick(0.0f);
    actor->Tick(0.0f);
    TakeJournal();
    actor->OnEndCutscene();
    // One tick is enough, unlike after falling idle, because the routine was already queued when
    // the cutscene ended. With that in the queue the actor is not idle, so stroll_start does not
    // run.
    actor->Tick(0.0f);
    EXPECT_EQ(TakeJournal(), (Names{"end:s2", "start:after"}));
}

TEST_F(ActorLogicTest, AScriptWithoutItsStartRoutineIsRefused) {
    testsupport::LogCapture log;
    auto actor = Make("Broken");
    // Only the logic is refused; the actor itself is still made, without any.
    ASSERT_NE(actor, nullptr);
    EXPECT_TRUE(actor->GetLogics().empty());
    EXPECT_TRUE(log.Contains("LogicScript nothing has no _start script! (specified for actor Broken)")) << log.Text();
}

// A prop logic that counts the clicks its prop passes on.
class TillLogic : public wvh::WVHPropLogic {
public:
    using WVHPropLogic::WVHPropLogic;
    // Static, since the prop creates the logic from its record and the test holds no pointer to
    // it. For the same reason the test resets both values before it starts.
    static inline int clicks = 0;
    static inline bool usable = true;
    bool OnClick() override {
        ++clicks;
        return true;
    }
    bool IsUsable() override { return usable; }
};

TEST_F(ActorLogicTest, DeferPassesClicksToItsPropWhileThatPropHasALogic) {
    // The return type is spelled out because make_unique gives a pointer to TillLogic, while the
    // creator has to return one to the base class.
    wvh::WVHPropLogic::Register("t_till", [](wvh::WVHProp* prop) -> std::unique_ptr<wvh::WVHPropLogic> {
        return std::make_unique<TillLogic>(prop);
    });
    WriteFile("infos/propstates.lua", "PropStates = { { Name = 'open' } }\n");
    WriteFile("infos/props.lua", "Props = { { Name = 'Till', States = 'open', ActiveLogic = 't_till' } }\n");
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHPropData::Instance().Load();
    TillLogic::clicks = 0;
    TillLogic::usable = true;

    auto clerk = Make("Clerk");
    ASSERT_NE(clerk, nullptr);
    wvh::WVHActorLogic* defer = clerk->GetLogics().front().get();
    // The clerk is made before its till exists. The logic is accepted anyway and looks for the
    // prop when asked, so it becomes clickable once the till has been added to the level.
    EXPECT_FALSE(defer->IsClickable());  // no till in the level yet
    clerk->OnClick({0.0f, 0.0f});
    EXPECT_EQ(TillLogic::clicks, 0);

    auto ownedTill = std::make_unique<wvh::WVHProp>(&level);
    auto* till = ownedTill.get();
    till->SetTypeName("PROP");
    ASSERT_TRUE(till->Init("Till"));
    level.AddObject(std::move(ownedTill));
    EXPECT_TRUE(defer->IsClickable());
    TillLogic::usable = false;
    EXPECT_FALSE(defer->IsClickable());
    // A till that is not usable makes the clerk unclickable, but a click that arrives regardless
    // is still passed on. The count is 1 because the earlier click found no till.
    clerk->OnClick({0.0f, 0.0f});
    EXPECT_EQ(TillLogic::clicks, 1);
}

}  // namespace actor_logic_test
