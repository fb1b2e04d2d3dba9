#pragma once
// util::Profiler: named durations measured once per frame ("Render", "UI", "GameLoop", ...)
// and rolled into per-frame averages for the debug overlay. Off at start: while off,
// samples are ignored and frames are not rolled.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"
#include "engine/core/math/vector.h"

namespace util {

class Clock;

// Times in seconds. `current` collects this frame; EndFrame moves it to `last` and adds it
// to `total`, so total / count is the average per frame.
struct ProfilingGroup {
    std::string name;
    float current = 0.0f;
    float last = 0.0f;
    float max = 0.0f;
    float total = 0.0f;
    int32_t count = 0;

    // total / count, 0 before the first rolled frame.
    float Average() const;
};

// One line of the overlay's report, at a position in screen units (0 to 1).
struct ProfileReportLine {
    math::Vec2 position;
    std::string text;
};

class Profiler {
public:
    // Created on first use over the process clock, with the groups "Render" and "UI".
    static Profiler& Instance();

    explicit Profiler(Clock& clock);
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }

    // The group of that name (case ignored), added zeroed when missing.
    ProfilingGroup* GetGroup(const std::string& name);
    // Adds to the group's time of this frame; nothing while the profiler is off.
    void AddSample(const std::string& name, float seconds);

    // Start of a frame: every group's current time back to 0, frame start = clock time.
    void BeginFrame();
    // End of a frame: rolls every group and the frame's own time.
    void EndFrame();

    // The groups in ascending byte order of their names.
    const std::vector<ProfilingGroup*>& GetSortedGroups() const { return m_sorted; }
    // The frame's own numbers, kept like a group's.
    const ProfilingGroup& GetFrame() const { return m_frame; }
    math::Vec2 GetReportPosition() const { return m_reportPosition; }
    // "Total: %.4f" at the report position, then one "%s: %.4f" line per sorted group
    // (averages per frame), the first 0.04 lower and each further one 0.02 lower.
    std::vector<ProfileReportLine> BuildReport() const;

    Clock& GetClock() const { return m_clock; }

private:
    Clock& m_clock;
    bool m_enabled = false;
    num::NamedSet<ProfilingGroup> m_groups;  // owns the groups
    std::vector<ProfilingGroup*> m_sorted;
    float m_frameStart = 0.0f;
    ProfilingGroup m_frame;
    math::Vec2 m_reportPosition{0.8f, 0.1f};
};

// Measures from its construction to End (or its destruction, whichever comes first) and
// adds the time to the named group.
class ProfileScope {
public:
    explicit ProfileScope(std::string name, Profiler& profiler = Profiler::Instance());
    ~ProfileScope() { End(); }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

    void End();

private:
    Profiler& m_profiler;
    std::string m_name;
    float m_start;
    bool m_ended = false;
};

}  // namespace util
