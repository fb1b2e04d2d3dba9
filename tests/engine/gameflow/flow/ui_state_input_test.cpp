// A UI state's input: navigation between chosen widgets and the back key through the
// game-flow manager's UI events, and the keyboard, mouse and gesture faces that pass what
// the UI does not take to the scene.

#include "engine/gameflow/flow/ui_state.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/ui/input/modifier_keys.h"
#include "tests/engine/gameflow/flow/ui_state_test_support.h"

namespace ui_state_input_test {

using uistatetest::Journal;
using uistatetest::TestState;
using uistatetest::UIStateTest;

// The scene writes a key's code in decimal into the journal, so these values return as text in the
// expected entries: kEscape gives "scene:key:27" and kKeyA, which is 65, gives "scene:key:65".
constexpr uint32_t kEscape = 27;
constexpr uint32_t kEnter = 13;
constexpr uint32_t kKeyS = 'S';
constexpr uint32_t kKeyA = 'A';

// Fills in just the code and the down flag; the other members of KeyState keep their defaults.
// Modifiers are not part of it: the Ctrl+Alt+S test sets them through m_input.
input::KeyState Key(uint32_t code) {
    input::KeyState key;
    key.key = code;
    key.down = true;
    return key;
}

// Enters a state with four widgets of which A, B and C are on the navigation list and Outside is
// not, so the tests can send the focus both along the list and off it.
class UIStateNavigation : public UIStateTest {
protected:
    void SetUp() override {
        UIStateTest::SetUp();
        // The panel file has to exist before MakeState, because the state loads its panel while it
        // is being built and GetWidget below needs the result.
        WritePanel("ui/menu.ui", "Menu",
                   R"lua({ Name = "A", Pos = { 0.1, 0.1 }, Size = { 0.1, 0.1 }, Next = "C" },
                      { Name = "B", Pos = { 0.1, 0.3 }, Size = { 0.1, 0.1 } },
                      { Name = "C", Pos = { 0.1, 0.5 }, Size = { 0.1, 0.1 }, Next = "Outside" },
                      { Name = "Outside", Pos = { 0.5, 0.5 }, Size = { 0.1, 0.1 } })lua");
        state = Register("menu", MakeState("ui/menu.ui"));
        // The order of adding gives the indices the tests use: A is 0, B is 1, C is 2. It is done
        // before the jump because entering must already find a selection to focus.
        for (const char* name : {"A", "B", "C"}) state->AddNavigationWidget(state->GetWidget(name));
        Flow().JumpToState(state);
    }

    // Records the event on the widget and answers `handled`; `moveFocusTo` (when set) takes
    // the UI manager's focus during the event.
    void Listen(const std::string& name, int32_t eventId, bool handled, ui::UIWidget* moveFocusTo = nullptr) {
        // The widget's handler gets a pointer to the stored listener, so the listener has to be in
        // the container before its address is taken. A listener on B for the left mouse release
        // has the entry "B:lmb_release".
        listeners.push_back({this, name + ":" + ui::GetEventName(eventId), handled, moveFocusTo});
        state->GetWidget(name)->SetEventHandler(eventId, {&OnEvent, &listeners.back()});
    }

    // Gives "none" when nothing has the focus, so a lost focus fails as a readable text comparison
    // instead of a null dereference.
    std::string Focus() {
        ui::UIWidget* focus = UI().GetFocusWidget();
        return focus ? focus->GetName() : "none";
    }

    struct Listener {
        UIStateNavigation* test;
        std::string entry;
        bool handled;
        ui::UIWidget* moveFocusTo;
    };
    // The handler is a plain function with a user pointer, so the fixture is reached through the
    // Listener. The entry is written before the focus moves, and the return value tells the UI
    // whether the event was handled.
    static bool OnEvent(void* user, int32_t, ui::UIWidget*) {
        auto* listener = static_cast<Listener*>(user);
        listener->test->m_journal.push_back("event:" + listener->entry);
        if (listener->moveFocusTo) listener->test->UI().SetFocusWidget(listener->moveFocusTo);
        return listener->handled;
    }

    TestState* state = nullptr;
    // A deque keeps each listener where the widget's handler points.
    std::deque<Listener> listeners;
};

// Steps are counted modulo the three entries: 0 - 1 becomes 2 and 2 + 1 becomes 0. The last row
// has no step; the row before it left the focus on A, so finding B shows that the focus is brought
// to the selected widget even when the index stays put.
TEST_F(UIStateNavigation, EnteringFocusesTheSelectedWidgetAndStepsWrapAtBothEnds) {
    EXPECT_EQ(Focus(), "A") << "Init focuses the selected entry";
    struct Case {
        int32_t start;
        int32_t step;
        int32_t index;
        const char* focus;
    } cases[] = {
        {0, -1, 2, "C"},
        {2, 1, 0, "A"},
        {0, 1, 1, "B"},
        {1, -1, 0, "A"},
        {1, 0, 1, "B"},
    };
    for (const Case& c : cases) {
        state->SetNavigationIndex(c.start);
        // The first argument is the sideways direction, the second the step through the list and
        // the third the button; a zero means that part is not used.
        Flow().OnUIEvent(0, c.step, 0);
        EXPECT_EQ(state->GetNavigationIndex(), c.index) << c.start << " + " << c.step;
        EXPECT_EQ(Focus(), c.focus) << c.start << " + " << c.step;
    }
}

// A press is delivered as the release of the left mouse button, the event a click ends with.
// Sideways -1 and 1 become the left and right key events. The handlers take them without moving
// the focus, so B stays selected.
TEST_F(UIStateNavigation, PressAndSideKeysFireTheSelectedWidgetsEvents) {
    Listen("B", ui::kEventLmbRelease, true);
    Listen("B", ui::kEventLeftKey, true);
    Listen("B", ui::kEventRightKey, true);
    state->SetNavigationIndex(1);

    Flow().OnUIEvent(0, 0, gameflow::UIState::kNavigationPress);
    Flow().OnUIEvent(-1, 0, 0);
    Flow().OnUIEvent(1, 0, 0);
    EXPECT_EQ(Entries("event:"), (Journal{"event:B:lmb_release", "event:B:left_key", "event:B:right_key"}));
    EXPECT_EQ(Focus(), "B");
}

TEST_F(UIStateNavigation, TheSelectionFollowsAFocusMovedByTheEventOnlyInsideTheList) {
    // The right key follows each widget's own "Next" link: A to C, C to Outside; B has none.
    state->SetNavigationIndex(0);
    // A's link moves the focus to C during the event. C is entry 2 of the list, so the index goes
    // from 0 to 2 without passing B.
    Flow().OnUIEvent(1, 0, 0);
    EXPECT_EQ(state->GetNavigationIndex(), 2) << "C is in the list: the selection follows";
    EXPECT_EQ(Focus(), "C");

    // C's link leads to Outside, which has no index to follow. The selection stays at 2 and the
    // focus is put back on C, so the two still agree.
    Flow().OnUIEvent(1, 0, 0);
    EXPECT_EQ(state->GetNavigationIndex(), 2);
    EXPECT_EQ(Focus(), "C") << "a widget outside the list gives the focus back";

    // An event nobody handles stops the navigation; a handler may move the focus away.
    state->SetNavigationIndex(1);
    Flow().OnUIEvent(1, 0, 0);
    EXPECT_EQ(state->GetNavigationIndex(), 1);
    EXPECT_EQ(Focus(), "B");
    // Here the handler itself moves the focus, from B to A, and reports the event as handled. The
    // index then follows from 1 to 0 just as it does for a link.
    Listen("B", ui::kEventLeftKey, true, state->GetWidget("A"));
    Flow().OnUIEvent(-1, 0, 0);
    EXPECT_EQ(state->GetNavigationIndex(), 0);
    EXPECT_EQ(Focus(), "A");
}

TEST_F(UIStateNavigation, TheBackButtonGoesToTheBackStateOnlyWhenOneIsSet) {
    WritePanel("ui/map.ui", "Map");
    TestState* map = Register("map", MakeState("ui/map.ui"));

    Flow().OnUIEvent(0, 0, gameflow::UIState::kNavigationBack);
    // The frame gives a requested change the chance to happen; without it the check would pass
    // even if the button had asked for one.
    Frame();
    EXPECT_EQ(Flow().GetCurrent(), state) << "no back state: nothing happens";

    state->SetBackState("map");
    Flow().OnUIEvent(0, 0, gameflow::UIState::kNavigationBack);
    // The button only makes the request: the target, looked up by its registered name, is pending
    // until the next frame makes it current.
    EXPECT_EQ(Flow().GetPending(), map);
    Frame();
    EXPECT_EQ(Flow().GetCurrent(), map);
}

// Escape and Enter are offered to the popups first and reach the scene when the popups leave them.
// Other keys skip the popups, so 'A' arrives even with popupTakes set. With the console open not
// even the popups are asked, hence the empty journal for Escape.
TEST_F(UIStateTest, KeysGoToThePopupsBackKeyThenTheSceneUnlessTheConsoleOrATextHasThem) {
    TestState* state = EnterMenu();
    struct Case {
        const char* what;
        uint32_t key;
        bool popupTakes;
        bool consoleOpen;
        bool sceneOff;
        Journal expected;
    } cases[] = {
        {"escape taken by a popup", kEscape, true, false, false, {"hooks:back:escape"}},
        {"escape left by the popups", kEscape, false, false, false, {"hooks:back:escape", "scene:key:27"}},
        {"enter taken by a popup", kEnter, true, false, false, {"hooks:back:enter"}},
        {"enter left by the popups", kEnter, false, false, false, {"hooks:back:enter", "scene:key:13"}},
        {"another key", kKeyA, true, false, false, {"scene:key:65"}},
        {"scene off", kKeyA, false, false, true, {}},
        {"console open", kEscape, true, true, false, {}},
    };
    for (const Case& c : cases) {
        m_hooks->popupTakesBackKey = c.popupTakes;
        m_hooks->consoleOpen = c.consoleOpen;
        state->SetSceneOff(c.sceneOff);
        m_journal.clear();
        state->OnKeyDown(Key(c.key));
        // Keeps just the back-key and scene-key entries, in their order, so that other journal
        // notes made during the key press do not disturb the comparison.
        Journal seen;
        for (const std::string& entry : m_journal)
            if (entry.rfind("hooks:back", 0) == 0 || entry.rfind("scene:key", 0) == 0) seen.push_back(entry);
        EXPECT_EQ(seen, c.expected) << c.what;
    }

    state->SetSceneOff(false);
    m_journal.clear();
    // The last row left the console open, and the held key still reaches the scene. The whole
    // journal is compared here, so this also shows that a held key leaves no popup entry.
    state->OnKeyHeld(Key(kKeyA));
    EXPECT_EQ(m_journal, (Journal{"scene:held:65"}));
}

// The first row meets the three conditions and each later row drops exactly one, so a tool that
// opens there points to the condition being ignored.
TEST_F(UIStateTest, CtrlAltSOpensTheScreenshotToolOnlyWhenCheatsAreAllowed) {
    TestState* state = EnterMenu();
    struct Case {
        const char* what;
        bool ctrl;
        bool alt;
        bool cheats;
        bool opens;
    } cases[] = {
        {"ctrl alt s", true, true, true, true},
        {"without alt", true, false, true, false},
        {"without ctrl", false, true, true, false},
        {"cheats not allowed", true, true, false, false},
    };
    for (const Case& c : cases) {
        // The modifiers are read from the system key state, not from the key event, so the
        // previous row's keys must be released first.
        m_input.systemKeysDown.clear();
        if (c.ctrl) m_input.systemKeysDown.insert(input::kVkLeftControl);
        if (c.alt) m_input.systemKeysDown.insert(input::kVkLeftAlt);
        m_hooks->cheatsAllowed = c.cheats;
        state->OnKeyDown(Key(kKeyS));
        EXPECT_EQ(state->HasScreenshotTool(), c.opens) << c.what;
        state->OnExit();  // closes the tool
        // Entering again gives the next row an active state without a tool; a tool left open would
        // make its check meaningless.
        state->OnEnter();
    }
    m_input.systemKeysDown.clear();
}

TEST_F(UIStateTest, TheSceneGetsThePointerOnlyAwayFromTheUI) {
    // The button covers 0.1 to 0.3 on both axes, in fractions of the screen, so (0.2, 0.2) lies on
    // it and (0.7, 0.7) lies outside.
    TestState* state = EnterMenu(
        R"lua({ Name = "Button", Pos = { 0.1, 0.1 }, Size = { 0.2, 0.2 }, lmb_release = "Note('button')" })lua");
    input::MouseButtonState left;
    left.button = input::kMouseLeft;
    left.down = true;
    input::MousePointer pointer;

    const math::Vec2 overButton(0.2f, 0.2f);
    const math::Vec2 away(0.7f, 0.7f);
    struct Case {
        const char* what;
        math::Vec2 point;
        bool sceneOff;
        Journal expected;
    } cases[] = {
        {"over the button", overButton, false, {}},
        {"away from the UI", away, false, {"scene:down:0.7,0.7", "scene:up:0.7,0.7", "scene:wheel:1@0.7,0.7"}},
        {"scene off", away, true, {}},
    };
    for (const Case& c : cases) {
        state->SetSceneOff(c.sceneOff);
        m_journal.clear();
        // The press takes its point as an argument while the release and the wheel read it from
        // the pointer, so both have to carry the same point.
        pointer.position = c.point;
        state->OnMouseDown(left, c.point, 0);
        state->OnMouseUp(left, pointer, 0);
        state->OnMouseWheel(1, pointer, 0);
        EXPECT_EQ(Entries("scene:"), c.expected) << c.what;
    }

    // Moves always reach a scene that is on; the pointer-0 forms are left to derived states.
    state->SetSceneOff(false);
    m_journal.clear();
    // The move starts over the button and is still passed on, with both its ends. The press after
    // it lies away from the UI, where the three-argument form would reach the scene, yet it adds
    // no entry.
    state->OnMouseMove(overButton, away, 0);
    state->OnMouseDown(left, away);
    EXPECT_EQ(Entries("scene:"), (Journal{"scene:move:0.2,0.2>0.7,0.7"}));
}

TEST_F(UIStateTest, GesturesBecomeMouseCallsUnlessAlreadyHandled) {
    TestState* state = EnterMenu();
    struct Case {
        const char* what;
        int32_t gesture;
        math::Vec2 point;
        int32_t flag;
        Journal expected;
    } cases[] = {
        {"down", gameflow::UIState::kGestureDown, {0.5f, 0.5f}, 0, {"scene:down:0.5,0.5"}},
        {"move from the last position", gameflow::UIState::kGestureMove, {0.6f, 0.5f}, 0, {"scene:move:0.5,0.5>0.6,0.5"}},
        {"up", gameflow::UIState::kGestureUp, {0.6f, 0.5f}, 0, {"scene:up:0.6,0.5"}},
        {"held", gameflow::UIState::kGestureHeld, {0.6f, 0.5f}, 0, {}},
        {"already handled", gameflow::UIState::kGestureDown, {0.5f, 0.5f}, 1, {}},
        {"unknown kind", 9, {0.5f, 0.5f}, 0, {}},
    };
    // The rows depend on their order: the move row starts from (0.5, 0.5) because the down row
    // before it left the last position there.
    for (const Case& c : cases) {
        m_journal.clear();
        state->OnGesture(c.gesture, c.point, c.flag);
        EXPECT_EQ(Entries("scene:"), c.expected) << c.what;
    }

    m_journal.clear();
    // The zoom amount becomes whole wheel steps by cutting off the fraction towards zero: 2.7
    // gives 2 and -1.5 gives -1, where rounding down would give -2.
    state->OnZoom(0.4f, 0.3f, 2.7f);
    state->OnZoom(0.4f, 0.3f, -1.5f);
    EXPECT_EQ(Entries("scene:"), (Journal{"scene:wheel:2@0.4,0.3", "scene:wheel:-1@0.4,0.3"}));
}

}  // namespace ui_state_input_test
