#pragma once
// A listing of the disk items that match a wildcard pattern such as "data/fonts/*.ttf".
// Matching ignores case ("*" any run of characters, "?" one character; "*.*" matches
// every name). Items come sorted by name, ignoring case, with "." and ".." first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace util {

enum FileAttribute : uint32_t {
    FILE_ATTR_DIRECTORY = 1,
    FILE_ATTR_HIDDEN = 2,     // the name starts with a "."
    FILE_ATTR_SYSTEM = 4,     // never set here
    FILE_ATTR_READONLY = 8,   // the owner may not write it
    FILE_ATTR_ARCHIVE = 16,   // never set here
};

class FileList {
public:
    struct Entry {
        std::string path;      // the folder part of the pattern + the item's name
        std::string time;      // last write, UTC, "%2i:%2i:%4i-%2i%2i" of day, month, year, hour, minute
        uint64_t size = 0;
        uint64_t writeTime = 0;  // 100 ns units since 1601-01-01 UTC
        uint32_t attributes = 0;
    };

    FileList();

    // Appends the matching items (without clearing); returns how many were added.
    int Scan(const std::string& pattern);
    void Clear() { m_entries.clear(); }

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Empty texts when i is out of range.
    std::string GetFileName(int i) const;
    std::string GetBaseName(int i) const;
    std::string GetExtension(int i) const;
    bool HasAttribute(int i, uint32_t mask) const;
    // Null when i is out of range.
    const Entry* GetEntry(int i) const;

    // The wildcard rule of Scan, exposed for the callers that match names themselves.
    static bool MatchesPattern(const std::string& name, const std::string& pattern);

private:
    std::vector<std::unique_ptr<Entry>> m_entries;
};

}  // namespace util
