#pragma once
// Where an archive entry goes on disk when an archive is extracted. Entry names come from
// the archive's directory, which for a downloaded package is outside input: a name must
// never lead the write outside the target folder.

#include <string>

namespace vfs {

// The folder to create and the file to write for an entry: `folder` + "/" + the entry's
// folder ("." when it has none) and that + "/" + its file name, with "\" read as "/".
// False for a name that is empty, absolute, carries a drive letter, a NUL or a ".."
// part, has no file name, or that resolves outside `folder` once symbolic links already
// on disk are followed. An empty `folder` means the current folder.
bool ResolveExtractTarget(const std::string& folder, const std::string& entryName, std::string& targetFolder,
                          std::string& targetFile);

}  // namespace vfs
