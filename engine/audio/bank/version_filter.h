#pragma once
// The test that decides whether a sound-bank row marked with a "Version" list belongs to
// the running copy of the game. The running version tags live above the audio layer (the
// UI's version replacer): the application installs that test here at start-up.

#include <functional>
#include <string>

namespace audio {

using VersionListCheck = std::function<bool(const std::string& versionList)>;

// Installs the test; an empty function restores the default.
void SetVersionListCheck(VersionListCheck check);
// True when the list names a running version. Until a test is installed no tag runs, so
// only a negated item ("!demo") of the list can accept it.
bool CheckVersionList(const std::string& versionList);

}  // namespace audio
