/*
 * Runs the game as a child process for the tests and looks at it only from outside: through its
 * exit status, its log file, its save and its pictures. A run usually goes from writing a save,
 * through StartGame and Spawn, to the waiting functions, which poll the log and the process
 * together so that a game that ended stops the wait early. A process gives up its exit status
 * once, so Reap keeps it in a map that ProcessEnded, WaitForCount and WaitForExit share. The save
 * functions install a local store as the process-wide instance and must take it out again before
 * they return.
 */
#include "tests/demos/wv1/wv1_process_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/save/game_rms.h"
#include "tests/support/core/save_test_support.h"
#include "tests/support/wait_until.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_game_rms.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"

namespace wv1proc {

namespace {

// Compares names up to and including the "=", so that "PATH=/usr/bin" is matched by "PATH=/x" but
// not by "PATHEXT=/x". An entry without "=" is taken as a name as a whole.
bool Overrides(const std::vector<std::string>& entries, const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('=')) + "=";
    for (const std::string& own : entries) {
        if (own.starts_with(name)) return true;
    }
    return false;
}

}  // namespace

// Everything the child needs is made before the fork: the child only changes folder,
// redirects its output and runs the program, which is safe in a process with threads.
pid_t Spawn(const std::string& program, std::vector<std::string> arguments, std::vector<std::string> environment,
            const std::string& folder, const std::string& outputPath) {
    // The inherited variables are added to the same list that is searched, so the caller's entries
    // win, and of an inherited name that occurs twice the first is kept.
    for (char** variable = environ; *variable; ++variable) {
        if (!Overrides(environment, *variable)) environment.push_back(*variable);
    }
    // The pointers lead into the strings of the list, so they are taken only once it has stopped
    // growing: a reallocation would leave them dangling.
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        if (entry.find('=') != std::string::npos) envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    // By convention argv[0] is the program itself. It has to go in before the pointers below are
    // taken, for the same reason as with the environment.
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string output = outputPath.empty() ? std::string("/dev/null") : outputPath;

    const pid_t pid = fork();
    // The parent leaves here with the child's id, or with -1 when the fork failed; only the child,
    // which sees 0, goes on.
    if (pid != 0) return pid;
    // _exit ends the child without running the exit handlers or flushing the output buffers it
    // copied from the test process. Status 120 tells a folder that could not be entered from a
    // program that could not be run (121).
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(120);
    // Opened after the change of folder, so a relative output path is resolved inside that folder.
    // An earlier file of that name is emptied.
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    }
    // Comes back only on failure. It searches no PATH, so the program must be given as a path, and
    // a relative one also counts from the new folder.
    execve(program.c_str(), argv.data(), envp.data());
    _exit(121);
}

// The server is made on the first call and lives until the test process exits; tests that bring
// their own display never start it through here.
VirtualDisplay& SharedDisplay() {
    static VirtualDisplay display;
    return display;
}

pid_t StartGame(const std::string& home, GameRun run, const VirtualDisplay& on) {
    const std::string& display = on.Name();
    // The same -1 as for a failed fork, so callers need only check for a positive id.
    if (display.empty()) return -1;
    // No program search path: a message box cannot be handed to a dialog program (SDL asks
    // zenity first when it is installed), so on the suite's servers, which have only
    // built-in fonts, boxes fail at once instead of waiting for a click. A test that gives a
    // search path of its own (with a program of its own to watch) keeps it.
    if (!Overrides(run.environment, "PATH=")) run.environment.push_back("PATH=/nonexistent");
    // Added before Spawn merges the environments, so these values replace the inherited ones: the
    // game keeps its data under the given home and shows itself on the chosen server.
    run.environment.insert(run.environment.end(), {"XDG_DATA_HOME=" + home, "SDL_AUDIODRIVER=dummy",
                                                   "DISPLAY=" + display, "SDL_VIDEODRIVER=x11"});
    return Spawn(WV_WV1_PATH, run.arguments, run.environment, WV_DEMO_DATA_DIR, run.outputPath);
}

bool WaitForText(pid_t pid, const std::string& path, const std::string& text) {
    // Tells apart the two reasons for the wait to stop, since the condition is also true when the
    // process has ended.
    bool ended = false;
    const bool found = testsupport::WaitUntil(
        [&] {
            if (testsupport::TempDir::Read(path).find(text) != std::string::npos) return true;
            int status = 0;
            ended = waitpid(pid, &status, WNOHANG) == pid;
            return ended;
        },
        kPatience);
    return found && !ended;
}

int CloseAndWait(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    // Blocks without a time limit until the process ends. An exit code lies between 0 and 255, so
    // -1000 cannot be mistaken for one; it also covers death by a signal.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1000;
    return WEXITSTATUS(status);
}

namespace {

// The exit statuses of the game processes that ProcessEnded reaped, for WaitForExit.
std::map<pid_t, int>& ReapedStatuses() {
    static std::map<pid_t, int> statuses;
    return statuses;
}

// Reaps the process when it ended; its status, when it did.
std::optional<int> Reap(pid_t pid) {
    std::map<pid_t, int>& reaped = ReapedStatuses();
    // A second waitpid for a reaped process would fail, so a known status is answered from the
    // map. This lets ProcessEnded be asked repeatedly and WaitForExit be called after it.
    if (const auto known = reaped.find(pid); known != reaped.end()) return known->second;
    int status = 0;
    // With WNOHANG the answer is 0 while the process still runs and -1 on an error; both count as
    // not ended.
    if (waitpid(pid, &status, WNOHANG) != pid) return std::nullopt;
    reaped[pid] = status;
    return status;
}

}  // namespace

bool ProcessEnded(pid_t pid) { return Reap(pid).has_value(); }

size_t CountOf(const std::string& content, const std::string& text) {
    size_t found = 0;
    // Moves on by one character after a match, so overlapping matches count: "aa" occurs twice in
    // "aaa". An empty text matches at every position and at the end, giving 4 for "abc".
    for (size_t at = content.find(text); at != std::string::npos; at = content.find(text, at + 1)) ++found;
    return found;
}

// The count covers the whole file, not just what was added since the call, so a caller waiting for
// a repeated line passes the total it expects.
bool WaitForCount(pid_t pid, const std::string& path, const std::string& text, size_t count,
                  std::chrono::milliseconds patience) {
    testsupport::WaitUntil(
        [&] { return ProcessEnded(pid) || CountOf(testsupport::TempDir::Read(path), text) >= count; }, patience);
    // A process that ended wrote its last lines before it did.
    return CountOf(testsupport::TempDir::Read(path), text) >= count;
}

int WaitForExit(pid_t pid, std::chrono::seconds patience) {
    std::optional<int> status;
    // The status is stored inside the condition, so it is set whenever the wait succeeds.
    if (testsupport::WaitUntil([&] { return (status = Reap(pid)).has_value(); }, patience))
        return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1000;
    // SIGKILL cannot be caught or ignored, so the blocking wait after it comes to an end and
    // leaves no zombie behind.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1000;
}

// How many pixels of the box differ between the pictures by more than 30 in some channel.
uint32_t CountChanged(const img::Picture& a, const img::Picture& b, const PixelBox& box) {
    uint32_t count = 0;
    // The box is cut to the part both pictures have; a box wholly outside either one counts 0.
    for (uint32_t y = box.top; y < std::min({box.bottom, a.height, b.height}); ++y) {
        for (uint32_t x = box.left; x < std::min({box.right, a.width, b.width}); ++x) {
            const uint32_t p = a.GetArgb(x, y), q = b.GetArgb(x, y);
            // Shifts 0, 8 and 16 pick blue, green and red; alpha is not compared. The break counts
            // a pixel once even if several channels differ.
            for (int shift = 0; shift < 24; shift += 8) {
                // Signed, since an unsigned difference would wrap below zero. Channel values 0x40
                // and 0x20 differ by 32 and count; 0x3E and 0x20 differ by exactly 30 and do not.
                const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF);
                if (d > 30 || d < -30) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

std::string ScreensFolder() {
    const std::filesystem::path folder = std::filesystem::path(WV_WV1_PATH).parent_path() / "screens";
    std::error_code error;
    // The error code form does not throw when the folder cannot be made; the path is returned all
    // the same, and saving a picture there then fails.
    std::filesystem::create_directories(folder, error);
    return folder.string() + "/";
}

// Ends with "/", so file names can be appended directly; the test host is given the same path with
// that last character cut off.
std::string SaveFolder(const testsupport::TempDir& home) { return home.Path() + "/velmora/mabelsthimbles/"; }

void SaveWithAPlayer(const testsupport::TempDir& home, const std::string& lastStage) {
    const std::string folder = SaveFolder(home);
    std::filesystem::create_directories(folder);
    savetest::TestHost host(folder.substr(0, folder.size() - 1));
    host.fileName = "mabelsthimbles_velmora.rms";
    if (lastStage.empty()) {
        save::GameRMS store(host);
        store.Load();
        ASSERT_TRUE(store.AddProfile("Mabel", "english", ""));
        ASSERT_TRUE(store.Save());
        return;
    }
    // The player's stage is kept in the framework's block of the profile.
    wvh::WVHGameRMS store(host);
    save::GameRMS::SetInstance(&store);
    store.Load();
    const bool added = store.AddProfile("Mabel", "english", "");
    wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetProfile(0);
    if (profile) {
        // These values are changed in memory only, so this has to happen between AddProfile and
        // Save. The max calls raise a value that is too low and leave a higher one alone.
        profile->m_LastVisitedLevel = lastStage;
        // Past the first stage: the menu's Play leads to the world map.
        profile->m_HighestStageUnlocked = std::max(profile->m_HighestStageUnlocked, 2);
        // Enough for the shop's upgrade before the day.
        profile->m_Money = std::max(profile->m_Money, kSavedMoney);
    }
    const bool saved = added && profile && store.Save();
    // The store is a local object, so the global pointer to it is cleared first. A failing ASSERT
    // returns at once, which is why the results are kept in variables and checked only after this
    // cleanup.
    save::GameRMS::SetInstance(nullptr);
    wvh::WVHSaveData::Instance().Clear();
    ASSERT_TRUE(added);
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(saved);
}

namespace {

// Loads the home folder's save into a framework store of the test's, installed as the
// process's store while `read` looks at it; false when there is no readable save.
bool ReadSave(const testsupport::TempDir& home, const std::function<void(wvh::WVHGameRMS&)>& read) {
    const std::string folder = SaveFolder(home);
    savetest::TestHost host(folder.substr(0, folder.size() - 1));
    host.fileName = "mabelsthimbles_velmora.rms";
    wvh::WVHGameRMS store(host);
    gameflow::AchievementStore awards;
    // Must be set before Load, because the chunk refuses to load without a target.
    AwardsChunk::target = &awards;
    wvh::SetFrameworkAchievements(&awards);
    save::GameRMSChunkFactory::Instance().Register(AwardsChunk::kId, &AwardsChunk::Create, true);
    save::GameRMS::SetInstance(&store);
    store.Load();
    // The awards live only in this function, so both pointers to them are dropped as soon as
    // loading is done.
    AwardsChunk::target = nullptr;
    wvh::SetFrameworkAchievements(nullptr);
    const bool loaded = !store.WasRecreated();
    // The callback runs while the store is installed and the save data is still filled; it must
    // copy what it needs, as both are gone on return.
    if (loaded) read(store);
    save::GameRMS::SetInstance(nullptr);
    wvh::WVHSaveData::Instance().Clear();
    return loaded;
}

}  // namespace

bool ReadSavedSettings(const testsupport::TempDir& home, save::GameRMSHeader& out) {
    return ReadSave(home, [&out](wvh::WVHGameRMS& store) { out = store.GetHeader(); });
}

bool ReadSavedPlayer(const testsupport::TempDir& home, const std::string& stage, SavedPlayer& out) {
    // Kept apart from the load result: a save may be readable and still have no current player,
    // and then `out` is left untouched.
    bool found = false;
    const bool loaded = ReadSave(home, [&](wvh::WVHGameRMS& store) {
        const wvh::WVHProfile* profile = wvh::WVHSaveData::Instance().GetProfile(store.GetCurrentProfileIndex());
        if (!profile) return;
        found = true;
        out.money = profile->m_Money;
        out.highestStage = profile->m_HighestStageUnlocked;
        out.high = profile->GetLevelHighScore(stage);
        out.starsPaid = 0;
        // Counts the values cash1 to cash3 that are at least 1: with 1, 0 and 1 the result is 2.
        for (int32_t star = 1; star <= 3; ++star)
            out.starsPaid += wvh::GetProfileValue(stage, "cash" + std::to_string(star)) >= 1 ? 1 : 0;
    });
    return loaded && found;
}

bool XRun::Start(std::vector<std::string> environment, const VirtualDisplay& on, bool withPlayer,
                 const std::string& lastStage) {
    // The save has to be on disk before the game starts, or the game would not find the player.
    if (withPlayer) SaveWithAPlayer(home, lastStage);
    pid = StartGame(home.Path(), {environment, {}, ""}, on);
    return pid > 0;
}

// The returned function holds a reference to the run, which must outlive it. The reading sits
// behind a shared pointer, so copies of the function continue from the same place in the log.
testsupport::X11Pointer::Witness InputWitness(const XRun& run) {
    struct Reading {
        std::streamoff offset = 0;  // the log's bytes up to the end of the last whole line read
        testsupport::InputTaken last;
        bool told = false;
    };
    auto reading = std::make_shared<Reading>();
    return [&run, reading](testsupport::InputTaken& out) {
        // A game that ended took what it was going to take.
        const bool ended = ProcessEnded(run.pid);
        std::ifstream in(run.logPath, std::ios::binary);
        if (in && in.seekg(reading->offset)) {
            const std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const size_t lineEnd = rest.rfind('\n');
            // A line still being written is left for the next look. With "abc\nde" the offset
            // moves on by 4, and "de" is read again once its line is whole.
            const std::string whole = lineEnd == std::string::npos ? std::string() : rest.substr(0, lineEnd + 1);
            reading->offset += static_cast<std::streamoff>(whole.size());
            constexpr const char* kPrefix = "Input taken: ";
            // Searches from the end, so when several reports came in since the last look, the
            // newest one is used.
            const size_t at = whole.rfind(kPrefix);
            testsupport::InputTaken taken;
            long long counts[5] = {};
            // Taken over only when all seven numbers were read; otherwise the previous reading
            // stays.
            if (at != std::string::npos &&
                std::sscanf(whole.c_str() + at + std::strlen(kPrefix),
                            "moves=%lld presses=%lld releases=%lld wheels=%lld keys=%lld at=%d,%d", &counts[0],
                            &counts[1], &counts[2], &counts[3], &counts[4], &taken.x, &taken.y) == 7) {
                taken.moves = counts[0];
                taken.presses = counts[1];
                taken.releases = counts[2];
                taken.wheels = counts[3];
                taken.keys = counts[4];
                reading->last = taken;
                reading->told = true;
            }
        }
        out = reading->last;
        out.ended = ended;
        // False until a first report was read or the game ended; after that the last reading is
        // given even when the log has nothing new.
        return reading->told || ended;
    };
}

bool IsDeveloper(const std::vector<std::string>& environment) {
    // The whole entry must match, so the name with another value does not count.
    return std::find(environment.begin(), environment.end(), "WV1_DEVELOPER=1") != environment.end();
}

img::Picture ReadPicture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    img::DecodedImage image;
    // A missing file yields no bytes and ends here as well. The empty picture's width of 0 is what
    // WaitForPicture takes as not readable yet.
    if (img::DecodeImage(bytes.data(), bytes.size(), image) != img::Status::Ok || image.surfaces.empty()) return {};
    return image.surfaces.front();
}

img::Picture WaitForPicture(const std::string& path) {
    img::Picture picture;
    testsupport::WaitUntil([&] { return (picture = ReadPicture(path)).width != 0; }, std::chrono::seconds(10),
                           std::chrono::milliseconds(50));
    return picture;
}

std::string SaveScreenPicture(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                              const std::string& name) {
    // The signs are checked before the casts, which would turn a negative size into a huge one,
    // and the product is formed in size_t. Surplus pixels are ignored.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return "";
    img::Picture picture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), img::Format::X8R8G8B8);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            picture.SetArgb(static_cast<uint32_t>(x), static_cast<uint32_t>(y), pixels[static_cast<size_t>(y * width + x)]);
    const std::string path = ScreensFolder() + name;
    return img::SaveImageFile(path, {picture}, img::FileFormat::PNG) == img::Status::Ok ? path : "";
}

}  // namespace wv1proc
