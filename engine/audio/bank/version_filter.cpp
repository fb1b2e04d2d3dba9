#include "engine/audio/bank/version_filter.h"

#include <utility>

#include "engine/core/strings/string_util.h"

namespace audio {

namespace {

VersionListCheck& InstalledCheck() {
    static VersionListCheck& check = *new VersionListCheck();
    return check;
}

// The list test with no tag running: items are separated by ",", ";", "|" and "+"; an
// item "!tag" (longer than the mark alone) passes.
bool CheckWithoutTags(const std::string& versionList) {
    for (const std::string& item : util::Tokenize(versionList, ",;|+", true)) {
        if (item.size() > 1 && item[0] == '!') return true;
    }
    return false;
}

}  // namespace

void SetVersionListCheck(VersionListCheck check) { InstalledCheck() = std::move(check); }

bool CheckVersionList(const std::string& versionList) {
    const VersionListCheck& check = InstalledCheck();
    return check ? check(versionList) : CheckWithoutTags(versionList);
}

}  // namespace audio
