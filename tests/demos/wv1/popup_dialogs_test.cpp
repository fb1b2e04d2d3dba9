// The ready-made dialogs on the game's own panel files: the yes/no box and the prompt,
// clicked through the UI manager and answered with the back key.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/gameflow/popup_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using popuptest::PopupTest;

// Counts the answers of a dialog's handlers.
struct Answers {
    // Separate counters let a test notice a wrong handler as well as one called twice.
    int yes = 0;
    int no = 0;
    int ok = 0;
    std::string lastWidget;

    // Handlers are plain function pointers with a void* beside them, so these are static and
    // receive their Answers object as self.
    static bool OnYes(void* self, int32_t, ui::UIWidget* widget) { return Note(self, widget, &Answers::yes); }
    static bool OnNo(void* self, int32_t, ui::UIWidget* widget) { return Note(self, widget, &Answers::no); }
    static bool OnOk(void* self, int32_t, ui::UIWidget* widget) { return Note(self, widget, &Answers::ok); }

private:
    // The member pointer picks the counter: OnNo passes &Answers::no, so only no goes up by one.
    // The self pointer must really be an Answers, because the static_cast checks nothing. A null
    // widget leaves an empty name.
    static bool Note(void* self, ui::UIWidget* widget, int Answers::*counter) {
        auto* answers = static_cast<Answers*>(self);
        ++(answers->*counter);
        answers->lastWidget = widget ? widget->GetName() : "";
        return true;
    }
};

class PopupDialogs : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        for (const char* file : {"ui/yesno.ui", "ui/prompt.ui"}) {
            std::filesystem::create_directories(Folder().File("ui"));
            std::filesystem::copy_file(std::string(WV_DEMO_DATA_DIR) + "/" + file, Folder().File(file),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    // Both handlers carry the address of m_answers, so a request and any box started from it must
    // not be used after the fixture is gone. Tests change single fields of the result to make
    // their variants.
    gameflow::UIPopupManager::YesNoRequest Question() {
        gameflow::UIPopupManager::YesNoRequest request;
        request.message = u"QUIT_YES_NO";
        request.heading = u"QUIT_GAME";
        request.yesText = u"YES_TXT";
        request.noText = u"NO_TXT";
        request.yesHandler = {&Answers::OnYes, &m_answers};
        request.noHandler = {&Answers::OnNo, &m_answers};
        return request;
    }
    static std::u16string SourceOf(const ui::UIWidget* widget) {
        return widget ? widget->GetTextBlock().GetSource() : u"<none>";
    }

    Answers m_answers;
};

TEST_F(PopupDialogs, TheYesNoBoxShowsItsTextsAndOpensAtTheNextTick) {
    // StartYesNo fills in the texts and the back widget at once, but the box stays closed until
    // the following Frame. The checks before and after that call keep the two stages apart.
    gameflow::UIPopup* box = Popups().StartYesNo(Question());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetName(), "Yesno");
    EXPECT_EQ(SourceOf(box->GetWidget("YesNoText")), u"QUIT_YES_NO");
    EXPECT_EQ(SourceOf(box->GetWidget("YesNoHeading")), u"QUIT_GAME");
    EXPECT_EQ(SourceOf(box->GetWidget("YesWidget")), u"YES_TXT");
    EXPECT_EQ(SourceOf(box->GetWidget("NoWidget")), u"NO_TXT");
    EXPECT_EQ(Popups().GetYesWidget(), box->GetWidget("YesWidget"));
    EXPECT_EQ(box->GetBackWidget(), box->GetWidget("NoWidget"));
    EXPECT_TRUE(box->IsBackClosable());
    EXPECT_EQ(box->GetNavWidgets().size(), 2u);
    EXPECT_FALSE(box->IsOpen());
    Frame();
    EXPECT_TRUE(box->IsOpen());
    EXPECT_EQ(VisiblePanels().back(), "Yesno");
}

TEST_F(PopupDialogs, YesRunsTheYesHandlerAndEveryOtherButtonAnswersNo) {
    struct Case {
        const char* button;
        int yes;
        int no;
    };
    // The close button counts as a no, yet the handler is given the widget that was clicked: for
    // close_btn the counters read yes 0, no 1, and lastWidget is "close_btn", not "NoWidget".
    for (const Case& c : {Case{"YesWidget", 1, 0}, Case{"NoWidget", 0, 1}, Case{"close_btn", 0, 1}}) {
        SCOPED_TRACE(c.button);
        // Assigning in place resets the counters while keeping the object's address, which the
        // handlers of every request point to.
        m_answers = Answers();
        gameflow::UIPopup* box = Popups().StartYesNo(Question());
        ASSERT_NE(box, nullptr);
        Frame();
        ASSERT_TRUE(box->IsOpen());
        ClickWidget(box->GetWidget(c.button));
        EXPECT_EQ(m_answers.yes, c.yes);
        EXPECT_EQ(m_answers.no, c.no);
        EXPECT_EQ(m_answers.lastWidget, c.button);
        // A click runs the handler immediately but only marks the box for closing; the next Frame
        // closes it. Each round needs that frame so that the following one starts from a closed
        // box.
        EXPECT_TRUE(Popups().IsClosePending("Yesno"));
        Frame();
        EXPECT_FALSE(box->IsOpen());
    }
}

TEST_F(PopupDialogs, TheQuitQuestionQuitsOnYesAndOnlyClosesOnNo) {
    int quits = 0;
    // The callback captures quits by reference, so the counter has to outlive the question.
    ASSERT_TRUE(Popups().AskYesNo(u"QUIT_YES_NO", [&quits] { ++quits; }));
    Frame();
    gameflow::UIPopup* box = Popups().FindPopup("Yesno");
    ASSERT_NE(box, nullptr);
    ClickWidget(box->GetWidget("NoWidget"));
    Frame();
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(box->IsOpen());

    // The same box is asked again, and the pointer found earlier is still used for it. The count
    // ends at 1, which shows that the first question's callback did not run late.
    ASSERT_TRUE(Popups().AskYesNo(u"QUIT_YES_NO", [&quits] { ++quits; }));
    Frame();
    ClickWidget(box->GetWidget("YesWidget"));
    Frame();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(box->IsOpen());
}

TEST_F(PopupDialogs, EscapeAnswersNoOnlyWhenTheBackKeyMayClose) {
    gameflow::UIPopup* box = Popups().StartYesNo(Question());
    Frame();
    // The return value alone can't tell the two cases apart, since it is true both times. What
    // differs is whether the no handler runs and the box closes.
    EXPECT_TRUE(Popups().HandleBackKey(false));  // consumed, but the box stays
    Frame();
    EXPECT_TRUE(box->IsOpen());
    EXPECT_EQ(m_answers.no, 0);

    Popups().SetBackKeyCloses(true);
    EXPECT_TRUE(Popups().HandleBackKey(false));
    // The answer is counted before any frame has passed; only the closing waits for the next one.
    EXPECT_EQ(m_answers.no, 1);
    EXPECT_EQ(m_answers.yes, 0);
    Frame();
    EXPECT_FALSE(box->IsOpen());
}

TEST_F(PopupDialogs, ABoxWithoutItsRequiredWidgetsDoesNotOpen) {
    // The two panels differ only in YesNoText: "bare" lacks it and is refused, while "plain" has
    // it and opens.
    WritePanel("bare", "Bare", R"({ Name = "YesWidget", Pos = { 0.3, 0.6 }, Size = { 0.1, 0.1 } },
        { Name = "NoWidget", Pos = { 0.6, 0.6 }, Size = { 0.1, 0.1 } })");
    WritePanel("plain", "Plain", R"({ Name = "YesWidget", Pos = { 0.3, 0.6 }, Size = { 0.1, 0.1 } },
        { Name = "NoWidget", Pos = { 0.6, 0.6 }, Size = { 0.1, 0.1 } },
        { Name = "YesNoText", Pos = { 0.3, 0.3 }, Size = { 0.4, 0.2 } })");
    testsupport::LogCapture log;
    auto request = Question();
    request.popupName = "bare";
    EXPECT_EQ(Popups().StartYesNo(request), nullptr);
    EXPECT_TRUE(log.Contains("The Yes/No box is missing required widgets!"));

    // A popup that can't be found is reported with a different message from one that lacks
    // widgets, so the two cases can be told apart in the log.
    request.popupName = "nothing_here";
    EXPECT_EQ(Popups().StartYesNo(request), nullptr);
    EXPECT_TRUE(log.Contains("No valid yes/no box created!"));

    // No heading and no image: it opens all the same.
    gameflow::UIPopupManager::YesNoCopyRequest copy = request;
    // The copy still holds "nothing_here" from the step above, so the name must be replaced. The
    // handlers come along from the original request, which is why the click below raises
    // m_answers.yes.
    copy.popupName = "plain";
    gameflow::UIPopup* box = Popups().StartYesNoCopy(copy);
    ASSERT_NE(box, nullptr);
    Frame();
    EXPECT_TRUE(box->IsOpen());
    ClickWidget(box->GetWidget("YesWidget"));
    EXPECT_EQ(m_answers.yes, 1);
}

TEST_F(PopupDialogs, DialogsAreRefusedSilentlyWhileTheGameFlowChangesState) {
    // Stands for a game flow in the middle of a state change. Null results alone would not prove
    // the refusal silent, so the log is checked for both kinds of complaint as well.
    m_changing = true;
    testsupport::LogCapture log;
    EXPECT_EQ(Popups().StartYesNo(Question()), nullptr);
    EXPECT_EQ(Popups().StartPrompt(u"a", u"b", u"OK_TXT", nullptr, nullptr), nullptr);
    EXPECT_FALSE(log.Contains("box created!"));
    EXPECT_FALSE(log.Contains("missing required widgets"));
}

TEST_F(PopupDialogs, ThePromptShowsItsTextsAndItsButtonAnswersAndCloses) {
    gameflow::UIPopup* prompt =
        Popups().StartPrompt(u"SAVE_GAME_ERROR_HEADER", u"Disk full", u"OK_TXT", &m_answers, &Answers::OnOk, false,
                             false, true);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetName(), "Prompt");
    EXPECT_EQ(SourceOf(prompt->GetWidget("namebox")), u"SAVE_GAME_ERROR_HEADER");
    EXPECT_EQ(SourceOf(prompt->GetWidget("messagebox")), u"Disk full");
    EXPECT_EQ(SourceOf(prompt->GetWidget("btn_ok")), u"OK_TXT");
    EXPECT_EQ(prompt->GetBackWidget(), prompt->GetWidget("btn_ok"));
    Frame();
    ASSERT_TRUE(prompt->IsOpen());
    EXPECT_EQ(Popups().CountShownDialogs(), 1);  // a dialog: the application's warnings wait

    ClickWidget(prompt->GetWidget("btn_ok"));
    EXPECT_EQ(m_answers.ok, 1);
    Frame();
    EXPECT_FALSE(prompt->IsOpen());
    EXPECT_EQ(Popups().CountShownDialogs(), 0);

    // The close button acts as the button; the narrow form takes UTF-8.
    ASSERT_NE(Popups().StartPromptNarrow("Caf\xC3\xA9", "Ferm\xC3\xA9", "OK_TXT", &m_answers, &Answers::OnOk), nullptr);
    // The two bytes C3 A9 are one character in UTF-8, so they must arrive as the single UTF-16
    // unit U+00E9.
    EXPECT_EQ(SourceOf(prompt->GetWidget("namebox")), u"Caf\u00e9");
    Frame();
    ClickWidget(prompt->GetWidget("close_btn"));
    // The counter was not reset after the first prompt, so 2 means one answer from each.
    EXPECT_EQ(m_answers.ok, 2);
    Frame();
    EXPECT_FALSE(prompt->IsOpen());
}

TEST_F(PopupDialogs, AButtonWithATextChildGetsItsTextThere) {
    // This panel takes the place of the prompt copied by the set-up. Its button has a text of its
    // own and a child named after it with "_txt" added.
    WritePanel("prompt", "Prompt", R"({ Name = "btn_ok", Pos = { 0.4, 0.6 }, Size = { 0.2, 0.1 }, Text = "OLD",
        Children = { { Name = "btn_ok_txt", Pos = { 0, 0 }, Size = { 0.2, 0.1 } } } })");
    gameflow::UIPopup* prompt = Popups().StartPrompt(u"", u"", u"OK_TXT", nullptr, nullptr);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(SourceOf(prompt->GetWidget("btn_ok_txt")), u"OK_TXT");
    // The button's own "OLD" is emptied when the child takes the text; otherwise both would be
    // shown.
    EXPECT_EQ(SourceOf(prompt->GetWidget("btn_ok")), u"");
    // Missing title and message widgets are skipped.
    EXPECT_EQ(prompt->GetWidget("namebox"), nullptr);
}

TEST_F(PopupDialogs, NavigationStepsThroughTheButtonsAndPressesTheHighlightedOne) {
    gameflow::UIPopup* box = Popups().StartYesNo(Question());
    Frame();
    ui::UIWidget* yes = box->GetWidget("YesWidget");
    ui::UIWidget* no = box->GetWidget("NoWidget");
    // The second argument steps through the two buttons and the third presses. From index 1 a step
    // of +1 wraps to 0, and from 0 a step of -1 wraps to 1.
    Popups().Navigate(0, 1, 0);
    EXPECT_EQ(box->GetNavIndex(), 1);
    EXPECT_TRUE(no->IsForcedHighlight());
    EXPECT_FALSE(yes->IsForcedHighlight());
    Popups().Navigate(0, 1, 0);  // wraps to the first
    EXPECT_EQ(box->GetNavIndex(), 0);
    Popups().Navigate(0, -1, 0);  // wraps to the last
    EXPECT_EQ(box->GetNavIndex(), 1);
    // The press lands on index 1, the no button, so exactly one no is counted.
    Popups().Navigate(0, 0, 1);
    EXPECT_EQ(m_answers.no, 1);
    EXPECT_EQ(m_answers.yes, 0);
}

TEST_F(PopupDialogs, HeldWidgetsAreListedOnceAndLetGoWhenThePopupShows) {
    // The popup is fetched but not started, so the held list can be tested before showing it
    // clears the list.
    gameflow::UIPopup* box = Popups().GetPopup("Yesno", false, true);
    ui::UIWidget* yes = box->GetWidget("YesWidget");
    ui::UIWidget* no = box->GetWidget("NoWidget");
    box->SetWidgetHeld("YesWidget", true, false);
    // Holding the same widget again must not add a second entry; the list keeps the order in which
    // widgets were first held.
    box->SetWidgetHeld("YesWidget", true, false);
    box->SetWidgetHeld("NoWidget", true, false);
    EXPECT_EQ(box->GetHeldWidgets(), (std::vector<ui::UIWidget*>{yes, no}));
    box->SetWidgetHeld("YesWidget", false, false);
    EXPECT_FALSE(yes->IsForcedHighlight());
    box->SetWidgetHeld("YesWidget", true, true);  // the others are let go first
    EXPECT_EQ(box->GetHeldWidgets(), (std::vector<ui::UIWidget*>{yes}));
    EXPECT_FALSE(no->IsForcedHighlight());

    Popups().StartPopup("Yesno");
    Frame();
    EXPECT_TRUE(box->GetHeldWidgets().empty());
    EXPECT_FALSE(yes->IsForcedHighlight());
}

}  // namespace
