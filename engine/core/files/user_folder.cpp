#include "engine/core/files/user_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "engine/core/strings/string_util.h"

namespace util {
namespace {

constexpr mode_t kPrivateFolder = 0700;

// True when the folder exists afterwards. `parentMissing` tells why it could not be made.
bool MakePrivateFolder(const std::string& path, bool& parentMissing) {
    parentMissing = false;
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    if (mkdir(path.c_str(), kPrivateFolder) == 0) return true;
    if (errno == ENOENT) parentMissing = true;
    // Another process may have made it in between.
    return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return home && home[0] == '/' ? std::string(home) : std::string();
}

// The base folder; empty without an absolute setting and without a home.
std::string BaseFolder(XdgBase base) {
    const char* variable = base == XdgBase::Data ? "XDG_DATA_HOME" : "XDG_CACHE_HOME";
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') return xdg;
    const std::string home = HomeFolder();
    if (home.empty()) return std::string();
    return home + (base == XdgBase::Data ? "/.local/share" : "/.cache");
}

// The levels below "/" of the base, then those of the company and the product.
std::vector<std::string> Levels(const std::string& baseFolder, const std::string& company, const std::string& product) {
    std::vector<std::string> levels = Tokenize(baseFolder, "/", false);
    // "." and ".." would leave the company folder: they are dropped like empty parts.
    for (const std::string* names : {&company, &product}) {
        for (const std::string& part : Tokenize(*names, "/\\")) {
            if (part != "." && part != "..") levels.push_back(part);
        }
    }
    return levels;
}

}  // namespace

std::string MakeUserFolder(XdgBase base, const std::string& company, const std::string& product,
                           UserFolderFailure* failure) {
    const std::string baseFolder = BaseFolder(base);
    if (baseFolder.empty()) return std::string();
    std::string folder = "/";
    for (const std::string& level : Levels(baseFolder, company, product)) {
        folder += level + "/";
        bool parentMissing = false;
        if (!MakePrivateFolder(folder, parentMissing)) {
            if (failure) *failure = UserFolderFailure{folder, parentMissing};
            return std::string();
        }
    }
    return folder;
}

}  // namespace util
