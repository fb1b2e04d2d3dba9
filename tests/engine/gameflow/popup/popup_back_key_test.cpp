// The back key (Escape) on popups, pressed on the real keyboard and handed to the popup
// manager the way the UI state's key handler does; and the dim panel kept below the top
// popup.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/keyboard_listener.h"
#include "tests/support/gameflow/popup_test_support.h"

namespace popup_back_key_test {

using popuptest::PopupTest;
using Entries = std::vector<std::string>;

constexpr uint32_t kKeyEscape = 0x1B;

// Stands for the UI state: Escape goes to the popup manager's back key.
class BackKeyListener : public input::KeyboardListener {
public:
    // The fixture may rebuild its manager: the listener follows it.
    explicit BackKeyListener(std::unique_ptr<gameflow::UIPopupManager>& popups) : m_popups(popups) {}
    void OnKeyDown(const input::KeyState& key) override {
        // False makes this a real press and not a query. Each Escape adds one answer and other
        // keys add none, so the last element belongs to the latest press.
        if (key.key == kKeyEscape) answers.push_back(m_popups->HandleBackKey(false));
    }
    std::vector<bool> answers;

private:
    std::unique_ptr<gameflow::UIPopupManager>& m_popups;
};

class PopupBackKey : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The keyboard is one instance shared by the whole process. It is reset before and after
        // each test so that key state does not carry over, and the listener is created after the
        // first reset.
        input::Keyboard::GetInstance().Reset();
        m_listener = std::make_unique<BackKeyListener>(m_popups);
        WritePanel("alpha", "Alpha");
        WritePanel("beta", "Beta");
        WritePanel("gamma", "Gamma");
        // All three popups are registered as back-closable but not opened. A test that needs one
        // without the flag has to start from a new manager.
        for (const char* name : {"alpha", "beta", "gamma"}) {
            gameflow::UIPopupManager::PopupDesc desc;
            desc.file = std::string("ui/") + name + ".ui";
            desc.flags = gameflow::UIPopupManager::kFlagBackClosable;
            ASSERT_NE(Popups().RegisterPopup(&desc), nullptr);
        }
    }
    void TearDown() override {
        // The listener refers to the fixture's manager pointer, so it goes before the base class
        // tears the fixture down.
        m_listener.reset();
        input::Keyboard::GetInstance().Reset();
        PopupTest::TearDown();
    }
    // Escape down and up; the manager's answer.
    bool Escape() {
        input::Keyboard::GetInstance().OnKeyDown(kKeyEscape);
        input::Keyboard::GetInstance().OnKeyUp(kKeyEscape);
        // A press that reached no listener also gives false, the same as one the manager did not
        // take.
        return !m_listener->answers.empty() && m_listener->answers.back();
    }
    // Sorting makes the result independent of the order in which the manager holds its popups.
    // Stacking order is checked through VisiblePanels instead.
    Entries OpenPopups() {
        Entries names;
        for (const auto& popup : Popups().GetPopups())
            if (popup->IsOpen()) names.push_back(popup->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<BackKeyListener> m_listener;
};

// Beta was started last and so is on top: the first press closes it, the second closes Alpha. A
// press only asks for the close, and the Frame after it carries it out.
TEST_F(PopupBackKey, EscapeClosesTheTopmostBackClosablePopupOneAtATime) {
    Popups().SetBackKeyCloses(true);
    Popups().StartPopup("alpha");
    Popups().StartPopup("beta");
    Frame();
    ASSERT_EQ(OpenPopups(), (Entries{"Alpha", "Beta"}));

    EXPECT_TRUE(Escape());
    Frame();
    EXPECT_EQ(OpenPopups(), (Entries{"Alpha"}));
    EXPECT_TRUE(Escape());
    Frame();
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_FALSE(Escape());  // nothing left: the key goes on to the state
}

TEST_F(PopupBackKey, TheFocusPopupIsPreferredOverTheTopmost) {
    Popups().SetBackKeyCloses(true);
    // The last argument makes alpha the focus popup. Beta starts later and would otherwise be on
    // top, so Escape closing Alpha shows that focus wins over start order. Closing it also clears
    // the focus.
    Popups().StartPopup("alpha", 0, 0, false, true);
    Popups().StartPopup("beta");
    Frame();
    EXPECT_EQ(Popups().GetFocusPopup()->GetName(), "Alpha");
    EXPECT_EQ(VisiblePanels().back(), "Alpha");  // the focus popup is kept on top
    EXPECT_TRUE(Escape());
    Frame();
    EXPECT_EQ(OpenPopups(), (Entries{"Beta"}));
    EXPECT_EQ(Popups().GetFocusPopup(), nullptr);
}

// The answer and the closing are separate results: with the switch off the key is consumed, yet
// the popup stays open. Force closes it even then.
TEST_F(PopupBackKey, WhoAnswersTheKeyAndWhetherItCloses) {
    struct Case {
        const char* what;
        bool backKeyCloses;
        bool force;
        bool gammaOnTop;  // gamma is not back-closable here
        bool expectedAnswer;
        Entries expectedOpen;
    };
    const Case cases[] = {
        {"switch off: consumed, stays", false, false, false, true, {"Alpha"}},
        {"switch on: closes", true, false, false, true, {}},
        {"forced: closes", false, true, false, true, {}},
        {"top not back-closable: not consumed", true, false, true, false, {"Alpha", "Gamma"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Popups().Clear();
        // A new manager drops the registrations from SetUp. Only alpha is registered again below,
        // which is why gamma lacks the back-closable flag here.
        MakeManager();
        gameflow::UIPopupManager::PopupDesc desc;
        desc.file = "ui/alpha.ui";
        desc.flags = gameflow::UIPopupManager::kFlagBackClosable;
        Popups().RegisterPopup(&desc);
        Popups().SetBackKeyCloses(c.backKeyCloses);
        Popups().StartPopup("alpha");
        Frame();
        if (c.gammaOnTop) {
            Popups().StartPopup("gamma");
            Frame();
        }
        // The manager is called directly because the listener never passes force.
        EXPECT_EQ(Popups().HandleBackKey(false, nullptr, c.force), c.expectedAnswer);
        Frame();
        EXPECT_EQ(OpenPopups(), c.expectedOpen);
        // Some cases leave popups open; they are hidden here so that the next case starts with
        // none showing.
        for (const auto& popup : Popups().GetPopups()) popup->HideNow();
    }
}

TEST_F(PopupBackKey, AQueryNamesTheCandidateWithoutClosingAndAnAnimatingPopupOnlyConsumesTheKey) {
    m_appRunning = true;
    UseAnimations(R"(
StartAnimations = { "fade" }
fade = { { Duration = 0.5, XFade = { 0, 1 } } }
)");
    gameflow::UIPopupManager::PopupDesc desc;
    desc.file = "ui/alpha.ui";
    desc.flags = gameflow::UIPopupManager::kFlagBackClosable;
    // UseAnimations may have rebuilt the manager, so the popup is registered after it, and the
    // switch is set after it too.
    Popups().RegisterPopup(&desc);
    Popups().SetBackKeyCloses(true);

    Popups().StartPopup("alpha");
    EXPECT_TRUE(Escape());  // an open request is pending: the key is taken
    Frame();
    gameflow::UIPopup* candidate = nullptr;
    // For the same animating popup a query and a press answer differently: the query returns false
    // and names nobody, while the press below returns true and closes nothing.
    EXPECT_FALSE(Popups().HandleBackKey(true, &candidate));
    EXPECT_EQ(candidate, nullptr);  // animating
    EXPECT_TRUE(Escape());
    Frame();
    // Two presses have been taken by now, one while the open was pending and one during the
    // animation, and neither closed the popup.
    EXPECT_EQ(OpenPopups(), (Entries{"Alpha"}));

    SettleMovers();
    // Once the fade is over, the same query finds its candidate.
    EXPECT_TRUE(Popups().HandleBackKey(true, &candidate));
    ASSERT_NE(candidate, nullptr);
    EXPECT_EQ(candidate->GetName(), "Alpha");
    Frame();
    EXPECT_EQ(OpenPopups(), (Entries{"Alpha"}));  // a query closes nothing
}

TEST_F(PopupBackKey, ABackWidgetAnswersInsteadOfAPlainClose) {
    WritePanel("delta", "Delta", R"({ Name = "Cancel", Pos = { 0.4, 0.4 }, Size = { 0.2, 0.1 } })");
    gameflow::UIPopupManager::PopupDesc desc;
    desc.file = "ui/delta.ui";
    desc.backWidgetName = "Cancel";
    desc.flags = gameflow::UIPopupManager::kFlagBackWidget;
    gameflow::UIPopup* popup = Popups().RegisterPopup(&desc);
    ASSERT_NE(popup, nullptr);
    int cancels = 0;
    // The back key reaches the handler registered for a mouse release on the named widget, as if
    // it had been clicked. The lambda captures nothing and gets the counter through the user
    // pointer, so cancels has to live as long as the handler can be called.
    popup->SetWidgetHandler("Cancel", {[](void* user, int32_t, ui::UIWidget*) {
                                           ++*static_cast<int*>(user);
                                           return true;  // handled: the popup stays
                                       },
                                       &cancels},
                            ui::kEventLmbRelease);
    Popups().SetBackKeyCloses(true);
    Popups().StartPopup("delta");
    Frame();
    EXPECT_TRUE(Escape());
    Frame();
    // One press runs the handler once. Since it returned true, no close follows.
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(OpenPopups(), (Entries{"Delta"}));
}

// ---- Dim panel ----

class PopupDim : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        WritePanel("dim", "Dim");
        // Alpha gets a background child, named after the panel with "_bg" added, and a close
        // button. Beta has neither, which the blocking test relies on.
        WritePanel("alpha", "Alpha", R"({ Name = "Alpha_bg", Pos = { 0.3, 0.3 }, Size = { 0.4, 0.4 } },
            { Name = "closebutton", Pos = { 0.6, 0.3 }, Size = { 0.1, 0.1 } })");
        WritePanel("beta", "Beta");
        m_dim = UI().AddPanel("ui/dim.ui");
        ASSERT_NE(m_dim, nullptr);
        // The panel starts hidden, so a test that finds it visible knows that the manager showed
        // it.
        m_dim->SetVisible(false);
        Popups().SetDimPanel(m_dim);
        Popups().SetDimColor(0.0f, 0.0f, 0.0f, 0.6f);
        Popups().SetDimFadeTime(0.5f);
    }
    // Alpha is the top byte of the 32-bit colour. 0.6 corresponds to 0.6 * 255 = 153, and 153 /
    // 255 gives 0.6 again. One step of the byte is about 0.004, within the 0.01 the tests allow.
    float DimAlpha() const { return static_cast<float>((m_dim->GetColor() >> 24) & 0xFFu) / 255.0f; }

    // Not owned here: the pointer is good only until the UI manager removes its panels.
    ui::UIWidget* m_dim = nullptr;
};

TEST_F(PopupDim, TheDimPanelFadesInBelowTheTopPopupAndFadesOutWhenTheLastCloses) {
    Popups().StartPopup("alpha");
    Frame();
    EXPECT_EQ(VisiblePanels(), (Entries{"Dim", "Alpha"}));
    EXPECT_TRUE(m_dim->HasMovers());
    SettleMovers();
    EXPECT_NEAR(DimAlpha(), 0.6f, 0.01f);

    Popups().StartPopup("beta");
    Frame();
    // Panels are listed from bottom to top. There is one dim panel, and it moves up between the
    // two popups, so Alpha is now dimmed as well. When Beta closes it drops back below Alpha.
    EXPECT_EQ(VisiblePanels(), (Entries{"Alpha", "Dim", "Beta"}));

    Popups().ClosePopup("beta", 0, 0, true);
    Frame();
    EXPECT_EQ(VisiblePanels(), (Entries{"Dim", "Alpha"}));

    // The close button goes through the manager while a dim panel is configured.
    ClickWidget(Popups().FindPopup("alpha")->GetWidget("closebutton"));
    EXPECT_TRUE(Popups().IsClosePending("alpha"));
    Frame();
    // Alpha is gone at once, but the dim panel stays visible while it fades and is hidden only
    // when its movers have finished.
    EXPECT_EQ(VisiblePanels(), (Entries{"Dim"}));
    EXPECT_TRUE(m_dim->HasMovers());
    SettleMovers();
    EXPECT_FALSE(m_dim->IsVisible());
}

TEST_F(PopupDim, ImmediateOpensSetTheDimColourAtOnceAndNoDimPopupsLeaveItAlone) {
    gameflow::UIPopupManager::PopupDesc desc;
    desc.file = "ui/beta.ui";
    desc.flags = gameflow::UIPopupManager::kFlagNoDim;
    Popups().RegisterPopup(&desc);
    // The fourth argument opens the popup immediately. Beta carries the no-dim flag, so the panel
    // stays hidden although a popup is open.
    Popups().StartPopup("beta", 0, 0, true);
    Frame();
    EXPECT_FALSE(m_dim->IsVisible());

    Popups().StartPopup("alpha", 0, 0, true);
    Frame();
    EXPECT_TRUE(m_dim->IsVisible());
    // The fade time of 0.5 from SetUp is skipped for an immediate open: there are no movers, and
    // the colour is already at its full 0.6.
    EXPECT_FALSE(m_dim->HasMovers());
    EXPECT_NEAR(DimAlpha(), 0.6f, 0.01f);

    // This hides the panel on the next Frame even though Alpha, which wants it, is still open.
    Popups().SetHideDimPanel(true);
    Frame();
    EXPECT_FALSE(m_dim->IsVisible());
}

// The UI manager owns the dim panel and removes every panel after the popups are cleared
// (a game unloading): popups opened afterwards show without it and touch no freed widget.
TEST_F(PopupDim, ClearingForgetsTheDimPanelTheUiRemovesNext) {
    // Clear comes first, so the manager lets go of the panel while it still exists. After
    // RemoveAllPanels m_dim points to a removed widget, so the rest of the test asks the manager
    // and the UI instead.
    Popups().Clear();
    UI().RemoveAllPanels();
    EXPECT_EQ(Popups().GetDimPanel(), nullptr);
    ASSERT_NE(Popups().StartPopup("alpha"), nullptr);
    Frame();
    EXPECT_EQ(VisiblePanels(), (Entries{"Alpha"}));
    Popups().ClosePopup("alpha", 0, 0, true);
    Frame();
    EXPECT_EQ(VisiblePanels(), (Entries{}));
}

// With the switch on, opening moves the blocking from the panel to its background child, so
// Alpha_bg blocks while the panel itself does not.
TEST_F(PopupDim, WithBackKeyClosingTheBackgroundBlocksInsteadOfThePanel) {
    Popups().SetBackKeyCloses(true);
    gameflow::UIPopup* alpha = Popups().StartPopup("alpha");
    gameflow::UIPopup* beta = Popups().StartPopup("beta");
    Frame();
    EXPECT_FALSE(alpha->GetPanel()->IsBlockAll());
    EXPECT_TRUE(alpha->GetWidget("Alpha_bg")->IsBlockAll());
    EXPECT_FALSE(alpha->IsModal());  // moved once
    // Beta has no background child: nothing blocks.
    EXPECT_FALSE(beta->GetPanel()->IsBlockAll());

    // Turning the switch off does not bring the blocking back. Beta spent its modal setting on the
    // first opening, although it had no child to pass it to, so a second opening finds nothing
    // left to apply.
    Popups().SetBackKeyCloses(false);
    Popups().ClosePopup("beta", 0, 0, true);
    Frame();
    Popups().StartPopup("beta");
    Frame();
    EXPECT_FALSE(beta->GetPanel()->IsBlockAll());  // its modal byte was used up
}

}  // namespace popup_back_key_test
