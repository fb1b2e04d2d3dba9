// The game itself, started as a process in its data folder on the offscreen window: it
// draws its first screen, ends in order when asked to terminate, and leaves its session in
// "wv1.log" in the save folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/gameflow/app/app_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using apptest::InOrder;

// Starts the game with the arguments in the demo's data folder, its saves in `home`.
pid_t StartGame(const std::string& home, const std::vector<std::string>& arguments) {
    // Everything the child needs is made before the fork: the child only changes folder,
    // redirects its output and runs the game, which is safe in a process with threads.
    std::vector<std::string> environment = {"XDG_DATA_HOME=" + home, "SDL_VIDEODRIVER=offscreen",
                                            "SDL_AUDIODRIVER=dummy"};
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (!entry.starts_with("XDG_DATA_HOME=") && !entry.starts_with("SDL_VIDEODRIVER=") &&
            !entry.starts_with("SDL_AUDIODRIVER=")) {
            environment.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {WV_WV1_PATH};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : args) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(WV_DEMO_DATA_DIR) != 0) _exit(120);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    execve(WV_WV1_PATH, argv.data(), envp.data());
    _exit(121);
}

// Waits until the file holds the text or the process ended; false on time-out or exit.
bool WaitForText(pid_t pid, const std::string& path, const std::string& text) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        if (testsupport::TempDir::Read(path).find(text) != std::string::npos) return true;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(Wv1Process, DrawsItsFirstScreenAndShutsDownInOrderWhenTerminated) {
    testsupport::TempDir home;
    const std::string folder = home.Path() + "/velmora/mabelsthimbles/";
    const std::string logPath = folder + "wv1.log";
    const pid_t pid = StartGame(home.Path(), {"Scale[100]", "w[0]"});
    ASSERT_GT(pid, 0);
    const bool drawn = WaitForText(pid, logPath, "First frame drawn");
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(drawn) << testsupport::TempDir::Read(logPath);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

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

}  // namespace
