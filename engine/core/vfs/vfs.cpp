#include "engine/core/vfs/vfs.h"

#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"

namespace vfs {

VFS& VFS::Instance() {
    static VFS vfs;
    return vfs;
}

std::string VFS::CorrectCase(const std::string& path) {
    std::string copy = path;
    if (copy.empty() || copy[0] == '/') return copy;
    for (char& c : copy)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (copy.size() > 1 && copy[1] == ':' && path[0] >= 'A' && path[0] <= 'z') copy[0] = path[0];
    return copy;
}

bool VFS::GetFile(const std::string& path, VFSFile& out) {
    if (path.empty()) return false;
    std::string copy = CorrectCase(path);
    if (copy != path)
        LOG_ERROR << "Case sensitivity error! The filename you're using is case sensitive. Use lowercase only! : "
                  << path << " corrected to " << copy;
    return out.LoadFromDisk(copy);
}

bool VFS::FileExists(const std::string& path) { return util::FileExists(path); }

}  // namespace vfs
