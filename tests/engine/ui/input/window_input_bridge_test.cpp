// The UI's end of the window's input: the window's events reach the keyboard and the mouse,
// and the attached window answers the devices' questions whichever of the two came first.

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/window/window_input.h"
#include "engine/ui/input/clipboard.h"
#include "engine/ui/input/input_host.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/input/window_input_bridge.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/ui/input_test_support.h"

namespace window_input_bridge_test {

// A letter's virtual-key code equals its uppercase ASCII code.
constexpr uint32_t kKeyA = 'A';

// A window that answers with fixed values.
class StubWindow : public graphics::WindowInputHost {
public:
    // True is the opposite of the default answer, so a test can tell whether the window or the
    // default replied.
    bool IsInactiveFrame() override { return true; }
    bool GetCursorPos(math::Vec2& position) override {
        // The two coordinates differ, so an exchange of x and y would be noticed.
        position = math::Vec2(0.25f, 0.75f);
        return true;
    }
    bool IsSystemKeyDown(uint32_t virtualKey) override { return virtualKey == kKeyA; }
    // Text is read as a byte string but written as UTF-16, so the two directions have different
    // types.
    bool GetClipboardText(std::string& text) override {
        text = "from the window";
        return true;
    }
    bool SetClipboardText(const std::u16string& text) override {
        written = text;
        return true;
    }
    std::u16string written;
};

class WindowInputBridgeTest : public ::testing::Test {
protected:
    // The sink, the input host and the keyboard are shared by the whole process, so they are
    // cleared here, even after a failed ASSERT has left a test early. The window is detached while
    // it still exists, since members are destroyed only after TearDown.
    void TearDown() override {
        graphics::WindowInputSink::DetachHost(&m_window);
        graphics::WindowInputSink::SetInstance(nullptr);
        input::SetInputHost(nullptr);
        input::Keyboard::GetInstance().Reset();
    }

    StubWindow m_window;
};

TEST_F(WindowInputBridgeTest, TheAttachedWindowAnswersWhicheverCameFirst) {
    // Both orders run in one test, each with a bridge of its own. A turn has to end with the
    // window detached and the sink cleared, or the next would not start from nothing.
    for (const bool bridgeFirst : {true, false}) {
        SCOPED_TRACE(bridgeFirst ? "bridge first" : "window first");
        input::WindowInputBridge bridge;
        if (bridgeFirst) graphics::WindowInputSink::SetInstance(&bridge);
        graphics::WindowInputSink::AttachHost(&m_window);
        if (!bridgeFirst) graphics::WindowInputSink::SetInstance(&bridge);

        input::InputHost& host = input::GetInputHost();
        // The bridge itself is the host; the questions below go through it to the window.
        EXPECT_EQ(&host, static_cast<input::InputHost*>(&bridge));
        math::Vec2 cursor;
        ASSERT_TRUE(host.GetCursorPos(cursor));
        EXPECT_FLOAT_EQ(cursor.x, 0.25f);
        EXPECT_FLOAT_EQ(cursor.y, 0.75f);
        EXPECT_TRUE(host.IsInactiveFrame());
        EXPECT_TRUE(host.IsSystemKeyDown(kKeyA));
        // The neighbouring key must give false, which shows that the key code is passed on and not
        // just answered with true.
        EXPECT_FALSE(host.IsSystemKeyDown(kKeyA + 1));
        std::string text;
        EXPECT_TRUE(input::GetClipboardText(text));
        EXPECT_EQ(text, "from the window");
        EXPECT_TRUE(input::SetClipboardText(u"to the window"));
        EXPECT_EQ(m_window.written, u"to the window");

        // The window goes: the defaults answer again.
        graphics::WindowInputSink::DetachHost(&m_window);
        // The host is fetched again because the earlier reference still names the bridge, which is
        // no longer the one installed.
        EXPECT_FALSE(input::GetInputHost().GetCursorPos(cursor));
        EXPECT_FALSE(input::GetInputHost().IsInactiveFrame());
        // Clears the sink before the bridge goes out of scope at the end of this turn.
        graphics::WindowInputSink::SetInstance(nullptr);
    }
}

TEST_F(WindowInputBridgeTest, AWindowGoingLeavesAHostInstalledSinceAlone) {
    input::WindowInputBridge bridge;
    graphics::WindowInputSink::SetInstance(&bridge);
    graphics::WindowInputSink::AttachHost(&m_window);
    // Building the fake installs it as the input host, in place of the bridge; no further call is
    // needed.
    inputtest::FakeInputHost fake;
    fake.inactiveFrame = true;
    StubWindow other;
    // Detaching a window that is not the attached one changes nothing either.
    graphics::WindowInputSink::DetachHost(&other);
    // The pointer passed to DetachHost is compared with the attached window, so the other window
    // has no effect.
    EXPECT_EQ(graphics::WindowInputSink::GetHost(), &m_window);
    graphics::WindowInputSink::DetachHost(&m_window);
    EXPECT_EQ(graphics::WindowInputSink::GetHost(), nullptr);
    // Detaching may give up the host only while it is still the bridge; otherwise the fake would
    // lose its place here.
    EXPECT_EQ(&input::GetInputHost(), static_cast<input::InputHost*>(&fake));
}

TEST_F(WindowInputBridgeTest, EventsReachTheKeyboardAndTheMouseOnlyOnceConnected) {
    input::Keyboard& keyboard = input::Keyboard::GetInstance();
    // The mouse takes positions only while there is a renderer.
    testsupport::ScopedRecordingGraphics graphics;
    inputtest::FakeInputHost host;
    // Keyboard and mouse keep their state between tests, so both start from a known one.
    keyboard.Reset();
    input::Mouse::GetInstance().Init();
    // Without a sink the events go nowhere.
    graphics::WindowInputSink::Get().OnKeyDown(kKeyA);
    EXPECT_FALSE(keyboard.IsKeyDown(kKeyA));

    input::WindowInputBridge bridge;
    // No window is attached in this test: events flow from the sink to the devices and need only
    // the bridge.
    graphics::WindowInputSink::SetInstance(&bridge);
    // The sink is fetched after SetInstance, because Get gives another object before it.
    graphics::WindowInputSink& sink = graphics::WindowInputSink::Get();
    sink.OnKeyDown(kKeyA);
    EXPECT_TRUE(keyboard.IsKeyDown(kKeyA));
    sink.OnKeyUp(kKeyA);
    EXPECT_FALSE(keyboard.IsKeyDown(kKeyA));
    sink.OnMouseMove(math::Vec2(0.5f, 0.125f));
    EXPECT_FLOAT_EQ(input::Mouse::GetInstance().GetPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(input::Mouse::GetInstance().GetPosition().y, 0.125f);
    EXPECT_FALSE(sink.IsInputIdle(0.0f)) << "both devices just saw input";
    // The mouse is reset while the renderer and the fake host are still alive; both end with this
    // scope.
    input::Mouse::GetInstance().Init();
}

}  // namespace window_input_bridge_test
