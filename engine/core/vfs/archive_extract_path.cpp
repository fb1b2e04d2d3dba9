#include "engine/core/vfs/archive_extract_path.h"

#include <filesystem>

#include "engine/core/files/file_system.h"

namespace vfs {
namespace {

namespace fs = std::filesystem;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Names that say on their face that they lead elsewhere.
bool HasUnsafeForm(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) return true;
    if (IsSeparator(name[0])) return true;
    bool driveLetter = name.size() > 1 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (driveLetter) return true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) ++end;
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

// What is already on disk (symbolic links above all) must not carry the file elsewhere.
bool StaysInside(const std::string& folder, const std::string& file) {
    std::error_code ec;
    fs::path base = fs::weakly_canonical(fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec), ec);
    if (ec) return false;
    fs::path target = fs::absolute(fs::path(file), ec);
    if (ec) return false;
    // A link in the file's own place would be followed by the write even when it dangles.
    if (fs::is_symlink(fs::symlink_status(target, ec))) return false;
    target = fs::weakly_canonical(target, ec);
    if (ec) return false;
    fs::path relative = target.lexically_relative(base);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

bool ResolveExtractTarget(const std::string& folder, const std::string& entryName, std::string& targetFolder,
                          std::string& targetFile) {
    if (HasUnsafeForm(entryName)) return false;
    std::string file = util::GetFileName(entryName);
    if (file.empty() || file == ".") return false;
    std::string dir = util::GetDirectoryName(entryName);
    for (char& c : dir)
        if (c == '\\') c = '/';
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::string outFolder = folder.empty() ? dir : folder + "/" + dir;
    std::string outFile = outFolder + "/" + file;
    if (!StaysInside(folder, outFile)) return false;
    targetFolder = outFolder;
    targetFile = outFile;
    return true;
}

}  // namespace vfs
