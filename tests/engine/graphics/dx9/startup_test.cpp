// Start-up: adapters, capabilities, system information and display modes in the log; the
// error paths without a window handler or without usable OpenGL; device creation with its
// fallbacks; the texture-memory check.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/window/window.h"
#include "tests/support/gl/dx9_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace dx9test {
namespace {

using Dx9StartupTest = Dx9Test;

// Registers a handler and hooks for the length of a scope.
class ScopedRegistration {
public:
    // The previous pair is saved in the initialiser list, which runs before the body replaces it.
    // Either argument may be null, and neither is owned, so both must outlive the scope.
    ScopedRegistration(graphics::WindowHandler* handler, graphics::GraphicsAppHooks* hooks)
        : m_handler(graphics::WindowHandler::Instance()), m_hooks(&graphics::GraphicsAppHooks::Get()) {
        graphics::WindowHandler::SetInstance(handler);
        graphics::GraphicsAppHooks::SetInstance(hooks);
    }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so later
    // tests find the registration they expect.
    ~ScopedRegistration() {
        graphics::WindowHandler::SetInstance(m_handler);
        graphics::GraphicsAppHooks::SetInstance(m_hooks);
    }

private:
    graphics::WindowHandler* m_handler;
    graphics::GraphicsAppHooks* m_hooks;
};

TEST(Dx9Startup, InstallingMakesGraphicsCreateBuildTheRenderer) {
    // The factory is shared by the whole process, so it is saved here and put back at the end.
    const graphics::Graphics::Factory previous = graphics::Graphics::GetFactory();
    // Any existing instance goes first, so that the one examined below was built by the factory
    // just installed.
    graphics::Graphics::Destroy();
    graphics::InstallDx9Graphics();
    graphics::Graphics::Create();
    EXPECT_NE(dynamic_cast<graphics::Dx9Graphics*>(graphics::Graphics::Instance()), nullptr);
    graphics::Graphics::Destroy();
    graphics::Graphics::SetFactory(previous);
}

TEST(Dx9Startup, WithoutAWindowHandlerTheRendererDoesNotStart) {
    // Declared before the renderer and therefore destroyed after it: the renderer lives its whole
    // life without a handler.
    ScopedRegistration none(nullptr, nullptr);
    graphics::Dx9Graphics graphics;
    testsupport::LogCapture log;
    EXPECT_FALSE(graphics.Init());
    EXPECT_TRUE(log.Contains("Unable to co-initialise D3D9.. "));
    EXPECT_TRUE(log.Contains("Unable to start DX9.. .is it installed ?"));
    // Start-up must stop before this message, so its absence shows that Init gave up at the first
    // step.
    EXPECT_FALSE(log.Contains("D3D9 COM Object created"));
}

TEST(Dx9Startup, WithoutCapabilitiesTheUserIsToldAndTheProcessEndsWithAFailure) {
    TestWindowHandler handler;  // no window: the display offered no OpenGL
    // These hooks record the exit code where the default ones would end the process, so Init can
    // return and be examined here.
    TestHooks hooks;
    ScopedRegistration registration(&handler, &hooks);
    graphics::Dx9Graphics graphics;
    testsupport::LogCapture log;
    EXPECT_FALSE(graphics.Init());
    for (const char* line : {"Initializing D3D9", "D3D9 COM Object created", "System has 0 devices",
                             "Unable to retrieve graphics card capabilities", "DX Error: D3DERR_NOTAVAILABLE",
                             "Can't find a valid adaptor!",
                             "Message box: Unable to create Game Window!: There was an error creating the 3D "
                             "window. Now exiting."}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
    EXPECT_FALSE(log.Contains("D3D9 Initialized successfully"));
    // Comparing the whole list also makes sure that the box was shown once and not repeated by a
    // later step.
    EXPECT_EQ(handler.boxCaptions, std::vector<std::u16string>({u"Unable to create Game Window!"}));
    EXPECT_EQ(hooks.exitCodes, std::vector<int32_t>({1}));
}

// Run only as the child of the test below, under a video driver without OpenGL.
TEST(Dx9Startup, DISABLED_ChildWithoutOpenGL) {
    graphics::WindowHandler handler;
    platform::WindowDesc desc;
    desc.hidden = true;
    std::string reason;
    std::unique_ptr<platform::Window> window = platform::Window::Create(desc, &reason);
    // Whatever Create returned is handed on, a null window included, since the renderer's answer
    // to having no OpenGL is what the parent examines.
    handler.SetWindow(window.get());
    graphics::WindowHandler::SetInstance(&handler);
    graphics::Dx9Graphics graphics;
    graphics.Init();  // the default hooks end the process here
    // Reached only if Init returns. The parent expects 1, so 3 tells it that the process was not
    // ended from inside Init.
    std::_Exit(3);
}

// The default hooks really end the process, so this runs in a child: the same test program started
// again, limited to the disabled test above and given a video driver without OpenGL.
TEST(Dx9Startup, AMachineWithoutUsableOpenGLEndsWithExitCodeOne) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        // An inherited driver setting is left out, since with two entries of one name it would be
        // unclear which the child obeys. Searching backwards from position 0 tests for a prefix.
        if (std::string(*entry).rfind("SDL_VIDEODRIVER=", 0) != 0) environment.emplace_back(*entry);
    }
    environment.emplace_back("SDL_VIDEODRIVER=dummy");
    std::vector<char*> envp;
    // The pointers are collected only once the list is complete, because a growing vector moves
    // its strings and would leave earlier pointers dangling. The null added after them ends the
    // list, as posix_spawn requires.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // On Linux this path names the running program itself, so the test needs no knowledge of where
    // it was built. The arguments are strings, not literals, because argv takes writable
    // characters.
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=Dx9Startup.DISABLED_ChildWithoutOpenGL";
    // The filter alone would not do: a test whose name starts with DISABLED_ is skipped without
    // this flag.
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {program.data(), filter.data(), disabled.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output would mix with this run's, and its failures are part of the plan. What it
    // has to say is read from its log file instead.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // The result is an error number, with 0 for success; the child's id means nothing otherwise.
    // The file actions are destroyed before the check, so a failure does not leak them.
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit status exists only for a process that ended by itself; a child killed by a signal
    // fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);

    // The child's log lies in its own private folder (see the test entry point).
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("wv-test-home-" + std::to_string(child));
    // Read before the folder is removed. The removal takes an error code so that a missing folder
    // does not throw and hide the checks below.
    const std::string text = testsupport::TempDir::Read((home / "test.log").string());
    std::error_code error;
    std::filesystem::remove_all(home, error);
    for (const char* line : {"Unable to open a window with OpenGL", "System has 0 devices",
                             "Can't find a valid adaptor!", "Message box: Unable to create Game Window!"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

TEST_F(Dx9StartupTest, StartUpLogsAdaptersCapabilitiesSystemAndDisplayModes) {
    // The highest value there is, so that this machine's processor falls short and the warning
    // checked at the end is raised.
    Hooks().minimumProcessor = 0xFFFFFFFF;
    graphics::Dx9Graphics graphics;  // a second renderer on the same window, without a device
    testsupport::LogCapture log;
    ASSERT_TRUE(graphics.Init());
    const gpu::AdapterInfo* adapter = graphics.GetDriver()->GetAdapter(0);
    ASSERT_NE(adapter, nullptr);
    for (const std::string& line : std::vector<std::string>{
             "Initializing D3D9", "D3D9 COM Object created", "System has 1 devices", " Adapter : 0",
             " - Description\t\t: " + adapter->description, " - Device supports HAL",
             "SYSTEM INFORMATION", " - supports HW T&L : Yes", " - consider graphics card DX9 class.",
             " - Max texture size : [", " - Pixel Shader 3.0 supported", " - supports Mipmaps : Yes",
             "Adapter info", "System Info", " - OS Version : Linux", " - Total Physical RAM\t\t: ",
             "Viable Display Modes", " - [1024 x 768 x 32] @ ", "GfxInfo : [" + adapter->description + " : ] driver [",
             "SysInfo : [Linux : ", "D3D9 Initialized successfully"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
    // Only the beginning is compared, as what follows the driver name is left open; a match at
    // position 0 means the text starts this way.
    EXPECT_EQ(graphics.GetGraphicsInfo().rfind("[" + adapter->description + " : ] driver [" + adapter->driver, 0), 0u);
    EXPECT_EQ(graphics.GetGraphicsClass(), 3);
    EXPECT_TRUE(graphics.SupportsPixelShader3());
    EXPECT_FALSE(graphics.IsDisplay16Bit());
    EXPECT_EQ(graphics.GetDisplayModes().GetModes().size(), 1u);
    // Exactly one warning, so the other start-up checks raised none.
    EXPECT_EQ(Hooks().warnings, std::vector<int32_t>({graphics::kAppWarningLowHardwareSpec}));  // the processor check
}

TEST_F(Dx9StartupTest, TheDesktopModeOfTheLogicalSizeIsTheExactMode) {
    // The logical size is set to the size of the desktop before the renderer starts, so the single
    // display mode on offer fits without any searching.
    Handler().GetState().logicalWidth = 1024;
    Handler().GetState().logicalHeight = 768;
    graphics::Dx9Graphics graphics;
    ASSERT_TRUE(graphics.Init());
    uint32_t width = 0, height = 0;
    graphics.GetBestWideScreenRes(width, height, true);
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(height, 768u);
    EXPECT_TRUE(Handler().GetState().nativeFullscreen);
    graphics.GetBest43ScreenRes(width, height, false);
    EXPECT_EQ(width, 1024u);
}

TEST_F(Dx9StartupTest, FixedSizeFromTheConfigurationIsForced) {
    // 800 x 600 differs from the only mode of this desktop, so getting it back shows that the
    // configured size wins over the list of modes.
    Hooks().config["FixedWidth"] = 800;
    Hooks().config["FixedHeight"] = 600;
    graphics::Dx9Graphics graphics;
    ASSERT_TRUE(graphics.Init());
    uint32_t width = 0, height = 0;
    graphics.GetBest43ScreenRes(width, height, true);  // the 1024 x 768 desktop is not wide
    EXPECT_EQ(width, 800u);
    EXPECT_EQ(height, 600u);
}

// Each attempt that fails leads to the next: with 0 failures the hardware device is made, with 1
// the mixed one, with 2 the software one, and with 3 there is nothing left to try. The cases reuse
// one renderer, so each InitWindow also replaces the device of the case before.
TEST_F(Dx9StartupTest, DeviceCreationFallsBackFromHardwareToMixedToSoftware) {
    const struct {
        int32_t failures;
        bool created;
        int32_t processing;
        std::vector<std::string> logged;
    } cases[] = {
        {0, true, 0, {"Trying to initialize full HWTL card", "Initialized Pure D3D HWTL!"}},
        {1, true, 2, {"Trying to initialize mixed-mode HWTL card", "Initialized Mixed D3D HWTL!"}},
        {2, true, 1,
         {"Unable to create 3D Device", "Are you trying to create an unsupported mode ?",
          "DX Error: D3DERR_OUTOFVIDEOMEMORY", "Trying to initialize software T&L card", "Initialized D3D Software T&L!"}},
        {3, false, -1, {"Trying to initialize software T&L card", "Failed to initalize device. Bombing out"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        // Set anew before every InitWindow, since the number says how many of the coming attempts
        // are to fail.
        Gfx().GetDriver()->SimulateCreateFailures(c.failures, gpu::kOutOfVideoMemory);
        testsupport::LogCapture log;
        EXPECT_EQ(Gfx().InitWindow(kSize, kSize, false, false), c.created);
        for (const std::string& line : c.logged) EXPECT_TRUE(log.Contains(line)) << line;
        EXPECT_TRUE(log.Contains("Starting window initialization for DX9"));
        if (!c.created) continue;
        EXPECT_TRUE(log.Contains("Init successful with size 64 x 64 windowed!"));
        EXPECT_TRUE(log.Contains("Initialized image loading code!"));
        EXPECT_EQ(Gfx().GetVertexProcessing(), c.processing);
        // Mixed processing does not count as software: of the three kinds only the value 1 sets
        // the flag.
        EXPECT_EQ(Gfx().GetFlags().softwareVertexProcessing, c.processing == 1);
        EXPECT_TRUE(Gfx().IsDeviceReady());
    }
    // The failing case comes last in the table, so the renderer is now left without a device, and
    // starting a scene must be refused, not crash.
    EXPECT_EQ(Gfx().GetDevice(), nullptr);
    EXPECT_FALSE(Gfx().BeginScene());
}

TEST_F(Dx9StartupTest, LittleTextureMemorySetsTheLowMemoryFlag) {
    // Shifting by 20 turns megabytes into bytes. The limit lies between the last two rows: 256 MB
    // is enough, 128 MB is low. With 0 bytes no figure is available, which is not treated as low.
    // The low row stands last because its flag is never taken back.
    const struct {
        uint64_t bytes;
        const char* line;
        bool low;
    } cases[] = {
        {0, nullptr, false},
        {256ull << 20, "Available texture memory: 256 MB", false},
        {128ull << 20, "Available texture memory: 128 MB", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // Warnings pile up in the hooks, so they are cleared to count those of this case alone.
        Hooks().warnings.clear();
        Gfx().GetDriver()->SetReportedTextureMemory(c.bytes);
        testsupport::LogCapture log;
        ASSERT_TRUE(Gfx().InitWindow(kSize, kSize, false, false));
        uint32_t megabytes = 0;
        // The call reports failure when the driver gives no figure, as in the first row.
        EXPECT_EQ(Gfx().GetAvailableTextureMemory(megabytes), c.bytes != 0);
        EXPECT_EQ(log.Contains("Available texture memory: "), c.line != nullptr);
        if (c.line) {
            EXPECT_TRUE(log.Contains(c.line));
        }
        EXPECT_EQ(log.Contains("Setting low memory flag!!"), c.low);
        if (c.low) {
            EXPECT_TRUE(Gfx().GetFlags().lowTextureMemory);  // it stays set from then on
        }
        EXPECT_EQ(Hooks().warnings.size(), c.low ? 1u : 0u);
    }
}

TEST_F(Dx9StartupTest, PortraitSupportIsDecidedOnceFromTheDesktop) {
    {
        // The desktop size is set before the renderer is made, because the first answer is the one
        // that is kept.
        Handler().GetState().desktopWidth = 1920;
        Handler().GetState().desktopHeight = 1080;
        graphics::Dx9Graphics graphics;
        EXPECT_TRUE(graphics.SupportsPortraitMode());
        // Blocking works even after support was decided, and overrides it.
        graphics.SetPortraitBlocked(true);
        EXPECT_FALSE(graphics.SupportsPortraitMode());
    }
    {
        Handler().GetState().desktopWidth = 1366;
        Handler().GetState().desktopHeight = 768;
        graphics::Dx9Graphics graphics;
        EXPECT_FALSE(graphics.SupportsPortraitMode());
        // 1920 x 1200 is larger than the desktop that was accepted above, yet this renderer still
        // says no: it keeps the answer it gave for 1366 x 768.
        Handler().GetState().desktopHeight = 1200;
        Handler().GetState().desktopWidth = 1920;
        EXPECT_FALSE(graphics.SupportsPortraitMode());
    }
}

}  // namespace
}  // namespace dx9test
