/*
 * Turns a language name into either a position in a fixed name list or the path of a string table.
 * The two lookups are independent, and neither changes the process-wide current index, which moves
 * only through its setter. A plain name becomes a file under the localization folder, while a name
 * that looks like a path must pass StaysInsideData first.
 */
#include "engine/text/localization/language_list.h"

#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"

namespace lang {

const char* const kLanguageNames[kLanguageCount] = {
    "english", "danish",  "dutch",   "french",     "german",     "italian",    "japanese",
    "korean",  "portuguese", "polish", "spanish",  "swedish",    "russian",    "indonesian",
    "indonesian", "tagalog", "malay", "thai",      "vietnamese",
};

namespace {

int32_t g_currentLanguageIndex = 0;

// A relative path whose parts never climb out of the folder it is read from.
bool StaysInsideData(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    if (path.find(':') != std::string::npos) return false;  // drive letters and URLs
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        // Only a part that is exactly ".." is refused: "a/../b" fails at its second part, while
        // "a..b/c" passes.
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

int32_t LanguageIndexOf(const std::string& name) {
    const std::string lower = util::ToLower(name);
    for (int32_t i = 0; i < kLanguageCount; ++i) {
        // The list name must be a prefix of the given one, so "German_Austria" gives 4 but "ger"
        // matches nothing and gives 0.
        if (lower.starts_with(kLanguageNames[i])) return i;
    }
    return 0;
}

int32_t GetCurrentLanguageIndex() { return g_currentLanguageIndex; }

void SetCurrentLanguageIndex(int32_t index) { g_currentLanguageIndex = index; }

bool GetLanguageTablePath(const std::string& name, std::string& path) {
    if (name.empty()) {
        LOG_WARNING << "Empty language name";
        return false;
    }
    if (name.find_first_of("/\\.") == std::string::npos) {
        path = "localization/" + name + ".bin";
        return true;
    }
    if (!StaysInsideData(name)) {
        LOG_WARNING << "Language path outside the data refused: " << name;
        return false;
    }
    path = name;
    return true;
}

}  // namespace lang
