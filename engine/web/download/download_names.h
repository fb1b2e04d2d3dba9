#pragma once
// Names inside the download folder. Only plain file names are accepted there: no folder
// separators, no "." or "..", no control characters, no drive colon, at most 200 bytes.
// Whatever a list entry, an address or a saved block names is checked with IsPlainFileName
// before it is joined to the folder.

#include <string>

namespace web {

bool IsPlainFileName(const std::string& name);
// The text after the last '/' or '\' (the whole text when there is none).
std::string FileNameOfUrl(const std::string& url);
// A package is a name that holds "arc" anywhere; check files (".crc") never are.
bool IsPackageName(const std::string& name);
// The companion that proves name: name + ".crc".
bool IsCheckFileName(const std::string& name);

}  // namespace web
