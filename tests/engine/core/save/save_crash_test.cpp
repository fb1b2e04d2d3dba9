// A process killed at any moment of a save leaves the profiles of the save before or of
// the save under way, complete: a child saves in a loop and is killed after a random delay.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/log/logger.h"
#include "tests/support/core/save_test_support.h"

namespace {

using namespace savetest;

constexpr int kRuns = 200;
// Entries that change with every generation; the rest stay zero, which keeps each save
// quick to compress.
constexpr int kVaryingEntries = 64;

// A fresh folder in shared memory where there is one, else in the temporary folder.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        std::filesystem::path root = std::filesystem::is_directory("/dev/shm", error)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (root / "wv-save-crash-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, error);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

uint32_t EntryValue(int generation, int profile, int entry) { return uint32_t(generation * 31 + profile * 7 + entry); }

// Generation g: 1 + g % 4 profiles whose second text and first entries depend on g.
void Apply(GameRMS& store, int generation) {
    while (store.GetProfileCount() > 0) store.DeleteProfile(0);
    for (int p = 0; p < 1 + generation % 4; ++p) {
        store.AddProfile("Player" + std::to_string(p), std::to_string(generation), "");
        GameRMSProfile* record = store.GetCurrentProfile();
        for (int e = 0; e < kVaryingEntries; ++e) record->entries[e][0] = EntryValue(generation, p, e);
    }
}

// The generation whose every byte the store holds, or -1.
int LoadedGeneration(GameRMS& store) {
    if (store.GetProfileCount() < 1) return -1;
    store.SetProfile(0);
    int generation = std::atoi(store.GetCurrentProfile()->text2);
    if (store.GetProfileCount() != 1 + generation % 4) return -1;
    for (int p = 0; p < store.GetProfileCount(); ++p) {
        store.SetProfile(p);
        const GameRMSProfile* record = store.GetCurrentProfile();
        if (store.GetProfileName(p) != "Player" + std::to_string(p)) return -1;
        if (std::atoi(record->text2) != generation) return -1;
        for (int e = 0; e < int(savefmt::kEntryCount); ++e)
            if (record->entries[e][0] != (e < kVaryingEntries ? EntryValue(generation, p, e) : 0)) return -1;
    }
    return generation;
}

// The game's store compresses; the plain one spends more of each save in file operations,
// so more of the kills land between them.
struct PlainStore : ChunkedStore {
    using ChunkedStore::ChunkedStore;
    bool UsesCompression() const override { return false; }
};

std::unique_ptr<GameRMS> MakeStore(SaveHost& host, bool compressed) {
    if (compressed) return std::make_unique<ChunkedStore>(host);
    return std::make_unique<PlainStore>(host);
}

[[noreturn]] void SaveForever(SaveHost& host, bool compressed, int fromGeneration, int reportFd) {
    for (int level = 0; level < util::Logger::kLevelCount; ++level)
        util::Logger::Instance().SetLevelMask(level, util::LOG_OFF);
    std::unique_ptr<GameRMS> store = MakeStore(host, compressed);
    store->Load();
    const int ready = 0;
    if (write(reportFd, &ready, sizeof(ready)) != sizeof(ready)) _exit(1);
    for (int generation = fromGeneration;; ++generation) {
        Apply(*store, generation);
        if (store->Save() && write(reportFd, &generation, sizeof(generation)) != sizeof(generation)) _exit(1);
    }
}

// The last generation the child finished saving; `fallback` when it finished none.
int LastReported(int readFd, int fallback) {
    int generation = 0, last = fallback;
    while (read(readFd, &generation, sizeof(generation)) == sizeof(generation)) last = generation;
    return last;
}

using Microseconds = std::chrono::microseconds;

Microseconds Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<Microseconds>(std::chrono::steady_clock::now() - start);
}

// The quickest of a few saves.
Microseconds SaveTime(SaveHost& host, bool compressed, int generation) {
    std::unique_ptr<GameRMS> store = MakeStore(host, compressed);
    store->Load();
    Microseconds quickest = Microseconds::max();
    for (int i = 0; i < 4; ++i) {
        Apply(*store, generation);
        auto start = std::chrono::steady_clock::now();
        store->Save();
        quickest = std::min(quickest, Since(start));
    }
    return quickest;
}

TEST(SaveCrashSafety, KilledSavesLeaveTheOldOrTheNewProfilesComplete) {
    // A killed process loses nothing the kernel already has, so memory-backed files show the
    // same outcomes as a disk, without waiting for the disk to sync every save.
    ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    TestHost host(dir.Path());
    int generation = 1;
    const Microseconds saveTime[2] = {SaveTime(host, false, generation), SaveTime(host, true, generation)};

    std::mt19937 random(20240611);
    int newer = 0;
    for (int run = 0; run < kRuns; ++run) {
        bool compressed = run % 2;
        // Counted from the moment the child has loaded: kills land anywhere in its first saves.
        std::uniform_int_distribution<int64_t> delay(0, 3 * saveTime[compressed].count());
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            SaveForever(host, compressed, generation + 1, report[1]);
        }
        close(report[1]);
        int ready = -1;
        ASSERT_EQ(read(report[0], &ready, sizeof(ready)), ssize_t(sizeof(ready)));
        usleep(useconds_t(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        int completed = LastReported(report[0], generation);
        close(report[0]);

        ChunkedStore check(host);
        check.Load();
        ASSERT_FALSE(check.WasRecreated()) << "run " << run;
        int loaded = LoadedGeneration(check);
        ASSERT_TRUE(loaded == completed || loaded == completed + 1)
            << "run " << run << ": loaded " << loaded << ", last completed " << completed;
        newer += loaded == completed + 1;
        generation = loaded;
    }
    RecordProperty("kills_after_the_new_file_was_in_place", newer);
}

}  // namespace
