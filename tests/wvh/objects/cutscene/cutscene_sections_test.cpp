// Sections and lines of a scripted cutscene: lines end at their cues, "Next" follows, the
// TriggerLogic rules choose, fade, change and tint the scene, and sections that play nothing
// neither recurse without end nor leave a cutscene that nothing can finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/objects/cutscene/cutscene_fixture.h"
#include "wvh/data/cutscene_tables.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace cutscene_sections_test {

using cutscenetest::CutsceneTest;
using Names = std::vector<std::string>;

// Section "one" gives two actors a line each, and the comma in Actions1 makes hero's line two
// action sets played in turn. The section lasts as long as its longest line: x drops out first,
// hero goes through a1 and a2, and "two" starts in the same call that ends a2.
TEST_F(CutsceneTest, EachLineEndsAtItsCueAndTheSectionEndsWithItsLastLine) {
    WriteSections(R"(
        { Name = "one", Next = "two", Actor1 = "hero", Actions1 = "t_hold[a1], t_hold[a2]",
          Actor2 = "x", Actions2 = "t_hold[b]" },
        { Name = "two", Actor1 = "y", Actions1 = "t_hold[c]" },
    )");
    ASSERT_TRUE(Play("one"));
    EXPECT_TRUE(m_Level.IsCutscenePlaying());
    // The first actions started in the frame of the start; the cue is a set of its own.
    EXPECT_EQ(Current("hero"), "a1");
    EXPECT_EQ(Current("x"), "b");
    // The running a1 has already left the queue, so what remains is the hold for a2 and the
    // "~~endcsline" cue that marks the end of the line.
    EXPECT_EQ(QueuedKeywords("hero"), (Names{"t_hold", "~~endcsline"}));
    ASSERT_NE(Actor("hero").GetActionQueue().back(), nullptr);
    EXPECT_STREQ(Actor("hero").GetActionQueue().back()->GetLabel(), "wvh::WVHCutscene::AddActorActions");

    EndLine("x");
    // A participant is an actor whose line is still open, so x leaves the list as soon as its cue
    // is reached while the section goes on with hero.
    EXPECT_EQ(Cutscene()->GetParticipants(), (std::vector<wvh::WVHActor*>{&Actor("hero")}));
    EndLine("hero");
    EXPECT_EQ(Current("hero"), "a2");
    EXPECT_EQ(SectionName(), "one");
    EndLine("hero");
    EXPECT_EQ(SectionName(), "two");
    // The counter goes up once per section left, not once per actor: two actors have finished
    // their lines here and it reads 1.
    EXPECT_EQ(Cutscene()->GetLinesEnded(), 1);
    EXPECT_EQ(Current("y"), "c");

    // The capture starts right before the last line ends, so the message it finds belongs to this
    // step and not to an earlier one.
    testsupport::LogCapture log;
    EndLine("y");
    EXPECT_TRUE(log.Contains("Cutscene finished"));
    EXPECT_TRUE(Cutscene()->IsFinished());
    EXPECT_FALSE(Cutscene()->WasSkipped());
    // A finished cutscene stays with the manager until the next tick, which is why its flags could
    // be read above. The tick then lets it go and the level stops reporting a cutscene.
    m_manager.Tick(0.01f);
    EXPECT_FALSE(m_Level.IsCutscenePlaying());
}

TEST_F(CutsceneTest, SectionsWithoutLinesFollowNextInTheSameCall) {
    WriteSections(R"(
        { Name = "empty1", Next = "empty2" },
        { Name = "empty2", Next = "lines" },
        { Name = "lines", Actor1 = "hero", Actions1 = "t_hold[a]" },
    )");
    // No tick or frame runs between Play and the checks, so both empty sections must be passed
    // inside the call. The ended count is 2, one for "empty1" and one for "empty2", even though no
    // actor played.
    ASSERT_TRUE(Play("empty1"));
    EXPECT_EQ(SectionName(), "lines");
    EXPECT_EQ(Cutscene()->GetLinesEnded(), 2);
    EXPECT_EQ(Current("hero"), "a");
}

// Chains that come back to a section they entered in the same call: one without lines, and
// one whose line ends in its first frame. Both end the cutscene with a log line.
TEST_F(CutsceneTest, ACycleOfSectionsThatPlayNothingEndsTheCutscene) {
    // Chain "a" goes a, b, a without a single line. "self" has a line, but t_instant is over in
    // its first frame, so following Next would bring it back within the same call. "lead" holds
    // its line first, so its chain is not followed until that line ends.
    WriteSections(R"(
        { Name = "a", Next = "b" },
        { Name = "b", Next = "a" },
        { Name = "self", Next = "self", Actor1 = "hero", Actions1 = "t_instant[i]" },
        { Name = "lead", Next = "a", Actor1 = "x", Actions1 = "t_hold[x]" },
    )");
    for (const char* first : {"a", "self"}) {
        testsupport::LogCapture log;
        // Play still reports success: the cutscene was found and started, and it ended itself
        // before the call returned.
        ASSERT_TRUE(Play(first)) << first;
        EXPECT_TRUE(log.Contains("is entered again before anything played")) << first;
        ASSERT_NE(Cutscene(), nullptr);
        EXPECT_TRUE(Cutscene()->IsFinished()) << first;
        // Ending inside the start must not leave the "story" popup waiting to open for a cutscene
        // that is already over.
        EXPECT_FALSE(Popups().IsOpenPending("story")) << first;
        // The tick drops the finished cutscene, so the next round of the loop starts with none
        // playing.
        m_manager.Tick(0.01f);
        EXPECT_FALSE(m_manager.IsPlaying()) << first;
    }
    // A section may come round again in a later call.
    ASSERT_TRUE(Play("lead"));
    // Created after Play, because the cycle is met inside EndLine: x's cue ends "lead", then a, b
    // and a again are entered in that one call.
    testsupport::LogCapture log;
    EndLine("x");
    EXPECT_TRUE(log.Contains("is entered again before anything played"));
    EXPECT_TRUE(Cutscene()->IsFinished());
}

// Both event rules need an event manager. With one present, "on_event_complete" plays its lines if
// the event is complete and "on_event_failed" if it is not; without one, both skip to Next, so a
// missing event does not count as a failed one.
TEST_F(CutsceneTest, EventRulesPlayTheSectionOrGoToNext) {
    WriteSections(R"(
        { Name = "if_done", TriggerLogic = "on_event_complete", Next = "after",
          Actor1 = "hero", Actions1 = "t_hold[done]" },
        { Name = "if_failed", TriggerLogic = "on_event_failed", Next = "after",
          Actor1 = "hero", Actions1 = "t_hold[failed]" },
        { Name = "after", Actor1 = "hero", Actions1 = "t_hold[after]" },
    )");
    // kNone means the level has no event manager at all, while kOpen means there is one whose
    // event is not complete. The rules treat these two differently for "if_failed".
    enum class Events { kNone, kOpen, kComplete };
    struct Case {
        const char* section;
        Events events;
        const char* plays;
    };
    const Case cases[] = {
        {"if_done", Events::kNone, "after"},    {"if_done", Events::kOpen, "after"},
        {"if_done", Events::kComplete, "done"}, {"if_failed", Events::kNone, "after"},
        {"if_failed", Events::kOpen, "failed"}, {"if_failed", Events::kComplete, "after"},
    };
    for (const Case& c : cases) {
        // Set ahead of Play, since the rule is judged while the section is being entered.
        m_events.complete = c.events == Events::kComplete;
        m_Level.SetEventManager(c.events == Events::kNone ? nullptr : &m_events);
        ASSERT_TRUE(Play(c.section)) << c.section;
        // A scoped enum cannot be streamed, so the message shows its number: 0 for none, 1 for
        // open, 2 for complete.
        EXPECT_EQ(Current("hero"), c.plays) << c.section << " " << static_cast<int>(c.events);
    }
    // The level was given the address of the fixture's m_events, so it is taken out again before
    // the fixture is torn down.
    m_Level.SetEventManager(nullptr);
}

// The rule is not met, so the section goes to Next, and no section is called "missing". With
// nowhere to go the cutscene ends inside Play, as a normal finish and not as a skip.
TEST_F(CutsceneTest, AFirstSectionThatPlaysNothingFinishesAtOnce) {
    WriteSections(R"({ Name = "gate", TriggerLogic = "on_event_complete", Next = "missing",
                       Actor1 = "hero", Actions1 = "t_hold[a]" })");
    ASSERT_TRUE(Play("gate"));
    ASSERT_NE(Cutscene(), nullptr);
    EXPECT_TRUE(Cutscene()->IsFinished());
    EXPECT_FALSE(Cutscene()->WasSkipped());
    EXPECT_EQ(Current("hero"), "");
    m_manager.Tick(0.01f);
    EXPECT_FALSE(m_Level.IsCutscenePlaying());
}

TEST_F(CutsceneTest, AnActorNamedInTwoLinesPlaysThemOneAfterTheOther) {
    WriteSections(R"({ Name = "twice", Actor1 = "hero", Actions1 = "t_hold[first]",
                       Actor2 = "x", Actions2 = "t_hold[x]", Actor3 = "hero", Actions3 = "t_hold[second]" })");
    testsupport::LogCapture log;
    ASSERT_TRUE(Play("twice"));
    EXPECT_TRUE(log.Contains("names actor hero in more than one line"));
    // "first" is already running and out of the queue. What is left is its cue, then the hold for
    // "second", then the second cue.
    EXPECT_EQ(QueuedKeywords("hero"), (Names{"~~endcsline", "t_hold", "~~endcsline"}));
    EndLine("hero");
    EXPECT_EQ(Current("hero"), "second");
    EndLine("x");
    // x is done, but hero still holds "second", so the section stays open.
    EXPECT_FALSE(Cutscene()->IsFinished());
    EndLine("hero");
    EXPECT_TRUE(Cutscene()->IsFinished());
}

TEST_F(CutsceneTest, ALineWhoseActorCannotBeMadeStopsTheLaterLines) {
    WriteSections(R"({ Name = "lost", Actor1 = "hero", Actions1 = "t_hold[a]",
                       Actor2 = "Nobody", Actions2 = "t_hold[n]", Actor3 = "x", Actions3 = "t_hold[x]" })");
    testsupport::LogCapture log;
    ASSERT_TRUE(Play("lost"));
    EXPECT_TRUE(log.Contains("Invalid actor specified : Nobody"));
    EXPECT_EQ(Current("x"), "");
    EndLine("hero");
    EXPECT_TRUE(Cutscene()->IsFinished());
}

TEST_F(CutsceneTest, AnActorDestroyedDuringItsLineEndsIt) {
    WriteSections(R"({ Name = "s", Actor1 = "hero", Actions1 = "t_hold[a]", Actor2 = "x", Actions2 = "t_hold[b]" })");
    ASSERT_TRUE(Play("s"));
    // The actor is fetched before removal, while it can still be looked up by name.
    wvh::WVHActor* x = &Actor("x");
    x->RequestRemove();
    // The removal is only requested above and is carried out in the level's update, for which zero
    // seconds is enough. The cutscene must drop the actor then, or it would wait for a cue that
    // can no longer come.
    m_Level.Update(0.0f);
    EXPECT_EQ(Cutscene()->GetParticipants(), (std::vector<wvh::WVHActor*>{&Actor("hero")}));
    EndLine("hero");
    EXPECT_TRUE(Cutscene()->IsFinished());
}

TEST_F(CutsceneTest, SceneColourTintsTheSceneUntilTheCutsceneCloses) {
    struct Case {
        const char* key;
        uint32_t tint;
        bool logs;
    };
    // Three numbers give the default alpha 0x80, and a fourth replaces it, 64 being 0x40. Commas
    // and bars both separate. In the long key 300 is 0x12C, of which 0x2C is kept, and five
    // numbers fall back to the default alpha. Two numbers are too few, so the tint stays as it
    // was.
    const Case cases[] = {
        {"255,0,0", 0x80FF0000u, false},     {"255, 0, 0, 64", 0x40FF0000u, false}, {"16|32|48", 0x80102030u, false},
        {"300,1,2,3,4", 0x802C0102u, false},  // low 8 bits; alpha only with exactly four
        {"255,0", 0x12345678u, true},
    };
    for (const Case& c : cases) {
        WriteSections(std::string("{ Name = \"tint\", TriggerLogic = \"scene_color[") + c.key +
                      "]\", Actor1 = \"hero\", Actions1 = \"t_hold[a]\" }");
        // A starting tint that no case produces, so an untouched tint can be told apart from a
        // written one and from the 0 left at the end.
        m_Level.SetSceneTint(0x12345678u);
        testsupport::LogCapture log;
        ASSERT_TRUE(Play("tint")) << c.key;
        EXPECT_EQ(m_Level.GetSceneTint(), c.tint) << c.key;
        EXPECT_EQ(log.Contains("TriggerLogic scene_color[] must specify at least 3 parameters"), c.logs) << c.key;
        EXPECT_EQ(Current("hero"), "a") << c.key;
        EndLine("hero");
        // Closing sets the tint to 0 and does not bring back 0x12345678. That holds even for the
        // rejected key, whose section never wrote a tint.
        EXPECT_EQ(m_Level.GetSceneTint(), 0u) << c.key;
        m_manager.Tick(0.0f);
    }
}

// Adds scene changes to the cutscene fixture. The sections chain intro, away, home, so one trigger
// can start either with a scene change or with a plain line before it, and "home" goes back to the
// original scene.
class CutsceneSceneTest : public CutsceneTest {
protected:
    void SetUp() override {
        CutsceneTest::SetUp();
        m_Level.SetStageName("Stage1");
        WriteSections(R"(
            { Name = "away", TriggerLogic = "scene_change[beach|beach_wp]", Next = "home",
              Actor1 = "hero", Actions1 = "t_hold[away]" },
            { Name = "intro", Next = "away", Actor1 = "x", Actions1 = "t_hold[intro]" },
            { Name = "home", TriggerLogic = "restore_scene", Actor1 = "hero", Actions1 = "t_hold[home]" },
            { Name = "bad", TriggerLogic = "scene_change[beach]", Actor1 = "hero", Actions1 = "t_hold[bad]" },
        )");
        // "start" and "later" play the same section at different moments, which isolates the
        // moment as the reason for a fade. "intro" names two moments; at LevelStart the earlier
        // entry "start" is the one that plays.
        WriteTriggers(R"(
            { Name = "start", Level = "Stage1", Logic = "LevelStart", TriggerCutscene = "away" },
            { Name = "later", Level = "Stage1", Logic = "EndUpgradeMode", TriggerCutscene = "away" },
            { Name = "intro", Level = "Stage1", Logic = "EndPropMenuMode, LevelStart", TriggerCutscene = "intro" },
        )");
        m_manager.LoadTriggers(&m_Level);
    }

    // Runs frames of 0.1 s until the fade's state changes or 3 s have passed; the seconds.
    float FramesWhileFading(bool fadingOut) {
        float seconds = 0.0f;
        // The cutscene is looked up anew on each pass because a frame can end it and let it go.
        // The 3 s limit turns a fade that never changes into a failed check instead of an endless
        // loop.
        while (Cutscene() && Cutscene()->IsFading() && Cutscene()->IsFadingOut() == fadingOut && seconds < 3.0f) {
            Frame(0.1f);
            seconds += 0.1f;
        }
        return seconds;
    }
};

TEST_F(CutsceneSceneTest, AtLevelStartTheFirstSceneChangeSwitchesWithoutAFade) {
    ASSERT_TRUE(m_manager.PlayTrigger(&m_Level, "LevelStart"));
    EXPECT_FALSE(Cutscene()->IsFading());
    EXPECT_EQ(m_Level.GetSceneChanges(), (Names{"beach|beach_wp"}));
    // The lines are queued at once and start with the level's next update.
    EXPECT_EQ(QueuedKeywords("hero"), (Names{"t_hold", "~~endcsline"}));
    // The frame updates the level, which moves the hold from hero's queue into play.
    Frame(0.01f);
    EXPECT_EQ(Current("hero"), "away");
}

// The first round starts with the scene change itself, but not at level start; the second reaches
// it after x's line. Both must darken for about 1 s, switch, lighten for about 1 s, and then do
// the same again for the way back.
TEST_F(CutsceneSceneTest, ASceneChangeFadesWhenItIsNotTheLevelStartsFirstSection) {
    struct Case {
        const char* trigger;
        const char* first;  // the line before the scene change, if any
    };
    for (const Case& c : {Case{"EndUpgradeMode", nullptr}, Case{"EndPropMenuMode", "x"}}) {
        m_manager.LoadTriggers(&m_Level);
        ASSERT_TRUE(m_manager.PlayTrigger(&m_Level, c.trigger)) << c.trigger;
        if (c.first) EndLine(c.first);
        ASSERT_TRUE(Cutscene()->IsFading()) << c.trigger;
        EXPECT_TRUE(Cutscene()->IsFadingOut());
        EXPECT_EQ(Current("hero"), "");
        // The record of scene changes grows over both rounds: it is empty in the first and ends
        // with the first round's "restore" in the second.
        EXPECT_TRUE(m_Level.GetSceneChanges().empty() ||
                    m_Level.GetSceneChanges().back() == "restore");  // nothing switched yet

        // The scene changes at the darkest moment and the lines start while it lightens.
        EXPECT_NEAR(FramesWhileFading(true), 1.0f, 0.15f) << c.trigger;
        EXPECT_EQ(m_Level.GetSceneChanges().back(), "beach|beach_wp");
        EXPECT_TRUE(Cutscene()->IsFading());
        EXPECT_EQ(QueuedKeywords("hero").back(), "~~endcsline");

        // A line that ends during the fade does not end the section before the fade does.
        Frame(0.1f);
        // Hero's hold began in the frame before, so the line can be ended with about 0.9 s of
        // lightening left. The section now waits for the fade alone, which is the time measured
        // next.
        EndLine("hero");
        EXPECT_EQ(SectionName(), "away");
        EXPECT_NEAR(FramesWhileFading(false), 0.9f, 0.15f);
        // The section ended with the fade: "home" restores the scene behind a fade of its own.
        EXPECT_EQ(SectionName(), "home");
        EXPECT_TRUE(Cutscene()->IsFading());
        // The measuring loop stopped because the fade turned to darkening again, not because
        // fading was over: "home" begins its own fade in the same frame.
        EXPECT_TRUE(Cutscene()->IsFadingOut());
        // Tinted by hand in the dark phase, to show that restoring the scene also clears the tint.
        m_Level.SetSceneTint(0x80FF0000u);
        FramesWhileFading(true);
        EXPECT_EQ(m_Level.GetSceneChanges().back(), "restore");
        EXPECT_EQ(m_Level.GetSceneTint(), 0u);
        FramesWhileFading(false);
        EXPECT_EQ(Current("hero"), "home");
        EndLine("hero");
        EXPECT_TRUE(Cutscene()->IsFinished()) << c.trigger;
        m_manager.Tick(0.0f);
    }
}

// Both triggers play "home", whose restore_scene happens at the midpoint of a fade. Two things
// decide whether a prop vanishes there: its own HideDuringCutscene and the trigger's
// ShouldHideProps, which counts as true when it is left out.
TEST_F(CutsceneSceneTest, RestoringTheSceneHidesTheCutscenePropsAgainWhenTheTriggerSaysSo) {
    WriteFile("infos/propstates.lua", "PropStates = { { Name = 'idle' } }\n");
    WriteFile("infos/props.lua",
              "Props = { { Name = 'Curtain', States = 'idle', HideDuringCutscene = true },\n"
              "  { Name = 'Shelf', States = 'idle' } }\n");
    // The props refer to the state "idle" by name, so the state table is loaded ahead of the prop
    // table.
    wvh::WVHPropStateData::Instance().Load();
    wvh::WVHPropData::Instance().Load();
    std::vector<wvh::WVHProp*> props;
    for (const char* kind : {"Curtain", "Shelf"}) {
        auto ownedProp = std::make_unique<wvh::WVHProp>(&m_Level);
        // The plain pointer is taken before ownership moves to the level. The order of creation
        // fixes the indices used below: 0 is the Curtain and 1 the Shelf.
        auto* prop = ownedProp.get();
        prop->SetTypeName("PROP");
        ASSERT_TRUE(prop->Init(kind));
        m_Level.AddObject(std::move(ownedProp));
        props.push_back(prop);
    }
    WriteTriggers(R"(
        { Name = "hiding", Level = "Stage1", Logic = "EndUpgradeMode", TriggerCutscene = "home" },
        { Name = "showing", Level = "Stage1", Logic = "EndPropMenuMode", TriggerCutscene = "home",
          ShouldHideProps = false },
    )");
    struct Case {
        const char* trigger;
        bool curtainVisible;
    };
    for (const Case& c : {Case{"EndUpgradeMode", false}, Case{"EndPropMenuMode", true}}) {
        // Undoes the hiding done by the round before, so each round starts with both props in
        // view.
        for (wvh::WVHProp* prop : props) prop->SetVisible(true);
        m_manager.LoadTriggers(&m_Level);
        ASSERT_TRUE(m_manager.PlayTrigger(&m_Level, c.trigger)) << c.trigger;
        m_manager.Tick(0.9f);
        EXPECT_TRUE(props[0]->IsVisible()) << c.trigger;  // not before the darkest moment
        // 0.9 s and 0.2 s add up to 1.1 s, just past the midpoint at 1.0 s where the scene is
        // restored.
        m_manager.Tick(0.2f);
        EXPECT_EQ(props[0]->IsVisible(), c.curtainVisible) << c.trigger;
        EXPECT_TRUE(props[1]->IsVisible()) << c.trigger;
    }
}

// One name where two are needed: the rule is dropped with a log line, but the section is not, so
// its lines start without a switch or a fade.
TEST_F(CutsceneSceneTest, ASceneChangeWithoutTwoNamesLogsAndPlaysTheLines) {
    testsupport::LogCapture log;
    ASSERT_TRUE(Play("bad"));
    EXPECT_TRUE(log.Contains("TriggerLogic scene_change[] must specify 2 parameters: level, waypoints"));
    EXPECT_FALSE(Cutscene()->IsFading());
    EXPECT_EQ(Current("hero"), "bad");
}

// Only the manager is ticked here. The level is not updated, so hero's line stays queued, the
// section cannot end, and "home" does not add a second fade to the one being measured.
TEST_F(CutsceneSceneTest, TheFadeIsABlackQuadOverTheScreen) {
    ASSERT_TRUE(m_manager.PlayTrigger(&m_Level, "EndUpgradeMode"));
    struct Step {
        float tick;
        uint32_t alpha;
    };
    // A quarter into the darkening half; the midpoint (the timer starts afresh, all black);
    // a quarter into the lightening half.
    for (const Step& step : {Step{0.25f, 64u}, Step{1.0f, 255u}, Step{0.25f, 191u}}) {
        m_manager.Tick(step.tick);
        // Empties the record, so that the draw counted below comes from this step's overlay alone.
        Gfx().ClearRecord();
        m_manager.RenderOverlay({0.0f, 0.0f}, 1.0f);
        ASSERT_EQ(Gfx().Draws().size(), 1u);
        const auto& vertices = Gfx().Draws().front().vertices;
        // Two triangles of three vertices each make up the quad.
        ASSERT_EQ(vertices.size(), 6u);
        // The bounds start inside out, so the first vertex replaces all four of them.
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const graphics::Vertex2D& vertex : vertices) {
            // Shifting alpha into the top byte leaves red, green and blue at 0, which is black at
            // that strength.
            EXPECT_EQ(vertex.colour, step.alpha << 24) << step.tick;
            left = std::min(left, vertex.x);
            right = std::max(right, vertex.x);
            top = std::min(top, vertex.y);
            bottom = std::max(bottom, vertex.y);
        }
        EXPECT_NEAR(right - left, spritetest::kScreenWidth, 1.0f);
        EXPECT_NEAR(bottom - top, spritetest::kScreenHeight, 1.0f);
    }
    Gfx().ClearRecord();
    // Takes the lightening half from 0.25 s past its 1 s end. Once the fade is over nothing may be
    // drawn, not even a fully transparent quad.
    m_manager.Tick(1.0f);
    m_manager.RenderOverlay({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());
}

}  // namespace cutscene_sections_test
