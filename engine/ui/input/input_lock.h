#pragma once
// input::InputLock: the optional lock of the keyboard and the mouse state. It exists only
// while input may be fed from another thread (the loading screen's worker phase); the
// rest of the time every Scope is free. It is re-entrant because listeners are called
// with it held and may call back into the state that called them.

#include <memory>
#include <mutex>

namespace input {

class InputLock {
public:
    InputLock() = default;
    InputLock(const InputLock&) = delete;
    InputLock& operator=(const InputLock&) = delete;

    // On creates the lock unless one exists. Off takes and releases it once, so that a
    // holder on another thread finishes first, then deletes it. Neither may be called
    // from inside a Scope.
    void SetEnabled(bool on);
    bool IsEnabled() const { return m_mutex != nullptr; }

    // Holds the lock, when there is one, for the life of the scope.
    class Scope {
    public:
        explicit Scope(InputLock& lock) : m_mutex(lock.m_mutex.get()) {
            if (m_mutex) m_mutex->lock();
        }
        ~Scope() {
            if (m_mutex) m_mutex->unlock();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::recursive_mutex* m_mutex;
    };

private:
    std::unique_ptr<std::recursive_mutex> m_mutex;
};

}  // namespace input
