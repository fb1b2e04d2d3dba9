// Cold start of the game: the time from starting the game's process in its data folder
// until its first frame is drawn (the log line "First frame drawn" reaches "wv1.log",
// which the game writes through at once). Each run is a new process with a fresh save
// folder, on an Xvfb display the bench starts once (a fullscreen game draws only with the
// input focus, which a display gives it); the game is then asked to terminate and waited for
// outside the measurement. The figure to read is the median of the repetitions; the counter
// game_cpu_ms is the processor time the game used until then (all its threads), which
// stays meaningful on a busy machine where the wall-clock time does not. Once the main menu
// shows (its state is entered and half a second of its frames has passed), the bench reads
// the game's resident memory from /proc: rss_mb in all, anon_mb of it anonymous (heap,
// thread stacks and the GL driver's buffers), the rest file pages (code and mapped libraries).
// to_menu_ms is the time from the start until the main menu's state is entered (the log
// is polled, so it is a little late).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/x11/virtual_display.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Game {
    pid_t pid = -1;
    std::string logPath;
};

Game StartGame(const std::string& home, const std::string& display) {
    std::vector<std::string> environment = {"XDG_DATA_HOME=" + home, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                            "DISPLAY=" + display};
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (!entry.starts_with("XDG_DATA_HOME=") && !entry.starts_with("SDL_VIDEODRIVER=") &&
            !entry.starts_with("SDL_AUDIODRIVER=") && !entry.starts_with("DISPLAY=")) {
            environment.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = WV_WV1_PATH;
    char* argv[] = {program.data(), nullptr};

    Game game;
    game.logPath = home + "/velmora/mabelsthimbles/wv1.log";
    game.pid = fork();
    if (game.pid == 0) {
        if (chdir(WV_DEMO_DATA_DIR) != 0) _exit(120);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execve(WV_WV1_PATH, argv, envp.data());
        _exit(121);
    }
    return game;
}

// The processor time (user and system, all threads) the process used so far, in ms.
double ProcessCpuMilliseconds(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t end = stat.rfind(')');
    if (end == std::string::npos) return 0.0;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoull(field);
        if (i == 15) system = std::stoull(field);
    }
    return static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A "Name:  value kB" line of /proc/<pid>/status, in MB; 0 when missing.
double StatusMegabytes(pid_t pid, const std::string& name) {
    std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with(name + ":")) continue;
        return std::strtod(line.c_str() + name.size() + 1, nullptr) / 1024.0;
    }
    return 0.0;
}

// Polls the log every 0.5 ms for `text`; false when the game ended or 30 s passed first.
bool WaitForLog(const Game& game, const std::string& text) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        if (ReadFile(game.logPath).find(text) != std::string::npos) return true;
        int status = 0;
        if (waitpid(game.pid, &status, WNOHANG) == game.pid) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

void Stop(const Game& game) {
    kill(game.pid, SIGTERM);
    int status = 0;
    waitpid(game.pid, &status, 0);
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("wv-startup-bench-" + std::to_string(getpid()));
    static testsupport::VirtualDisplay display;
    if (display.Name().empty()) {
        state.SkipWithError("no Xvfb to run the game on");
        return;
    }
    int run = 0;
    double cpu = 0.0, rss = 0.0, anon = 0.0, toMenu = 0.0;
    for (auto _ : state) {
        const std::string home = (root / std::to_string(run++)).string();
        std::filesystem::create_directories(home);
        const auto start = std::chrono::steady_clock::now();
        const Game game = StartGame(home, display.Name());
        const bool drawn = WaitForLog(game, "First frame drawn");
        const auto end = std::chrono::steady_clock::now();
        cpu += ProcessCpuMilliseconds(game.pid);
        const bool menu = drawn && WaitForLog(game, "Entering game state menu");
        if (menu) {
            toMenu += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            rss += StatusMegabytes(game.pid, "VmRSS");
            anon += StatusMegabytes(game.pid, "RssAnon");
        }
        Stop(game);
        if (!menu) {
            state.SkipWithError(drawn ? "the main menu never showed" : "the game drew no frame");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const double runs = std::max(run, 1);
    state.counters["game_cpu_ms"] = benchmark::Counter(cpu / runs);
    state.counters["to_menu_ms"] = benchmark::Counter(toMenu / runs);
    state.counters["rss_mb"] = benchmark::Counter(rss / runs);
    state.counters["anon_mb"] = benchmark::Counter(anon / runs);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_ColdStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

}  // namespace
