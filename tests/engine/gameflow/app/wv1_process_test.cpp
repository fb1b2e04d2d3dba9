// The game itself, started as a process in its data folder: it draws its first screen, ends
// in order when asked to close, leaves its session in "wv1.log" in the save folder, refuses
// to run twice, survives a save folder it cannot make, and (on an X server of its own, where
// one can be started) shows its title where it draws it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/image_codec.h"
#include "tests/engine/gameflow/app/app_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using apptest::InOrder;

constexpr auto kPatience = std::chrono::seconds(60);

struct GameRun {
    // Environment entries set for the game (NAME=value); these names are taken out of the
    // inherited environment.
    std::vector<std::string> environment;
    std::vector<std::string> arguments;
    // Where the game's standard output and error go; /dev/null when empty.
    std::string outputPath;
};

bool Overrides(const std::vector<std::string>& entries, const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    for (const std::string& own : entries) {
        if (own.starts_with(name)) return true;
    }
    return false;
}

// Everything the child needs is made before the fork: the child only changes folder,
// redirects its output and runs the program, which is safe in a process with threads.
pid_t Spawn(const std::string& program, std::vector<std::string> arguments, std::vector<std::string> environment,
            const std::string& folder, const std::string& outputPath, int keepOpen = -1) {
    for (char** variable = environ; *variable; ++variable) {
        if (!Overrides(environment, *variable)) environment.push_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string output = outputPath.empty() ? std::string("/dev/null") : outputPath;

    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(120);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    }
    if (keepOpen >= 0) fcntl(keepOpen, F_SETFD, 0);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(121);
}

pid_t StartGame(const std::string& home, GameRun run) {
    run.environment.insert(run.environment.end(), {"XDG_DATA_HOME=" + home, "SDL_AUDIODRIVER=dummy"});
    if (!Overrides(run.environment, "SDL_VIDEODRIVER=")) run.environment.push_back("SDL_VIDEODRIVER=offscreen");
    return Spawn(WV_WV1_PATH, run.arguments, run.environment, WV_DEMO_DATA_DIR, run.outputPath);
}

// Waits until the file holds the text or the process ended; false on time-out or exit.
bool WaitForText(pid_t pid, const std::string& path, const std::string& text) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < end) {
        if (testsupport::TempDir::Read(path).find(text) != std::string::npos) return true;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Asks the game to close (the window system's close request) and answers its exit code;
// -1000 when it did not end normally.
int CloseAndWait(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1000;
    return WEXITSTATUS(status);
}

int WaitForExit(pid_t pid) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1000;
}

std::string SaveFolder(const testsupport::TempDir& home) { return home.Path() + "/velmora/mabelsthimbles/"; }

TEST(Wv1Process, DrawsItsFirstScreenAndShutsDownInOrderWhenClosed) {
    testsupport::TempDir home;
    const std::string folder = SaveFolder(home);
    const std::string logPath = folder + "wv1.log";
    const pid_t pid = StartGame(home.Path(), {{}, {"Scale[100]", "w[0]"}, ""});
    ASSERT_GT(pid, 0);
    const bool drawn = WaitForText(pid, logPath, "First frame drawn");
    const int code = CloseAndWait(pid);
    ASSERT_TRUE(drawn) << testsupport::TempDir::Read(logPath);
    EXPECT_EQ(code, 0);

    const std::string text = testsupport::TempDir::Read(logPath);
    EXPECT_TRUE(InOrder(text, {"--------------------------- SESSION STARTING -------------------------",
                               "Logfile created",
                               "Ignoring the command-line size w[0]",
                               "Starting up application Mabel's Thimbles:1.0.3",
                               "LUA Script loaded from config.ini",
                               "DirectX9 initialized successfully!",
                               "Setting up window",
                               "Console: start-up",
                               "Console: language english",
                               "Input initializes",
                               "Font manager initialized",
                               "Console initialized",
                               "Camera created",
                               "Console: game loaded",
                               "First frame drawn",
                               "Server connection shutdown",
                               "Gameflow manager shutdown",
                               "Font manager shutdown",
                               "Console shutdown",
                               "StateCache shutdown",
                               "UI shutdown",
                               "Graphics shutdown"}))
        << text;
    EXPECT_FALSE(testsupport::TempDir::Read(folder + "mabelsthimbles.rms").empty());
}

TEST(Wv1Process, ASecondInstanceRefusesAndLeavesTheRunningGamesLogAlone) {
    testsupport::TempDir home;
    const std::string logPath = SaveFolder(home) + "wv1.log";
    const pid_t first = StartGame(home.Path(), {});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitForText(first, logPath, "First frame drawn")) << testsupport::TempDir::Read(logPath);

    const std::string secondOutput = home.Path() + "/second.txt";
    const pid_t second = StartGame(home.Path(), {{}, {}, secondOutput});
    ASSERT_GT(second, 0);
    const int secondCode = WaitForExit(second);
    const int firstCode = CloseAndWait(first);

    EXPECT_EQ(secondCode, 255) << "the launcher's -1";
    const std::string said = testsupport::TempDir::Read(secondOutput);
    EXPECT_NE(said.find("Already one instance of game running!"), std::string::npos) << said;
    EXPECT_EQ(said.find("Graphics shutdown"), std::string::npos) << "nothing was started, so nothing shuts down";
    EXPECT_EQ(firstCode, 0);
    const std::string log = testsupport::TempDir::Read(logPath);
    EXPECT_TRUE(InOrder(log, {"SESSION STARTING", "First frame drawn", "Graphics shutdown"})) << log;
    EXPECT_EQ(log.find("Already one instance"), std::string::npos);
}

TEST(Wv1Process, RunsWithoutASaveFolderAfterTellingThePlayer) {
    testsupport::TempDir home;
    // A file where the per-user data folder should be: no save folder can be made.
    home.Write("data", "not a folder");
    const std::string output = home.Path() + "/output.txt";
    const pid_t pid = StartGame(home.Path() + "/data", {{}, {}, output});
    ASSERT_GT(pid, 0);
    const bool drawn = WaitForText(pid, output, "First frame drawn");
    const int code = CloseAndWait(pid);
    const std::string said = testsupport::TempDir::Read(output);
    ASSERT_TRUE(drawn) << said;
    EXPECT_EQ(code, 0) << said;
    EXPECT_TRUE(InOrder(said, {"Unable to create path for savegame", "Savegame Error", "Error creating savegame folder!",
                               "First frame drawn", "Graphics shutdown"}))
        << said;
    for (const char* file : {"wv1.log", "mabelsthimbles.rms"}) {
        EXPECT_FALSE(std::filesystem::exists(std::string(WV_DEMO_DATA_DIR) + "/" + file))
            << file << " never lands in the data folder";
    }
}

// An X server of its own on a free display, started with Xvfb; stopped when the object goes.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = Spawn("/usr/bin/Xvfb",
                      {"-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                      {}, "", "", fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~VirtualDisplay() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    // ":<n>", or empty when no server could be started.
    const std::string& Name() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

TEST(Wv1Process, OnAnXServerTheTitleIsDrawnWhereItBelongs) {
    VirtualDisplay display;
    if (display.Name().empty()) GTEST_SKIP() << "no Xvfb to run the game on";
    testsupport::TempDir home;
    const std::string folder = SaveFolder(home);
    const std::string logPath = folder + "wv1.log";
    const pid_t pid = StartGame(home.Path(), {{"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11",
                                               "WV1_SCREENSHOT_FRAME=5"},
                                              {},
                                              ""});
    ASSERT_GT(pid, 0);
    const bool shot = WaitForText(pid, logPath, "Screenshot saved: ");
    const int code = CloseAndWait(pid);
    const std::string log = testsupport::TempDir::Read(logPath);
    ASSERT_TRUE(shot) << log;
    EXPECT_EQ(code, 0) << log;
    EXPECT_TRUE(InOrder(log, {"First frame drawn", "Screenshot saved: " + folder + "screenshot.png", "Graphics shutdown"}))
        << log;

    std::ifstream in(folder + "screenshot.png", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    img::DecodedImage image;
    ASSERT_EQ(img::DecodeImage(bytes.data(), bytes.size(), image), img::Status::Ok);
    ASSERT_FALSE(image.surfaces.empty());
    const img::Picture& picture = image.surfaces.front();
    // The 1280 x 1024 desktop is close to square: the game opens at 1024 x 768.
    ASSERT_EQ(picture.width, 1024u);
    ASSERT_EQ(picture.height, 768u);

    // The title is drawn centred at 40% of the height in its cream colour, the greeting at
    // 58% in white, both on the deep blue background.
    const auto isBackground = [](uint32_t argb) { return (argb & 0xFFFFFF) == 0x2B3A55; };
    const auto isLight = [](uint32_t argb) {
        return ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) > 190 && (argb & 0xFF) > 150;
    };
    EXPECT_TRUE(isBackground(picture.GetArgb(10, 10)));
    EXPECT_TRUE(isBackground(picture.GetArgb(1010, 750)));
    struct Band {
        const char* name;
        uint32_t top, bottom;
    };
    for (const Band& band : {Band{"title", 280, 340}, Band{"greeting", 420, 470}}) {
        SCOPED_TRACE(band.name);
        uint32_t light = 0, minX = picture.width, maxX = 0;
        for (uint32_t y = band.top; y < band.bottom; ++y) {
            for (uint32_t x = 0; x < picture.width; ++x) {
                if (!isLight(picture.GetArgb(x, y))) continue;
                ++light;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
        EXPECT_GT(light, 200u) << "no text in the band";
        // Centred: the ink's middle lies near the screen's middle.
        EXPECT_NEAR((minX + maxX) / 2.0, 512.0, 40.0);
        EXPECT_LT(light, (band.bottom - band.top) * (maxX - minX + 1) * 6 / 10) << "strokes, not a filled box";
    }
    // Between and around the texts the background shows.
    for (uint32_t y : {100u, 380u, 600u}) EXPECT_TRUE(isBackground(picture.GetArgb(512, y))) << y;
}

}  // namespace
