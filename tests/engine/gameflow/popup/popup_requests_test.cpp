// Popups by name and their open and close requests, carried out once per frame: order,
// merging, cancelling, refusal while movers block or the game flow changes state.

#include <gtest/gtest.h>

#include "engine/gameflow/flow/game_flow_manager.h"
#include "tests/engine/gameflow/flow/flow_test_support.h"
#include "tests/support/gameflow/popup_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using popuptest::PopupTest;
using Entries = std::vector<std::string>;

// A slide-in of one second from above, so that an opening panel has blocking movers.
constexpr const char* kSlideIn = R"(
StartAnimations = { "slide" }
slide = { { Duration = 1.0, From = { 0, -1 }, To = { 0, 0 } } }
)";

// File names are lower case and panel Names capitalised, so each journal entry shows which of the
// two the manager reports. beta has no closebutton and serves as the plain second popup.
class PopupRequests : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        WritePanel("alpha", "Alpha", R"({ Name = "closebutton", Pos = { 0.1, 0.1 }, Size = { 0.1, 0.1 } })");
        WritePanel("beta", "Beta");
    }
};

TEST_F(PopupRequests, StartQueuesOneRequestPerNameAndOpensAtTheNextTick) {
    // StartPopup loads the panel straight away, which is why the panel's Name can be read here,
    // but it queues the opening: IsOpen stays false until the next Frame().
    gameflow::UIPopup* first = Popups().StartPopup("alpha");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Alpha");  // the panel's Name replaces the requested one
    // Names are compared without regard to case, so both spellings reach the popup already made.
    // The single journal entry below shows that the repeats add no second request.
    EXPECT_EQ(Popups().StartPopup("ALPHA"), first);
    EXPECT_EQ(Popups().StartPopup("Alpha"), first);
    EXPECT_FALSE(first->IsOpen());
    EXPECT_EQ(m_journal.entries, (Entries{"open-requested:Alpha"}));

    Frame();
    EXPECT_TRUE(first->IsOpen());
    EXPECT_TRUE(Popups().IsPopupOpen("alpha"));
    EXPECT_EQ(m_journal.entries, (Entries{"open-requested:Alpha", "opened:Alpha"}));

    // Asking again while it is shown changes nothing.
    m_journal.entries.clear();
    // The same pointer comes back for a popup already shown, so a caller need not check whether it
    // is open before asking.
    EXPECT_EQ(Popups().StartPopup("alpha"), first);
    EXPECT_TRUE(m_journal.entries.empty());
}

TEST_F(PopupRequests, OpensRunInRequestOrderAndTheLastOpenedIsOnTop) {
    // beta is asked for first, against the alphabet, so the expected order can come from the
    // requests but not from sorting by name.
    Popups().StartPopup("beta");
    Popups().StartPopup("alpha");
    Frame();
    EXPECT_EQ(m_journal.entries,
              (Entries{"open-requested:Beta", "open-requested:Alpha", "opened:Beta", "opened:Alpha"}));
    // VisiblePanels lists the panels from bottom to top, so Alpha, opened last, stands at the end
    // and is also the topmost popup.
    EXPECT_EQ(VisiblePanels(), (Entries{"Beta", "Alpha"}));
    EXPECT_EQ(Popups().GetTopmostShown()->GetName(), "Alpha");
}

TEST_F(PopupRequests, AStartThenCloseInOneFrameNeverOpens) {
    gameflow::UIPopup* popup = Popups().StartPopup("alpha");
    ASSERT_NE(popup, nullptr);
    // The close withdraws the queued open at once, without waiting for the tick. The journal gets
    // a close request but no "closed" entry, since nothing was ever shown.
    Popups().ClosePopup("alpha");
    EXPECT_FALSE(Popups().IsOpenPending("alpha"));
    // The second frame shows that neither request was merely put off to a later tick.
    Frame();
    Frame();
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(m_journal.entries, (Entries{"open-requested:Alpha", "close-requested:Alpha"}));
}

TEST_F(PopupRequests, ClosesRunAfterTheOpensOfTheSameFrame) {
    Popups().StartPopup("alpha");
    Frame();
    // Dropping the entries of the opening leaves a journal that holds just the requests and
    // results of the next frame.
    m_journal.entries.clear();

    Popups().ClosePopup("alpha");
    Popups().ClosePopup("alpha");  // one request per name
    // This open is asked for after the close and still runs before it: the tick works through the
    // opens first and the closes second, as "opened:Beta" before "closed:Alpha" shows.
    Popups().StartPopup("beta");
    EXPECT_TRUE(Popups().IsClosePending("Alpha"));
    EXPECT_TRUE(Popups().IsPopupOpen("alpha"));  // nothing happens before the tick
    Frame();
    EXPECT_EQ(m_journal.entries,
              (Entries{"close-requested:Alpha", "open-requested:Beta", "opened:Beta", "closed:Alpha"}));
    EXPECT_FALSE(Popups().IsPopupOpen("alpha"));
    EXPECT_EQ(VisiblePanels(), (Entries{"Beta"}));
}

TEST_F(PopupRequests, TheCloseWidgetClosesThePopup) {
    gameflow::UIPopup* popup = Popups().StartPopup("alpha");
    Frame();
    // No Frame() follows the click, so this path does not wait for the request queue as ClosePopup
    // does.
    ClickWidget(popup->GetWidget("closebutton"));
    EXPECT_FALSE(popup->IsOpen());  // without a dim panel the click hides at once
    EXPECT_EQ(m_journal.entries.back(), "closed:Alpha");
}

TEST_F(PopupRequests, ACloseIsIgnoredWhileTheOpeningMoversRun) {
    m_appRunning = true;
    UseAnimations(kSlideIn);
    gameflow::UIPopup* popup = Popups().StartPopup("alpha");
    Frame();
    // The whole test rests on a mover still running here. The panel's y is still the slide's From
    // value of -1, so the opening frame started the slide without moving the panel yet.
    ASSERT_TRUE(popup->IsAnimating());
    EXPECT_FLOAT_EQ(popup->GetPanel()->GetPos().y, -1.0f);

    // A close refused by running movers is dropped, not postponed: nothing is pending, and the
    // next frame leaves the popup open. The caller has to ask again once the movers are done.
    Popups().ClosePopup("alpha");
    EXPECT_FALSE(Popups().IsClosePending("alpha"));
    Frame();
    EXPECT_TRUE(popup->IsOpen());

    // With the slide finished, y has reached its To value of 0 and the next close is accepted and
    // carried out in one frame.
    SettleMovers();
    EXPECT_FLOAT_EQ(popup->GetPanel()->GetPos().y, 0.0f);
    Popups().ClosePopup("alpha", 0, 0, true);
    Frame();
    EXPECT_FALSE(popup->IsOpen());
}

TEST_F(PopupRequests, APopupWhosePanelFailsToLoadCannotStart) {
    testsupport::LogCapture log;
    // The popup object is made before its panel is known to load. Having no panel name, it can be
    // found through its file, "ui/missing.ui", while the caller of StartPopup gets null.
    EXPECT_EQ(Popups().StartPopup("missing"), nullptr);
    ASSERT_NE(Popups().FindPopup("ui/missing.ui"), nullptr);  // it stays, without a panel
    EXPECT_EQ(Popups().FindPopup("ui/missing.ui")->GetPanel(), nullptr);
    // Closing a popup that never started queues nothing, so the journal is still empty after the
    // tick.
    Popups().ClosePopup("missing");
    Frame();
    EXPECT_TRUE(m_journal.entries.empty());
}

TEST_F(PopupRequests, APopupIsFoundByItsPanelNameOrFileButNotByTheNameItWasMadeWith) {
    // File and Name differ here by more than case, so every lookup below can match through one of
    // them alone.
    WritePanel("options", "Settings");
    // The true as third argument lets GetPopup make a popup it cannot find; the requested name
    // "options" becomes the file "ui/options.ui".
    gameflow::UIPopup* popup = Popups().GetPopup("options", false, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetPanelFile(), "ui/options.ui");
    EXPECT_EQ(Popups().FindPopup("settings"), popup);
    EXPECT_EQ(Popups().FindPopup("UI/Options.ui"), popup);
    // "options" is neither the panel's Name nor the full file path. Lookups by "alpha" in the
    // other tests work because that panel's Name, "Alpha", differs from it in case alone.
    EXPECT_EQ(Popups().FindPopup("options"), nullptr);
    EXPECT_EQ(Popups().FindPopupByPanel(UI().GetPanel("Settings")), popup);
}

TEST_F(PopupRequests, GetPopupToFrontMovesTheFoundPopupToTheHeadOfTheList) {
    WritePanel("gamma", "Gamma");
    gameflow::UIPopup* alpha = Popups().GetPopup("alpha", false, true);
    gameflow::UIPopup* beta = Popups().GetPopup("beta", false, true);
    gameflow::UIPopup* gamma = Popups().GetPopup("gamma", false, true);
    // Reads the manager's list afresh on each call, so the same lambda shows the order before and
    // after a move.
    const auto order = [this] {
        Entries names;
        for (const auto& popup : Popups().GetPopups()) names.push_back(popup->GetName());
        return names;
    };
    EXPECT_EQ(order(), (Entries{"Alpha", "Beta", "Gamma"}));
    // The second argument asks for the move. Gamma goes to the head and the others keep their
    // order: Alpha, Beta, Gamma becomes Gamma, Alpha, Beta.
    EXPECT_EQ(Popups().GetPopup("gamma", true, false), gamma);
    EXPECT_EQ(order(), (Entries{"Gamma", "Alpha", "Beta"}));
    // With false the lookup leaves the list as it is, even though beta stands last.
    EXPECT_EQ(Popups().GetPopup("beta", false, false), beta);
    EXPECT_EQ(order(), (Entries{"Gamma", "Alpha", "Beta"}));
    (void)alpha;
}

TEST_F(PopupRequests, RegistrationFlagsApplyToNewPopupsAndToExistingOnesOnlyWhenAsked) {
    // A field of the description counts only together with its flag. Here the priority of 7 is
    // taken because of kFlagPriority, while backWidgetName is set but has no kFlagBackWidget, so
    // the popup is not back-closable.
    gameflow::UIPopupManager::PopupDesc desc;
    desc.file = "ui/alpha.ui";
    desc.backWidgetName = "closebutton";
    desc.priority = 7;
    desc.flags = gameflow::UIPopupManager::kFlagDialog | gameflow::UIPopupManager::kFlagNoDim |
                 gameflow::UIPopupManager::kFlagPriority;
    gameflow::UIPopup* popup = Popups().RegisterPopup(&desc);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsDialog());
    EXPECT_TRUE(popup->IsNoDim());
    EXPECT_EQ(popup->GetPriority(), 7);
    EXPECT_FALSE(popup->IsBackClosable());
    EXPECT_FALSE(popup->IsAllowedDuringStateChange());

    // The new flags lack kFlagApplyToExisting. Registering the same file then just returns the
    // popup made before, with its settings untouched.
    desc.flags = gameflow::UIPopupManager::kFlagBackWidget | gameflow::UIPopupManager::kFlagAllowedDuringStateChange;
    EXPECT_EQ(Popups().RegisterPopup(&desc), popup);
    EXPECT_EQ(popup->GetBackWidget(), nullptr);  // an existing popup keeps its settings

    // Added to the two flags above, this one makes the same description take effect: closebutton
    // is looked up as the back widget and the popup may open during a state change.
    desc.flags |= gameflow::UIPopupManager::kFlagApplyToExisting;
    EXPECT_EQ(Popups().RegisterPopup(&desc), popup);
    EXPECT_EQ(popup->GetBackWidget(), popup->GetWidget("closebutton"));
    EXPECT_TRUE(popup->IsBackClosable());
    EXPECT_TRUE(popup->IsAllowedDuringStateChange());
    // A null description is refused. The list still holds one popup, as the repeated registrations
    // of one file shared it.
    EXPECT_EQ(Popups().RegisterPopup(nullptr), nullptr);
    EXPECT_EQ(Popups().GetPopups().size(), 1u);
}

TEST_F(PopupRequests, WhileTheGameFlowChangesStateOnlyPopupsAllowedThenStart) {
    // The real game-flow manager: a state change is pending.
    flowtest::Journal journal;
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    // The flow manager is one instance for the process, so it is reset here against leftovers of
    // earlier tests and again at the end for later ones.
    flow.Reset();
    flow.AddTransitionState("next", std::make_unique<flowtest::JournalState>(journal));
    flow.TransitionToState("next", 60.0f);
    // No frame or flow update runs in this test, so the change stays pending through every check
    // below.
    ASSERT_TRUE(flow.IsChanging());
    // Without a query of its own the popup manager asks the real GameFlowManager; the refusal of
    // alpha depends on that.
    Popups().SetStateChangeQuery(nullptr);

    // The refusal gives null at once instead of holding the request until the change is over.
    EXPECT_EQ(Popups().StartPopup("alpha"), nullptr);
    gameflow::UIPopupManager::PopupDesc desc;
    desc.file = "ui/beta.ui";
    desc.flags = gameflow::UIPopupManager::kFlagAllowedDuringStateChange;
    // beta must be registered with its flag before the start. A popup that StartPopup makes by
    // itself does not have the permission, as alpha just showed.
    ASSERT_NE(Popups().RegisterPopup(&desc), nullptr);
    EXPECT_NE(Popups().StartPopup("beta"), nullptr);

    // Turning the rule off lets alpha start, though the state change that blocked it is still
    // pending.
    Popups().SetRefuseDuringStateChange(false);
    EXPECT_NE(Popups().StartPopup("alpha"), nullptr);
    flow.Reset();
}

TEST_F(PopupRequests, ATransitionWidgetClosesThePopupThenChangesState) {
    flowtest::Journal journal;
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    flow.Reset();
    // No transition runner: the transition manager installs itself on first use, and a
    // test that ran before may have used it.
    flow.SetTransitionRunner(nullptr);
    flow.AddTransitionState("menu", std::make_unique<flowtest::JournalState>(journal));
    flow.AddTransitionState("credits", std::make_unique<flowtest::JournalState>(journal));
    // Gives the flow a current state to leave, so that "credits" is a change of state and not the
    // first one.
    flow.JumpToState("menu");

    gameflow::UIPopup* popup = Popups().StartPopup("alpha");
    Frame();
    {
        testsupport::LogCapture log;
        // An unknown widget name leaves nothing bound and is reported by false and by a log
        // message, which names the popup by its panel's Name.
        EXPECT_FALSE(popup->SetupTransition("Nowhere", "credits", "fade", {}));
        EXPECT_TRUE(log.Contains("No ui Widget Nowhere exists in the pupup Alpha"));
    }
    ASSERT_TRUE(popup->SetupTransition("closebutton", "credits", "fade", {}));
    // One click now does both jobs: it closes the popup without a tick and asks the flow for
    // "credits".
    ClickWidget(popup->GetWidget("closebutton"));
    EXPECT_FALSE(popup->IsOpen());
    ASSERT_NE(flow.GetPending(), nullptr);  // without a transition runner: pending at once
    EXPECT_EQ(flow.GetPending()->GetName(), "credits");
    flow.Reset();
}

TEST_F(PopupRequests, ClearDeletesThePopupsAndTheirClickBindings) {
    gameflow::UIPopup* popup = Popups().StartPopup("alpha");
    Frame();
    // Taken before Clear(), because the popup pointer is dead afterwards. The widget belongs to
    // the panel, which outlives the popup.
    ui::UIWidget* close = popup->GetWidget("closebutton");
    // Proves that the opened popup had bound its close widget, so the missing handler after
    // Clear() means that Clear() took it away.
    ASSERT_TRUE(close->HasEventHandler(ui::kEventLmbRelease));
    Popups().Clear();
    EXPECT_TRUE(Popups().GetPopups().empty());
    EXPECT_FALSE(close->HasEventHandler(ui::kEventLmbRelease));
    ClickWidget(close);  // reaches no deleted popup
    EXPECT_FALSE(Popups().IsOpenPending("alpha"));
}

TEST_F(PopupRequests, AWidgetBindingOpensItsPopupAndASecondBindingIsRefused) {
    WritePanel("menu", "Menu", R"({ Name = "Open", Pos = { 0.4, 0.4 }, Size = { 0.2, 0.2 } })");
    ui::UIWidget* menu = UI().AddPanel("ui/menu.ui");
    ASSERT_NE(menu, nullptr);
    ui::UIWidget* button = menu->FindChild("Open");
    // The counter's address travels through the binding as the user pointer, and the callback
    // casts it back to count its calls.
    int calls = 0;
    const auto count = [](void* user, int32_t value) { ++*static_cast<int*>(user); };
    Popups().SetWidgetPopup(button, "alpha", &calls, count, 0, 0);
    {
        testsupport::LogCapture log;
        // The first binding wins: this call is logged and changes nothing, so the click below asks
        // for alpha and not for beta.
        Popups().SetWidgetPopup(button, "beta", nullptr, nullptr, 0, 0);
        EXPECT_TRUE(log.Contains("There's already a popup registered for Open"));
    }
    // The click runs the callback at once but merely queues the popup, which is still pending
    // because no Frame() follows.
    ClickWidget(button);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Popups().IsOpenPending("alpha"));
    EXPECT_FALSE(Popups().IsOpenPending("beta"));
}

}  // namespace

namespace {

using popuptest::PopupTest;
using Entries = std::vector<std::string>;

// Switches the process-wide priority rule on for one test.
class PopupPriorities : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        gameflow::UIPopupManager::SetPriorityRule(true);
    }
    // The rule is static and would stay on for every later test in the process if it were not
    // switched off here.
    void TearDown() override {
        gameflow::UIPopupManager::SetPriorityRule(false);
        PopupTest::TearDown();
    }
    // The panel's Name equals its file name, so the journal shows the names as registered. Both
    // flags are needed for the two priority fields to count.
    void Register(const std::string& name, int32_t priority, int32_t priorityClass) {
        WritePanel(name, name);
        gameflow::UIPopupManager::PopupDesc desc;
        desc.file = "ui/" + name + ".ui";
        desc.priority = priority;
        desc.priorityClass = priorityClass;
        desc.flags = gameflow::UIPopupManager::kFlagPriority | gameflow::UIPopupManager::kFlagPriorityClass;
        ASSERT_NE(Popups().RegisterPopup(&desc), nullptr);
    }
};

TEST_F(PopupPriorities, LowerRequestsWaitOrAreDroppedWhileAHigherPopupIsShown) {
    // The second number decides what happens to a request below the shown priority of 5. "waits"
    // (3, class 0) stays pending, "dropped" (3, class 1) is given up, and "forced" (1, class 2)
    // opens regardless. "higher" (6) is above 5 and opens by its priority.
    Register("shown", 5, 0);
    Register("waits", 3, 0);
    Register("dropped", 3, 1);
    Register("forced", 1, 2);
    Register("higher", 6, 0);
    Popups().StartPopup("shown");
    Frame();
    m_journal.entries.clear();

    for (const char* name : {"waits", "dropped", "forced", "higher"}) Popups().StartPopup(name);
    m_journal.entries.clear();
    Frame();
    // The dropped popup is reported as closed although it never opened, so a listener still hears
    // the end of its request.
    EXPECT_EQ(m_journal.entries, (Entries{"closed:dropped", "opened:forced", "opened:higher"}));
    EXPECT_TRUE(Popups().IsOpenPending("waits"));
    EXPECT_FALSE(Popups().IsOpenPending("dropped"));

    // Once the higher popups are gone the waiting one opens.
    for (const char* name : {"shown", "higher"}) Popups().ClosePopup(name, 0, 0, true);
    // Closes run after the opens of a tick, so in the first frame "waits" still meets the higher
    // popups; the second frame is the first without them. "forced" stays shown, but its priority
    // of 1 does not hold back a request of 3.
    Frame();
    Frame();
    EXPECT_TRUE(Popups().IsPopupOpen("waits"));
}

TEST_F(PopupRequests, APanelWidgetShowsAndHidesByItselfWithoutPopupAnimations) {
    // The same settings make an ordinary popup slide in. Here the panel's Type = "panel" keeps the
    // popup animations away, so no mover blocks the close one frame later.
    m_appRunning = true;
    UseAnimations(kSlideIn);
    WritePanel("sheet", "Sheet", R"({ Name = "Done", Pos = { 0.4, 0.4 }, Size = { 0.2, 0.1 } })", "Type = \"panel\",");
    gameflow::UIPopupManager::PopupDesc desc;
    desc.file = "ui/sheet.ui";
    // For a panel widget this flag alone has no effect; it takes a named back widget together with
    // kFlagBackWidget, as at the end of the test.
    desc.flags = gameflow::UIPopupManager::kFlagBackClosable;
    gameflow::UIPopup* sheet = Popups().RegisterPopup(&desc);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsPanelWidget());
    EXPECT_FALSE(sheet->IsBackClosable());  // only through a back widget

    Popups().StartPopup("sheet");
    Frame();
    EXPECT_TRUE(sheet->IsOpen());
    EXPECT_FALSE(sheet->IsAnimating());
    Popups().ClosePopup("sheet");
    Frame();
    EXPECT_FALSE(sheet->IsOpen());

    desc.backWidgetName = "Done";
    desc.flags |= gameflow::UIPopupManager::kFlagBackWidget | gameflow::UIPopupManager::kFlagApplyToExisting;
    Popups().RegisterPopup(&desc);
    EXPECT_TRUE(sheet->IsBackClosable());
}

}  // namespace
