/*
 * Asks the disk about files and folders, and takes path texts apart. The disk functions report
 * failure as false. The path helpers work on the text alone, accept both separators and mostly
 * build on GetFileName, so dots in folder names do not pass for the start of an extension.
 */
#include "engine/core/files/file_system.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log/logger.h"

namespace util {
namespace {

constexpr size_t kMaxNamePart = 255;

size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// Changes A to Z only, independent of the locale, so multi-byte UTF-8 characters stay intact.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// When stat itself cannot tell (permissions on a folder on the way, say), look for the
// name in its folder's listing.
bool FoundInFolderListing(const std::string& path) {
    size_t sep = path.find_last_of('/');
    // "a/b" is looked up in "a", "/b" in "/" and a bare "b" in ".".
    std::string folder = sep == std::string::npos ? "." : (sep == 0 ? "/" : path.substr(0, sep));
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* item = readdir(dir)) {
        if (name == item->d_name) {
            found = item->d_type != DT_DIR;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return !S_ISDIR(info.st_mode);
    // These errors settle that the path names no item. Others, such as a refused permission, leave
    // it open, so the folder listing decides.
    if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG || errno == EINVAL) return false;
    return FoundInFolderListing(path);
}

bool CanOpenFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool MakeDirectory(const std::string& path) {
    // Makes the last level only, so the parent must exist; the umask narrows the mode.
    if (mkdir(path.c_str(), 0777) == 0) return true;
    // EEXIST is also reported when a plain file has that name, so the item must prove to be a
    // folder.
    if (errno == EEXIST) {
        struct stat info;
        return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    return false;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

std::string GetFileNameFromPath(const std::string& path, bool withExtension) {
    std::string name = GetFileName(path);
    size_t dot = name.find_last_of('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    // Each part is measured alone, the extension with its dot: "b.tar.gz" is checked as "b.tar"
    // and ".gz".
    if (base.size() > kMaxNamePart || ext.size() > kMaxNamePart) {
        LOG_ERROR << "File name too long in path: " << path.substr(0, 200) << "...";
        return std::string();
    }
    return withExtension ? base + ext : base;
}

std::string GetFileName(const std::string& path) {
    size_t sep = LastSeparator(path);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string GetFileBaseName(const std::string& path) {
    std::string name = GetFileName(path);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetFileExtension(const std::string& path) {
    std::string name = GetFileName(path);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : LowerAscii(name.substr(dot + 1));
}

std::string StripFileExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t sep = LastSeparator(path);
    // A dot before the last separator belongs to a folder: "a.b/c" has its dot at 1 and separator
    // at 3, and gives an empty text.
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return std::string();
    return LowerAscii(path.substr(0, dot));
}

std::string GetDirectoryName(const std::string& path) {
    size_t sep = LastSeparator(path);
    // The separator itself is dropped, so "/a" gives an empty text.
    return sep == std::string::npos ? std::string("./") : path.substr(0, sep);
}

std::string GetLastFolderAndFileName(const std::string& path) {
    std::string folder = GetDirectoryName(path);
    size_t sep = LastSeparator(folder);
    // "a/b" becomes "b". For a bare "c.png" the folder is "./", and cutting after its separator
    // leaves nothing, hence "/c.png". With the separator at 0 the folder stays whole: "/a/c.png"
    // comes back unchanged.
    if (sep != std::string::npos && sep != 0) folder = folder.substr(sep + 1);
    return folder + "/" + GetFileName(path);
}

}  // namespace util
