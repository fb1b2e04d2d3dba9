/*
 * Flushes a file or folder through a briefly opened descriptor, and gives a file a second name by
 * hard link.
 */
#include "engine/core/save/durable_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "engine/core/files/file_system.h"

namespace util {
namespace {

bool SyncPath(const std::string& path, int flags) {
    int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = fsync(fd) == 0;
    // Closing comes first so that a failed fsync does not leak the descriptor.
    return close(fd) == 0 && synced;
}

}  // namespace

bool SyncFile(const std::string& path) { return SyncPath(path, O_RDONLY); }

bool SyncFolder(const std::string& folder) {
    return SyncPath(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
}

bool LinkFile(const std::string& source, const std::string& target) {
    // link refuses an existing target; one already absent (ENOENT) is no failure.
    if (!RemoveFile(target) && errno != ENOENT) return false;
    return link(source.c_str(), target.c_str()) == 0;
}

}  // namespace util
