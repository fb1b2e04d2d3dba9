/*
 * Creates the mutex on demand and locks it once before deletion to wait out a holder.
 */
#include "engine/ui/input/input_lock.h"

namespace input {

void InputLock::SetEnabled(bool on) {
    if (on) {
        if (!m_mutex) m_mutex = std::make_unique<std::recursive_mutex>();
        return;
    }
    if (!m_mutex) return;
    m_mutex->lock();
    m_mutex->unlock();
    m_mutex.reset();
}

}  // namespace input
