#pragma once
// The virtual file system: every data file of the game is read through it. A file is
// looked up in the mounted archives first, in mount order, then on disk, and comes back
// whole in memory. Data file names are lower case; an upper-case request is corrected and
// the correction logged.

#include <string>

#include "engine/core/vfs/vfs_file.h"

namespace vfs {

class VFS {
public:
    static VFS& Instance();

    // Loads a whole file; false (without a message) when it exists nowhere.
    bool GetFile(const std::string& path, VFSFile& out);
    // True when a mounted archive or the disk holds the path (a file, not a folder).
    bool FileExists(const std::string& path);

    // The lower-case form of a request, as GetFile uses it: absolute paths and a drive
    // letter keep their case.
    static std::string CorrectCase(const std::string& path);

private:
    VFS() = default;
};

}  // namespace vfs
