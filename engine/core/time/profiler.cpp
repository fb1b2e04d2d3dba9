/*
 * Sums named durations within a frame, then folds them into running totals for a text report. A
 * ProfileScope or a direct AddSample call adds to a group's current time, and EndFrame rolls that
 * time into the statistics BuildReport averages. BeginFrame must open the frame first, because it
 * discards whatever was collected before it.
 */
#include "engine/core/time/profiler.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/time/clock.h"

namespace util {

namespace {

// A frame that starts this close to the clock's origin is not measured.
constexpr float kMinFrameStart = 0.0001f;

constexpr float kFirstGroupLineOffset = 0.04f;
constexpr float kGroupLineSpacing = 0.02f;

// A frame without samples still counts: 0.02 s followed by an idle frame averages 0.01 s.
void Roll(ProfilingGroup& group, float last) {
    group.last = last;
    group.total += last;
    group.max = std::max(group.max, last);
    ++group.count;
}

std::string FormatLine(const char* label, float value) {
    // Holds only the number; the label is joined as a string, so long names are not cut.
    char text[64];
    std::snprintf(text, sizeof(text), ": %.4f", static_cast<double>(value));
    return std::string(label) + text;
}

}  // namespace

float ProfilingGroup::Average() const { return count < 1 ? 0.0f : total / static_cast<float>(count); }

Profiler& Profiler::Instance() {
    // Never deleted, so scopes ending during static destruction still have a profiler.
    static Profiler& profiler = *new Profiler(Clock::Instance());
    return profiler;
}

Profiler::Profiler(Clock& clock) : m_clock(clock) {
    GetGroup("Render");
    GetGroup("UI");
}

ProfilingGroup* Profiler::GetGroup(const std::string& name) {
    if (ProfilingGroup* group = m_groups.Find(name)) return group;
    auto group = std::make_unique<ProfilingGroup>();
    group->name = name;
    ProfilingGroup* added = group.get();
    // The set takes ownership here; m_sorted keeps a plain pointer to the same group.
    m_groups.Add(name, group.release());
    m_sorted.push_back(added);
    std::sort(m_sorted.begin(), m_sorted.end(),
              [](const ProfilingGroup* a, const ProfilingGroup* b) { return a->name < b->name; });
    return added;
}

void Profiler::AddSample(const std::string& name, float seconds) {
    if (!m_enabled) return;
    GetGroup(name)->current += seconds;
}

void Profiler::BeginFrame() {
    if (!m_enabled) return;
    for (ProfilingGroup* group : m_sorted) group->current = 0.0f;
    m_frameStart = m_clock.GetTime();
}

void Profiler::EndFrame() {
    // The start is 0 until the first BeginFrame, so an EndFrame before it rolls nothing.
    if (!m_enabled || m_frameStart < kMinFrameStart) return;
    for (ProfilingGroup* group : m_sorted) {
        const float last = group->current;
        group->current = 0.0f;
        Roll(*group, last);
    }
    Roll(m_frame, m_clock.GetTime() - m_frameStart);
}

std::vector<ProfileReportLine> Profiler::BuildReport() const {
    std::vector<ProfileReportLine> lines;
    lines.push_back({m_reportPosition, FormatLine("Total", m_frame.Average())});
    // With the default position, "Render" lands at y 0.14 and "UI" at 0.16.
    math::Vec2 at(m_reportPosition.x, m_reportPosition.y + kFirstGroupLineOffset);
    for (const ProfilingGroup* group : m_sorted) {
        lines.push_back({at, FormatLine(group->name.c_str(), group->Average())});
        at.y += kGroupLineSpacing;
    }
    return lines;
}

ProfileScope::ProfileScope(std::string name, Profiler& profiler)
    : m_profiler(profiler), m_name(std::move(name)), m_start(profiler.GetClock().GetTime()) {}

void ProfileScope::End() {
    // Keeps the destructor from adding the time again after an explicit End.
    if (m_ended) return;
    m_ended = true;
    m_profiler.AddSample(m_name, m_profiler.GetClock().GetTime() - m_start);
}

}  // namespace util
