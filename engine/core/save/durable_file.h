#pragma once
// What a crash-safe replacement of a file needs beyond util::FileIO.

#include <string>

namespace util {

// Pushes a closed file's data to the disk (the file is opened again by its path).
bool SyncFile(const std::string& path);
// Makes the renames done inside a folder durable.
bool SyncFolder(const std::string& folder);
// Gives `source` the second name `target`, replacing what stood there; the file stays
// under its own name too. False where the file system has no hard links.
bool LinkFile(const std::string& source, const std::string& target);

}  // namespace util
