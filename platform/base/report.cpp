/*
 * Gathers the streamed parts of one message as separate strings and delivers them together when
 * the Report is destroyed. The receiver is one process-wide atomic function pointer, read at
 * delivery, so a sink installed while a message is being built still gets it. Without a sink the
 * pieces are joined into one line on standard error.
 */
#include "platform/base/report.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>

namespace base {

namespace {

// Constant-initialised, so a sink installed by another file's start-up code is never
// overwritten by this file's.
constinit std::atomic<ReportSink> g_sink{nullptr};

void ReportToStandardError(const std::vector<std::string>& pieces) {
    std::string text;
    for (const std::string& piece : pieces) text += piece;
    text += '\n';
    std::fputs(text.c_str(), stderr);
}

// `format` must match the type of Value. The 64 bytes suffice for the uses below: the longest, the
// largest negative float with "%f", takes 47 characters and the terminator.
template <typename Value>
std::string Printed(const char* format, Value value) {
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

}  // namespace

// The exchange is a single atomic step, so two threads installing sinks at once each get back the
// one they really replaced.
ReportSink SetReportSink(ReportSink sink) { return g_sink.exchange(sink); }

Report::Report(Level level, SourcePlace where) : m_level(level), m_where(where) {}

Report::~Report() {
    // Loaded once, so the test and the call use the same sink even if another thread replaces it
    // in between.
    const ReportSink sink = g_sink.load();
    if (!sink) {
        ReportToStandardError(m_pieces);
        return;
    }
    const ReportPlace place{m_where.file_name(), m_where.function_name(), static_cast<int32_t>(m_where.line())};
    sink(m_level, place, m_pieces);
}

Report& Report::operator<<(const char* text) {
    // A null pointer becomes an empty piece, since a std::string must not be built from null.
    m_pieces.emplace_back(text ? text : "");
    return *this;
}

Report& Report::operator<<(const std::string& text) {
    m_pieces.push_back(text);
    return *this;
}

// Each number is printed to a std::string first, so it goes through the string overload and forms
// a piece of its own.
Report& Report::operator<<(int32_t value) { return *this << Printed("%" PRId32, value); }
Report& Report::operator<<(uint32_t value) { return *this << Printed("%" PRIu32, value); }
Report& Report::operator<<(int64_t value) { return *this << Printed("%" PRId64, value); }
Report& Report::operator<<(uint64_t value) { return *this << Printed("%" PRIu64, value); }
Report& Report::operator<<(float value) { return *this << Printed("%f", double(value)); }

}  // namespace base
