#pragma once
// math::Counter: a countdown timer in seconds. Owners set it up through its fields or the
// three helpers below; a counter whose fields are both 0 is idle and not done.

namespace math {

class Counter {
public:
    virtual ~Counter() = default;

    // remaining -= dt. A derived counter may change how time passes.
    virtual void Advance(float dt);
    // Advance, then holds a finished counter at -0.00001, just below zero.
    virtual void Tick(float dt);

    // Remaining time below 0 (exactly 0 is not done).
    bool IsDone() const { return m_remaining < 0.0f; }
    // 1 - remaining / duration clamped to [0, 1]; 1 when the duration is at most 0.00001.
    float GetProgress() const;
    // The duration once done, else duration - remaining.
    float GetElapsed() const;

    void Start(float duration) { m_duration = m_remaining = duration; }
    void Restart() { m_remaining = m_duration; }
    void Finish() { m_remaining = -1.0f; }

    float m_duration = 0.0f;   // seconds
    float m_remaining = 0.0f;  // seconds
};

}  // namespace math
