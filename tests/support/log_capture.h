#pragma once
// Collects every log entry made while it lives, through a logger listener.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class LogCapture {
public:
    struct Entry {
        int32_t level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return m_entries; }
    // All captured text in order.
    std::string Text() const;
    // True when some entry's text contains the fragment.
    bool Contains(const std::string& fragment) const;
    // Number of entries whose text contains the fragment.
    int Count(const std::string& fragment) const;
    void Clear() { m_entries.clear(); }

private:
    static void OnLog(int32_t level, const char* text, void* user);
    std::vector<Entry> m_entries;
};

}  // namespace testsupport
