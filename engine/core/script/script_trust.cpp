#include "engine/core/script/script_trust.h"

#include <filesystem>
#include <mutex>
#include <vector>

namespace script {

namespace {

namespace fs = std::filesystem;

struct UserFolders {
    std::mutex lock;
    std::vector<fs::path> folders;  // each as given (made absolute) and with links resolved
};

UserFolders& Folders() {
    static UserFolders& folders = *new UserFolders();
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

// Absolute and without "." and "..", links left as they are.
fs::path Lexical(const std::string& path) {
    std::error_code ec;
    fs::path lexical = fs::absolute(fs::path(path), ec).lexically_normal();
    if (!lexical.has_filename() && lexical.has_parent_path() && lexical != lexical.root_path())
        lexical = lexical.parent_path();
    return lexical;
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
    all.folders.push_back(Lexical(folder));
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
    // Judged before and after resolving links: a link inside a user folder to a file
    // outside it is as much the user's as the link itself.
    const fs::path forms[2] = {Resolve(path), Lexical(path)};
    for (const fs::path& file : forms)
        for (const fs::path& folder : all.folders)
            if (IsBelow(file, folder)) return true;
    return false;
}

}  // namespace script
