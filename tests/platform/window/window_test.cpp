// The window, its displays and its GL context.
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/window/window_test_support.h"
#include "tests/support/x11/virtual_display.h"

// POSIX leaves it to the program to declare this; RunSelf copies the environment from it.
extern char** environ;

namespace {

// Made on first use, so the child processes RunSelf starts, which run a single startup test, never
// create it. The tests share its size and visibility, so one that changes them has to put them
// back.
platform::Window& SharedWindow() {
    static std::unique_ptr<platform::Window> window = windowtest::CreateHiddenWindowOrAbort("window tests", 320, 240);
    return *window;
}

TEST(Window, ReportsDisplaysAndTheir32BitModes) {
    platform::Window& window = SharedWindow();
    ASSERT_GE(window.GetDisplayCount(), 1);
    const int32_t display = window.GetDisplayIndex();
    EXPECT_GE(display, 0);
    EXPECT_LT(display, window.GetDisplayCount());

    platform::DisplayMode desktop;
    ASSERT_TRUE(window.GetDesktopMode(0, desktop));
    EXPECT_GT(desktop.width, 0);
    EXPECT_GT(desktop.height, 0);
    EXPECT_EQ(desktop.bitsPerPixel, 32);

    const auto modes = window.GetDisplayModes(0);
    ASSERT_FALSE(modes.empty());
    for (size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(modes[i].bitsPerPixel, 32);
        // Starting at i + 1 compares each pair once and no mode with itself.
        for (size_t j = i + 1; j < modes.size(); ++j) {
            EXPECT_FALSE(modes[i] == modes[j]) << "mode listed twice";
        }
    }
    platform::ScreenRect bounds;
    ASSERT_TRUE(window.GetDisplayBounds(0, bounds));
    EXPECT_EQ(bounds.width, desktop.width);
    EXPECT_EQ(bounds.height, desktop.height);

    // An index beyond the last display must give false or an empty list.
    EXPECT_FALSE(window.GetDesktopMode(99, desktop));
    EXPECT_TRUE(window.GetDisplayModes(99).empty());
    EXPECT_FALSE(window.GetDisplayBounds(99, bounds));
}

TEST(Window, ClientAndDrawableSizeFollowResizing) {
    platform::Window& window = SharedWindow();
    int32_t width = 0, height = 0;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    window.GetDrawableSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);

    window.SetClientSize(200, 150);
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    window.GetDrawableSize(width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);
    // The window is shared, and this test itself expects 320 by 240 at its start.
    window.SetClientSize(320, 240);
}

TEST(Window, VisibilityFullscreenAndPosition) {
    platform::Window& window = SharedWindow();
    window.SetBordered(false);
    window.SetBordered(true);

    // The -1 start values make the checks fail if the call writes nothing.
    int32_t top = -1, left = -1, bottom = -1, right = -1;
    window.GetFrameSizes(top, left, bottom, right);
    EXPECT_GE(top, 0);
    EXPECT_GE(left, 0);

    EXPECT_FALSE(window.IsShown());
    window.Show();
    EXPECT_TRUE(window.IsShown());
    window.Hide();
    EXPECT_FALSE(window.IsShown());

    EXPECT_FALSE(window.IsFullscreen());
    ASSERT_TRUE(window.SetFullscreenDesktop(true));
    EXPECT_TRUE(window.IsFullscreen());
    ASSERT_TRUE(window.SetFullscreenDesktop(false));
    EXPECT_FALSE(window.IsFullscreen());
    // Sets the size again after fullscreen, so that later users of the shared window find 320 by
    // 240.
    window.SetClientSize(320, 240);

    window.SetPosition(10, 20);
    int32_t x = 0, y = 0;
    window.GetPosition(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

TEST(Window, SwapsAndRefusesGammaRampsHeadlessWithAReason) {
    platform::Window& window = SharedWindow();
    // Comes first because the swap interval and the swap act on the current context.
    EXPECT_TRUE(window.MakeContextCurrent());
    // Only the offscreen driver has a fixed outcome here; elsewhere the results depend on the
    // display and its driver, so they are not checked as strictly.
    const bool headless = window.GetVideoDriverName() == "offscreen";
    const bool intervalSet = window.SetSwapInterval(0);  // GLX without swap control refuses
    if (headless) {
        EXPECT_TRUE(intervalSet);
    }
    window.SwapBuffers();
    platform::GammaRamp ramp;
    for (int i = 0; i < 256; ++i) {
        // 257 spreads 0 to 255 over the full 16-bit range, 255 * 257 being 65535. The ramp is
        // linear, so a display that accepts it gets no distorted colours.
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(i * 257);
    }
    std::string reason;
    const bool accepted = window.SetGammaRamp(ramp, &reason);
    if (headless) {
        EXPECT_FALSE(accepted);
    }
    if (!accepted) {
        EXPECT_FALSE(reason.empty());
    }
}

TEST(Window, RefusesAnEmptySize) {
    platform::WindowDesc desc;
    desc.width = 0;
    std::string reason;
    EXPECT_EQ(platform::Window::Create(desc, &reason), nullptr);
    // Only the width was set, so the 768 in the message is the height WindowDesc has by default;
    // changing that default breaks this check.
    EXPECT_NE(reason.find("0 x 768"), std::string::npos) << reason;
}

// Runs this executable again with only `test` selected and extra environment entries;
// answers its exit status.
int RunSelf(const std::string& test, const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        entries.emplace_back(*e);
    }
    for (const std::string& extra : extraEnvironment) {
        // The key keeps its '=', so "DISPLAY=:5" gives "DISPLAY=" and leaves a variable with a
        // longer name alone. Each extra entry must contain '=': without one, find gives npos, npos
        // + 1 wraps to 0, and the empty key would match every entry.
        const std::string key = extra.substr(0, extra.find('=') + 1);
        std::erase_if(entries, [&](const std::string& entry) { return entry.rfind(key, 0) == 0; });
        entries.push_back(extra);
    }
    // These pointers lead into the strings of entries, so they are taken after its last change; a
    // later push_back could move the strings and leave them dangling.
    std::vector<char*> envp;
    for (std::string& entry : entries) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + test;
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives 128 plus its number, as in a shell: signal 11 gives 139. A
    // crash thus never looks like the 0 the callers expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Without OpenGL (SDL's dummy driver has none) or below OpenGL 3.3, creation fails with a
// reason instead of crashing. Video drivers are chosen once per process, so each case
// runs in a child process of its own.
TEST(WindowStartup, FailsWithAReasonWhereOpenGL33IsMissing) {
    // The same test plays both parts: with the variable set it is the child and does the real
    // check. The return below keeps the child from starting children of its own.
    if (const char* expected = std::getenv("WV_EXPECTED_REASON")) {
        platform::WindowDesc desc;
        std::string reason;
        EXPECT_EQ(platform::Window::Create(desc, &reason), nullptr);
        EXPECT_NE(reason.find(expected), std::string::npos) << reason;
        return;
    }
    // Must match the suite and test name exactly, because by default a filter that selects nothing
    // runs no test and still exits with 0.
    const std::string self = "WindowStartup.FailsWithAReasonWhereOpenGL33IsMissing";
    EXPECT_EQ(RunSelf(self, {"SDL_VIDEODRIVER=dummy", "WV_EXPECTED_REASON=OpenGL"}), 0);
    EXPECT_EQ(RunSelf(self, {"MESA_GL_VERSION_OVERRIDE=3.0", "WV_EXPECTED_REASON=OpenGL 3.3 core"}), 0);
    EXPECT_EQ(RunSelf(self, {"SDL_VIDEODRIVER=no-such-driver", "WV_EXPECTED_REASON=video"}), 0);
}

// On an X server without a window manager, fullscreen is the window at the display's place
// and size, given at once (nobody would answer a fullscreen request), and leaving it gives the
// window its earlier place and size back. Run in a child process on a server of its own.
TEST(WindowStartup, CoversTheDisplayItselfWhereNoWindowManagerRuns) {
    if (std::getenv("WV_BARE_X_SERVER")) {
        auto window = windowtest::CreateHiddenWindowOrAbort("bare server", 320, 240);
        // A place other than 0, 0, so that the position in fullscreen and the restored one can be
        // told apart.
        window->SetPosition(40, 30);
        ASSERT_TRUE(window->SetFullscreenDesktop(true));
        window->Show();
        EXPECT_TRUE(window->IsFullscreen());
        int32_t width = 0, height = 0, x = -1, y = -1;
        window->GetGrantedSize(width, height);
        window->GetPosition(x, y);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        ASSERT_TRUE(window->SetFullscreenDesktop(true));  // already: nothing changes
        ASSERT_TRUE(window->SetFullscreenDesktop(false));
        EXPECT_FALSE(window->IsFullscreen());
        window->GetGrantedSize(width, height);
        window->GetPosition(x, y);
        EXPECT_EQ(width, 320);
        EXPECT_EQ(height, 240);
        EXPECT_EQ(x, 40);
        EXPECT_EQ(y, 30);
        return;
    }
    // Has to live until RunSelf returns, as the child is a client of this server.
    const testsupport::VirtualDisplay display("640x480");
    if (display.Name().empty()) GTEST_SKIP() << "no Xvfb";
    EXPECT_EQ(RunSelf("WindowStartup.CoversTheDisplayItselfWhereNoWindowManagerRuns",
                      {"SDL_VIDEODRIVER=x11", "DISPLAY=" + display.Name(), "WV_BARE_X_SERVER=1"}),
              0);
}

}  // namespace
