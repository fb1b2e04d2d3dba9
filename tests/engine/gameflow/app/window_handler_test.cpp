// The window handler inside a running application: events put on the window's queue, as the
// window system delivers them, go through the application's frame step and reach the
// keyboard and mouse states, the focus handling, the frame pacing and the application.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/time/clock.h"
#include "engine/gameflow/app/app_services.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/keyboard_listener.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/input/mouse_listener.h"
#include "platform/window/window.h"
#include "tests/support/gameflow/app_test_support.h"
#include "tests/support/log_capture.h"

namespace window_handler_test {

using apptest::AppTest;
using apptest::TestApp;
using apptest::TestHandler;
using platform::WindowEvent;
using platform::WindowEventKind;

// Each test posts window events and then runs a frame, since a posted event takes effect when the
// application ticks. The fixture makes the application in SetUp but leaves starting it to Open, so
// a test can first set switches on the application or its handler. Results are read from the
// handler, from the keyboard, mouse and audio singletons, or from recorders standing in for the
// application services. Singletons and registered services outlive one application, so tests put
// back what they changed. The size here is the one asked for; tests that compute positions ask the
// window for its real size.
constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;

WindowEvent Simple(WindowEventKind kind) {
    WindowEvent event;
    event.kind = kind;
    return event;
}

WindowEvent Key(WindowEventKind kind, uint32_t virtualKey, bool alt = false) {
    WindowEvent event = Simple(kind);
    event.virtualKey = virtualKey;
    event.altDown = alt;
    return event;
}

WindowEvent Pointer(WindowEventKind kind, int32_t x, int32_t y, int32_t button = 0) {
    WindowEvent event = Simple(kind);
    event.x = x;
    event.y = y;
    event.button = button;
    return event;
}

// Creating one is enough to receive characters: the tests make no call to register it.
class CharRecorder : public input::KeyboardListener {
public:
    void OnChar(uint32_t character) override { chars.push_back(character); }
    std::vector<uint32_t> chars;
};

class MouseRecorder : public input::MouseListener {
public:
    void OnMouseEnter(const input::MousePointer&) override { ++enters; }
    void OnMouseLeave(const input::MousePointer&) override { ++leaves; }
    int enters = 0;
    int leaves = 0;
};

class WindowHandlerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_app = MakeApp();
    }

    // The application may already be gone, as tests whose recorder or time source must outlive it
    // shut it down themselves. The keyboard is a singleton, so its keys are reset for the next
    // test.
    void TearDown() override {
        if (m_app) m_app->Shutdown();
        m_app.reset();
        input::Keyboard::GetInstance().Reset();
        AppTest::TearDown();
    }

    // Opens the window, starts the application and gives the window the focus.
    void Open() {
        // An ASSERT that fails here ends Open and not the test that called it.
        ASSERT_TRUE(Start(*m_app, kWidth, kHeight));
        Post(Simple(WindowEventKind::FocusGained));
        Frame();
        ASSERT_TRUE(Handler().IsFocused());
    }

    // A new application for the next case of a table.
    void Restart() {
        // Destroys the application, so references from App() or Handler() taken earlier are no
        // longer valid, and switches set on them have to be set again before Open.
        TearDown();
        SetUp();
    }

    TestApp& App() { return *m_app; }
    // The cast relies on MakeApp giving the application a TestHandler. The handler exists before
    // Open, which lets a test set its switches first.
    TestHandler& Handler() { return static_cast<TestHandler&>(*m_app->GetWindowHandler()); }
    // The client area in pixels (the display's when the window is fullscreen).
    void ClientSize(int32_t& width, int32_t& height) {
        // The size comes back through the parameters because ASSERT macros need a function that
        // returns void.
        Handler().GetWindow()->GetClientSize(width, height);
        ASSERT_GT(width, 0);
    }
    void Post(const WindowEvent& event) { ASSERT_TRUE(Handler().GetWindow()->PostEvent(event)) << int(event.kind); }
    // False means the main loop should end, as the close tests check.
    bool Frame() { return m_app->Tick(); }

    std::unique_ptr<TestApp> m_app;
};

TEST_F(WindowHandlerTest, FocusLossPausesTheAudioAndPacesByTheApplicationsChoice) {
    struct Case {
        bool pauseWhenInactive;
        uint32_t unfocusedSleep;  // ms
    };
    // Pausing when inactive stretches the unfocused sleep to 100 ms and makes the handler idle;
    // otherwise the frame keeps its 1 ms sleep.
    const Case cases[] = {{true, 100}, {false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pauseWhenInactive);
        // The address differs from the array's start for every case but the first, which uses the
        // application SetUp made.
        if (&c != cases) Restart();
        App().pauseWhenInactive = c.pauseWhenInactive;
        Open();
        audio::Audio::Instance().Init("", false);
        testsupport::LogCapture log;
        // The list of sleeps is static and carries over from earlier frames and applications. The
        // Frame that follows adds the entry that back() reads.
        TestHandler::Sleeps().clear();
        Frame();
        EXPECT_EQ(TestHandler::Sleeps().back(), 1u) << "a focused frame sleeps 1 ms";

        Post(Simple(WindowEventKind::FocusLost));
        EXPECT_TRUE(Frame());
        EXPECT_FALSE(Handler().IsFocused());
        EXPECT_TRUE(log.Contains("LOST_FOCUS in WindowHandlerWin32::Tick"));
        EXPECT_TRUE(audio::Audio::Instance().IsPaused()) << "no state declines the pause";
        EXPECT_EQ(TestHandler::Sleeps().back(), c.unfocusedSleep);
        EXPECT_EQ(Handler().IsIdle(), c.pauseWhenInactive);

        Post(Simple(WindowEventKind::FocusGained));
        Frame();
        EXPECT_TRUE(Handler().IsFocused());
        EXPECT_TRUE(log.Contains("GAINED FOCUS"));
        EXPECT_FALSE(audio::Audio::Instance().IsPaused());
        EXPECT_EQ(TestHandler::Sleeps().back(), 1u);
        EXPECT_FALSE(Handler().IsIdle());
        // The audio device was initialised by hand for this case, so it is freed before the next
        // one initialises it again.
        audio::Audio::Instance().Free();
    }
}

TEST_F(WindowHandlerTest, KeysReachTheKeyboardAsWindowsCodesOnlyWhileFocused) {
    Open();
    input::Keyboard& keyboard = input::Keyboard::GetInstance();
    // Backspace, Tab, Return, Escape, the arrows, Insert, Delete, letters, F1 and F10 (which
    // the window system treats as its own key).
    const uint32_t codes[] = {8, 9, 13, 27, 37, 38, 39, 40, 45, 46, 65, 67, 83, 112, 121};
    for (uint32_t code : codes) {
        SCOPED_TRACE(code);
        // Down and up go into separate frames so that the held state can be seen between them.
        Post(Key(WindowEventKind::KeyDown, code));
        Frame();
        EXPECT_TRUE(keyboard.IsKeyDown(code));
        Post(Key(WindowEventKind::KeyUp, code));
        Frame();
        EXPECT_FALSE(keyboard.IsKeyDown(code));
    }

    Post(Simple(WindowEventKind::FocusLost));
    // This frame takes in the focus loss first, so the key below arrives at a window that is
    // already unfocused.
    Frame();
    Post(Key(WindowEventKind::KeyDown, 'B'));
    Frame();
    EXPECT_FALSE(keyboard.IsKeyDown('B')) << "keys of an unfocused window are dropped";
}

TEST_F(WindowHandlerTest, TypedTextArrivesAsUtf16CodeUnits) {
    Open();
    CharRecorder recorder;
    WindowEvent text = Simple(WindowEventKind::Text);
    text.text = u"a\u00e9\u20ac\U0001F600";
    Post(text);
    Frame();
    // Four characters give five units. U+1F600 lies above 0xFFFF: less 0x10000 it is 0xF600, whose
    // upper ten bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
    EXPECT_EQ(recorder.chars, (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
}

TEST_F(WindowHandlerTest, MousePositionIsNormalisedClampedAndEntersOnce) {
    Open();
    int32_t width = 0, height = 0;
    ClientSize(width, height);
    MouseRecorder recorder;
    // Positions in eighths of the client area.
    struct Case {
        int32_t x, y;
        float nx, ny;
        bool inside;
    };
    // The order matters to the enter and leave counts below: inside, outside, outside, inside,
    // inside. The far corner {8, 8} still counts as inside.
    const Case cases[] = {
        {4, 4, 0.5f, 0.5f, true},
        {-1, 2, 0.0f, 0.25f, false},  // left of the client area
        {2, 9, 0.25f, 1.0f, false},   // below it
        {0, 0, 0.0f, 0.0f, true},
        {8, 8, 1.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Post(Pointer(WindowEventKind::MouseMove, c.x * width / 8, c.y * height / 8));
        Frame();
        EXPECT_FLOAT_EQ(Handler().GetMouseX(), c.nx);
        EXPECT_FLOAT_EQ(Handler().GetMouseY(), c.ny);
        EXPECT_EQ(Handler().IsMouseInside(), c.inside);
        // The raw position is not clamped: in a client area 320 wide, x = -1 gives -40 here while
        // the normalised value stays 0.
        EXPECT_EQ(Handler().GetRawMouseX(), c.x * width / 8);
    }
    EXPECT_EQ(recorder.leaves, 1) << "the two moves outside leave once";
    // The first move, to the middle, adds no enter: the pointer already counts as inside before
    // it.
    EXPECT_EQ(recorder.enters, 1) << "the return inside enters once";
    // The shared mouse state follows the handler; the last case left x at the right edge.
    EXPECT_FLOAT_EQ(input::Mouse::GetInstance().GetPosition().x, 1.0f);
}

TEST_F(WindowHandlerTest, LetterboxBarsAreTakenOutOfMousePositions) {
    Open();
    int32_t width = 0, height = 0;
    ClientSize(width, height);
    const float scale = graphics::Graphics::Instance()->GetDrawScale();
    // Bars of a tenth of the width on each side: the game area spans 1/10 to 9/10.
    graphics::Graphics::Instance()->SetLetterboxOffset(static_cast<int32_t>(width / 10 / scale), 0);
    // In that example 50 percent is pixel 160, and (160 - 32) / 256 = 0.5. Five percent is pixel
    // 16, on the bar, and clamps to 0. That case stays last because the inside check after the
    // loop reads its result.
    const std::pair<int32_t, float> cases[] = {{10, 0.0f}, {50, 0.5f}, {90, 1.0f}, {5, 0.0f}};
    for (const auto& [percent, expected] : cases) {
        SCOPED_TRACE(percent);
        Post(Pointer(WindowEventKind::MouseMove, width * percent / 100, height / 2));
        Frame();
        // The tolerance takes up the rounding of the bar and of the pointer position to whole
        // numbers.
        EXPECT_NEAR(Handler().GetMouseX(), expected, 0.01);
    }
    EXPECT_FALSE(Handler().IsMouseInside()) << "a point on the left bar lies outside the game area";
    graphics::Graphics::Instance()->SetLetterboxOffset(0, 0);
}

TEST_F(WindowHandlerTest, ButtonsAreHeldWhileDownAndLetGoWithTheFocus) {
    Open();
    input::Mouse& mouse = input::Mouse::GetInstance();
    Post(Pointer(WindowEventKind::MouseMove, 100, 100));
    Post(Pointer(WindowEventKind::MouseButtonDown, 100, 100, 0));
    Frame();
    // The held buttons form a bit mask with bit n for button n: button 0 gives 1, buttons 0 and 1
    // give 3, and button 1 alone gives 2.
    EXPECT_EQ(Handler().GetHeldButtons(), 1u);
    EXPECT_EQ(mouse.CountButtonsDown(), 1);
    Post(Pointer(WindowEventKind::MouseButtonDown, 100, 100, 1));
    Frame();
    EXPECT_EQ(Handler().GetHeldButtons(), 3u);
    Post(Pointer(WindowEventKind::MouseButtonUp, 100, 100, 0));
    Frame();
    EXPECT_EQ(Handler().GetHeldButtons(), 2u);
    EXPECT_EQ(mouse.CountButtonsDown(), 1);

    // The capture goes with the focus: the held button is released in the mouse state.
    Post(Simple(WindowEventKind::FocusLost));
    Frame();
    // Button 1 was still down and no button-up event was posted, so the focus loss alone has to
    // clear both the mask and the mouse state.
    EXPECT_EQ(Handler().GetHeldButtons(), 0u);
    EXPECT_EQ(mouse.CountButtonsDown(), 0);
}

TEST_F(WindowHandlerTest, AltEnterAsksForFullscreenAndAltAloneDoesNothing) {
    Open();
    input::Keyboard& keyboard = input::Keyboard::GetInstance();
    Post(Key(WindowEventKind::KeyDown, 18, true));
    Frame();
    EXPECT_EQ(App().fullscreenKeyCalls, 0);
    EXPECT_FALSE(keyboard.IsKeyDown(18)) << "Alt is the window system's key";

    WindowEvent enter = Key(WindowEventKind::KeyDown, 13, true);
    Post(enter);
    enter.repeat = true;  // held: no second switch
    // Both events are handled in the one frame below, so the count of 1 shows that the repeat was
    // ignored.
    Post(enter);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(App().fullscreenKeyCalls, 1);
    EXPECT_FALSE(keyboard.IsKeyDown(13)) << "Alt+Enter is not a key of the game";
}

TEST_F(WindowHandlerTest, CloseRequestsEndTheMainLoop) {
    struct Case {
        const char* name;
        std::vector<WindowEvent> events;
    };
    const Case cases[] = {
        {"Alt+F4", {Key(WindowEventKind::KeyDown, 115, true)}},
        {"close button", {Simple(WindowEventKind::CloseRequest)}},
    };
    // confirmsClose is not set here, so both ways of closing end the loop in the same frame
    // without a question.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) Restart();
        Open();
        testsupport::LogCapture log;
        for (const WindowEvent& event : c.events) Post(event);
        EXPECT_FALSE(Frame()) << log.Text();
        EXPECT_TRUE(App().IsQuitting());
    }
}

// Answers the close question as the popups' yes/no box would, and keeps what was asked.
class QuestionRecorder : public gameflow::AppServices {
public:
    // Keeps the callback instead of running it, so the test decides when the player answers.
    // Returning false tells the caller that no box opened.
    bool StartYesNo(const std::u16string& messageKey, std::function<void()> onYes) override {
        asked.push_back(messageKey);
        yes = std::move(onYes);
        return opens;
    }
    std::vector<std::u16string> asked;
    std::function<void()> yes;
    bool opens = true;
};

TEST_F(WindowHandlerTest, AGameThatConfirmsClosingAsksFirstButASystemQuitEndsAtOnce) {
    QuestionRecorder questions;
    gameflow::AppServices::SetInstance(&questions);
    Handler().confirmsClose = true;
    Open();

    // The close button asks; the game runs on until the player says yes.
    Post(Simple(WindowEventKind::CloseRequest));
    EXPECT_TRUE(Frame());
    ASSERT_EQ(questions.asked, std::vector<std::u16string>{u"QUIT_YES_NO"});
    EXPECT_FALSE(App().IsQuitting());
    // Calling an empty std::function throws, so the test stops here if no callback was handed
    // over.
    ASSERT_TRUE(questions.yes);
    questions.yes();
    // The answer came between two frames; the next frame reports the end of the loop.
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(App().IsQuitting());

    // A termination signal does not wait for an answer.
    Restart();
    // The new application is given the recorder again, and the old question is cleared so that the
    // empty check below covers this run alone.
    gameflow::AppServices::SetInstance(&questions);
    questions.asked.clear();
    Handler().confirmsClose = true;
    Open();
    Post(Simple(WindowEventKind::QuitRequest));
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(App().IsQuitting());
    EXPECT_TRUE(questions.asked.empty());

    // Without a box to ask in, closing is not refused.
    Restart();
    gameflow::AppServices::SetInstance(&questions);
    questions.opens = false;
    Handler().confirmsClose = true;
    Open();
    Post(Simple(WindowEventKind::CloseRequest));
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(App().IsQuitting());
    // The recorder is a local and ends with the test body, before TearDown shuts the application
    // down, so it must not stay registered.
    gameflow::AppServices::SetInstance(nullptr);
}

TEST_F(WindowHandlerTest, DroppedFilesReachTheHandler) {
    Open();
    WindowEvent drop = Simple(WindowEventKind::FileDropped);
    // The space in the path shows that the name arrives whole.
    drop.file = "/tmp/some folder/picture.png";
    Post(drop);
    Frame();
    EXPECT_EQ(Handler().droppedFiles, std::vector<std::string>{"/tmp/some folder/picture.png"});
}

// Records the step the current screen is given and the step the frame had.
class StepRecorder : public gameflow::AppServices {
public:
    // Records the step and then runs the base version, so the frame goes on as usual.
    bool TickGameFlow(float dt) override {
        frameSteps.push_back(dt);
        return AppServices::TickGameFlow(dt);
    }
    // Takes the place of the base version, so no real screen is ticked and the step it would have
    // had is kept.
    bool TickCurrentState(float dt) override {
        stateSteps.push_back(dt);
        return true;
    }
    std::vector<float> frameSteps;
    std::vector<float> stateSteps;
};

TEST_F(WindowHandlerTest, TheScreenGetsZeroStepsFor300msAfterTheFocusReturns) {
    double now = 100.0;
    util::Clock& clock = util::Clock::Instance();
    // The clock reads this local by reference, so the source has to be replaced before the test
    // ends. Init comes after it so that the clock starts from the test's time.
    clock.SetTimeSource([&now]() { return now; });
    clock.Init();
    StepRecorder recorder;
    gameflow::AppServices::SetInstance(&recorder);
    Open();

    now += 1.0;
    Post(Simple(WindowEventKind::FocusLost));
    Frame();
    now += 1.0;
    Post(Simple(WindowEventKind::FocusGained));
    Frame();  // the focus returns at this frame's clock time
    EXPECT_NEAR(gameflow::AppServices::GetFocusTime(), clock.GetTime(), 1e-3);

    struct Case {
        double after;  // seconds after the focus returned
        bool paused;
    };
    // The times rise, so each frame has a positive real step, such as 0.2 - 0.05 = 0.15 s for the
    // second. The 300 ms limit falls between 0.29 and 0.35.
    for (const Case& c : {Case{0.05, true}, Case{0.2, true}, Case{0.29, true}, Case{0.35, false}, Case{0.5, false}}) {
        SCOPED_TRACE(c.after);
        now = 102.0 + c.after;
        recorder.stateSteps.clear();
        recorder.frameSteps.clear();
        Frame();
        // A paused screen is still ticked once per frame, with a step of zero.
        ASSERT_EQ(recorder.stateSteps.size(), 1u);
        ASSERT_GT(recorder.frameSteps.back(), 0.0f) << "the frame itself keeps its real step";
        if (c.paused) {
            EXPECT_EQ(recorder.stateSteps.back(), 0.0f);
        } else {
            EXPECT_EQ(recorder.stateSteps.back(), recorder.frameSteps.back());
        }
    }
    // The application shuts down while the recorder and the test's time are still alive; TearDown
    // then finds no application. After that the services and the clock's source are put back.
    m_app->Shutdown();
    m_app.reset();
    gameflow::AppServices::SetInstance(nullptr);
    clock.SetTimeSource({});
    clock.Init();
}

TEST_F(WindowHandlerTest, AnIdleUnfocusedWindowPausesTheScreen) {
    StepRecorder recorder;
    gameflow::AppServices::SetInstance(&recorder);
    App().pauseWhenInactive = true;
    Open();
    // Moves the last focus return far into the past, so the zero step below comes from idling and
    // not from the 300 ms pause after a focus return.
    gameflow::AppServices::SetFocusTime(-100.0f);
    Post(Simple(WindowEventKind::FocusLost));
    Frame();  // paces the long pause: the window idles from here
    ASSERT_TRUE(Handler().IsIdle());
    recorder.stateSteps.clear();
    Frame();
    ASSERT_EQ(recorder.stateSteps.size(), 1u);
    EXPECT_EQ(recorder.stateSteps.back(), 0.0f);
    m_app->Shutdown();
    m_app.reset();
    gameflow::AppServices::SetInstance(nullptr);
}

}  // namespace window_handler_test
