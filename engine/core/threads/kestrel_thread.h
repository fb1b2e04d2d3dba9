#pragma once
// util::KestrelThread: a worker thread that runs one entry function over an owner object.
// Only the creating thread starts, waits for and stops the record; the entry function
// reaches its owner through the record and leaves the record itself alone.

#include <cstdint>
#include <thread>

namespace util {

class KestrelThread {
public:
    using EntryFunction = int32_t (*)(KestrelThread& thread);

    enum State : int32_t {
        STATE_CREATED = 0,
        STATE_STARTED = 1,
        STATE_FAILED = 4,
    };

    // Starts the thread at once; a failure leaves the record in STATE_FAILED.
    KestrelThread(EntryFunction entry, void* owner);
    // Waits for a thread that is still running.
    ~KestrelThread();
    KestrelThread(const KestrelThread&) = delete;
    KestrelThread& operator=(const KestrelThread&) = delete;

    // Only a record that has never started may start: anything else logs "Thread is in an
    // invalid state for starting!" and answers false, leaving a running thread alone.
    bool StartThread();
    // Blocks until the thread has ended. False for a record that never started; true at
    // once when there is no thread (failed to start, or already waited for).
    bool Wait();
    // Ends the record's hold on its thread. A thread cannot be killed safely here, so a
    // running one is waited for; callers wait first anyway.
    void Stop();

    // What the new thread runs: the entry function over the record.
    static int32_t ThreadProc(KestrelThread& thread);

    void* GetOwner() const { return m_owner; }
    int32_t GetState() const { return m_state; }
    // True while the record holds an operating-system thread.
    bool HasHandle() const { return m_thread.joinable(); }

private:
    EntryFunction m_entry;
    void* m_owner;
    int32_t m_state = STATE_CREATED;
    std::thread m_thread;
};

}  // namespace util
