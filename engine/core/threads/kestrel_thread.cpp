/*
 * Runs an entry function on a std::thread that starts in the constructor and is joined by Wait,
 * Stop or the destructor, whichever comes first.
 */
#include "engine/core/threads/kestrel_thread.h"

#include <functional>
#include <system_error>

#include "engine/core/log/logger.h"

namespace util {

KestrelThread::KestrelThread(EntryFunction entry, void* owner) : m_entry(entry), m_owner(owner) {
    StartThread();
}

// A std::thread destroyed while joinable terminates the process, so the join has to come first.
KestrelThread::~KestrelThread() { Stop(); }

bool KestrelThread::StartThread() {
    if (m_state != STATE_CREATED) {
        LOG_ERROR << "Thread is in an invalid state for starting!";
        return false;
    }
    try {
        // std::thread copies its arguments, and a record cannot be copied; std::ref passes the
        // record itself, which must therefore stay alive until the join.
        m_thread = std::thread(&KestrelThread::ThreadProc, std::ref(*this));
    } catch (const std::system_error&) {
        LOG_ERROR << "Unable to intialize thread!";
        m_state = STATE_FAILED;
        return false;
    }
    m_state = STATE_STARTED;
    return true;
}

int32_t KestrelThread::ThreadProc(KestrelThread& thread) { return thread.m_entry(thread); }

bool KestrelThread::Wait() {
    if (m_state == STATE_CREATED) return false;
    if (m_thread.joinable()) m_thread.join();
    return true;
}

void KestrelThread::Stop() {
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace util
