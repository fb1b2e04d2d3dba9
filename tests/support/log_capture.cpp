/*
 * Registers with the logger for the object's lifetime and stores the entries it is handed, which
 * the queries then search.
 */
#include "tests/support/log_capture.h"

#include "engine/core/log/logger.h"

namespace testsupport {

LogCapture::LogCapture() { util::Logger::Instance().AddListener(&LogCapture::OnLog, this); }

LogCapture::~LogCapture() { util::Logger::Instance().RemoveListener(&LogCapture::OnLog, this); }

void LogCapture::OnLog(int32_t level, const char* text, void* user) {
    // `user` is the `this` given at registration. Null text is stored as an empty string.
    static_cast<LogCapture*>(user)->m_entries.push_back({level, text ? text : ""});
}

std::string LogCapture::Text() const {
    std::string all;
    for (const Entry& e : m_entries) all += e.text;
    return all;
}

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

// An entry counts once, however often the fragment occurs in it.
int LogCapture::Count(const std::string& fragment) const {
    int n = 0;
    for (const Entry& e : m_entries)
        if (e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace testsupport
