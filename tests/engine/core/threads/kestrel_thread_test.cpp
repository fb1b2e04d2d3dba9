/*
 * Exercises the life of a thread record: started by its constructor, waited for by Wait, Stop or
 * its destructor, and refused a second start. The entry functions find their Job through GetOwner
 * and leave marks in it that the test reads afterwards. A promise can hold a worker in place, and
 * RefuseNewThreads makes the system turn a start down, so that both states can be examined without
 * depending on timing.
 */
#include "engine/core/threads/kestrel_thread.h"

#include <pthread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "tests/support/log_capture.h"

namespace {

// What the worker shares with the test: a gate it waits on and what it did.
struct Job {
    std::shared_future<void> gate;
    // Atomic because the worker writes these while the test may read them from its own thread.
    std::atomic<int> runs{0};
    std::atomic<bool> finished{false};
};

int32_t RunJob(util::KestrelThread& thread) {
    Job* job = static_cast<Job*>(thread.GetOwner());
    job->runs.fetch_add(1);
    // A default-made shared_future is not valid and must not be waited on; a job without a gate
    // runs straight through.
    if (job->gate.valid()) job->gate.wait();
    job->finished = true;
    return 0;
}

// The pause makes it likely that the worker is still busy when Stop or the destructor is reached,
// so a set flag shows that the call really waited.
int32_t SlowJob(util::KestrelThread& thread) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    static_cast<Job*>(thread.GetOwner())->finished = true;
    return 0;
}

// While alive, every new thread asks for a stack larger than the address space, so the
// system refuses to create it.
class RefuseNewThreads {
public:
    // The default attributes belong to the whole process, so the old ones are saved here and put
    // back by the destructor. Keep the object's scope as small as possible.
    RefuseNewThreads() {
        pthread_getattr_default_np(&m_saved);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, size_t{1} << 52);
        pthread_setattr_default_np(&huge);
        pthread_attr_destroy(&huge);
    }
    ~RefuseNewThreads() {
        pthread_setattr_default_np(&m_saved);
        pthread_attr_destroy(&m_saved);
    }

private:
    pthread_attr_t m_saved;
};

TEST(KestrelThread, RunsTheEntryOverItsOwnerAndWaitsForIt) {
    // Declared before the thread, so it is destroyed after it: the worker uses the job until the
    // record has waited for its end.
    Job job;
    util::KestrelThread thread(&RunJob, &job);
    EXPECT_EQ(thread.GetState(), util::KestrelThread::STATE_STARTED);
    EXPECT_TRUE(thread.Wait());
    EXPECT_TRUE(job.finished);
    EXPECT_EQ(job.runs, 1);
    EXPECT_FALSE(thread.HasHandle());
    // Waiting again finds nothing to wait for.
    EXPECT_TRUE(thread.Wait());
    thread.Stop();
    // STATE_STARTED records that the start succeeded and remains after the thread has ended.
    // HasHandle tells whether there is still a thread to wait for.
    EXPECT_EQ(thread.GetState(), util::KestrelThread::STATE_STARTED);
}

TEST(KestrelThread, SecondStartIsRefusedAndLeavesTheRunningThreadAlone) {
    std::promise<void> release;
    Job job;
    job.gate = release.get_future().share();
    util::KestrelThread thread(&RunJob, &job);

    testsupport::LogCapture capture;
    EXPECT_FALSE(thread.StartThread());
    EXPECT_EQ(capture.Count("Thread is in an invalid state for starting!"), 1);
    EXPECT_EQ(thread.GetState(), util::KestrelThread::STATE_STARTED);
    EXPECT_TRUE(thread.HasHandle());

    // The gate must open before Wait, or the test and the worker would wait for each other
    // forever.
    release.set_value();
    EXPECT_TRUE(thread.Wait());
    EXPECT_EQ(job.runs, 1);
    EXPECT_TRUE(job.finished);
}

TEST(KestrelThread, StopOfARunningThreadWaitsForItToEnd) {
    Job job;
    util::KestrelThread thread(&SlowJob, &job);
    thread.Stop();
    EXPECT_TRUE(job.finished);
    EXPECT_FALSE(thread.HasHandle());
    EXPECT_TRUE(thread.Wait());
}

TEST(KestrelThread, DestroyingARecordWaitsForItsThread) {
    Job job;
    { util::KestrelThread thread(&SlowJob, &job); }
    EXPECT_TRUE(job.finished);
}

TEST(KestrelThread, FailedStartIsLoggedAndWaitReturnsAtOnce) {
    Job job;
    testsupport::LogCapture capture;
    // The pointer lets the record outlive RefuseNewThreads, so the later StartThread is refused
    // because of the record's state and not by the system.
    std::unique_ptr<util::KestrelThread> thread;
    {
        RefuseNewThreads refuse;
        thread = std::make_unique<util::KestrelThread>(&RunJob, &job);
    }
    EXPECT_EQ(capture.Count("Unable to intialize thread!"), 1);
    EXPECT_EQ(thread->GetState(), util::KestrelThread::STATE_FAILED);
    EXPECT_FALSE(thread->HasHandle());
    EXPECT_TRUE(thread->Wait());
    thread->Stop();
    EXPECT_EQ(job.runs, 0);

    // A failed record does not start again.
    EXPECT_FALSE(thread->StartThread());
    EXPECT_EQ(capture.Count("Thread is in an invalid state for starting!"), 1);
    EXPECT_EQ(job.runs, 0);
}

}  // namespace
