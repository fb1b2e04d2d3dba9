#include "engine/core/save/save_folder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/core/log/logger.h"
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

void LogCannotCreate(const std::string& folder, bool parentMissing) {
    if (parentMissing)
        LOG_FATAL << "Unable to create path for savegame using CreateDirectory : " << folder;
    else
        LOG_FATAL << "Unable to create path for savegame: " << folder;
}

// The XDG data folder; relative settings are ignored as the XDG rules ask.
std::string DataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') return std::string();
    return std::string(home) + "/.local/share";
}

// Creates every missing level of an absolute path; `made` is the path ending with "/".
bool MakePrivatePath(const std::string& path, std::string& made) {
    made = "/";
    for (const std::string& part : Tokenize(path, "/", false)) {
        made += part;
        bool parentMissing = false;
        if (!MakePrivateFolder(made, parentMissing)) {
            LogCannotCreate(made + "/", parentMissing);
            return false;
        }
        made += "/";
    }
    return true;
}

}  // namespace

std::string GetSaveFolder(const std::string& company, const std::string& product) {
    std::string dataHome = DataHome();
    std::string folder;
    if (dataHome.empty() || !MakePrivatePath(dataHome, folder)) return std::string();
    // "." and ".." would leave the company folder: they are dropped like empty parts.
    std::vector<std::string> levels = Tokenize(company, "/\\");
    for (const std::string& part : Tokenize(product, "/\\")) levels.push_back(part);
    for (const std::string& level : levels) {
        if (level == "." || level == "..") continue;
        folder += level + "/";
        bool parentMissing = false;
        if (!MakePrivateFolder(folder, parentMissing)) {
            LogCannotCreate(folder, parentMissing);
            return std::string();
        }
    }
    return folder;
}

}  // namespace util
