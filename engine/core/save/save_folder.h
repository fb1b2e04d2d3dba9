#pragma once
// The per-user folder of a game's saves and log.

#include <string>

namespace util {

// $XDG_DATA_HOME/<company>/<product>/ ($XDG_DATA_HOME defaults to ~/.local/share), made
// by util::MakeUserFolder: every missing level is created, readable by the user only. The
// result ends with "/"; it is empty, with a FATAL log line, when a level cannot be created.
std::string GetSaveFolder(const std::string& company, const std::string& product);

}  // namespace util
