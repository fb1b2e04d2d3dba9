#pragma once
// Shared by the input suites: a window stand-in for InputHost and a frame clock driven by
// the test.

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/time/clock.h"
#include "engine/ui/input/input_host.h"

namespace inputtest {

// Installs itself as the input host for its lifetime. Every answer is set by the test.
class FakeInputHost : public input::InputHost {
public:
    FakeInputHost() { input::SetInputHost(this); }
    ~FakeInputHost() override { input::SetInputHost(nullptr); }

    bool IsInactiveFrame() override { return inactiveFrame; }
    bool GetCursorPos(math::Vec2& position) override {
        if (!hasCursor) return false;
        position = cursor;
        return true;
    }
    bool IsSystemKeyDown(uint32_t virtualKey) override { return systemKeysDown.count(virtualKey) > 0; }
    bool GetClipboardText(std::string& text) override {
        if (!clipboardOpens) return false;
        text = clipboard;
        return true;
    }
    bool SetClipboardText(const std::u16string& text) override {
        if (!clipboardOpens) return false;
        written = text;
        return true;
    }

    bool inactiveFrame = false;
    bool hasCursor = false;
    math::Vec2 cursor;
    std::set<uint32_t> systemKeysDown;
    bool clipboardOpens = true;
    std::string clipboard;
    std::u16string written;
};

// Makes util::Clock::Instance read `now` (seconds) until destroyed; the origin is the
// first reading, taken here at 0.
class ScopedTestClock {
public:
    ScopedTestClock() {
        util::Clock::Instance().SetTimeSource([this] { return m_now; });
        util::Clock::Instance().GetTime();
    }
    ~ScopedTestClock() { util::Clock::Instance().SetTimeSource({}); }
    ScopedTestClock(const ScopedTestClock&) = delete;
    ScopedTestClock& operator=(const ScopedTestClock&) = delete;

    void Set(double seconds) { m_now = seconds; }
    void Advance(double seconds) { m_now += seconds; }

private:
    double m_now = 0.0;
};

// The frame clock (util::Clock::Instance) on a test clock, moved a fixed step per frame;
// Start lets its step settle on that step first.
class SteppedFrameClock {
public:
    explicit SteppedFrameClock(float step) : m_step(step) {}

    void Start() {
        util::Clock::Instance().Init();
        for (int i = 0; i < 40; ++i) Advance();
    }
    void Advance() {
        m_clock.Advance(m_step);
        util::Clock::Instance().Tick();
    }

private:
    ScopedTestClock m_clock;
    float m_step;
};

}  // namespace inputtest
