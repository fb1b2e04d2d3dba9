#pragma once
// util::Clock: the frame clock. The application ticks it once per frame; everything that
// animates reads its step, and code that measures durations reads GetTime (real seconds
// since the clock first looked at its time source).

#include <cstdint>
#include <functional>

namespace util {

class Clock {
public:
    // Seconds from an arbitrary origin. Tests inject their own to drive the clock.
    using TimeSource = std::function<double()>;
    enum class TimeSourceKind { Monotonic, Injected };

    static constexpr float kMinStep = 0.000001f;

    static Clock& Instance();

    // An empty source reads the system's monotonic clock. The clock starts initialised.
    explicit Clock(TimeSource source = {});
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // Back to the defaults (window 1 s, smoothing 0.5, max step 0.1 s) with no time
    // counted: call after a long operation so the next step does not span it.
    void Init();
    // Once per frame: the step since the previous tick, clamped and smoothed.
    void Tick();

    // Seconds since the first reading. A source that reads below that first reading (a wrap
    // or a jump back) becomes the new origin.
    double GetTimeDouble();
    float GetTime() { return static_cast<float>(GetTimeDouble()); }

    // The span over which frames per second are averaged, held to [0.2, 1.0] s.
    void SetFpsWindow(float seconds);

    float GetDt() const { return m_dt; }
    // Wall time summed over every forward step (not clamped).
    float GetTotal() const { return m_total; }
    int32_t GetFrames() const { return m_frames; }
    float GetFps() const { return m_fps; }
    float GetFpsWindow() const { return m_fpsWindow; }
    float GetMaxStep() const { return m_maxStep; }

    // The next reading comes from the new source (empty: the monotonic clock) and becomes
    // the origin of GetTimeDouble; call Init afterwards to restart the frame counts.
    void SetTimeSource(TimeSource source);
    TimeSourceKind GetTimeSourceKind() const { return m_sourceKind; }

private:
    double ReadSource() const;

    TimeSource m_source;
    TimeSourceKind m_sourceKind = TimeSourceKind::Monotonic;
    bool m_hasBase = false;
    double m_base = 0.0;

    double m_last = 0.0;
    float m_total = 0.0f;
    float m_dt = 0.0f;
    int32_t m_frames = 0;
    int32_t m_windowFrames = 0;
    float m_windowTime = 0.0f;
    float m_fpsWindow = 1.0f;
    float m_fps = 0.0f;
    float m_smoothing = 0.5f;
    float m_maxStep = 0.1f;
};

}  // namespace util
