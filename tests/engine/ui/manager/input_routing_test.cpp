// Input routed through the manager into real panels: top-down order, block all, click
// through, capture, drop-downs, drag and drop, keyboard focus, and input switched off.

#include <gtest/gtest.h>

#include "tests/support/ui/manager_test_support.h"

namespace {

using managertest::ManagerTest;

// The tests send presses, releases, drags and keys through the fixture and then read either the
// event log, whose entries are "Name:event" in the order they fired, or the manager's own state.
// LoadPanels comes first in each test: it stacks the two panels and listens to both buttons.
// Capture, the open drop-down, the dragged widget and the focus are all held by the manager, so a
// step can change where the next input goes. Tests with several phases clear the log between them
// where an exact list or an empty one is expected next.
constexpr uint32_t kKeyTab = 0x09;

// Two overlapping full-screen panels: "Lower" with a button at the top left, "Upper" with
// a button at the bottom right and whatever the test adds.
class InputRouting : public ManagerTest {
protected:
    // Lower is loaded before Upper, which leaves Upper on top. upperKeys is pasted in front of
    // Children, so it must end with a comma unless it is empty; upperChildren follows a comma, and
    // when it is empty the comma left over is valid in a Lua table. The method returns void
    // because the ASSERT macros need that.
    void LoadPanels(const std::string& upperKeys, const std::string& upperChildren = "") {
        m_lower = LoadPanel("ui/lower.ui", R"({ Type = "panel", Name = "Lower", Size = { 1, 1 }, Children = {
            { Name = "LowerButton", Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 } } } })");
        m_upper = LoadPanel("ui/upper.ui", "{ Type = \"panel\", Name = \"Upper\", Size = { 1, 1 }, " + upperKeys +
                                               " Children = { { Name = \"UpperButton\", Pos = { 0.6, 0.6 }, "
                                               "Size = { 0.2, 0.2 } }, " +
                                               upperChildren + " } }");
        ASSERT_NE(m_lower, nullptr);
        ASSERT_NE(m_upper, nullptr);
        ASSERT_EQ(Manager().GetTopPanel(false), m_upper);
        // Only these two events are logged for the buttons, so tests can compare the log with an
        // exact list.
        m_events.Listen(m_lower->FindChild("LowerButton"), {ui::kEventLmbClick, ui::kEventLmbRelease});
        m_events.Listen(m_upper->FindChild("UpperButton"), {ui::kEventLmbClick, ui::kEventLmbRelease});
    }

    // Null until LoadPanels has run. Nothing here deletes the panels.
    ui::UIWidget* m_lower = nullptr;
    ui::UIWidget* m_upper = nullptr;
};

TEST_F(InputRouting, ClicksReachTheWidgetUnderThePointerThroughPanelsWithoutBlockAll) {
    LoadPanels("");
    // The centre of LowerButton, which spans 0.1 to 0.3 both ways. Upper covers this point too but
    // has no widget there.
    Click({0.2f, 0.2f});
    EXPECT_EQ(m_events.Events(), (std::vector<std::string>{"LowerButton:lmb_click", "LowerButton:lmb_release"}));
    m_events.Clear();
    Click({0.7f, 0.7f});
    EXPECT_EQ(m_events.Events(), (std::vector<std::string>{"UpperButton:lmb_click", "UpperButton:lmb_release"}));
}

TEST_F(InputRouting, BlockAllKeepsClicksFromThePanelsBelowEvenWhereItHasNoWidget) {
    LoadPanels("BlockAll = 1,");
    Click({0.2f, 0.2f});
    EXPECT_TRUE(m_events.Events().empty());
    // The blocking panel still passes clicks to its own button.
    Click({0.7f, 0.7f});
    EXPECT_TRUE(m_events.Saw("UpperButton:lmb_release"));
}

TEST_F(InputRouting, AClickThroughWidgetFiresAndThePanelBelowStillGetsThePress) {
    LoadPanels("", R"({ Name = "Glass", Pos = { 0.0, 0.0 }, Size = { 0.5, 0.5 }, ClickThru = 1 })");
    m_events.Listen(m_upper->FindChild("Glass"), {ui::kEventLmbClick}, true);
    Press({0.2f, 0.2f});
    // The order matters: the upper widget fires first, then the press goes on down. There is no
    // release in the list because the test only presses.
    EXPECT_EQ(m_events.Events(), (std::vector<std::string>{"Glass:lmb_click", "LowerButton:lmb_click"}));
}

TEST_F(InputRouting, TheCaptureWidgetTakesEveryPressUntilReleased) {
    LoadPanels("");
    ui::UIWidget* upperButton = m_upper->FindChild("UpperButton");
    Manager().SetCaptureWidget(upperButton);
    Press({0.2f, 0.2f});  // over the lower button, but the capture misses it
    EXPECT_TRUE(m_events.Events().empty());
    Press({0.7f, 0.7f});
    EXPECT_EQ(m_events.Events(), (std::vector<std::string>{"UpperButton:lmb_click"}));
    Release({0.7f, 0.7f});
    EXPECT_TRUE(m_events.Saw("UpperButton:lmb_release"));
    EXPECT_EQ(Manager().GetCaptureWidget(), nullptr);  // the release ends the capture
    m_events.Clear();
    // The same point that the capture kept from LowerButton now reaches it.
    Click({0.2f, 0.2f});
    EXPECT_TRUE(m_events.Saw("LowerButton:lmb_release"));

    // Releasing another widget's capture changes nothing; hiding the holder gives it up.
    Manager().SetCaptureWidget(upperButton);
    // m_lower is not the holder, so the call must leave the capture alone.
    Manager().ReleaseCapture(m_lower);
    EXPECT_EQ(Manager().GetCaptureWidget(), upperButton);
    upperButton->SetVisible(false);
    EXPECT_EQ(Manager().GetCaptureWidget(), nullptr);
}

TEST_F(InputRouting, APressOutsideADropDownThatAskedToCloseOnlyClosesIt) {
    LoadPanels("");
    ui::UIWidget* dropDown = m_upper->FindChild("UpperButton");
    // UpperButton serves as the drop-down. The press at 0.2, 0.2 lies outside it and over
    // LowerButton, which would hear the press if it were not used up by the closing.
    Manager().SetOpenDropDown(dropDown);
    Manager().RequestDropDownClose(true);
    Press({0.2f, 0.2f});
    EXPECT_TRUE(m_events.Events().empty());
    EXPECT_EQ(Manager().GetOpenDropDown(), nullptr);
    // The same press again, now with no drop-down open, gets through.
    Press({0.2f, 0.2f});
    EXPECT_TRUE(m_events.Saw("LowerButton:lmb_click"));
}

TEST_F(InputRouting, AReleaseAwayFromThePressIsNoClick) {
    LoadPanels("");
    Press({0.2f, 0.2f});
    // The press was on LowerButton and the release is over UpperButton. Neither hears a release,
    // since both ends have to fall on the same widget.
    Release({0.7f, 0.7f});
    EXPECT_FALSE(m_events.Saw("UpperButton:lmb_release"));
    EXPECT_FALSE(m_events.Saw("LowerButton:lmb_release"));
}

TEST_F(InputRouting, ADropNobodyHandlesSendsTheWidgetBackToWhereItsDragBegan) {
    LoadPanels("", R"({ Name = "Token", Pos = { 0.1, 0.6 }, Size = { 0.1, 0.1 }, CanDrag = 1 })");
    ui::UIWidget* token = m_upper->FindChild("Token");
    const math::Vec2 start{0.15f, 0.65f};
    const math::Vec2 origin = token->GetPos();
    // A small move starts the drag. The origin checked below is the position before it, not the
    // one the pointer has already moved the token to.
    Drag(start, {0.16f, 0.66f});
    ASSERT_EQ(Manager().GetDragWidget(), token);
    EXPECT_NEAR(Manager().GetDragOrigin().x, origin.x, 1e-5);
    EXPECT_NEAR(Manager().GetDragOrigin().y, origin.y, 1e-5);
    Drag(start, {0.5f, 0.3f});
    // The pointer has gone 0.35 to the right of where it pressed, which takes the token from 0.1
    // to about 0.45.
    EXPECT_GT(token->GetPos().x, 0.4f);  // it follows the pointer
    Drop(start, {0.5f, 0.3f});
    EXPECT_EQ(Manager().GetDragWidget(), nullptr);
    EXPECT_NEAR(token->GetPos().x, origin.x, 1e-5);
    EXPECT_NEAR(token->GetPos().y, origin.y, 1e-5);

    // With a drop handler it stays where it was dropped.
    m_events.Listen(token, {ui::kEventDrop});
    const math::Vec2 again = token->GetCenter();
    // Starts the drag without moving, from the centre of the token in its restored place.
    Drag(again, again);
    Drag(again, {0.5f, 0.3f});
    Drop(again, {0.5f, 0.3f});
    EXPECT_TRUE(m_events.Saw("Token:drop"));
    EXPECT_GT(token->GetPos().x, 0.4f);
}

TEST_F(InputRouting, TheDraggedWidgetIsDrawnLastByTheManagerNotByItsPanel) {
    LoadPanels("", R"({ Name = "Token", Pos = { 0.1, 0.6 }, Size = { 0.1, 0.1 }, CanDrag = 1 })");
    Manager().Render({0.0f, 0.0f}, 1.0f);
    // The count without a drag is the measure: one less would mean the token was left out, one
    // more that it was drawn twice. No reset comes between the renders, so the test relies on
    // Render counting afresh.
    const int32_t normal = Manager().GetDrawnWidgets();
    Drag({0.15f, 0.65f}, {0.4f, 0.4f});
    Manager().Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(Manager().GetDrawnWidgets(), normal);  // skipped in its panel, drawn once on top
}

TEST_F(InputRouting, TabWhileEditingMovesTheTextFocusAlongTheNextLink) {
    LoadPanels("", R"({ Name = "First", Pos = { 0.0, 0.0 }, Size = { 0.3, 0.05 }, CanEdit = 1, Next = "Second" },
                      { Name = "Second", Pos = { 0.0, 0.1 }, Size = { 0.3, 0.05 }, CanEdit = 1 })");
    ui::UIWidget* first = m_upper->FindChild("First");
    ui::UIWidget* second = m_upper->FindChild("Second");

    Key(kKeyTab);  // nothing edited: nothing moves
    EXPECT_EQ(Manager().GetEditFocus(), nullptr);

    Manager().SetEditFocus(first);
    ASSERT_TRUE(Manager().IsEditingText());
    Key(kKeyTab);
    EXPECT_EQ(Manager().GetEditFocus(), second);
    // Compared by address: the text being edited has to change together with the focus.
    EXPECT_EQ(Manager().GetEditedText(), &second->GetTextBlock());

    Manager().SetEditFocus(nullptr);
    EXPECT_FALSE(Manager().IsEditingText());
}

TEST_F(InputRouting, TheFirstWidgetWithANextLinkTakesTheFocusOnTick) {
    LoadPanels("", R"({ Name = "Linked", Pos = { 0.0, 0.0 }, Size = { 0.3, 0.05 }, Next = "UpperButton" })");
    // The focus is taken during Tick, not while the panel loads. Linked is not editable, so this
    // is the widget focus and not the edit focus.
    Manager().Tick(0.016f);
    EXPECT_EQ(Manager().GetFocusWidget(), m_upper->FindChild("Linked"));
    m_upper->FindChild("Linked")->SetVisible(false);
    Manager().Tick(0.016f);
    // UpperButton has no Next link of its own, so with Linked hidden no widget is left to take the
    // focus.
    EXPECT_EQ(Manager().GetFocusWidget(), nullptr);
}

TEST_F(InputRouting, WithTheUIOrItsInputSwitchedOffNothingReachesAWidget) {
    LoadPanels("", R"({ Name = "Field", Pos = { 0.0, 0.0 }, Size = { 0.3, 0.05 }, CanEdit = 1 })");
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(mode);
        // Set while both switches are on, so that each round starts with a text being edited.
        Manager().SetEditFocus(m_upper->FindChild("Field"));
        if (mode == 0)
            Manager().SetEnabled(false);
        else
            Manager().SetInputEnabled(false);
        Click({0.7f, 0.7f});
        Click({0.2f, 0.2f});
        EXPECT_TRUE(m_events.Events().empty());
        EXPECT_FALSE(Manager().IsEditingText());
        EXPECT_EQ(Manager().WidgetAt({0.7f, 0.7f}, false, nullptr), nullptr);
        Manager().SetEnabled(true);
        Manager().SetInputEnabled(true);
    }
    // True without another SetEditFocus: switching off only suspends editing, and the focus is
    // still there afterwards.
    EXPECT_TRUE(Manager().IsEditingText());

    Manager().SetEnabled(false);
    // Cleared first, so that 0 shows the switched-off render added nothing.
    Manager().ResetDrawnWidgets();
    Manager().Render({0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(Manager().GetDrawnWidgets(), 0);
    EXPECT_FALSE(Manager().IsMouseOverUI({0.7f, 0.7f}));
}

TEST_F(InputRouting, WidgetAtFindsTheTopmostWidgetAndSkipsTheExcludedPanel) {
    LoadPanels("");
    EXPECT_EQ(Manager().WidgetAt({0.7f, 0.7f}, false, nullptr), m_upper->FindChild("UpperButton"));
    EXPECT_EQ(Manager().WidgetAt({0.2f, 0.2f}, false, m_upper), m_lower->FindChild("LowerButton"));
    // This point misses both buttons. With the flag false the panel itself is an answer; with true
    // it is not, and the result is null.
    EXPECT_EQ(Manager().WidgetAt({0.95f, 0.05f}, false, nullptr), m_upper);  // only the panel is hit
    EXPECT_EQ(Manager().WidgetAt({0.95f, 0.05f}, true, nullptr), nullptr);
    // Over the UI means over something interactive.
    EXPECT_FALSE(Manager().IsMouseOverUI({0.95f, 0.05f}));
    // Block all on the button makes it count as interactive, while the bare panel above does not.
    m_upper->FindChild("UpperButton")->SetBlockAll(true);
    EXPECT_TRUE(Manager().IsMouseOverUI({0.7f, 0.7f}));
}

}  // namespace
