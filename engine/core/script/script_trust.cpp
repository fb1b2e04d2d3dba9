#include "engine/core/script/script_trust.h"

#include <filesystem>
#include <mutex>
#include <vector>

namespace script {

namespace {

namespace fs = std::filesystem;

struct UserFolders {
    std::mutex lock;
    std::vector<fs::path> folders;
};

UserFolders& Folders() {
    static UserFolders folders;
    return folders;
}

// Absolute, without "." and "..", links resolved as far as the path exists, no trailing
// separator: so "saves/../data" cannot pass for a folder it is not.
fs::path Resolve(const std::string& path) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::path(path), ec);
    if (ec) resolved = fs::absolute(fs::path(path), ec).lexically_normal();
    if (!resolved.has_filename() && resolved.has_parent_path() && resolved != resolved.root_path())
        resolved = resolved.parent_path();
    return resolved;
}

bool IsBelow(const fs::path& file, const fs::path& folder) {
    auto at = file.begin();
    for (const fs::path& part : folder) {
        if (at == file.end() || *at != part) return false;
        ++at;
    }
    return true;
}

}  // namespace

void AddUserDataFolder(const std::string& folder) {
    if (folder.empty()) return;
    UserFolders& all = Folders();
    std::lock_guard<std::mutex> hold(all.lock);
    all.folders.push_back(Resolve(folder));
}

void ClearUserDataFolders() {
    UserFolders& all = Folders();
    std::lock_guard<std::mutex> hold(all.lock);
    all.folders.clear();
}

bool IsUserDataPath(const std::string& path) {
    UserFolders& all = Folders();
    std::lock_guard<std::mutex> hold(all.lock);
    if (all.folders.empty() || path.empty()) return false;
    const fs::path file = Resolve(path);
    for (const fs::path& folder : all.folders)
        if (IsBelow(file, folder)) return true;
    return false;
}

}  // namespace script
