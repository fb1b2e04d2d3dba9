// The actor's prop actions: "activate_obj" (expected state, logic first, facing animation,
// timing from ActivationTime or the animation, interruption, the other props told, pause
// refused), "set_prop_state", "interrupt_prop", "do", "do_random", "pause_logic" and
// "resume_logic".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log/logger.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/log_capture.h"
#include "tests/support/wait_until.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "tests/wvh/objects/actor/actor_fixture.h"
#include "tests/wvh/objects/prop/prop_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actions/prop/wvh_prop_action.h"
#include "wvh/objects/actions/wvh_prop_activation.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace activation_test {

using Names = std::vector<std::string>;

// Appends to the same journal that the test actions write to, so calls on logics and starts of
// queued actions end up in one list, in the order they happened.
void Note(const std::string& entry) { actiontest::Journal().push_back(entry); }

// The swap leaves the journal empty, so each call returns only what was noted since the last one.
// The tests rely on this: a call whose result is dropped marks the point from which the next
// checks count.
Names TakeJournal() {
    Names entries;
    entries.swap(actiontest::Journal());
    return entries;
}

bool Has(const Names& names, const std::string& entry) {
    return std::find(names.begin(), names.end(), entry) != names.end();
}

// A prop logic that notes the activation calls; it takes the start when told to.
bool& LogicTakesStart() {
    // The static outlives a single test, so SetUp puts it back to false. It is returned by
    // reference so that a test can assign to the call.
    static bool takes = false;
    return takes;
}

class ActivationLogic : public wvh::WVHPropLogic {
public:
    using WVHPropLogic::WVHPropLogic;
    // The note is written before the answer is given, so the journal shows the start whether or
    // not the logic takes it.
    bool OnActivationStart(wvh::WVHActor*) override {
        Note("logic:start " + GetOwner()->GetDataName());
        return LogicTakesStart();
    }
    // Answering false leaves the completion to the prop, so the OnActivateComplete set of its
    // state still runs. ALogicThatTakesTheStartSkipsTheAnimationAndTheOnActivateSet depends on
    // that.
    bool OnActivationDone() override {
        Note("logic:done " + GetOwner()->GetDataName());
        return false;
    }
    void OnOtherPropActivated(wvh::WVHProp* prop) override {
        Note("logic:other " + GetOwner()->GetDataName() + " hears " + prop->GetDataName());
    }
    void OnActivationCut() override { Note("logic:cut " + GetOwner()->GetDataName()); }
};

// A plain function, because WVHPropLogic::Register is given its address together with the name
// used as ActiveLogic in kProps.
std::unique_ptr<wvh::WVHPropLogic> MakeActivationLogic(wvh::WVHProp* owner) {
    return std::make_unique<ActivationLogic>(owner);
}

// An actor that notes what its logics are asked to do.
class LogicNotingActor : public wvh::WVHActor {
public:
    using WVHActor::WVHActor;
    // Neither override calls the base class, so the journal entry is the whole effect and no
    // logics are needed on the actor.
    void PauseLogics() override { Note("logics:pause"); }
    void ResumeLogics() override { Note("logics:resume"); }
};

// "do" and "do_random" that note the routine they run.
class NotingDo : public wvh::WVHActionDo {
public:
    using WVHActionDo::WVHActionDo;

protected:
    // Replaces the real run of the routine, so no script has to exist. The test cuts the
    // "routine:" prefix off again to get the name.
    void RunRoutine(const std::string& routine) override { Note("routine:" + routine); }
};

class NotingDoRandom : public wvh::WVHActionDoRandom {
public:
    using WVHActionDoRandom::WVHActionDoRandom;

protected:
    void RunRoutine(const std::string& routine) override { Note("routine:" + routine); }
};

// The order in States matters: a new prop starts in the first one, so a Station begins as 'timed'
// and a Minder as 'cut'. Only Minder and Watcher have the logic that takes notes; Bystander is
// there as a prop without one.
const char* const kProps =
    "Props = {\n"
    "  { Name = 'Station', States = 'timed, byanim, cut, other, noisy' },\n"
    "  { Name = 'Minder', States = 'cut, timed', ActiveLogic = 'act_logic' },\n"
    "  { Name = 'Watcher', States = 'other', ActiveLogic = 'act_logic' },\n"
    "  { Name = 'Bystander', States = 'other' },\n"
    "}\n";

// The activation animation "work" lasts about one second (30 frames).
const char* const kPropStates =
    "PropStates = {\n"
    "  { Name = 'timed', ActivationTime = 3, ActivationAnim = 'work', OnActivate = 'p_issuer[activate]',\n"
    "    OnActivateComplete = 'p_instant[complete timed]' },\n"
    "  { Name = 'byanim', ActivationAnim = 'work', OnActivateComplete = 'p_instant[complete byanim]' },\n"
    "  { Name = 'cut', ActivationTime = 5, CanInterrupt = true, ActivationAnim = 'work',\n"
    "    OnActivateComplete = 'p_instant[complete cut]' },\n"
    "  { Name = 'noisy', ActivationTime = 3, ActivationAnim = 'work', ActivationSFX = 'sounds/blip.wav' },\n"
    "  { Name = 'other', OnEnterState = 'p_instant[enter other]',\n"
    "    OnActivateComplete = 'p_instant[complete other]' },\n"
    "}\n";

// The props belong to the level and the actor to the fixture. Time passes only when a test ticks
// them, so an activation of several seconds is played through without waiting.
class ActivationTest : public actortest::ActorTest {
protected:
    // The order counts: the figure files must exist before the cache is loaded, the Lua tables
    // before the data singletons read them, and the keywords and the logic must be registered
    // before a prop is initialised.
    void SetUp() override {
        ActorTest::SetUp();
        // Just the right-facing drawing is written. Facing left is shown by mirroring it, which
        // the facing test reads from IsXFacing.
        WriteSource("girl_rightface_work",
                    {vanimtest::MovingSquare("head", "part.png", 0.0f, 0.0f, -20.0f, 10.0f, 30, 1.0f, 0.0f)});
        // The pack built for the actor figures is rebuilt with the activation figure in it.
        std::remove("vanim/mega.p2k");
        LoadCache();
        WriteFile("infos/props.lua", kProps);
        WriteFile("infos/propstates.lua", kPropStates);
        wvh::WVHPropData::Instance().Load();
        wvh::WVHPropStateData::Instance().Load();
        proptest::RegisterTestPropKeywords();
        wvh::WVHPropLogic::Register("act_logic", &MakeActivationLogic);
        LogicTakesStart() = false;
        actor = Make("Bob", 2, 2);
        ASSERT_NE(actor, nullptr);
        // Drops whatever making the actor has noted, so a test starts with an empty journal.
        TakeJournal();
    }
    void TearDown() override {
        // The actor goes first, while the level it was made in still exists. The journal is
        // cleared after that, so notes from its end do not reach the next test.
        actor.reset();
        actiontest::Journal().clear();
        ActorTest::TearDown();
    }

    // An initialised prop of that kind at tile (x, y), owned by the level.
    wvh::WVHProp* Prop(const std::string& kind, int x = 3, int y = 2) {
        auto ownedProp = std::make_unique<wvh::WVHProp>(&level);
        // The raw pointer is kept because the level takes ownership below. It is good until the
        // test removes the prop from the level.
        auto* prop = ownedProp.get();
        prop->SetTypeName("PROP");
        prop->SetTilePosition(x, y);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, so it does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(prop->Init(kind));
        level.AddObject(std::move(ownedProp));
        // Gets the actions of entering the first state out of the way, so they do not mix with
        // those a test sets off.
        Settle(*prop);
        return prop;
    }
    // Runs the prop's queued actions to the end (one starts per tick) and forgets the notes.
    static void Settle(wvh::WVHProp& prop) {
        // Ticks of zero length move the queue on without using up time. What the actions note
        // stays in the journal for the caller to take.
        for (int i = 0; i < 8; ++i) prop.Tick(0.0f);
    }
    // Queues the action-set string for the prop and starts it.
    void Start(const std::string& actions, wvh::WVHProp* prop) {
        actor->AddActions(actions, prop, "test");
        // The zero tick starts the action but takes nothing off its countdown, which is why tests
        // can compare the remaining time with the full value exactly.
        actor->Tick(0.0f);
    }
    // Null both when the actor has no action and when its current action is of another type, so a
    // null result alone does not mean the actor is idle.
    wvh::WVHActivateObj* Activation() const { return dynamic_cast<wvh::WVHActivateObj*>(actor->GetCurrentAction()); }
    // Ticks actor and prop for that many seconds in steps of dt.
    void Run(wvh::WVHProp& prop, float seconds, float dt = 0.05f) {
        // The small margin keeps rounding in the summed t from adding a step: 0.1 seconds in steps
        // of 0.05 gives t = 0 and 0.05, then 0.1 is not below 0.0999 and the loop ends after two
        // ticks.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            // The actor goes first, so a set it queues on the prop when the activation completes
            // can start in the prop's tick of the same step.
            actor->Tick(dt);
            prop.Tick(dt);
        }
    }

    // Reset by TearDown before the base class cleans up; the level does not own it, unlike the
    // props.
    std::unique_ptr<wvh::WVHActor> actor;
};

TEST_F(ActivationTest, ATimedActivationFacesThePropRunsItsSetsAndCompletesAfterItsTime) {
    wvh::WVHProp* prop = Prop("Station");
    Start("activate_obj", prop);
    wvh::WVHActivateObj* activation = Activation();
    ASSERT_NE(activation, nullptr);
    EXPECT_EQ(activation->GetExpectedState().name, "timed");
    EXPECT_EQ(actor->GetCurrentAnimation().name, "rightface_work");
    EXPECT_EQ(activation->GetCountdown().m_remaining, 3.0f);
    EXPECT_FALSE(activation->IsDurationFromAnimation());
    EXPECT_FALSE(activation->IsInterruptible());
    EXPECT_TRUE(activation->WaitsInPlace());
    // The OnActivate set runs on the prop, for no issuing prop.
    Settle(*prop);
    // Taking the journal here also empties it, so the later check for an empty journal shows that
    // the replays did not run OnActivate again.
    EXPECT_TRUE(Has(TakeJournal(), "issuer:none"));

    // The one-second animation plays three times over the three seconds.
    const float duration = actor->GetFigure().GetDuration();
    ASSERT_GT(duration, 0.9f);
    ASSERT_LT(duration, 1.1f);
    // Starts at 1 for the play already under way. Each time the figure's time jumps back, the
    // animation has begun again.
    int starts = 1;
    float last = actor->GetFigure().GetTime();
    // 50 steps of 0.05 are 2.5 seconds, enough for the restarts near 1 and 2 seconds but short of
    // the end at 3.
    for (int step = 0; step < 50; ++step) {
        actor->Tick(0.05f);
        prop->Tick(0.05f);
        if (actor->GetFigure().GetTime() < last) ++starts;
        last = actor->GetFigure().GetTime();
        ASSERT_EQ(actor->GetCurrentAction(), activation) << "ended early at step " << step;
    }
    EXPECT_EQ(starts, 3);  // at 0, about 1 and about 2 seconds
    EXPECT_EQ(actor->GetCurrentAnimation().name, "rightface_work");
    // Brings the total to about 2.8 seconds, still inside the activation time; the next 0.3
    // seconds pass the 3 second mark.
    Run(*prop, 0.3f);
    EXPECT_EQ(actor->GetCurrentAction(), activation);
    EXPECT_TRUE(TakeJournal().empty());
    Run(*prop, 0.3f);
    EXPECT_EQ(actor->GetCurrentAction(), nullptr);
    EXPECT_TRUE(Has(TakeJournal(), "start:complete timed"));
}

TEST_F(ActivationTest, TheActivationAnimationFacesTheProp) {
    struct Case {
        const char* name;
        int propX;
        const char* forcedFacing;
        const char* animation;
        bool mirrored;
    };
    // The actor stands at x = 2, so 3 is to its right and 1 to its left. The animation's name
    // follows the side the prop is on, while a forced facing changes only the mirroring: the last
    // case keeps "rightface_work" but is mirrored.
    const Case cases[] = {
        {"prop on the right", 3, "", "rightface_work", false},
        {"prop on the left", 1, "", "leftface_work", true},
        {"forced to face left", 3, "leftface", "rightface_work", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wvh::WVHProp* prop = Prop("Station", c.propX, 2);
        actor->SetForcedFacing(c.forcedFacing);
        Start("activate_obj", prop);
        ASSERT_NE(Activation(), nullptr);
        EXPECT_EQ(Activation()->GetActivationAnimation(), c.animation);
        EXPECT_EQ(actor->GetFigure().IsXFacing(), c.mirrored);
        // The replay inside the activation time keeps the facing.
        EXPECT_TRUE(Activation()->OnAnimationFinished());
        EXPECT_EQ(actor->GetFigure().IsXFacing(), c.mirrored);
        // The activation is ended before its prop is removed, and the next case places a new prop
        // on a level without the old one.
        actor->ClearActions();
        actor->Tick(0.0f);
        level.GetObjects().Remove(prop);
    }
}

TEST_F(ActivationTest, WithoutAnActivationTimeThePropCompletesWhenTheAnimationEndsOnce) {
    wvh::WVHProp* prop = Prop("Station");
    // 'byanim' has no ActivationTime, so the countdown is filled from the length of the animation.
    prop->SetState("byanim", true);
    Start("activate_obj", prop);
    wvh::WVHActivateObj* activation = Activation();
    ASSERT_NE(activation, nullptr);
    EXPECT_TRUE(activation->IsDurationFromAnimation());
    const float duration = actor->GetFigure().GetDuration();
    EXPECT_EQ(activation->GetCountdown().m_remaining, duration);
    // The end of the animation is not taken: the actor falls back to its idle animation.
    EXPECT_FALSE(activation->OnAnimationFinished());
    // With a length of about one second this stops near 0.9, where the action must still run; the
    // next 0.2 seconds carry it past the end.
    Run(*prop, duration - 0.1f);
    EXPECT_EQ(actor->GetCurrentAction(), activation);
    Run(*prop, 0.2f);
    EXPECT_EQ(actor->GetCurrentAction(), nullptr);
    EXPECT_TRUE(Has(TakeJournal(), "start:complete byanim"));
}

TEST_F(ActivationTest, AStateChangedSinceQueueingAbortsTheActivationAndDropsTheRestOfItsSet) {
    wvh::WVHProp* prop = Prop("Station");
    testsupport::LogCapture log;
    // The hold keeps activate_obj waiting in the queue. The expected state was noted at queueing,
    // when the prop was still 'timed'.
    actor->AddActions("t_hold[first], activate_obj, t_instant[after]", prop, "test");
    actor->AddActions("t_instant[next set]", prop, "test");
    actor->Tick(0.0f);
    prop->SetState("other", true);
    // Ends the hold by hand, so the next tick starts activate_obj, which now finds 'other' where
    // it expects 'timed'.
    actor->GetCurrentAction()->SetDone(true);
    actor->Tick(0.0f);
    // The aborted action is still the current one in the tick that starts it, so the log is
    // checked before the actor is ticked further.
    ASSERT_NE(Activation(), nullptr);
    EXPECT_TRUE(log.Contains("Prop state other is different from the state it was when activation was queued. "
                             "Activation aborted. Check script if funky things are happening. (timed)"));
    // The action ends in the next frame; the prop is not completed and the next set runs.
    Run(*prop, 0.1f);
    EXPECT_EQ(Activation(), nullptr);
    const Names journal = TakeJournal();
    // Only the set with the aborted activation loses its remaining actions; the set queued after
    // it is untouched.
    EXPECT_FALSE(Has(journal, "start:after"));
    EXPECT_TRUE(Has(journal, "start:next set"));
    // The state the prop has moved to must not be completed in place of the expected one.
    EXPECT_FALSE(Has(journal, "start:complete other"));
}

TEST_F(ActivationTest, TheExpectedStateComesFromTheParameterOrTheIssuingProp) {
    wvh::WVHProp* prop = Prop("Station");
    struct Case {
        const char* actions;
        bool withProp;
        const char* expected;  // "" for none
    };
    // A parameter wins over the prop's own state and also works without a prop. The name is kept
    // as written, "ByAnim" included.
    const Case cases[] = {
        {"activate_obj", true, "timed"},
        {"activate_obj[ByAnim]", true, "ByAnim"},
        {"activate_obj", false, ""},
        {"activate_obj[cut]", false, "cut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        // A detached set is built without being queued on the actor, so the expected state can be
        // read without starting an activation.
        const wvh::WVHActionSet made = actor->MakeDetachedSet(c.actions, c.withProp ? prop : nullptr, "test");
        ASSERT_FALSE(made.empty());
        auto* activation = dynamic_cast<wvh::WVHActivateObj*>(made.front().get());
        ASSERT_NE(activation, nullptr);
        EXPECT_EQ(activation->GetExpectedState().name, c.expected);
        EXPECT_EQ(activation->GetExpectedState().IsEmpty(), std::string(c.expected).empty());
    }
    // A matching parameter lets a prop in another state than at queueing be activated.
    prop->SetState("byanim", true);
    // The prop is in 'byanim' and the parameter is in capitals: the states are compared without
    // regard to case, so the activation goes ahead.
    Start("activate_obj[BYANIM]", prop);
    ASSERT_NE(Activation(), nullptr);
    EXPECT_TRUE(Activation()->IsDurationFromAnimation());
}

TEST_F(ActivationTest, WithoutAPropOrItsKindTheActivationFailsAndTheSetGoesOn) {
    // A prop whose kind is unknown (Init refused) has no Props entry.
    auto ownedUnknown = std::make_unique<wvh::WVHProp>(&level);
    auto* unknown = ownedUnknown.get();
    unknown->SetTilePosition(3, 2);
    EXPECT_FALSE(unknown->Init("NoSuchKind"));
    level.AddObject(std::move(ownedUnknown));
    // The cast gives both entries of the braced list one type; a bare nullptr next to a WVHProp*
    // would not let the compiler deduce it.
    for (wvh::WVHProp* prop : {static_cast<wvh::WVHProp*>(nullptr), unknown}) {
        SCOPED_TRACE(prop ? "unknown kind" : "no prop");
        testsupport::LogCapture log;
        Start("activate_obj, t_instant[after]", prop);
        EXPECT_TRUE(log.Contains("Unable to trigger action"));
        // The failed action and the instant one after it are both dealt with in the single tick of
        // Start. This differs from an aborted activation, which drops the rest of its set.
        EXPECT_EQ(actor->GetCurrentAction(), nullptr);
        const Names journal = TakeJournal();
        EXPECT_TRUE(Has(journal, "start:after"));
        EXPECT_FALSE(Has(journal, "start:complete timed"));
    }
}

TEST_F(ActivationTest, OnlyAnInterruptibleStateIsCutByTheNextQueuedAction) {
    struct Case {
        const char* state;
        bool cut;
    };
    for (const Case c : {Case{"cut", true}, Case{"timed", false}}) {
        SCOPED_TRACE(c.state);
        wvh::WVHProp* prop = Prop("Minder");
        prop->SetState(c.state, true);
        Settle(*prop);
        Start("activate_obj", prop);
        wvh::WVHActivateObj* activation = Activation();
        ASSERT_NE(activation, nullptr);
        EXPECT_EQ(activation->IsInterruptible(), c.cut);
        // Half a second is well inside both activation times, 5 for 'cut' and 3 for 'timed', so an
        // end seen after this comes from the queued action.
        Run(*prop, 0.5f);
        // Forgets the start of the activation, leaving only what the interruption causes.
        TakeJournal();
        actor->AddActions("t_instant[interruption]", nullptr, "test");
        Run(*prop, 0.1f);
        const Names journal = TakeJournal();
        EXPECT_EQ(Has(journal, "logic:cut Minder"), c.cut);
        EXPECT_EQ(Has(journal, "start:interruption"), c.cut);
        // Holds for both cases: being cut is not a completion, and 'timed' has used only about 0.6
        // of its 3 seconds.
        EXPECT_FALSE(Has(journal, "logic:done Minder"));
        EXPECT_FALSE(Has(journal, "start:complete cut"));
        // In the 'timed' case the activation is still running and the interruption still queued,
        // so both are cleared before the prop is removed.
        actor->ClearActions();
        actor->Tick(0.0f);
        level.GetObjects().Remove(prop);
        // Clearing the actions may leave notes of its own, which must not count for the next case.
        TakeJournal();
    }
}

TEST_F(ActivationTest, ALogicThatTakesTheStartSkipsTheAnimationAndTheOnActivateSet) {
    wvh::WVHProp* prop = Prop("Minder");
    prop->SetState("timed", true);
    Settle(*prop);
    // Set after the prop has settled and before the start; SetUp returns it to false for the next
    // test.
    LogicTakesStart() = true;
    Start("activate_obj", prop);
    ASSERT_NE(Activation(), nullptr);
    EXPECT_NE(actor->GetCurrentAnimation().name, "rightface_work");
    // Two ticks are enough, although 'timed' has an ActivationTime of 3: once the logic takes the
    // start, that time is not waited for.
    Run(*prop, 0.1f);
    EXPECT_EQ(Activation(), nullptr);
    const Names journal = TakeJournal();
    EXPECT_TRUE(Has(journal, "logic:start Minder"));
    // "issuer:none" is the note of the OnActivate set, as the timed activation test shows, so its
    // absence means the set was skipped.
    EXPECT_FALSE(Has(journal, "issuer:none"));
    // The activation still ends as a completed one: the logic hears of it, and as it does not
    // take the completion the state's set runs.
    EXPECT_TRUE(Has(journal, "logic:done Minder"));
    EXPECT_TRUE(Has(journal, "start:complete timed"));
}

TEST_F(ActivationTest, EveryOtherPropWithALogicHearsOfTheActivation) {
    wvh::WVHProp* minder = Prop("Minder", 3, 2);
    Prop("Watcher", 0, 0);
    // Has no logic, so telling the other props must get past it.
    Prop("Bystander", 4, 4);
    minder->SetState("timed", true);
    // Drops the notes from placing the props and changing the state.
    TakeJournal();
    Start("activate_obj", minder);
    const Names journal = TakeJournal();
    EXPECT_TRUE(Has(journal, "logic:other Watcher hears Minder"));
    // The activated prop is told through OnActivationStart and must not hear of itself as another
    // prop.
    EXPECT_FALSE(Has(journal, "logic:other Minder hears Minder"));
    EXPECT_TRUE(Has(journal, "logic:start Minder"));
}

TEST_F(ActivationTest, AnActivationRefusesToPauseAndAPropDeletedMeanwhileIsLeftAlone) {
    wvh::WVHProp* prop = Prop("Station");
    Start("activate_obj", prop);
    wvh::WVHActivateObj* activation = Activation();
    ASSERT_NE(activation, nullptr);
    testsupport::LogCapture log;
    activation->Pause();
    EXPECT_TRUE(log.Contains("Action type activate_obj can not be paused!"));
    EXPECT_FALSE(activation->IsPaused());
    // The prop goes while its user works; the activation ends without touching it.
    level.GetObjects().Remove(prop);
    TakeJournal();
    // 70 ticks of 0.05 are 3.5 seconds, past the activation time of 3. Only the actor is ticked,
    // as Run would also tick the removed prop.
    for (int i = 0; i < 70; ++i) actor->Tick(0.05f);
    EXPECT_EQ(actor->GetCurrentAction(), nullptr);
    EXPECT_FALSE(Has(TakeJournal(), "start:complete timed"));
}

// On the real audio device (the test driver's silent output), with a sound far shorter than
// the activation.
TEST_F(ActivationTest, TheActivationSoundStartsAgainWhenItEndsAndStopsWithTheActivation) {
    // Written to the path that ActivationSFX of 'noisy' names. It lasts 0.1 seconds against an
    // activation of 3.
    WriteFile("sounds/blip.wav", testsupport::QuietWav(0.1f));
    audio::Audio& device = audio::Audio::Instance();
    device.Init("", false);
    // The device is shared by the whole process, so its volume is kept here and put back at the
    // end.
    const auto volume = static_cast<int32_t>(device.GetSoundVolume());
    device.SetSoundVolume(100);
    wvh::WVHProp* prop = Prop("Station");
    prop->SetState("noisy", true);
    Start("activate_obj", prop);
    ASSERT_NE(Activation(), nullptr);
    const uint32_t first = Activation()->GetSoundChannel();
    // Channel 0 stands for no sound, so this must hold before the channel can be watched.
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(device.IsChannelActive(first));
    // The sound plays in real time while the activation moves only with ticks. Nothing is ticked
    // during the wait, so the countdown stands still and the sound is not started again yet.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !device.IsChannelActive(first); }, std::chrono::seconds(5))) << "the sound should have ended by itself";
    // This tick finds the first sound over and starts it again, which shows as a new channel
    // number.
    actor->Tick(0.05f);
    const uint32_t second = Activation()->GetSoundChannel();
    EXPECT_NE(second, first);
    EXPECT_TRUE(device.IsChannelActive(second));
    // A longer sound would still be playing when the activation ends: it is stopped then.
    actor->ClearActions();
    actor->Tick(0.0f);
    EXPECT_FALSE(device.IsChannelActive(second));
    device.SetSoundVolume(volume);
    device.Free();
}

TEST_F(ActivationTest, SetPropStateEntersTheNamedStateOfTheIssuingProp) {
    wvh::WVHProp* prop = Prop("Station");
    Start("set_prop_state[other]", prop);
    EXPECT_EQ(prop->GetStateName().name, "other");
    EXPECT_EQ(actor->GetCurrentAction(), nullptr);
    // The OnEnterState set is queued on the prop and not on the actor, so the prop has to be
    // ticked before the note can be read.
    Settle(*prop);
    EXPECT_TRUE(Has(TakeJournal(), "start:enter other"));
    // Without an issuing prop nothing changes and the set goes on.
    Start("set_prop_state[timed], t_instant[after]", nullptr);
    EXPECT_EQ(prop->GetStateName().name, "other");
    EXPECT_TRUE(Has(TakeJournal(), "start:after"));
}

TEST_F(ActivationTest, InterruptPropAnswersThePropsRunningActionAndRunsAtOnce) {
    wvh::WVHProp* prop = Prop("Station");
    struct Case {
        const char* name;
        bool withProp;
        bool running;
        bool answer;
    };
    const Case cases[] = {
        {"no issuing prop", false, false, false},
        {"nothing running", true, false, false},
        {"a running prop action", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.running) {
            prop->AddActions("p_hold[busy]", nullptr, "test");
            prop->Tick(0.0f);
            ASSERT_NE(prop->GetCurrentAction(), nullptr);
        }
        // Drops the note of the hold starting and anything left from the case before.
        TakeJournal();
        // Run at once by the queue: nothing is left queued, and a refusal stops the parse.
        actor->AddActions("interrupt_prop, t_hold[after]", c.withProp ? prop : nullptr, "test");
        // Checked without a tick, since AddActions has already run interrupt_prop. If it answers
        // yes, t_hold is left as the one queued action; if it refuses, t_hold is not queued at
        // all.
        EXPECT_EQ(actor->GetActionQueue().size(), c.answer ? 1u : 0u);
        actor->ClearActions();
        actor->Tick(0.0f);
        if (c.running) {
            // The hold is still the prop's current action after the answer, so it is finished by
            // hand.
            prop->GetCurrentAction()->SetDone(true);
            Settle(*prop);
        }
    }
}

TEST_F(ActivationTest, DoRunsTheNamedRoutineAndDoRandomDrawsOneName) {
    EXPECT_FALSE(wvh::WVHActionDo(actor.get()).IsBehaviour());
    EXPECT_FALSE(wvh::WVHActionDoRandom(actor.get()).IsBehaviour());
    struct Case {
        bool random;
        const char* params;
        Names routines;  // every routine that may be run; empty: none
    };
    const Case cases[] = {
        {false, "wave", {"wave"}},
        {false, "", {}},
        {true, "wave, bow, dance", {"wave", "bow", "dance"}},
        {true, "solo", {"solo"}},
        {true, "", {}},
        // Separators alone yield no names: nothing to draw from, nothing runs.
        {true, ", ,", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.random ? "do_random[" : "do[") + c.params + "]");
        Names seen;
        // One start draws one name, so many seeds are needed to see them all. With three names, a
        // given one would be missed 40 times in a row with a chance of about (2/3)^40, less than
        // one in a million, and fixed seeds make the runs repeatable.
        for (unsigned seed = 1; seed <= 40; ++seed) {
            std::srand(seed);
            std::unique_ptr<wvh::WVHAction> action;
            if (c.random) {
                action = std::make_unique<NotingDoRandom>(actor.get());
            } else {
                action = std::make_unique<NotingDo>(actor.get());
            }
            action->Init(c.params, nullptr);
            // Started directly and not through a queue. The action is done as soon as OnStart
            // returns, so it needs no tick.
            EXPECT_TRUE(action->OnStart());
            EXPECT_TRUE(action->IsDone());
            for (const std::string& entry : TakeJournal()) {
                // rfind with position 0 matches only at the start of the entry, so this checks the
                // prefix.
                ASSERT_EQ(entry.rfind("routine:", 0), 0u) << entry;
                // "routine:" has 8 characters, so "routine:wave" gives "wave". Repeated draws are
                // kept once.
                if (!Has(seen, entry.substr(8))) seen.push_back(entry.substr(8));
            }
        }
        // The order in which names turn up depends on the draws, so both lists are sorted before
        // they are compared.
        std::sort(seen.begin(), seen.end());
        Names expected = c.routines;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
    }
    // Through the factory, on an actor without scripted logics, they do nothing and finish.
    Start("do[wave], do_random[a, b], do_random[,], t_instant[after]", nullptr);
    EXPECT_EQ(actor->GetCurrentAction(), nullptr);
    EXPECT_TRUE(Has(TakeJournal(), "start:after"));
}

TEST_F(ActivationTest, PauseAndResumeLogicReachTheOwnersLogics) {
    LogicNotingActor noting(&level);
    // The qualified call runs the Init of WVHObj itself, even if a derived class has its own.
    noting.WVHObj::Init("noting");
    noting.AddActions("pause_logic, resume_logic, pause_logic", nullptr, "test");
    noting.Tick(0.0f);
    // The whole journal is compared, so the order and the number of calls count as well. All three
    // actions finish within the one tick above.
    EXPECT_EQ(TakeJournal(), (Names{"logics:pause", "logics:resume", "logics:pause"}));
    EXPECT_EQ(noting.GetCurrentAction(), nullptr);
    EXPECT_TRUE(noting.GetActionQueue().empty());
}

}  // namespace activation_test
