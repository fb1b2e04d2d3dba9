// The level event manager over the stand-in level: events and event actions from their tables
// in the test's folder, the props of the prop tests (and "Kettle", whose logic reports 40 %),
// a HUD whose event popup records its calls, a loaded sound map and a current profile in the
// framework's save store.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/strings/format.h"
#include "tests/support/audio/listed_audio_data.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/wvh/recorders.h"
#include "tests/wvh/objects/prop/prop_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/events/wvh_event_manager.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/wvh_obj_factory.h"

namespace {

// Keeps each popup call as a text in the order it came, so a test can compare a whole sequence at
// once. SetPartProgress(0, 0.4f), for example, is kept as "Part(0,0.40)".
class RecordingEventPopup : public wvh::WVHMinigameUIBase {
public:
    void SetEvent(const wvh::WVHEventInfo* event) override {
        calls.push_back("SetEvent(" + (event ? event->name.name : std::string("none")) + ")");
    }
    void ResetProgress() override { calls.push_back("ResetProgress"); }
    void Show() override { calls.push_back("Show"); }
    void Hide() override { calls.push_back("Hide"); }
    void SetPartProgress(int32_t part, float value) override {
        calls.push_back(util::Format("Part(%d,%.2f)", part, static_cast<double>(value)));
    }
    // Hands over the calls so far and leaves the list empty, so the next check sees only what came
    // after this one. Tests also call it just to drop calls they are not interested in.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    std::vector<std::string> calls;
};

class PopupHUD : public testsupport::RecordingGameUI {
public:
    wvh::WVHMinigameUIBase* GetEventPopup() const override { return popup; }
    RecordingEventPopup* popup = nullptr;
};

// Reports the number in its brackets as its progress.
class ProgressLogic : public wvh::WVHPropLogic {
public:
    using WVHPropLogic::WVHPropLogic;
    // Reads the first parameter as a whole number: "t_progress[40]" reports 40, which the popup
    // then receives as 0.40. Without parameters the progress is 0.
    int32_t GetProgress() override { return GetParams().empty() ? 0 : std::atoi(GetParams().front().name.c_str()); }
};

std::unique_ptr<wvh::WVHPropLogic> MakeProgressLogic(wvh::WVHProp* owner) {
    return std::make_unique<ProgressLogic>(owner);
}

class EventManagerTest : public proptest::PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        // The Kettle below names its logic by this keyword, so the keyword is registered before
        // any test makes one.
        wvh::WVHPropLogic::Register("t_progress", &MakeProgressLogic);
        dir.Write("infos/props.lua",
                  "Props = {\n"
                  "  { Name = 'Kettle', States = 'plain', ActiveLogic = 't_progress[40]' },\n"
                  "  { Name = 'Bench', States = 'plain' },\n"
                  "}\n");
        wvh::WVHPropData::Instance().Load();
        // The HUD only points to the popup. Both are members of the fixture, so TearDown takes the
        // HUD off the level before they are destroyed.
        m_hud.popup = &m_popup;
        level.SetHUD(&m_hud);

        dir.Write("sounds/EventItemCompleted.wav", testsupport::QuietWav(0.5f));
        dir.Write("sounds/EventCompleted.wav", testsupport::QuietWav(0.5f));
        // Audio comes up before the sounds are loaded, and the focus query answers true
        // throughout, so the tests do not depend on whether a window has the focus.
        audio::Audio::Instance().Init("", false);
        audio::AudioManager::Instance().SetFocusQuery([] { return true; });
        ASSERT_TRUE(audio::AudioManager::Instance().Load(
            new testsupport::ListedAudioData({.sounds = {"EventItemCompleted", "EventCompleted"}}), true, false));

        // The framework's save store on a save folder of the test's: the key store's profile
        // scope follows its current profile.
        wvh::WVHSaveData::Instance().Clear();
        dir.Write("save/keep", "");
        m_saveHost = std::make_unique<savetest::TestHost>(dir.File("save"));
        m_saveStore = std::make_unique<wvh::WVHGameRMS>(*m_saveHost);
        save::GameRMS::SetInstance(m_saveStore.get());
        m_saveStore->Load();
        // A current profile is needed because completing an event is recorded in it; the next line
        // makes sure that there is one after adding the first.
        ASSERT_TRUE(m_saveStore->AddProfile("Ann", "", ""));
        ASSERT_NE(wvh::WVHSaveData::Instance().GetCurrentProfile(), nullptr);
    }

    void TearDown() override {
        // The HUD is a member of this class and the level belongs to the base fixture, which
        // outlives it, so the level must let go of the HUD here.
        level.SetHUD(nullptr);
        // The global pointer is cleared before the store is deleted, or it would be left dangling.
        // The store in turn goes before its host, which it was built on.
        save::GameRMS::SetInstance(nullptr);
        m_saveStore.reset();
        wvh::WVHSaveData::Instance().Clear();
        audio::AudioManager::Instance().Unload();
        audio::AudioManager::Instance().SetFocusQuery(nullptr);
        audio::Audio::Instance().Free();
        PropTest::TearDown();
    }

    // Writes both files anew and loads both tables, so a test can call it again for each of its
    // cases. An empty text gives a table without entries.
    void WriteEvents(const std::string& events, const std::string& actions) {
        dir.Write("infos/events.lua", "Events = {\n" + events + "\n}\n");
        dir.Write("infos/eventactions.lua", "EventActions = {\n" + actions + "\n}\n");
        wvh::WVHEventData::Instance().Load();
        wvh::WVHEventActionData::Instance().Load();
    }

    std::vector<std::string> ActionNames() const {
        std::vector<std::string> names;
        for (const wvh::WVHEventActionInfo* action : m_events.GetEventActions()) names.push_back(action->name.name);
        return names;
    }

    // Gives the parameter names of the queued test actions, so "t_hold[old]" shows up as "old". An
    // empty list means that the actor has nothing queued.
    std::vector<std::string> Queue(const std::string& actor) {
        return actiontest::ActorFixture::QueueNames(Actor(actor));
    }

    // Being listed in SetUp is not enough for a true here: after the first of three parts
    // "EventCompleted" still gives false, and it gives true once the event is complete.
    bool SoundRequested(const std::string& name) const { return audio::AudioManager::Instance().HasSound(name); }

    std::unique_ptr<savetest::TestHost> m_saveHost;
    std::unique_ptr<wvh::WVHGameRMS> m_saveStore;
    RecordingEventPopup m_popup;
    PopupHUD m_hud;
    // Bound to the level from the start but without an event, so each test first writes its tables
    // and then calls Init. The level belongs to the base fixture and is therefore built before the
    // manager and destroyed after it.
    wvh::WVHEventManager m_events{&level};
};

TEST_F(EventManagerTest, InitTakesTheEventWithTheActionsTheTableHas) {
    WriteEvents("{ Name = 'Rush', GoalParts = 2, EventActions = 'a, missing, b', CompletionAction = 'done' },",
                "{ Name = 'a', Trigger = 'levelstart' },\n"
                "{ Name = 'b', Trigger = 'time_multiple_of_percent[10]' },\n"
                "{ Name = 'done', Actor1 = 'hero', Actions1 = 't_hold[done]' },");
    testsupport::LogCapture log;
    // The table says "Rush", so this also checks that capitals do not matter. The missing action
    // is logged and left out, but Init still succeeds with the other two, and the completion
    // action is kept apart from the list.
    ASSERT_TRUE(m_events.Init(names::HashedName("rush")));
    EXPECT_TRUE(log.Contains("Invalid event action: missing"));
    ASSERT_NE(m_events.GetEvent(), nullptr);
    EXPECT_EQ(m_events.GetEvent()->name.name, "Rush");
    EXPECT_EQ(ActionNames(), (std::vector<std::string>{"a", "b"}));
    ASSERT_NE(m_events.GetCompletionAction(), nullptr);
    EXPECT_EQ(m_events.GetCompletionAction()->name.name, "done");
    EXPECT_FALSE(m_events.IsComplete());

    // Another stage without an event leaves the manager without one.
    EXPECT_FALSE(m_events.Init(names::HashedName("calm")));
    EXPECT_EQ(m_events.GetEvent(), nullptr);
    EXPECT_TRUE(m_events.GetEventActions().empty());
    EXPECT_EQ(m_events.GetCompletionAction(), nullptr);
}

TEST_F(EventManagerTest, WithoutAnEventNothingHappensButThePopupCloses) {
    WriteEvents("{ Name = 'Rush', GoalParts = 1 },", "");
    EXPECT_FALSE(m_events.Init(names::HashedName("nothing")));
    // The popup may still be showing from elsewhere, so entering a level without an event hides it
    // instead of leaving it alone.
    m_events.OnEnterLevel();
    EXPECT_EQ(m_popup.Take(), (std::vector<std::string>{"Hide"}));
    m_events.Tick(50.0f);
    m_events.Advance();
    EXPECT_EQ(level.GetScore(), 0);
    EXPECT_FALSE(m_events.IsComplete());
    EXPECT_TRUE(m_popup.calls.empty());
    EXPECT_FALSE(SoundRequested("EventItemCompleted"));
}

TEST_F(EventManagerTest, ThreePartsScoreEachAndCompleteOnce) {
    WriteEvents(
        "{ Name = 'Rush', GoalParts = 3, PartialScoreValue = 5, CompletionScoreValue = 50,\n"
        "  CompletionAction = 'cheer' },",
        "{ Name = 'cheer', Actor1 = 'hero', Actions1 = 't_hold[cheer]', Actor2 = 'x', Actions2 = 't_hold[a], "
        "t_hold[b]' },");
    ASSERT_TRUE(m_events.Init(names::HashedName("Rush")));
    m_events.OnEnterLevel();
    m_popup.Take();
    // Queued beforehand so that the test can see when the completion action replaces it: "old"
    // must survive the first part and be gone after the last.
    Actor("hero").AddActions("t_hold[old]", nullptr, "test");

    struct Step {
        int32_t score;
        std::vector<std::string> popup;
        bool complete;
    };
    // Each part scores 5 and completion adds 50 once: 5, then 10, then 10 + 5 + 50 = 65. The
    // fourth call finds the goal reached and changes neither the score nor the popup.
    const Step steps[] = {
        {5, {"Part(0,1.00)"}, false},
        {10, {"Part(1,1.00)"}, false},
        {65, {"Part(2,1.00)"}, true},
        {65, {}, true},  // past the goal nothing more happens
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        m_events.Advance();
        EXPECT_EQ(level.GetScore(), steps[i].score) << "call " << i + 1;
        EXPECT_EQ(m_popup.Take(), steps[i].popup) << "call " << i + 1;
        EXPECT_EQ(m_events.IsComplete(), steps[i].complete) << "call " << i + 1;
        // The number of parts done stops at the goal of 3, so the fourth call still gives 3.
        EXPECT_EQ(m_events.GetPartsDone(), std::min<int32_t>(static_cast<int32_t>(i) + 1, 3));
        if (i == 0) {
            EXPECT_TRUE(SoundRequested("EventItemCompleted"));
            EXPECT_FALSE(SoundRequested("EventCompleted"));
            EXPECT_EQ(Queue("hero"), (std::vector<std::string>{"old"}));
        }
    }
    EXPECT_TRUE(SoundRequested("EventCompleted"));
    // The completion action replaced the hero's queue and gave x its two actions.
    EXPECT_EQ(Queue("hero"), (std::vector<std::string>{"cheer"}));
    EXPECT_EQ(Queue("x"), (std::vector<std::string>{"a", "b"}));
    // The key is the event's name followed by "_complete". The profile's own record of completed
    // events is checked separately on the next line.
    EXPECT_EQ(wvh::GetProfileKeyValue("Rush_complete"), 1);
    EXPECT_TRUE(wvh::WVHSaveData::Instance().GetCurrentProfile()->IsComplete("Rush"));
}

TEST_F(EventManagerTest, PercentActionsFireAtMultiplesWhileTheirConditionsHold) {
    struct Case {
        const char* trigger;
        const char* conditions;
        int32_t flagFrom;  // the flag "go" is set from this percentage on (101: never)
        std::vector<int32_t> fired;
    };
    const Case cases[] = {
        {"time_multiple_of_percent[50]", "FLAG[go]", 1, {50, 100}},
        {"time_multiple_of_percent[25]", "", 101, {25, 50, 75, 100}},
        {"time_multiple_of_percent[50]", "FLAG[go]", 101, {}},
        {"time_multiple_of_percent[50]", "FLAG[go]", 60, {100}},
        {"time_multiple_of_percent[50]", "NOT_FLAG[go], EXIST[hero]", 60, {50}},
        {"time_multiple_of_percent[0]", "", 101, {}},
        {"time_multiple_of_percent[33.5]", "", 101, {67}},
        {"levelstart", "", 101, {}},
    };
    for (const Case& c : cases) {
        WriteEvents(
            "{ Name = 'Rush', GoalParts = 2, EventActions = 'tick' },",
            util::Format(
                "{ Name = 'tick', Trigger = '%s', Conditions = '%s', Actor1 = 'hero', Actions1 = 't_hold[on]' },",
                c.trigger, c.conditions));
        ASSERT_TRUE(m_events.Init(names::HashedName("Rush")));
        // The level is shared by all cases, so a flag set by the case before has to be taken back.
        level.SetFlag(names::HashedName("go"), false);
        std::vector<int32_t> fired;
        for (int32_t percent = 0; percent <= 100; ++percent) {
            // Set before the tick, so the flag already counts at that percentage. From 60 on it
            // comes too late for 50, which leaves only 100; with NOT_FLAG it is the other way
            // round and only 50 fires.
            if (percent == c.flagFrom) level.SetFlag(names::HashedName("go"), true);
            // Emptied before each tick, so a queue that is not empty afterwards can only come from
            // this percentage.
            Actor("hero").ClearActions();
            m_events.Tick(static_cast<float>(percent));
            if (!Queue("hero").empty()) fired.push_back(percent);
        }
        EXPECT_EQ(fired, c.fired) << c.trigger << " " << c.conditions << " " << c.flagFrom;
        // A firing action stays in the list.
        EXPECT_EQ(ActionNames(), std::vector<std::string>{"tick"}) << c.trigger;
    }
}

TEST_F(EventManagerTest, ACompleteEventNoLongerFiresOrMirrorsProgress) {
    ASSERT_NE(Make("Kettle"), nullptr);
    WriteEvents(
        "{ Name = 'Rush', GoalParts = 1, EventActions = 'tick', ProgressProps = 'Kettle' },",
        "{ Name = 'tick', Trigger = 'time_multiple_of_percent[10]', Actor1 = 'hero', Actions1 = 't_hold[on]' },");
    ASSERT_TRUE(m_events.Init(names::HashedName("Rush")));
    m_events.OnEnterLevel();
    m_popup.Take();
    // 10 is a multiple of the trigger's 10 %, so the action fires, and the Kettle's 40 % goes to
    // part 0. This shows that both work before the event is complete.
    m_events.Tick(10.0f);
    EXPECT_EQ(m_popup.Take(), std::vector<std::string>{"Part(0,0.40)"});
    EXPECT_EQ(Queue("hero"), std::vector<std::string>{"on"});

    m_events.Advance();
    ASSERT_TRUE(m_events.IsComplete());
    // Drops what completing the event sent to the popup, so the check below sees only the calls of
    // the next tick.
    m_popup.Take();
    Actor("hero").ClearActions();
    // 20 is a multiple of 10 as well and the Kettle still reports 40 %, so only the completed
    // event can be the reason that nothing happens.
    m_events.Tick(20.0f);
    EXPECT_TRUE(m_popup.calls.empty());
    EXPECT_TRUE(Queue("hero").empty());
}

TEST_F(EventManagerTest, EnteringShowsThePopupAndRunsOnlyTheFirstLevelStartAction) {
    WriteEvents(
        "{ Name = 'Rush', GoalParts = 2, EventActions = 'tick, first, second',\n"
        "  EventPropMapFile = 'maps/rush.lua' },",
        "{ Name = 'tick', Trigger = 'time_multiple_of_percent[10]' },\n"
        "{ Name = 'first', Trigger = 'LevelStart', Actor1 = 'hero', Actions1 = 't_hold[first]' },\n"
        "{ Name = 'second', Trigger = 'levelstart', Actor1 = 'x', Actions1 = 't_hold[second]' },");
    // The two start triggers are written with different capitals and must both be recognised;
    // which of them runs is decided by the order in EventActions.
    ASSERT_TRUE(m_events.Init(names::HashedName("Rush")));
    testsupport::LogCapture log;
    m_events.OnEnterLevel();
    // The stand-in loads no prop maps: the failure is logged and entering goes on.
    EXPECT_TRUE(log.Contains("Failed to load event map maps/rush.lua"));
    EXPECT_EQ(m_popup.Take(), (std::vector<std::string>{"SetEvent(Rush)", "ResetProgress", "Show"}));
    EXPECT_EQ(Queue("hero"), std::vector<std::string>{"first"});
    EXPECT_TRUE(Queue("x").empty());
    // The start action that ran has left the list, unlike a percent action, which stays after
    // firing. The second start action was not run and is still there.
    EXPECT_EQ(ActionNames(), (std::vector<std::string>{"tick", "second"}));

    m_events.OnLeaveLevel();
    EXPECT_EQ(m_popup.Take(), std::vector<std::string>{"Hide"});
}

TEST_F(EventManagerTest, ProgressPropsAreDistinctAndMirroredPartByPart) {
    wvh::WVHProp* first = Make("Kettle");
    wvh::WVHProp* second = Make("Kettle", 1, 1);
    wvh::WVHProp* bench = Make("Bench", 4, 4);
    ASSERT_TRUE(first && second && bench);
    // Two names matching the same props give two props; a name without props gives none. The
    // fourth prop has no part of its own among the two the event has.
    WriteEvents("{ Name = 'Rush', GoalParts = 2, ProgressProps = 'Kettle, Nowhere, Bench, Kettle' },", "");
    // The names are resolved in their order, each taking a prop not taken yet: the first "Kettle"
    // gives the first kettle, "Nowhere" nothing, "Bench" the bench and the last "Kettle" the
    // second one. A prop's place in this list is the number of its part.
    ASSERT_TRUE(m_events.Init(names::HashedName("Rush")));
    m_events.OnEnterLevel();
    EXPECT_EQ(m_events.GetProgressProps(), (std::vector<wvh::WVHProp*>{first, bench, second}));
    m_popup.Take();

    // At 0 % nothing is mirrored, although the first kettle already reports 40.
    m_events.Tick(0.0f);
    EXPECT_TRUE(m_popup.Take().empty());
    // The bench has no logic and so no progress; the second kettle would be part 2.
    m_events.Tick(1.0f);
    EXPECT_EQ(m_popup.Take(), std::vector<std::string>{"Part(0,0.40)"});

    // With props for every part, the parts are marked only when the event completes.
    m_events.Advance();
    EXPECT_TRUE(m_popup.Take().empty());
    m_events.Advance();
    EXPECT_EQ(m_popup.Take(), (std::vector<std::string>{"Part(0,1.00)", "Part(1,1.00)"}));

    m_events.OnLeaveLevel();
    // The list holds plain pointers to props of the level, so it must not outlast the stay in it.
    EXPECT_TRUE(m_events.GetProgressProps().empty());
}

TEST_F(EventManagerTest, AStepWithoutItsActorIsPassedOver) {
    WriteEvents("{ Name = 'Rush', EventActions = 'go' },",
                "{ Name = 'go', Trigger = 'levelstart', Actor1 = 'nobody', Actions1 = 't_hold[lost]',\n"
                "  Actor2 = 'y', Actions2 = 't_hold[kept]' },");
    // The first step names an actor that the level does not have. It must not keep the second step
    // from running, so y still gets its action.
    ASSERT_TRUE(m_events.Init(names::HashedName("Rush")));
    m_events.OnEnterLevel();
    EXPECT_EQ(Queue("y"), std::vector<std::string>{"kept"});
    // Looking for the actor must not have created one in its place.
    EXPECT_EQ(level.FindActor(names::HashedName("nobody"), false), nullptr);
}

TEST_F(EventManagerTest, TheFrameworkFactoryMakesTheManagerForTheLevel) {
    wvh::WVHObjFactory::Instance();  // connects the objects layer's products
    // Made through the config rather than built directly, so this covers the connection that the
    // factory sets up; the fixture's own manager is not used.
    const std::unique_ptr<wvh::WVHEventManager> made = wvh::WVHConfig::Instance().CreateEventManager(&level);
    ASSERT_NE(made, nullptr);
    WriteEvents("{ Name = 'Rush', GoalParts = 1, PartialScoreValue = 3, CompletionScoreValue = 4 },", "");
    ASSERT_TRUE(made->Init(names::HashedName("Rush")));
    // With a goal of one part a single advance both scores the part and completes the event: 3 + 4
    // = 7. The event has no completion action, and completing must work without one.
    made->Advance();
    EXPECT_EQ(level.GetScore(), 7);
}

}  // namespace
