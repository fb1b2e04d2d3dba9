// The speech-bubble actions: what they show (text, style, image, placement), how long they
// stay current (time-outs, waiting for the player, empty parameters) and how they end when
// interrupted or when the owner's queue is cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/objects/actions/test_actions.h"
#include "tests/wvh/objects/dialog/dialog_fixture.h"
#include "wvh/objects/actions/wvh_action.h"

namespace dialog_action_test {

using dialogtest::DialogTest;

bool Started(const std::string& name) {
    const std::vector<std::string>& journal = actiontest::Journal();
    for (const std::string& entry : journal)
        if (entry == "start:" + name) return true;
    return false;
}

// The keyword fixes the placement unless an item names one; the speech bubble recognises
// "TL" and "TR", so the top-left and top-right keywords really place their bubble there.
TEST_F(DialogTest, PlacementComesFromTheKeywordOrTheItem) {
    struct Case {
        const char* set;
        const char* init;  // style, image, placement as the bubble was given them
        int32_t placement;
    };
    using Bubble = wvh::WVHDialogBubble;
    const Case cases[] = {
        {"dialog[HELLO]", "Init(dialog, , T)", Bubble::kTop},
        {"dialogl[HELLO]", "Init(dialog, , L)", Bubble::kLeft},
        {"dialoglt[HELLO]", "Init(dialog, , TL)", Bubble::kTopLeft},
        {"dialogrt[HELLO]", "Init(dialog, , TR)", Bubble::kTopRight},
        {"dialogr[HELLO, plain]", "Init(plain, , R)", Bubble::kRight},
        {"dialogr[HELLO, plain, -1, L]", "Init(plain, , L)", Bubble::kLeft},
        {"DIALOG[HELLO|plain|0|tr]", "Init(plain, , tr)", Bubble::kTopRight},
        {"dialog_img[cake, HELLO]", "Init(dialog, cake, T)", Bubble::kTop},
        {"dialog_img[cake, HELLO, plain, 0, TL]", "Init(plain, cake, TL)", Bubble::kTopLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        hero->ClearActions();
        Run(c.set);
        const wvh::WVHDialogBubble* shown = hero->GetDialogBubble();
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown, hero->lastDialog);
        EXPECT_EQ(hero->lastDialog->calls, (std::vector<std::string>{c.init}));
        EXPECT_EQ(shown->GetPlacement(), c.placement);
        EXPECT_FALSE(hero->lastDialog->initOptions);
        EXPECT_EQ(hero->lastDialog->text, u"Hello there");
    }
}

// The text is the string table's, whatever the key's capitals; a key the table lacks is shown
// as written.
TEST_F(DialogTest, TextIsTheTablesOrTheKeyItself) {
    struct Case {
        const char* set;
        std::u16string text;
    };
    const Case cases[] = {
        {"dialog[hello]", u"Hello there"},
        {"dialog[NO_SUCH_KEY]", u"NO_SUCH_KEY"},
        {"dialog_img[cake, Caf\xC3\xA9 time]", u"Caf\u00e9 time"},
        {"branch_dialog[HELLO]", u"Hello there"},
        {"branch_dialog[Yes or no?]", u"Yes or no?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        hero->ClearActions();
        Run(c.set);
        ASSERT_NE(hero->GetDialogBubble(), nullptr);
        EXPECT_EQ(hero->lastDialog->text, c.text);
    }
}

// A time-out below 1 waits for the player; a positive one closes the bubble by itself and
// the set goes on.
TEST_F(DialogTest, TimeoutsBelowOneWaitAndOthersEndTheLine) {
    struct Case {
        const char* set;
        float bubbleTimeout;  // what the bubble was given
        bool timed;
    };
    const Case cases[] = {
        {"dialog[HELLO], t_instant[after]", -1.0f, false},
        {"dialog[HELLO, dialog, 0], t_instant[after]", -1.0f, false},
        {"dialog[HELLO, dialog, -5], t_instant[after]", -1.0f, false},
        {"dialog[HELLO, dialog, 3], t_instant[after]", 3.0f, true},
        {"dialogl[HELLO, dialog, 3, R], t_instant[after]", 3.0f, true},
        {"dialog_img[cake, HELLO, dialog, 0], t_instant[after]", -1.0f, false},
        {"dialog_img[cake, HELLO, dialog, 3], t_instant[after]", 3.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        hero->ClearActions();
        hero->Tick(0.0f);
        actiontest::Journal().clear();
        Run(c.set);
        ASSERT_NE(hero->lastDialog, nullptr);
        EXPECT_EQ(hero->lastDialog->initTimeout, c.bubbleTimeout);
        Tick(2.9f);
        EXPECT_FALSE(Started("after"));
        EXPECT_TRUE(hero->GetCurrentAction()->WaitsInPlace());
        Tick(0.2f);
        EXPECT_EQ(Started("after"), c.timed);
        if (!c.timed) {
            Tick(100.0f);
            EXPECT_FALSE(Started("after"));
            EXPECT_NE(hero->GetDialogBubble(), nullptr);
        }
    }
}

// Clearing the queue under a waiting dialog: the dialog ends in the next frame as not
// completed, its bubble is gone and the rest of its set never runs.
TEST_F(DialogTest, ClearedQueueEndsAWaitingDialogNextFrame) {
    Run("dialog[HELLO], t_instant[after]");
    wvh::WVHAction* dialog = hero->GetCurrentAction();
    ASSERT_NE(dialog, nullptr);
    hero->ClearActions();
    EXPECT_EQ(hero->GetDialogBubble(), nullptr);
    EXPECT_EQ(hero->GetCurrentAction(), dialog);  // still current until the next frame
    Tick(0.0f);
    EXPECT_EQ(Current(), "");
    ASSERT_FALSE(hero->GetActionHistory().empty());
    const wvh::WVHAction* ended = hero->GetActionHistory().back().get();
    EXPECT_EQ(ended, dialog);
    EXPECT_TRUE(ended->IsInterrupted());
    EXPECT_FALSE(ended->IsDone());  // listeners see it as not completed
    EXPECT_FALSE(Started("after"));
}

// Interrupted from outside (as the playing cutscene continues): a waiting dialog ends in the
// next frame and lets its bubble close; a timed one stays current until its bubble has gone.
TEST_F(DialogTest, InterruptedDialogEndsWhenItsBubbleMayGo) {
    Run("dialog[HELLO], t_instant[after]");
    hero->GetCurrentAction()->Interrupt();
    Tick(0.0f);
    EXPECT_TRUE(Started("after"));
    ASSERT_NE(hero->GetDialogBubble(), nullptr);
    EXPECT_EQ(hero->lastDialog->calls.back(), "StartClosing()");
    Tick(0.5f);
    EXPECT_EQ(hero->GetDialogBubble(), nullptr);

    actiontest::Journal().clear();
    Run("dialog[HELLO, dialog, 3], t_instant[late]");
    Tick(1.0f);
    hero->GetCurrentAction()->Interrupt();
    Tick(1.0f);
    EXPECT_EQ(Current(), "dialog");
    EXPECT_NE(hero->GetDialogBubble(), nullptr);
    Tick(1.5f);  // the time-out passes: the bubble closes within this frame
    EXPECT_EQ(hero->GetDialogBubble(), nullptr);
    EXPECT_EQ(Current(), "dialog");
    EXPECT_FALSE(Started("late"));
    Tick(0.0f);
    EXPECT_TRUE(Started("late"));
    // The dialog ended before "late" started and finished.
    const auto& history = hero->GetActionHistory();
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(history[history.size() - 2]->GetKeyword().name, "dialog");
    EXPECT_FALSE(history[history.size() - 2]->IsDone());
}

// Nothing to say: nothing is shown and the action stays current until something ends it.
TEST_F(DialogTest, EmptyParametersShowNothingAndWait) {
    for (const char* set : {"dialog, t_instant[after]", "dialogr[], t_instant[after]", "dialog_img, t_instant[after]",
                            "branch_dialog, t_instant[after]"}) {
        SCOPED_TRACE(set);
        hero->ClearActions();
        Tick(0.0f);
        actiontest::Journal().clear();
        hero->lastDialog = nullptr;
        Run(set);
        Tick(100.0f);
        EXPECT_EQ(hero->lastDialog, nullptr);
        EXPECT_FALSE(Started("after"));
        EXPECT_NE(Current(), "");
    }
}

// A branch line shows answer options, waits for the cutscene's choice and lets its bubble
// close when it ends; separators alone are no text.
TEST_F(DialogTest, BranchDialogShowsOptionsUntilEnded) {
    Run("branch_dialog[HELLO, fancy], t_instant[after]");
    ASSERT_NE(hero->lastDialog, nullptr);
    EXPECT_EQ(hero->lastDialog->calls, (std::vector<std::string>{"Init(fancy, , T)"}));
    EXPECT_TRUE(hero->lastDialog->initOptions);
    EXPECT_EQ(hero->lastDialog->initTimeout, -1.0f);
    Tick(100.0f);
    EXPECT_EQ(Current(), "branch_dialog");
    hero->GetCurrentAction()->Interrupt();
    Tick(0.0f);
    EXPECT_TRUE(Started("after"));
    EXPECT_EQ(hero->lastDialog->calls.back(), "StartClosing()");

    testsupport::LogCapture log;
    hero->lastDialog = nullptr;
    actiontest::Journal().clear();
    Run("branch_dialog[ , |], t_instant[next]");
    EXPECT_TRUE(Started("next"));
    EXPECT_EQ(hero->lastDialog, nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, util::MSG_BADDATA);
    EXPECT_NE(log.Entries()[0].text.find("branch_dialog requires at least 1 parameter"), std::string::npos);
}

// "end_dialog" lets the owner's speech bubble close at once and does not wait for it.
TEST_F(DialogTest, EndDialogClosesTheBubble) {
    hero->ShowDialog(u"Bye", "dialog", -1.0f, false, "", "T");
    Run("end_dialog, t_instant[after]");
    EXPECT_TRUE(Started("after"));
    ASSERT_NE(hero->GetDialogBubble(), nullptr);
    EXPECT_EQ(hero->lastDialog->calls.back(), "StartClosing()");
    Tick(0.5f);
    EXPECT_EQ(hero->GetDialogBubble(), nullptr);
    Run("end_dialog, t_instant[again]");  // without a bubble: nothing to close
    EXPECT_TRUE(Started("again"));
}

}  // namespace dialog_action_test
