// Widget events: handlers before scripts, the host's notification lists, default actions,
// clicks as press plus release, click-through, block-all, sounds and focus links.

#include <gtest/gtest.h>

#include "tests/engine/ui/widget/widget_test_support.h"

namespace {

using widgettest::WidgetTest;

// Sends events and mouse input to a panel with two buttons and compares the exact sequence of what
// followed. Handlers and list subscribers write to the same log as the host's script and sound
// entries, so one vector shows the order across all of them. The fixture empties that log after
// loading, and tests empty it again between steps so that each comparison covers one action.
// Handlers keep bare pointers to their log entries, which must stay alive for as long as the
// handler can fire.
struct HandlerLog {
    std::vector<std::string>* log;
    std::string label;
};

// Returning true reports the event as handled. The user pointer must be a HandlerLog, as the cast
// is not checked.
bool RecordHandler(void* user, int32_t eventId, ui::UIWidget* widget) {
    auto* entry = static_cast<HandlerLog*>(user);
    entry->log->push_back("handler:" + entry->label + ":" + std::to_string(eventId));
    return true;
}

// Here the subscriber is the log vector itself, and the number given at subscription comes back at
// the end of the line, so "list:A:7" names widget A and user value 7.
void RecordNotify(ui::UIWidget* widget, void* subscriber, uint32_t user) {
    static_cast<std::vector<std::string>*>(subscriber)->push_back("list:" + widget->GetName() + ":" +
                                                                 std::to_string(user));
}

class WidgetEvents : public WidgetTest {
protected:
    // Two buttons side by side in a panel covering the left half of the screen.
    void SetUp() override {
        WidgetTest::SetUp();
        m_panel = LoadWidget(
            "{ Name = \"panel\", Pos = { 0, 0 }, Size = { 0.5, 1 }, Children = {"
            " { Name = \"A\", Pos = { 0, 0 }, Size = { 0.2, 0.2 }, lmb_click = \"ClickA()\","
            "   lmb_release = \"ReleaseA()\" },"
            " { Name = \"B\", Pos = { 0.3, 0 }, Size = { 0.2, 0.2 }, lmb_release = \"ReleaseB()\" } } }");
        m_host.log.clear();
        // The buttons are named in capitals; the lookup ignores case.
        a = m_panel->FindChild("a");
        b = m_panel->FindChild("b");
    }
    // A press and a release the way the manager routes them: the panel first, then the
    // pressed list is cleared.
    void Click(const math::Vec2& down, const math::Vec2& up) {
        // Button 0 goes down and up before the pressed list is cleared, since the release has to
        // find in that list which widget was pressed.
        m_panel->OnMouseDown(down, 0);
        m_panel->OnMouseUp(up, 0);
        m_host.ClearPressed(0);
    }

    std::unique_ptr<ui::UIWidget> m_panel;
    // Both pointers are borrowed from the panel's tree and are good only while the panel still has
    // the buttons.
    ui::UIWidget* a = nullptr;
    ui::UIWidget* b = nullptr;
};

TEST_F(WidgetEvents, HandlerWinsOverScriptAndFiresTheHostListAfterIt) {
    HandlerLog entry{&m_host.log, "A"};
    // The list for an event is found at 1 plus the event's id, so the offset has to be kept here
    // and when unsubscribing.
    m_host.GetNotifyList(1 + ui::kEventLmbClick).Subscribe(&m_host.log, &RecordNotify, 7);
    a->SetEventHandler(ui::kEventLmbClick, {&RecordHandler, &entry});
    EXPECT_TRUE(a->FireEvent(ui::kEventLmbClick));
    // The handler's line comes first, then the list's, and there is no script line: a handler
    // takes the place of the button's own script.
    EXPECT_EQ(m_host.log, (std::vector<std::string>{"handler:A:8", "list:A:7"}));

    m_host.log.clear();
    a->ClearEventHandlers(false);
    EXPECT_TRUE(a->FireEvent(ui::kEventLmbClick));
    // The subscription is still in place, yet no list line appears, so a script alone does not set
    // off the list.
    EXPECT_EQ(m_host.log, (std::vector<std::string>{"script:ClickA()"}));
    m_host.GetNotifyList(1 + ui::kEventLmbClick).Unsubscribe(&m_host.log);
}

TEST_F(WidgetEvents, EventWithoutHandlerOrScriptIsNotHandled) {
    // B has a release script only, so a click finds nothing to run and reports false.
    EXPECT_FALSE(b->FireEvent(ui::kEventLmbClick));
    EXPECT_FALSE(b->FireEvent(ui::kEventSelected));
    EXPECT_TRUE(m_host.log.empty());
}

TEST_F(WidgetEvents, ClickIsPressThenReleaseOnTheSameWidget) {
    Click({0.1f, 0.1f}, {0.1f, 0.1f});
    // The click script runs at the press; the sound and the release script follow when the button
    // comes up on the same widget.
    EXPECT_EQ(m_host.log, (std::vector<std::string>{"script:ClickA()", "sound:button_press", "script:ReleaseA()"}));
    EXPECT_EQ(m_host.GetFocusWidget(), a);

    m_host.log.clear();
    Click({0.1f, 0.1f}, {0.4f, 0.1f});  // pressed on A, released on B
    // Neither release script runs: A was pressed but not released on, and B was released on but
    // never pressed.
    EXPECT_EQ(m_host.log, (std::vector<std::string>{"script:ClickA()"}));
}

TEST_F(WidgetEvents, ImmediateModeFiresClickAndReleaseAtThePress) {
    m_host.SetReleaseMode(false);
    EXPECT_TRUE(m_panel->OnMouseDown({0.1f, 0.1f}, 0));
    // With release mode off the press does everything, and the sound comes after both scripts
    // instead of between them. The later release then has nothing left to handle.
    EXPECT_EQ(m_host.log, (std::vector<std::string>{"script:ClickA()", "script:ReleaseA()", "sound:button_press"}));
    m_host.log.clear();
    EXPECT_FALSE(m_panel->OnMouseUp({0.1f, 0.1f}, 0));
    EXPECT_TRUE(m_host.log.empty());
}

TEST_F(WidgetEvents, ClickThroughLetsTheWidgetBelowTakeTheClick) {
    // C lies over A (added later, so drawn on top and asked first).
    ui::UIWidget* c = AddChild(*m_panel, "C", {0.0f, 0.0f}, {0.2f, 0.2f});
    c->SetEventScript(ui::kEventLmbClick, "ClickC()");
    EXPECT_TRUE(m_panel->OnMouseDown({0.1f, 0.1f}, 0));
    EXPECT_EQ(m_host.log, (std::vector<std::string>{"script:ClickC()"}));

    m_host.log.clear();
    // The first press was never released, so its record is removed by hand before the second one.
    m_host.ClearPressed(0);
    c->SetClickThrough(true);
    m_panel->OnMouseDown({0.1f, 0.1f}, 0);
    // C still runs its own script first; click-through only lets the press go on to A afterwards.
    EXPECT_EQ(m_host.log, (std::vector<std::string>{"script:ClickC()", "script:ClickA()"}));
}

TEST_F(WidgetEvents, BlockAllAnswersForAnUnhandledPress) {
    // This point is in the panel, which is 0.5 wide, but below both buttons, which end at a height
    // of 0.2.
    EXPECT_FALSE(m_panel->OnMouseDown({0.45f, 0.9f}, 0));
    m_panel->SetBlockAll(true);
    EXPECT_TRUE(m_panel->OnMouseDown({0.45f, 0.9f}, 0));
    EXPECT_TRUE(m_panel->IsInteractive());
}

TEST_F(WidgetEvents, InactiveOrHiddenWidgetsTakeNoInput) {
    a->SetActive(false);
    EXPECT_FALSE(m_panel->OnMouseDown({0.1f, 0.1f}, 0));
    // Made active again so that the next check depends on hiding alone.
    a->SetActive(true);
    a->Hide();
    EXPECT_FALSE(m_panel->OnMouseDown({0.1f, 0.1f}, 0));
    EXPECT_TRUE(m_host.log.empty());
}

TEST_F(WidgetEvents, OverSoundOnlyForOverImageOrHandledMouseOver) {
    Gfx().AddPicture("pics/over.png", 10, 10);
    b->SetStateImage(1, "pics/over.png");
    m_host.log.clear();
    // A has neither an over image nor a mouse_over script; B has the image.
    m_panel->OnMouseMove({0.9f, 0.9f}, {0.1f, 0.1f});
    EXPECT_FALSE(m_panel->ProcessMouseOver(true));
    // The first position is the old one and the second the new, so this move leaves A and enters
    // B.
    m_panel->OnMouseMove({0.1f, 0.1f}, {0.4f, 0.1f});
    EXPECT_TRUE(m_panel->ProcessMouseOver(true));
    EXPECT_EQ(m_host.log, (std::vector<std::string>{"sound:button_over"}));
    EXPECT_EQ(b->GetMouseState(), 1);
    EXPECT_EQ(a->GetMouseState(), 0);
    EXPECT_TRUE(a->HasLeft());
    EXPECT_TRUE(b->HasEntered());
}

TEST_F(WidgetEvents, MouseOverAndOffScriptsRunWithTheStateChange) {
    a->SetEventScript(ui::kEventMouseOver, "Over()");
    a->SetEventScript(ui::kEventMouseOff, "Off()");
    // Over() runs on the change from 0 to 1 and Off() on the return to 0; the change from 1 to 2
    // runs neither.
    a->SetMouseState(1);
    a->SetMouseState(2);
    a->SetMouseState(0);
    EXPECT_EQ(m_host.log, (std::vector<std::string>{"script:Over()", "script:Off()"}));
}

TEST_F(WidgetEvents, TextEnterRunsTheReleaseThroughASimulatedClick) {
    EXPECT_FALSE(a->FireEvent(ui::kEventTextEnter));  // no press recorded yet
    // Text entry acts as a release, and a release counts only for a widget in the pressed list, so
    // without this record the same event was refused above.
    m_host.AddPressed(0, a);
    EXPECT_TRUE(a->FireEvent(ui::kEventTextEnter));
    EXPECT_EQ(m_host.log, (std::vector<std::string>{"sound:button_press", "script:ReleaseA()"}));
}

TEST_F(WidgetEvents, FocusLinksMoveAlongNextAndBack) {
    a->SetNext("B");
    // Linking fills in the way back: A names B as next, so B gets A as its back link, which the
    // left key then follows.
    m_panel->LinkAfterLoad();
    EXPECT_EQ(b->GetBackLink(), "A");
    EXPECT_TRUE(a->FireEvent(ui::kEventTabKey));
    EXPECT_EQ(m_host.GetFocusWidget(), b);
    EXPECT_TRUE(b->FireEvent(ui::kEventLeftKey));
    EXPECT_EQ(m_host.GetFocusWidget(), a);

    // A link naming no widget changes nothing but still counts as handled.
    m_host.SetFocusWidget(nullptr);
    b->SetNext("nowhere");
    EXPECT_TRUE(b->FireEvent(ui::kEventTabKey));
    EXPECT_EQ(m_host.GetFocusWidget(), nullptr);
}

TEST_F(WidgetEvents, DestroyedWidgetIsReportedAndForgotten) {
    m_host.GetNotifyList(ui::WidgetHost::kNotifyDestroyed).Subscribe(&m_host.log, &RecordNotify, 0);
    m_host.SetFocusWidget(b);
    // Once removed, the child belongs to the test, which deletes it. Its destruction makes the
    // host drop the focus and tell the subscribers while the name can still be read. The fixture's
    // pointer b must not be used after this.
    m_panel->RemoveChild(b);
    delete b;
    EXPECT_EQ(m_host.GetFocusWidget(), nullptr);
    EXPECT_EQ(m_host.log, (std::vector<std::string>{"list:B:0"}));
    m_host.GetNotifyList(ui::WidgetHost::kNotifyDestroyed).Unsubscribe(&m_host.log);
}

}  // namespace
