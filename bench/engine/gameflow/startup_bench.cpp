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
//
// BM_ColdStartBesidePeer sets the figure beside a yardstick: the same start, alternated run
// by run with a general-purpose engine's empty game (see PeerProgram), and reports the two
// medians and their ratio. It is skipped where that engine is not installed.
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

// Starts `argv[0]` in `folder` on the display with a fresh save folder `home`; its standard
// output goes to `output` (or nowhere when empty), its standard error nowhere.
pid_t StartProcess(std::vector<std::string> argv, const std::string& folder, const std::string& home,
                   const std::string& display, const std::string& output) {
    std::vector<std::string> environment = {"XDG_DATA_HOME=" + home, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                            "ALSOFT_DRIVERS=null", "DISPLAY=" + display};
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (!entry.starts_with("XDG_DATA_HOME=") && !entry.starts_with("SDL_VIDEODRIVER=") &&
            !entry.starts_with("SDL_AUDIODRIVER=") && !entry.starts_with("ALSOFT_DRIVERS=") &&
            !entry.starts_with("DISPLAY=")) {
            environment.push_back(entry);
        }
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(120);
        const int null = open("/dev/null", O_WRONLY);
        const int out = output.empty() ? null : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) dup2(out, STDOUT_FILENO);
        if (null >= 0) dup2(null, STDERR_FILENO);
        execve(args[0], args.data(), envp.data());
        _exit(121);
    }
    return pid;
}

Game StartGame(const std::string& home, const std::string& display) {
    Game game;
    game.logPath = home + "/velmora/mabelsthimbles/wv1.log";
    game.pid = StartProcess({WV_WV1_PATH}, WV_DEMO_DATA_DIR, home, display, "");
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

// The peer: a general-purpose engine from the system's packages ("love", Debian's package of
// the same name) on a game folder that does nothing but say when it draws its first frame,
// the yardstick of what an empty game costs to start on this machine. Its path on PATH, or
// empty when it is not installed.
std::string PeerProgram() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/love";
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::string();
}

// The empty game's only code: its first love.draw (inside the frame, before the present, as
// the game's own line) writes the same line the game logs.
constexpr const char* kPeerMain =
    "local drawn = false\n"
    "function love.draw()\n"
    "  if drawn then return end\n"
    "  drawn = true\n"
    "  io.stdout:write('First frame drawn\\n')\n"
    "  io.stdout:flush()\n"
    "end\n";

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The game and the peer started in turn (game, peer, game, peer, ...) on the same display, so
// that both see the same load on the machine; each figure is the median of its runs:
// game_ms and peer_ms from the start to the first drawn frame, ratio = game_ms / peer_ms
// (at most 1 means the game draws first), pair_ratio the median of the run-by-run ratios,
// to_menu_ms the game's time until the main menu's state is entered (after its boot pages and
// the loading screen). Skipped when the peer is not installed.
void BM_ColdStartBesidePeer(benchmark::State& state) {
    const std::string peer = PeerProgram();
    if (peer.empty()) {
        state.SkipWithError("no peer engine: install the package \"love\" for this figure");
        return;
    }
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("wv-startup-peer-bench-" + std::to_string(getpid()));
    const std::string peerGame = (root / "empty").string();
    std::filesystem::create_directories(peerGame);
    std::ofstream(peerGame + "/main.lua") << kPeerMain;
    static testsupport::VirtualDisplay display;
    if (display.Name().empty()) {
        state.SkipWithError("no Xvfb to run the game on");
        return;
    }
    int run = 0;
    std::vector<double> ours, theirs, pairs, menus;
    for (auto _ : state) {
        const std::string home = (root / std::to_string(run++)).string();
        std::filesystem::create_directories(home + "/peer");
        const auto start = std::chrono::steady_clock::now();
        const Game game = StartGame(home, display.Name());
        const bool drawn = WaitForLog(game, "First frame drawn");
        const double ourMs = MillisecondsSince(start);
        const bool menu = drawn && WaitForLog(game, "Entering game state menu");
        const double menuMs = MillisecondsSince(start);
        Stop(game);

        Game other;
        other.logPath = home + "/peer/stdout.txt";
        const auto peerStart = std::chrono::steady_clock::now();
        other.pid = StartProcess({peer, peerGame}, home, home + "/peer", display.Name(), other.logPath);
        const bool peerDrawn = WaitForLog(other, "First frame drawn");
        const double peerMs = MillisecondsSince(peerStart);
        Stop(other);
        if (!menu || !peerDrawn) {
            state.SkipWithError(!drawn ? "the game drew no frame"
                                : !menu ? "the main menu never showed"
                                        : "the peer drew no frame");
            break;
        }
        ours.push_back(ourMs);
        theirs.push_back(peerMs);
        pairs.push_back(ourMs / peerMs);
        menus.push_back(menuMs);
        state.SetIterationTime(ourMs / 1000.0);
    }
    state.counters["game_ms"] = benchmark::Counter(Median(ours));
    state.counters["peer_ms"] = benchmark::Counter(Median(theirs));
    state.counters["ratio"] = benchmark::Counter(Median(theirs) > 0.0 ? Median(ours) / Median(theirs) : 0.0);
    state.counters["pair_ratio"] = benchmark::Counter(Median(pairs));
    state.counters["to_menu_ms"] = benchmark::Counter(Median(menus));
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_ColdStartBesidePeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace
