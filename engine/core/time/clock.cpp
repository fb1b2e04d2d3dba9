/*
 * Turns a time source into frame steps, a running total and a frame rate. Tick measures from
 * m_last, which Init or the previous Tick set, and is meant to run once per frame. The constructor
 * chooses the source before Init because Init already reads it.
 */
#include "engine/core/time/clock.h"

#include <time.h>

#include <algorithm>

namespace util {

namespace {

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

Clock& Clock::Instance() {
    static Clock& clock = *new Clock();
    return clock;
}

Clock::Clock(TimeSource source) {
    SetTimeSource(std::move(source));
    Init();
}

void Clock::SetTimeSource(TimeSource source) {
    m_source = std::move(source);
    m_sourceKind = m_source ? TimeSourceKind::Injected : TimeSourceKind::Monotonic;
    m_hasBase = false;
}

double Clock::ReadSource() const { return m_source ? m_source() : MonotonicSeconds(); }

double Clock::GetTimeDouble() {
    const double now = ReadSource();
    // The first reading, or one that went backwards, becomes the new zero, so the result does not
    // drop below 0.
    if (!m_hasBase || now < m_base) {
        m_base = now;
        m_hasBase = true;
    }
    return now - m_base;
}

void Clock::Init() {
    m_fpsWindow = 1.0f;
    m_smoothing = 0.5f;
    m_maxStep = 0.1f;
    m_total = 0.0f;
    m_dt = 0.0f;
    m_frames = 0;
    m_windowFrames = 0;
    m_windowTime = 0.0f;
    m_fps = 0.0f;
    m_last = GetTimeDouble();
}

void Clock::Tick() {
    ++m_frames;
    const double now = GetTimeDouble();
    float raw = static_cast<float>(now - m_last);
    m_last = now;
    if (raw > 0.0f) {
        m_total += raw;
        m_windowTime += raw;
    }
    raw = std::clamp(raw, kMinStep, m_maxStep);
    if (m_smoothing > 0.0f) {
        // With m_smoothing 0.5, a raw step of 0.01 after a step of 0.03 gives 0.02.
        const float smoothed = raw * (1.0f - m_smoothing) + m_dt * m_smoothing;
        m_dt = std::clamp(smoothed, kMinStep, m_maxStep);
    } else {
        m_dt = raw;
    }
    ++m_windowFrames;
    // The window sums the time before clamping, so a long stall lowers the rate: 10 frames in 2
    // seconds give 5.
    if (m_windowTime >= m_fpsWindow) {
        m_fps = static_cast<float>(m_windowFrames) / m_windowTime;
        m_windowFrames = 0;
        m_windowTime = 0.0f;
    }
}

void Clock::SetFpsWindow(float seconds) { m_fpsWindow = std::clamp(seconds, 0.2f, 1.0f); }

}  // namespace util
