/*
 * Forks a child that saves one generation after another, kills it and checks what its files load
 * as. RunKilledSaves times the saves of each variant, then calls KillOnce run by run in one shared
 * folder. The child reports through a pipe: first a 0 once it has loaded, then the number of each
 * save that succeeded. The generation loaded after one kill is where the next child carries on.
 */
#include "tests/support/core/save_crash_harness.h"

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log/logger.h"
#include "tests/support/core/save_test_support.h"

namespace savetest {

namespace {

using Microseconds = std::chrono::microseconds;

Microseconds Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<Microseconds>(std::chrono::steady_clock::now() - start);
}

// The global instance is a bare pointer to the returned store, so the parent's callers set it back
// to null before the store is destroyed.
std::unique_ptr<save::GameRMS> LoadedStore(const CrashSubject& subject, save::SaveHost& host, int variant) {
    std::unique_ptr<save::GameRMS> store = subject.make(host, variant);
    save::GameRMS::SetInstance(store.get());
    store->Load();
    return store;
}

[[noreturn]] void SaveForever(const CrashSubject& subject, save::SaveHost& host, int variant, int fromGeneration,
                              int reportFd) {
    // Changes only the forked copy of the logger; the parent's level masks stay as they were.
    for (int level = 0; level < util::Logger::kLevelCount; ++level)
        util::Logger::Instance().SetLevelMask(level, util::LOG_OFF);
    std::unique_ptr<save::GameRMS> store = LoadedStore(subject, host, variant);
    const int ready = 0;
    // _exit leaves without running the exit handlers and stream flushes copied from the parent by
    // fork.
    if (write(reportFd, &ready, sizeof(ready)) != sizeof(ready)) _exit(1);
    for (int generation = fromGeneration;; ++generation) {
        subject.apply(*store, generation);
        // A kill between Save returning and this write leaves a finished save unreported, so the
        // parent also has to accept one generation more than the last report.
        if (store->Save() && write(reportFd, &generation, sizeof(generation)) != sizeof(generation)) _exit(1);
    }
}

// The last generation the child finished saving; `fallback` when it finished none.
int LastReported(int readFd, int fallback) {
    // What the child wrote before the kill stays readable in the pipe; the loop ends at end of
    // file.
    int generation = 0, last = fallback;
    while (read(readFd, &generation, sizeof(generation)) == sizeof(generation)) last = generation;
    return last;
}

// The quickest of a few saves.
Microseconds SaveTime(const CrashSubject& subject, save::SaveHost& host, int variant, int generation) {
    std::unique_ptr<save::GameRMS> store = LoadedStore(subject, host, variant);
    Microseconds quickest = Microseconds::max();
    for (int i = 0; i < 4; ++i) {
        subject.apply(*store, generation);
        auto start = std::chrono::steady_clock::now();
        store->Save();
        quickest = std::min(quickest, Since(start));
    }
    save::GameRMS::SetInstance(nullptr);
    return quickest;
}

// One kill; false (with a failure) when the files left hold something else.
bool KillOnce(const CrashSubject& subject, save::SaveHost& host, int run, int64_t delay, int& generation, int& newer) {
    // Variants take turns on the same files: with two of them, run 5 uses variant 1 and loads what
    // variant 0 left in run 4.
    const int variant = run % subject.variants;
    int report[2];
    if (pipe(report) != 0) {
        ADD_FAILURE() << "no pipe";
        return false;
    }
    pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        SaveForever(subject, host, variant, generation + 1, report[1]);
    }
    // While the parent held its own copy of the write end, the reads would never meet end of file
    // and LastReported would block.
    close(report[1]);
    int ready = -1;
    const bool started = child > 0 && read(report[0], &ready, sizeof(ready)) == ssize_t(sizeof(ready));
    // After a failed fork child is -1, and kill with -1 would signal every process this user may
    // signal.
    if (child > 0) {
        if (started) usleep(useconds_t(delay));
        kill(child, SIGKILL);
        // Once the child is reaped nothing writes to the folder, so the load below sees its final
        // state.
        waitpid(child, nullptr, 0);
    }
    const int completed = LastReported(report[0], generation);
    close(report[0]);
    if (!started) {
        ADD_FAILURE() << "run " << run << ": the saving process did not start";
        return false;
    }

    std::unique_ptr<save::GameRMS> check = LoadedStore(subject, host, variant);
    const bool fresh = check->WasRecreated();
    const int loaded = subject.loadedGeneration(*check);
    save::GameRMS::SetInstance(nullptr);
    // With 7 as the last report, 7 and 8 pass, while 6, 9 or a mixed store's -1 fail.
    if (fresh || (loaded != completed && loaded != completed + 1)) {
        ADD_FAILURE() << "run " << run << ": loaded " << loaded << (fresh ? " (started afresh)" : "")
                      << ", last completed " << completed;
        return false;
    }
    newer += loaded == completed + 1;
    generation = loaded;
    return true;
}

}  // namespace

int RunKilledSaves(const CrashSubject& subject, int runs) {
    ScratchFolder dir;
    if (dir.Path().empty()) {
        ADD_FAILURE() << "no scratch folder";
        return 0;
    }
    TestHost host(dir.Path());
    // SaveTime applies this same generation, so the first child begins at 2.
    int generation = 1;
    std::vector<Microseconds> saveTime;
    for (int variant = 0; variant < subject.variants; ++variant)
        saveTime.push_back(SaveTime(subject, host, variant, generation));

    std::mt19937 random(20240611);
    int newer = 0;
    for (int run = 0; run < runs; ++run) {
        std::uniform_int_distribution<int64_t> delay(0, 3 * saveTime[run % subject.variants].count());
        if (!KillOnce(subject, host, run, delay(random), generation, newer)) break;
    }
    return newer;
}

}  // namespace savetest
