// Popup open and close animations read from "infos/popup_anim.lua" and played with UI
// movers, and the per-popup transition objects that can replace them.

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

#include "engine/ui/movers/ui_mover.h"
#include "tests/support/gameflow/popup_test_support.h"
#include "tests/support/log_capture.h"

namespace popup_animations_test {

using popuptest::PopupTest;
using Entries = std::vector<std::string>;

// Entries come in two forms: StartAnimations lists the names of other entries, while EndAnimations
// holds its one step directly. Numbers and Empty are neither, so asking for them has to give an
// empty name.
constexpr const char* kAnimations = R"(
StartAnimations = { "drop", "rise" }
EndAnimations = { { Duration = 0.25, XFade = { 1, 0 } } }
Numbers = { 1, 2 }
Empty = {}
drop = {
    { Duration = 0.5, From = { 0, -1 }, To = { 0, 0 }, XFade = { 0, 1 }, Audio = "whoosh" },
    { Duration = 0.25 },
    { Duration = 0.25, To = { 0.1, 0 }, Anim = "ui/flash.png", PartSys = "sparkle.psi" },
}
rise = { { Duration = 0.5, From = { 0, 1 }, To = { 0, 0 } } }
nudge = { { Duration = 0.5, RelativePos = true, From = { 0, 0.5 }, To = { 0, 0 } } }
)";

// The first cast that fits wins, so a class derived from another in this chain has to be tested
// before its base. An unlisted type gives its runtime type name, which then shows up in the failed
// comparison.
std::string KindOf(const ui::UIMover& mover) {
    if (dynamic_cast<const ui::UIXFade*>(&mover)) return "fade";
    if (dynamic_cast<const ui::UIMove*>(&mover)) return "move";
    if (dynamic_cast<const ui::UISetImage*>(&mover)) return "image";
    if (dynamic_cast<const ui::UIHide*>(&mover)) return "hide";
    if (dynamic_cast<const ui::UIPart*>(&mover)) return "particles";
    return typeid(mover).name();
}

// Kinds keep the widget's own mover order, so comparing the result checks the sequence as well as
// the contents.
Entries MoverKinds(const ui::UIWidget& widget) {
    Entries kinds;
    for (const auto& mover : widget.GetMovers()) kinds.push_back(KindOf(*mover));
    return kinds;
}

class PopupAnimations : public PopupTest {
protected:
    // Popups animate only while the application counts as running, so the flag is switched on for
    // the whole fixture. One test below turns it off again to see the difference.
    void SetUp() override {
        PopupTest::SetUp();
        WritePanel("alpha", "Alpha");
        UseAnimations(kAnimations);
        m_appRunning = true;
    }
    gameflow::UIPopupAnimations& Animations() { return *m_animations; }
};

TEST_F(PopupAnimations, AnEntryNamesItsAnimationsOrIsOneItself) {
    struct Case {
        const char* entry;
        std::set<std::string> expected;
    };
    const Case cases[] = {
        {"StartAnimations", {"drop", "rise"}},
        {"EndAnimations", {"EndAnimations"}},
        {"drop", {"drop"}},
        {"Numbers", {""}},
        {"Empty", {""}},
        {"Missing", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::set<std::string> seen;
        // One call returns one name, so 64 results are gathered in a set. With an even random pick
        // between two names, the chance of missing one would be 2 / 2^64. The exact comparison
        // also catches a name that should not turn up.
        for (int i = 0; i < 64; ++i) seen.insert(Animations().GetAnimation(c.entry));
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(PopupAnimations, AMissingEntryIsLoggedAndAFileThatDoesNotLoadGivesNoAnimations) {
    {
        // The inner scope ends this capture before the second one starts, so the two never
        // overlap.
        testsupport::LogCapture log;
        EXPECT_EQ(Animations().GetAnimation("Nowhere"), "");
        EXPECT_TRUE(log.Contains("Unable to find Object Nowhere : Invalid script file"));
    }
    WriteFile("infos/popup_anim.lua", "StartAnimations = { ");  // does not compile
    testsupport::LogCapture log;
    // The broken text takes effect only when the file is loaded again, hence the new manager.
    MakeManager();
    EXPECT_FALSE(Animations().IsLoaded());
    EXPECT_EQ(Animations().GetAnimation("StartAnimations"), "");

    gameflow::UIPopup* popup = Popups().StartPopup("alpha");
    // The panel is moved away first, so that finding x at 0 afterwards proves that opening put it
    // back.
    popup->GetPanel()->SetPos({0.3f, 0.3f});
    Frame();
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(popup->IsAnimating());
    EXPECT_FLOAT_EQ(popup->GetPanel()->GetPos().x, 0.0f);  // put back in place at once
}

TEST_F(PopupAnimations, PlayBuildsMoversFromTheSteps) {
    ui::UIWidget* panel = UI().AddPanel("ui/alpha.ui");
    ASSERT_NE(panel, nullptr);
    // The last argument asks for a hide at the end. Here the mover list closes with one and the
    // panel ends up invisible; the nudge test passes false and its panel stays visible.
    Animations().Play(panel, "drop", 0.0f, true);

    // Step 1 starts the panel at From; step 2 moves nothing; step 3 goes on from where
    // step 1 ended.
    EXPECT_FLOAT_EQ(panel->GetPos().y, -1.0f);
    // Step 1 gives the fade and the first move, step 2 gives nothing, and step 3 gives particles,
    // image and the second move. The Audio of step 1 adds no mover.
    EXPECT_EQ(MoverKinds(*panel), (Entries{"fade", "move", "particles", "image", "move", "hide"}));
    // Index 0 is the fade of step 1 and index 4 the move of step 3, each with the duration of its
    // own step.
    EXPECT_FLOAT_EQ(panel->GetMovers()[0]->GetDuration().m_duration, 0.5f);
    EXPECT_FLOAT_EQ(panel->GetMovers()[4]->GetDuration().m_duration, 0.25f);

    SettleMovers();
    EXPECT_FLOAT_EQ(panel->GetPos().x, 0.1f);
    EXPECT_FLOAT_EQ(panel->GetPos().y, 0.0f);
    EXPECT_FALSE(panel->IsVisible());
}

// Both ends are added to the position at the time of Play: y starts at 0.1 + 0.5 = 0.6 and returns
// to 0.1 + 0 = 0.1. With absolute positions it would start at 0.5 and end at 0.
TEST_F(PopupAnimations, RelativePositionsAreOffsetsFromWhereThePanelIs) {
    ui::UIWidget* panel = UI().AddPanel("ui/alpha.ui");
    panel->SetPos({0.2f, 0.1f});
    Animations().Play(panel, "nudge", 0.0f, false);
    EXPECT_FLOAT_EQ(panel->GetPos().x, 0.2f);
    EXPECT_FLOAT_EQ(panel->GetPos().y, 0.6f);
    SettleMovers();
    EXPECT_FLOAT_EQ(panel->GetPos().y, 0.1f);
    EXPECT_TRUE(panel->IsVisible());
}

TEST_F(PopupAnimations, PopupsOpenWithAStartAnimationAndHideAtTheEndOfTheEndAnimation) {
    gameflow::UIPopup* popup = Popups().StartPopup("alpha");
    Popups().Tick(0.05f);
    EXPECT_TRUE(popup->IsAnimating());
    // Either list entry may have been picked: drop starts at y = -1 and rise at y = 1. The exact
    // comparison needs movers that have not advanced yet.
    const float startY = popup->GetPanel()->GetPos().y;
    EXPECT_TRUE(startY == -1.0f || startY == 1.0f) << startY;  // dropped or risen in
    SettleMovers();
    EXPECT_FLOAT_EQ(popup->GetPanel()->GetPos().y, 0.0f);

    Popups().ClosePopup("alpha");
    Frame();
    EXPECT_TRUE(popup->IsOpen());  // the end animation runs
    EXPECT_EQ(MoverKinds(*popup->GetPanel()), (Entries{"fade", "hide"}));
    // "closed" is reported while the end animation still runs, so this entry does not mean that
    // the popup is already hidden.
    EXPECT_EQ(m_journal.entries.back(), "closed:Alpha");
    SettleMovers();
    EXPECT_FALSE(popup->IsOpen());
}

// The lists belong to the shared animations object. A change made through one popup therefore
// shows in GetAnimation, which knows nothing of that popup.
TEST_F(PopupAnimations, ChangedListsHoldForEveryPopupUntilNamesAreAppendedAgain) {
    gameflow::UIPopup* popup = Popups().GetPopup("alpha", false, true);
    Animations().ClearAnimations("StartAnimations");
    EXPECT_EQ(Animations().GetAnimation("StartAnimations"), "");
    Popups().StartPopup("alpha");
    Frame();
    EXPECT_FALSE(popup->IsAnimating());
    popup->HideNow();

    Animations().AppendAnimations("StartAnimations", "rise");
    EXPECT_EQ(Animations().GetAnimation("StartAnimations"), "rise");
    // True adds to the list, so drop joins rise; false, further down, replaces the list and leaves
    // drop alone.
    popup->SetStartAnimations("drop", true);
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) seen.insert(Animations().GetAnimation("StartAnimations"));
    EXPECT_EQ(seen, (std::set<std::string>{"drop", "rise"}));
    popup->SetStartAnimations("drop", false);
    EXPECT_EQ(Animations().GetAnimation("StartAnimations"), "drop");

    // An entry the file does not have cannot be made.
    Animations().AppendAnimations("Invented", "drop");
    EXPECT_EQ(Animations().GetAnimation("Invented"), "");
}

// The script is the same one the animated tests use, so the missing animation is due to the flag
// alone.
TEST_F(PopupAnimations, WithoutARunningApplicationPopupsShowAndHideAtOnce) {
    m_appRunning = false;
    gameflow::UIPopup* popup = Popups().StartPopup("alpha");
    Frame();
    EXPECT_FALSE(popup->IsAnimating());
    Popups().ClosePopup("alpha");
    Frame();
    EXPECT_FALSE(popup->IsOpen());
}

// A transition that ends after a number of ticks.
class CountedTransition : public gameflow::UIPopupTransition {
public:
    CountedTransition(bool showing, int ticks) : UIPopupTransition(showing), m_left(ticks) {}
    void Tick(float, gameflow::UIPopup&) override { --m_left; }
    void Render(gameflow::UIPopup&) override { ++renders; }
    // Testing for zero or less keeps the transition done if it is ticked again, and makes one
    // built with 0 ticks done from the start.
    bool IsDone() const override { return m_left <= 0; }
    int renders = 0;

private:
    int m_left;
};

TEST_F(PopupAnimations, TransitionFactoriesReplaceTheAnimationsAndDecideTheEndVisibility) {
    // The script animations stay loaded and the application is running, so a panel without movers
    // shows that the factory takes precedence over them.
    Popups().SetOpenTransitionFactory([](gameflow::UIPopup&) { return std::make_unique<CountedTransition>(true, 2); });
    Popups().SetCloseTransitionFactory(
        [](gameflow::UIPopup&) { return std::make_unique<CountedTransition>(false, 2); });
    gameflow::UIPopup* popup = Popups().StartPopup("alpha");
    Frame();  // opens, then the transition's first tick
    ASSERT_NE(popup->GetTransition(), nullptr);
    EXPECT_TRUE(popup->IsAnimating());
    EXPECT_FALSE(popup->GetPanel()->HasMovers());  // no popup animation
    Popups().RenderTransitions();
    // The cast holds because the open factory above makes no other type.
    EXPECT_EQ(static_cast<CountedTransition*>(popup->GetTransition())->renders, 1);
    // The second tick takes the count from 1 to 0. The popup then lets go of the transition, so a
    // pointer to it must not be kept across frames.
    Frame();
    EXPECT_EQ(popup->GetTransition(), nullptr);
    EXPECT_TRUE(popup->GetPanel()->IsVisible());

    // Entries from the opening are dropped so that the comparison at the end sees the closing
    // alone.
    m_journal.entries.clear();
    Popups().ClosePopup("alpha");
    Frame();
    EXPECT_TRUE(popup->IsOpen());
    Frame();
    EXPECT_FALSE(popup->IsOpen());
    // Once when Hide runs, once when the closing transition ends.
    EXPECT_EQ(m_journal.entries, (Entries{"close-requested:Alpha", "closed:Alpha", "closed:Alpha"}));
}

}  // namespace popup_animations_test
