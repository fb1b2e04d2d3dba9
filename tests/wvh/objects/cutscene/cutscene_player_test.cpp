// What the player does during a cutscene: the story popup with its skip and continue buttons,
// clicks (debounced, continuing dialogs, choosing a branch or reaching the level), skipping to
// "OnSkip" or to the end, and the cue actions that reach the cutscene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/gameflow/popup/ui_popup.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"
#include "tests/support/audio/listed_audio_data.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/log_capture.h"
#include "tests/support/wvh/recorders.h"
#include "tests/wvh/objects/cutscene/cutscene_fixture.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actions/wvh_cutscene_cues.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace cutscene_player_test {

using cutscenetest::CutsceneTest;
using Names = std::vector<std::string>;

// An actor whose dialog bubbles are recorders, so a test can put an answer under the mouse.
class TalkingActor : public wvh::WVHActor {
public:
    using WVHActor::WVHActor;
    // Not owned: the bubble belongs to whoever took it from MakeDialogBubble, so this is good only
    // while that bubble lives. It is null until the first bubble is made.
    testsupport::RecordingDialogBubble* lastBubble = nullptr;

protected:
    std::unique_ptr<wvh::WVHDialogBubble> MakeDialogBubble() override {
        auto bubble = std::make_unique<testsupport::RecordingDialogBubble>();
        // Taken before the return hands the ownership over.
        lastBubble = bubble.get();
        return bubble;
    }
};

class CutscenePlayerTest : public CutsceneTest {
protected:
    void SetUp() override {
        CutsceneTest::SetUp();
        WriteSections(R"(
            { Name = "talk", Next = "outro", OnSkip = "skipped", Music = "nowhere_music",
              Actor1 = "hero", Actions1 = "t_hold[talk]", Actor2 = "x", Actions2 = "t_hold[x]" },
            { Name = "outro", Actor1 = "hero", Actions1 = "t_hold[outro]" },
            { Name = "skipped", Actor1 = "y", Actions1 = "t_hold[after skip]" },
            { Name = "plain", Actor1 = "hero", Actions1 = "t_hold[plain]" },
            { Name = "ask", TriggerLogic = "branch[yes_path|no_path]", Actor1 = "talker", Actions1 = "t_hold[ask]" },
            { Name = "ask_blind", Actor1 = "talker", Actions1 = "t_hold[ask]" },
            { Name = "yes_path", Actor1 = "hero", Actions1 = "t_hold[yes]" },
            { Name = "no_path", Actor1 = "hero", Actions1 = "t_hold[no]" },
        )");
    }

    // Looks the widget up through the playing cutscene on every call and gives null when there is
    // no cutscene or no story popup. Tests that use the result directly must have a cutscene
    // playing with its popup.
    ui::UIWidget* Widget(const char* name) {
        gameflow::UIPopup* story = Cutscene() ? Cutscene()->GetStoryPanel() : nullptr;
        return story ? story->GetWidget(name) : nullptr;
    }

    // Puts an action of that keyword as the actor's current one, holding.
    static void Hold(wvh::WVHActor& actor, const std::string& keyword, const std::string& text) {
        // The action is an ordinary t_hold under another keyword. Code that goes by the keyword
        // takes it for a dialog, yet it stays current until something ends it.
        std::unique_ptr<wvh::WVHAction> action = wvh::WVHAction::CreateFromName("t_hold", &actor, text, nullptr);
        action->SetKeyword(keyword);
        // Clearing first leaves the held action as the only one, so no line of the section can
        // follow it. The zero tick then starts it.
        actor.ClearActions();
        actor.InsertActionAtFront(std::move(action), "test");
        actor.Tick(0.0f);
    }
};

TEST_F(CutscenePlayerTest, TheStoryPopupOpensWithItsContinueButtonAndClosesWithTheCutscene) {
    testsupport::LogCapture log;
    ASSERT_TRUE(Play("talk"));
    EXPECT_TRUE(log.Contains("Loaded cutscene talk"));
    Frame(0.02f);
    EXPECT_TRUE(Popups().IsPopupOpen("story"));
    ASSERT_NE(Widget("btn_continue"), nullptr);
    // The panel file declares this button hidden, so its being visible is the cutscene's doing.
    EXPECT_TRUE(Widget("btn_continue")->IsVisible());
    EXPECT_TRUE(Widget("btn_skip")->HasEventHandler(ui::kEventLmbRelease));

    // The cue actions reach the playing cutscene through the level's manager.
    Actor("y").AddActions("hide_continue", nullptr, "test");
    Actor("y").Tick(0.0f);
    EXPECT_FALSE(Widget("btn_continue")->IsVisible());
    Actor("y").AddActions("show_continue", nullptr, "test");
    Actor("y").Tick(0.0f);
    EXPECT_TRUE(Widget("btn_continue")->IsVisible());

    // Kept from before the end, so the later check of its handler does not depend on a lookup
    // through a finished cutscene.
    ui::UIWidget* skip = Widget("btn_skip");
    // "talk" waits for both of its actors, so the first two calls lead on to "outro", and the
    // third ends the hero's line there and with it the cutscene. The skip handler is gone at once,
    // while the popup closes in the next frame.
    EndLine("hero");
    EndLine("x");
    EndLine("hero");
    EXPECT_TRUE(Cutscene()->IsFinished());
    EXPECT_FALSE(skip->HasEventHandler(ui::kEventLmbRelease));
    Frame(0.02f);
    EXPECT_FALSE(Popups().IsPopupOpen("story"));
    EXPECT_FALSE(m_manager.IsPlaying());
}

TEST_F(CutscenePlayerTest, TheSkipButtonPlaysOnSkipFromTheIdleAnimationOrEndsTheCutscene) {
    ASSERT_TRUE(Play("talk"));
    Frame(0.02f);
    // A tint other than zero, so that the zero read after the skip shows that the skip cleared it.
    m_Level.SetSceneTint(0x80FF0000u);
    Widget("btn_skip")->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(SectionName(), "skipped");
    EXPECT_EQ(m_Level.GetSceneTint(), 0u);
    EXPECT_EQ(Current("y"), "after skip");
    EXPECT_FALSE(Cutscene()->IsFinished());

    // "skipped" names no OnSkip: the next skip ends the cutscene, and its lines go.
    Widget("btn_skip")->FireEvent(ui::kEventLmbRelease);
    EXPECT_TRUE(Cutscene()->IsFinished());
    EXPECT_TRUE(Cutscene()->WasSkipped());
    EXPECT_EQ(Current("y"), "");
    EXPECT_TRUE(Cutscene()->GetParticipants().empty());
    m_manager.Tick(0.01f);
    EXPECT_TRUE(m_manager.GetResult());
}

// The section's restore_scene logic has the cutscene fading as soon as it plays. The tint set
// afterwards must survive, which shows that the skip changed neither the section nor the scene.
TEST_F(CutscenePlayerTest, ASkipDuringAFadeDoesNothing) {
    WriteSections(R"({ Name = "fade", TriggerLogic = "restore_scene", Actor1 = "hero", Actions1 = "t_hold[a]" })");
    ASSERT_TRUE(Play("fade"));
    ASSERT_TRUE(Cutscene()->IsFading());
    m_Level.SetSceneTint(0x80FF0000u);
    Cutscene()->Skip();
    EXPECT_FALSE(Cutscene()->IsFinished());
    EXPECT_EQ(m_Level.GetSceneTint(), 0x80FF0000u);
}

// The debounce runs on the frame clock, so the test moves just that clock between clicks and no
// frame runs. The held dialog stays the hero's current action throughout and can be examined after
// each click.
TEST_F(CutscenePlayerTest, ClicksContinueDialogsOrReachTheLevelAndComeAtMostOncePer50ms) {
    ASSERT_TRUE(Play("plain"));
    Frame(0.02f);
    Hold(Actor("hero"), "dialog", "speech");
    ASSERT_EQ(Actor("hero").GetCurrentAction()->GetKeyword().name, "dialog");

    // A second click 0.04 s after the first is dropped; one 0.05 s after it counts.
    Widget("btn_continue")->SetVisible(false);
    m_manager.OnClick({0.5f, 0.5f});
    AdvanceClock(0.04f);
    m_manager.OnClick({0.5f, 0.5f});
    EXPECT_EQ(m_Level.GetObjectClicks().size(), 1u);
    // The wait counts from the last click that was accepted, not from the dropped one. 0.04 + 0.01
    // makes 0.05 s since the first click but only 0.01 s since the second, and this click still
    // counts.
    AdvanceClock(0.01f);
    m_manager.OnClick({0.5f, 0.5f});
    EXPECT_EQ(m_Level.GetObjectClicks().size(), 2u);
    EXPECT_FALSE(Actor("hero").GetCurrentAction()->IsDone());

    // With the continue button shown a click ends the participants' dialogs instead.
    Widget("btn_continue")->SetVisible(true);
    // Again the full 0.05 s, or the click would be dropped before it could reach the dialogs.
    AdvanceClock(0.05f);
    m_manager.OnClick({0.5f, 0.5f});
    EXPECT_EQ(m_Level.GetObjectClicks().size(), 2u);
    EXPECT_TRUE(Actor("hero").GetCurrentAction()->IsDone());
    EXPECT_TRUE(Actor("hero").GetCurrentAction()->IsInterrupted());
}

// The hero's "dialog_img" counts as a dialog and ends, while x's plain t_hold goes on. The
// continue action is run by "y", who has no part in "talk", so it acts on the cutscene's
// participants and not on its own actor.
TEST_F(CutscenePlayerTest, TheContinueActionEndsOnlyDialogActions) {
    ASSERT_TRUE(Play("talk"));
    Hold(Actor("hero"), "dialog_img", "picture");
    Actor("y").AddActions("continue", nullptr, "test");
    Actor("y").Tick(0.0f);
    EXPECT_TRUE(Actor("hero").GetCurrentAction()->IsDone());
    EXPECT_EQ(Current("x"), "x");
}

TEST_F(CutscenePlayerTest, AnAnswerUnderTheClickPlaysItsBranch) {
    auto ownedTalker = std::make_unique<TalkingActor>(&m_Level);
    // The plain pointer is taken before the actor moves into the level, which owns it from then
    // on.
    auto* talker = ownedTalker.get();
    talker->WVHObj::Init("talker");
    m_Level.AddObject(std::move(ownedTalker));
    struct Case {
        const char* section;
        int32_t answer;
        const char* plays;  // the hero's line afterwards, "" when the click did not branch
        const char* logs;
    };
    // Answers count from 1: with branch[yes_path|no_path], 1 plays "yes_path" and 2 plays
    // "no_path". 0 stands for no answer under the mouse and logs nothing, while 3 is past the end
    // of the list and gets the same message as a section without a branch.
    const Case cases[] = {
        {"ask", 1, "yes", nullptr},
        {"ask", 2, "no", nullptr},
        {"ask", 0, "", nullptr},
        {"ask", 3, "", "branch_dialog action requires a branch[] triggerlogic"},
        {"ask_blind", 1, "", "branch_dialog action requires a branch[] triggerlogic"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Play(c.section)) << c.section;
        // Removes a line left by an earlier row, so that the hero has one afterwards only if this
        // click branched.
        Actor("hero").ClearActions();
        Hold(*talker, "branch_dialog", "ask");
        talker->ShowDialog(u"Well?", "dialog", -1.0f, true, "", "T");
        ASSERT_NE(talker->GetDialogBubble(), nullptr);
        talker->lastBubble->answerUnderClicks = c.answer;
        // With the button shown, the click would continue the dialogs instead of falling through
        // to the level when no branch is taken.
        Widget("btn_continue")->SetVisible(false);
        testsupport::LogCapture log;
        // The level's clicks add up over the rows, so the check compares with the count before
        // this click.
        const size_t levelClicks = m_Level.GetObjectClicks().size();
        // Well over the 0.05 s debounce, so the click of the row before cannot cause this one to
        // be dropped.
        AdvanceClock(0.1f);
        m_manager.OnClick({0.5f, 0.5f});
        EXPECT_EQ(Current("hero"), c.plays) << c.section << " " << c.answer;
        if (c.logs) {
            EXPECT_TRUE(log.Contains(c.logs)) << c.section << " " << c.answer;
        }
        // A branch uses the click up; otherwise it reaches the level.
        EXPECT_EQ(m_Level.GetObjectClicks().size() - levelClicks, *c.plays ? 0u : 1u) << c.section << " " << c.answer;
        m_manager.Tick(0.0f);
    }
}

TEST_F(CutscenePlayerTest, TheFirstSectionsMusicStartsWithTheCutscene) {
    WriteFile("sounds/play.wav", testsupport::QuietWav(1.0f));
    WriteFile("sounds/story.wav", testsupport::QuietWav(1.0f));
    audio::Audio::Instance().Init("", false);
    audio::AudioManager& music = audio::AudioManager::Instance();
    // The position in this list is the number of the set: "play" is 0 and "story" is 1, so the 1
    // expected below means "story".
    ASSERT_TRUE(music.Load(new testsupport::ListedAudioData({.musicSets = {"play", "story"}}), true, false));
    WriteSections(R"(
        { Name = "tale", Music = "story", Next = "more", Actor1 = "hero", Actions1 = "t_hold[a]" },
        { Name = "more", Music = "play", Actor1 = "hero", Actions1 = "t_hold[b]" },
    )");
    ASSERT_TRUE(Play("tale"));
    EXPECT_EQ(music.GetCurrentMusicSet(), 1);
    // Only the first section's music counts.
    EndLine("hero");
    ASSERT_EQ(SectionName(), "more");
    EXPECT_EQ(music.GetCurrentMusicSet(), 1);
    // The audio objects are process-wide, so they are unloaded here and not left for the tests
    // that follow.
    music.Unload();
    audio::Audio::Instance().Free();
}

// No cutscene plays here, so the cue has nothing to report to. It must still finish at once,
// letting the held action behind it become current in the same tick.
TEST_F(CutscenePlayerTest, TheLineCueOutsideACutsceneDoesNothing) {
    ASSERT_TRUE(wvh::WVHAction::IsRegistered("~~endcsline"));
    Actor("hero").AddActions("~~endcsline, t_hold[after]", nullptr, "test");
    Actor("hero").Tick(0.0f);
    EXPECT_EQ(Current("hero"), "after");
    const std::unique_ptr<wvh::WVHAction> cue = wvh::WVHAction::CreateFromName("~~endcsline", &Actor("x"), "", nullptr);
    ASSERT_NE(cue, nullptr);
    EXPECT_FALSE(cue->IsBehaviour());
}

}  // namespace cutscene_player_test
