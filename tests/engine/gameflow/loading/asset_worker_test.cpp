// The asset worker: one load on a thread of its own, the busy flag while it runs, units
// held back for the main thread, and a thread that is always joined.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/core/log/logger.h"
#include "engine/core/script/load_progress.h"
#include "engine/core/script/state_cache.h"
#include "engine/gameflow/loading/asset_worker.h"
#include "tests/support/gameflow/loading_test_support.h"
#include "tests/support/wait_until.h"

namespace {

using gameflow::AssetEntry;
using gameflow::AssetWorker;

class AssetWorkers : public loadingtest::LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        // The worker logs while the main thread runs.
        util::Logger::Instance().EnableLock(true);
        for (int i = 0; i < 40; ++i) WriteFile("data/table" + std::to_string(i) + ".lua", "T = { 1, 2, 3 }");
        s_hookCalls = 0;
        script::LoadProgress::SetCallback(&RecordHook, nullptr);
    }

    static void RecordHook(void*) { ++s_hookCalls; }

    static inline std::atomic<int> s_hookCalls{0};
};

TEST_F(AssetWorkers, LoadsOnAnotherThreadAndHandsItsUnitsToTheMainThread) {
    const int32_t threadsBefore = loadingtest::CountThreads();
    AssetWorker worker;
    ASSERT_TRUE(worker.Start(AssetEntry{"data[lua]", gameflow::kAssetScripts}));
    EXPECT_TRUE(worker.HasThread());
    // Only one load at a time.
    EXPECT_FALSE(worker.Start(AssetEntry{"other[lua]", gameflow::kAssetScripts}));

    ASSERT_TRUE(testsupport::WaitUntil([&worker] { return !worker.IsBusy(); }, std::chrono::seconds(30),
                                       std::chrono::milliseconds(1)));
    // Not busy: everything the load wrote is there to read.
    EXPECT_EQ(script::StateCache::Instance().GetCount(), 40u);
    EXPECT_EQ(s_hookCalls, 0);  // the hook never ran on the worker

    EXPECT_EQ(worker.Finish(), 41);  // a unit per file and one for the entry
    EXPECT_FALSE(worker.HasThread());
    EXPECT_TRUE(loadingtest::ThreadsBackTo(threadsBefore));
    EXPECT_EQ(worker.Finish(), 0);

    // A finished worker takes the next entry.
    ASSERT_TRUE(worker.Start(AssetEntry{"sparks", gameflow::kAssetParticles}));
    EXPECT_EQ(worker.Finish(), 1);
}

TEST_F(AssetWorkers, FinishingOrDestroyingWaitsForARunningLoad) {
    const int32_t threadsBefore = loadingtest::CountThreads();
    {
        AssetWorker worker;
        ASSERT_TRUE(worker.Start(AssetEntry{"data[lua]", gameflow::kAssetScripts}));
    }
    EXPECT_EQ(script::StateCache::Instance().GetCount(), 40u);
    EXPECT_TRUE(loadingtest::ThreadsBackTo(threadsBefore));

    script::StateCache::Instance().ClearCache();
    AssetWorker worker;
    ASSERT_TRUE(worker.Start(AssetEntry{"data[lua]", gameflow::kAssetScripts}));
    EXPECT_EQ(worker.Finish(), 41);
    EXPECT_FALSE(worker.IsBusy());
    EXPECT_EQ(script::StateCache::Instance().GetCount(), 40u);
    EXPECT_TRUE(loadingtest::ThreadsBackTo(threadsBefore));
}

}  // namespace
