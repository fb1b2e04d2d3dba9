/*
 * Lists a folder through a wildcard and keeps the results by index. Scan cuts the pattern into
 * folder and name part, collects the matching names, sorts them and then asks stat about each to
 * fill an Entry. The getters go through GetEntry, which does the range check for them. Entries are
 * allocated one by one, so an Entry pointer stays good while later scans grow the vector, until
 * Clear or the list's end.
 */
#include "engine/core/files/file_list.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace util {
namespace {

// Folds ASCII letters only; the bytes of other UTF-8 letters must match exactly.
char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The whole name has to match. With "a*bc" and "abxbc", the star first takes nothing, "b" fits,
// "c" fails on "x"; the star then grows to "b" and "bx", after which "bc" fits.
bool Match(const char* name, const char* pattern) {
    // Iterative wildcard match with backtracking to the last "*".
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || (*pattern && FoldCase(*pattern) == FoldCase(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            // Let the last star take one more character and retry what follows it. Earlier stars
            // need no retry, as the last one can absorb anything they could.
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    // The name is used up; pattern text left after trailing stars means no match.
    return *pattern == 0;
}

std::string FormatTime(time_t seconds) {
    struct tm t;
    gmtime_r(&seconds, &t);
    char text[64];
    // "%2i" pads with spaces, not zeros: 5 March 2024, 07:04 gives " 5: 3:2024- 7 4".
    std::snprintf(text, sizeof(text), "%2i:%2i:%4i-%2i%2i", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900,
                  t.tm_hour, t.tm_min);
    return text;
}

uint64_t ToFileTime(const struct timespec& ts) {
    constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ull;
    // One second and 500 ns after the 1970 epoch gives 11644473601 * 10000000 + 5.
    return (uint64_t(ts.tv_sec) + kSecondsFrom1601To1970) * 10000000ull + uint64_t(ts.tv_nsec) / 100;
}

bool NameLess(const std::string& a, const std::string& b) {
    auto rank = [](const std::string& n) { return n == "." ? 0 : (n == ".." ? 1 : 2); };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    int c = strcasecmp(a.c_str(), b.c_str());
    // Names that differ only in case fall back to byte order, so "A" comes before "a" and the sort
    // result is fixed.
    return c != 0 ? c < 0 : a < b;
}

}  // namespace

FileList::FileList() { m_entries.reserve(64); }

bool FileList::MatchesPattern(const std::string& name, const std::string& pattern) {
    // The general matcher would demand a dot and miss a name such as "README".
    if (pattern == "*.*") return true;
    return Match(name.c_str(), pattern.c_str());
}

int FileList::Scan(const std::string& pattern) {
    size_t sep = pattern.find_last_of("/\\");
    std::string prefix = (sep == std::string::npos || sep == 0) ? std::string() : pattern.substr(0, sep + 1);
    std::string folder = sep == std::string::npos ? std::string(".") : pattern.substr(0, sep == 0 ? 1 : sep);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::string namePattern = sep == std::string::npos ? pattern : pattern.substr(sep + 1);

    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    std::vector<std::string> names;
    while (dirent* item = readdir(dir))
        if (MatchesPattern(item->d_name, namePattern)) names.emplace_back(item->d_name);
    closedir(dir);
    // readdir promises no order. Only this scan's names are sorted; entries of earlier scans stay
    // in front.
    std::sort(names.begin(), names.end(), NameLess);

    for (const std::string& name : names) {
        auto entry = std::make_unique<Entry>();
        entry->path = prefix + name;
        struct stat info;
        // When stat fails, as for a link without a target, the item is still listed, with size 0
        // and an empty time.
        if (stat((folder + "/" + name).c_str(), &info) == 0) {
            entry->size = S_ISDIR(info.st_mode) ? 0 : uint64_t(info.st_size);
            entry->writeTime = ToFileTime(info.st_mtim);
            entry->time = FormatTime(info.st_mtim.tv_sec);
            if (S_ISDIR(info.st_mode)) entry->attributes |= FILE_ATTR_DIRECTORY;
            if (!(info.st_mode & S_IWUSR)) entry->attributes |= FILE_ATTR_READONLY;
        }
        if (name[0] == '.' && name != "." && name != "..") entry->attributes |= FILE_ATTR_HIDDEN;
        m_entries.push_back(std::move(entry));
    }
    return static_cast<int>(names.size());
}

const FileList::Entry* FileList::GetEntry(int i) const {
    return (i >= 0 && i < GetCount()) ? m_entries[i].get() : nullptr;
}

std::string FileList::GetFileName(int i) const {
    const Entry* e = GetEntry(i);
    return e ? e->path : std::string();
}

std::string FileList::GetBaseName(int i) const {
    const Entry* e = GetEntry(i);
    if (!e) return std::string();
    size_t sep = e->path.find_last_of("/\\");
    std::string name = sep == std::string::npos ? e->path : e->path.substr(sep + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string FileList::GetExtension(int i) const {
    const Entry* e = GetEntry(i);
    if (!e) return std::string();
    size_t dot = e->path.find_last_of('.');
    return dot == std::string::npos ? e->path : e->path.substr(dot + 1);
}

bool FileList::HasAttribute(int i, uint32_t mask) const {
    const Entry* e = GetEntry(i);
    // One matching bit of the mask is enough.
    return e && (e->attributes & mask) != 0;
}

}  // namespace util
