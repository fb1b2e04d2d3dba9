// The window's events: SDL events pushed onto the queue come out of PollEvent translated.
#include "platform/window/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/window/window_test_support.h"

namespace {

using platform::WindowEvent;
using platform::WindowEventKind;

// The function-local static makes the window on the first call and keeps it until the process
// ends, so the tests here share one focus and minimised state and one queue, and none may count on
// a fresh window.
platform::Window& EventWindow() {
    static std::unique_ptr<platform::Window> window = windowtest::CreateHiddenWindowOrAbort("event tests", 200, 100);
    return *window;
}

class WindowEvents : public ::testing::Test {
protected:
    // Drains what window creation or an earlier test left in the queue, so that Single and the
    // count checks see just what this test pushes.
    void SetUp() override { Poll(); }

    static uint32_t Id() { return EventWindow().GetId(); }

    // Every translated event waiting in the queue.
    static std::vector<WindowEvent> Poll() {
        std::vector<WindowEvent> events;
        // One event object is reused for the whole loop; push_back stores a copy, so the next
        // PollEvent cannot change what was collected.
        WindowEvent event;
        while (EventWindow().PollEvent(event)) events.push_back(event);
        return events;
    }

    // Taken by value because SDL_PushEvent wants a pointer to a non-const event. SDL copies it
    // into the queue, so it may die on return. The result is 1 when queued, 0 when a filter
    // dropped it and negative on an error, so a filtered event fails here too. A failed ASSERT
    // leaves only Push, and the test goes on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    static void PushKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = KMOD_NONE,
                        bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = Id();
        // The state has to agree with the event type, as it does in the events SDL makes itself.
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = keycode;
        e.key.keysym.mod = mod;
        Push(e);
    }

    static void PushWindowEvent(SDL_WindowEventID id, Sint32 data1 = 0, Sint32 data2 = 0, Uint32 windowId = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // SDL gives no window the id 0, so 0 can stand for "this window"; any other value
        // addresses the event elsewhere.
        e.window.windowID = windowId ? windowId : Id();
        e.window.event = static_cast<Uint8>(id);
        e.window.data1 = data1;
        e.window.data2 = data2;
        Push(e);
    }

    // The one event the queue holds now.
    static WindowEvent Single() {
        // Poll empties the queue, so when the count is wrong the surplus events are gone too and
        // do not disturb the next check. With none, a default event comes back, because front() on
        // an empty vector is undefined.
        const std::vector<WindowEvent> events = Poll();
        EXPECT_EQ(events.size(), 1u);
        return events.empty() ? WindowEvent{} : events.front();
    }
};

// The scancode is the key's physical place and the keycode is what the layout puts there. They are
// separate fields so that a case can make them disagree.
struct KeyCase {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    uint32_t virtualKey;
};

TEST_F(WindowEvents, KeysBecomeWindowsVirtualKeyCodes) {
    std::vector<KeyCase> cases = {
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8},  {SDL_SCANCODE_TAB, SDLK_TAB, 9},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 13},       {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 16},       {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 16},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 17},         {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 17},
        {SDL_SCANCODE_LALT, SDLK_LALT, 18},           {SDL_SCANCODE_RALT, SDLK_RALT, 18},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},       {SDL_SCANCODE_SPACE, SDLK_SPACE, 32},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 33},       {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 34},
        {SDL_SCANCODE_END, SDLK_END, 35},             {SDL_SCANCODE_HOME, SDLK_HOME, 36},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 37},           {SDL_SCANCODE_UP, SDLK_UP, 38},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 39},         {SDL_SCANCODE_DOWN, SDLK_DOWN, 40},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, 45},       {SDL_SCANCODE_DELETE, SDLK_DELETE, 46},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, 0x60},         {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0xC0},
        // Letters follow the layout: the key an AZERTY layout labels A, and a Cyrillic
        // layout's letter on the A key (by its place).
        {SDL_SCANCODE_Q, SDLK_a, 65},                 {SDL_SCANCODE_A, 0x0444, 65},
    };
    // SDL numbers the letters in sequence in both scancodes and keycodes: i = 25 gives
    // SDL_SCANCODE_Z, SDLK_z and 90.
    for (int i = 0; i < 26; ++i) {
        cases.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), SDLK_a + i, static_cast<uint32_t>(65 + i)});
    }
    // F1 to F12 are consecutive as well, so i = 11 gives F12 and 123.
    for (int i = 0; i < 12; ++i) {
        cases.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), SDLK_F1 + i, static_cast<uint32_t>(112 + i)});
    }
    // SDL's scancodes run 1 to 9 and then 0, while the virtual keys start at 0 with 48. The 0 key
    // therefore stands outside the loop, whose last step, i = 8, is the 9 key and 57.
    cases.push_back({SDL_SCANCODE_0, SDLK_0, 48});
    for (int i = 0; i < 9; ++i) {
        cases.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), SDLK_1 + i, static_cast<uint32_t>(49 + i)});
    }
    // Press and release are both queued before the poll, so their order is checked as well as
    // their codes.
    for (const KeyCase& c : cases) {
        PushKey(SDL_KEYDOWN, c.scancode, c.keycode);
        PushKey(SDL_KEYUP, c.scancode, c.keycode);
        const std::vector<WindowEvent> events = Poll();
        // Has to be an ASSERT: the lines below index events[0] and events[1].
        ASSERT_EQ(events.size(), 2u) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(events[0].kind, WindowEventKind::KeyDown);
        EXPECT_EQ(events[1].kind, WindowEventKind::KeyUp);
        EXPECT_EQ(events[0].virtualKey, c.virtualKey) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(events[1].virtualKey, c.virtualKey) << SDL_GetScancodeName(c.scancode);
    }
}

TEST_F(WindowEvents, KeysCarryModifiersAndRepeatsAndUnknownKeysAreDropped) {
    // Only the left Alt bit is set, and altDown must follow from that one side; the other two
    // flags must stay false.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true);
    const WindowEvent event = Single();
    EXPECT_EQ(event.virtualKey, 13u);
    EXPECT_TRUE(event.altDown);
    EXPECT_FALSE(event.ctrlDown);
    EXPECT_FALSE(event.shiftDown);
    EXPECT_TRUE(event.repeat);

    // Mixes a right-hand and a left-hand modifier, so either side has to count. PushKey's default
    // leaves repeat off.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_RCTRL | KMOD_LSHIFT);
    const WindowEvent shifted = Single();
    EXPECT_TRUE(shifted.ctrlDown);
    EXPECT_TRUE(shifted.shiftDown);
    EXPECT_FALSE(shifted.repeat);

    // Neither a key SDL cannot name nor one it names but the window does not translate may come
    // out as an event with a made-up code.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_MUTE, SDLK_MUTE);
    EXPECT_TRUE(Poll().empty());
}

TEST_F(WindowEvents, TextArrivesAsUtf16CodeUnits) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = Id();
    // The text is 1 + 2 + 2 + 4 = 9 bytes of UTF-8 and a terminator, which fits SDL's fixed
    // 32-byte array; a longer string would run past its end.
    std::strcpy(e.text.text, "a\xC3\xA9\xD0\x96\xF0\x9F\x98\x80");  // a, e acute, Zhe, a smiley
    Push(e);
    const WindowEvent event = Single();
    EXPECT_EQ(event.kind, WindowEventKind::Text);
    EXPECT_EQ(event.text, std::u16string(u"a\u00E9\u0416\xD83D\xDE00"));
}

TEST_F(WindowEvents, MouseEventsKeepClientPixelsAndNameTheButtons) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = Id();
    // Both coordinates lie outside the 200 by 100 client area, one of them negative, so clamping
    // or an unsigned conversion would show.
    move.motion.x = -15;
    move.motion.y = 230;
    Push(move);
    WindowEvent event = Single();
    EXPECT_EQ(event.kind, WindowEventKind::MouseMove);
    EXPECT_EQ(event.x, -15);
    EXPECT_EQ(event.y, 230);

    const struct {
        Uint8 sdlButton;
        // SDL counts left 1, middle 2, right 3, while the window's events count left 0, right 1,
        // middle 2. The mapping swaps two buttons, so subtracting one would not do.
        int32_t button;
    } buttons[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}};
    for (const auto& b : buttons) {
        for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event click{};
            click.type = type;
            click.button.windowID = Id();
            click.button.button = b.sdlButton;
            click.button.x = 7;
            click.button.y = 9;
            Push(click);
            event = Single();
            EXPECT_EQ(event.kind, type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::MouseButtonDown
                                                              : WindowEventKind::MouseButtonUp);
            EXPECT_EQ(event.button, b.button);
        }
    }
    SDL_Event side{};
    side.type = SDL_MOUSEBUTTONDOWN;
    side.button.windowID = Id();
    // The side buttons have no number in the window's events, so the press must vanish, not pass
    // for another button.
    side.button.button = SDL_BUTTON_X1;
    Push(side);
    EXPECT_TRUE(Poll().empty());
}

TEST_F(WindowEvents, WheelNotchesPointAwayFromThePlayer) {
    const struct {
        Sint32 y;
        Uint32 direction;
        // SDL reverses the sign when the direction is flipped, so the window has to turn it back:
        // 1 flipped becomes -1.
        int32_t expected;  // 0: no event
    } cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 1}, {-2, SDL_MOUSEWHEEL_NORMAL, -2}, {1, SDL_MOUSEWHEEL_FLIPPED, -1},
                 {0, SDL_MOUSEWHEEL_NORMAL, 0}};
    for (const auto& c : cases) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.windowID = Id();
        // The sideways movement is set in each case, so the case with y = 0 shows that scrolling
        // sideways alone makes no event.
        wheel.wheel.x = 3;
        wheel.wheel.y = c.y;
        wheel.wheel.direction = c.direction;
        Push(wheel);
        const std::vector<WindowEvent> events = Poll();
        if (c.expected == 0) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, WindowEventKind::MouseWheel);
        EXPECT_EQ(events[0].wheel, c.expected);
    }
}

TEST_F(WindowEvents, WindowEventsTrackFocusAndMinimising) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Single().kind, WindowEventKind::FocusGained);
    // Pushing an event does not change SDL's own record of the window, so this holds only if the
    // window keeps its focus state from the events it translates. Single has to poll first.
    EXPECT_TRUE(EventWindow().HasInputFocus());
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(Single().kind, WindowEventKind::Minimised);
    EXPECT_TRUE(EventWindow().IsMinimised());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(Single().kind, WindowEventKind::Restored);
    EXPECT_FALSE(EventWindow().IsMinimised());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Single().kind, WindowEventKind::FocusLost);
    EXPECT_FALSE(EventWindow().HasInputFocus());

    // The new size travels in data1 and data2 and comes out in x and y; the window itself is not
    // resized.
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    const WindowEvent resized = Single();
    EXPECT_EQ(resized.kind, WindowEventKind::Resized);
    EXPECT_EQ(resized.x, 640);
    EXPECT_EQ(resized.y, 480);
    PushWindowEvent(SDL_WINDOWEVENT_ENTER);
    EXPECT_EQ(Single().kind, WindowEventKind::MouseEnter);
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    EXPECT_EQ(Single().kind, WindowEventKind::MouseLeave);

    // Another window's events are not this window's.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0, Id() + 1000);
    // Focus was lost above, so a foreign focus event that slipped through would turn HasInputFocus
    // true again.
    EXPECT_TRUE(Poll().empty());
    EXPECT_FALSE(EventWindow().HasInputFocus());
}

TEST_F(WindowEvents, CloseRequestsDroppedFilesAndDisplayChanges) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(Single().kind, WindowEventKind::CloseRequest);
    // SDL_QUIT concerns the whole application and carries no window id, yet it must still come
    // through.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_EQ(Single().kind, WindowEventKind::QuitRequest);

    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.windowID = Id();
    // In SDL2 the receiver frees the dropped name with SDL_free, so it must come from SDL's
    // allocator; a literal would not do. The space, the # and the UTF-8 bytes must arrive
    // unchanged.
    drop.drop.file = SDL_strdup("/home/player/pictures/caf\xC3\xA9 #1.png");
    Push(drop);
    const WindowEvent dropped = Single();
    EXPECT_EQ(dropped.kind, WindowEventKind::FileDropped);
    EXPECT_EQ(dropped.file, "/home/player/pictures/caf\xC3\xA9 #1.png");

    SDL_Event display{};
    display.type = SDL_DISPLAYEVENT;
    display.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    Push(display);
    EXPECT_EQ(Single().kind, WindowEventKind::DisplayChanged);
}

TEST_F(WindowEvents, PostedEventsComeBackAsTheyWereGiven) {
    std::vector<WindowEvent> given;
    // Each fill sets just the fields its kind uses. The others keep their defaults, and the
    // comparison below covers them too, so a value leaking from one event into the next would
    // show.
    const auto add = [&given](WindowEventKind kind, auto&& fill) {
        WindowEvent event;
        event.kind = kind;
        fill(event);
        given.push_back(event);
    };
    for (uint32_t key : {8u, 13u, 18u, 27u, 37u, 46u, 65u, 90u, 48u, 115u, 121u}) {
        add(WindowEventKind::KeyDown, [key](WindowEvent& e) {
            e.virtualKey = key;
            e.altDown = key == 115;
            e.shiftDown = key == 65;
        });
    }
    add(WindowEventKind::KeyUp, [](WindowEvent& e) { e.virtualKey = 13; e.repeat = false; });
    add(WindowEventKind::KeyDown, [](WindowEvent& e) { e.virtualKey = 40; e.repeat = true; e.ctrlDown = true; });
    add(WindowEventKind::Text, [](WindowEvent& e) { e.text = u"\u00e9\U0001F600"; });
    add(WindowEventKind::MouseMove, [](WindowEvent& e) { e.x = -5; e.y = 70; });
    for (int32_t button : {0, 1, 2}) {
        add(WindowEventKind::MouseButtonDown, [button](WindowEvent& e) { e.button = button; e.x = 10; e.y = 20; });
        add(WindowEventKind::MouseButtonUp, [button](WindowEvent& e) { e.button = button; e.x = 11; e.y = 21; });
    }
    add(WindowEventKind::MouseWheel, [](WindowEvent& e) { e.wheel = -2; });
    // The order matters: FocusLost follows FocusGained and Restored follows Minimised, so the
    // window ends up neither focused nor minimised, as the check after the comparison expects.
    for (WindowEventKind kind : {WindowEventKind::MouseEnter, WindowEventKind::MouseLeave, WindowEventKind::FocusGained,
                                 WindowEventKind::FocusLost, WindowEventKind::Minimised, WindowEventKind::Restored,
                                 WindowEventKind::CloseRequest, WindowEventKind::QuitRequest,
                                 WindowEventKind::DisplayChanged}) {
        add(kind, [](WindowEvent&) {});
    }
    add(WindowEventKind::Resized, [](WindowEvent& e) { e.x = 300; e.y = 200; });
    add(WindowEventKind::FileDropped, [](WindowEvent& e) { e.file = "/tmp/a b.png"; });

    // Everything is posted before the first poll, so the queue must also keep the order of events
    // of different kinds.
    for (const WindowEvent& event : given) ASSERT_TRUE(EventWindow().PostEvent(event)) << int(event.kind);
    const std::vector<WindowEvent> back = Poll();
    // Stops here on a lost or extra event, as the loop indexes both vectors with the same i.
    ASSERT_EQ(back.size(), given.size());
    for (size_t i = 0; i < given.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].kind, given[i].kind);
        EXPECT_EQ(back[i].virtualKey, given[i].virtualKey);
        EXPECT_EQ(back[i].altDown, given[i].altDown);
        EXPECT_EQ(back[i].ctrlDown, given[i].ctrlDown);
        EXPECT_EQ(back[i].shiftDown, given[i].shiftDown);
        EXPECT_EQ(back[i].repeat, given[i].repeat);
        EXPECT_EQ(back[i].text, given[i].text);
        EXPECT_EQ(back[i].x, given[i].x);
        EXPECT_EQ(back[i].y, given[i].y);
        EXPECT_EQ(back[i].button, given[i].button);
        EXPECT_EQ(back[i].wheel, given[i].wheel);
        EXPECT_EQ(back[i].file, given[i].file);
    }
    // The window follows the focus and minimised state it was told.
    EXPECT_FALSE(EventWindow().IsMinimised());

    WindowEvent noKey;
    noKey.virtualKey = 0xFF;  // a code no key has
    // The false result alone would not show that nothing was queued, hence the poll after it.
    EXPECT_FALSE(EventWindow().PostEvent(noKey));
    EXPECT_TRUE(Poll().empty());
}

}  // namespace
