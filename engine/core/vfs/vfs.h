#pragma once
// The virtual file system: every data file of the game is read through it. A file is
// looked up in the mounted archives first, in list order, then on disk, and comes back
// whole in memory. Data file names are lower case; an upper-case request is corrected and
// the correction logged.
//
// Archives are looked up by a key made of the path's last folder and file name (see
// ToArchivePath), so an archive holds "fonts/a.ttf" for "data/ui/fonts/a.ttf".
//
// The loading screen's worker thread reads through the file system while the main thread
// does: one lock guards the archive list and every read of a mounted archive (its file
// position and its entry cache). Disk reads run outside it.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/vfs/archive.h"
#include "engine/core/vfs/vfs_file.h"

namespace vfs {

class VFS {
public:
    static VFS& Instance();

    // Loads a whole file; false (without a message) when it exists nowhere. The file's
    // name is the archive key when an archive answered, else the corrected path.
    bool GetFile(const std::string& path, VFSFile& out);
    // True when a mounted archive holds the path's key (ignoring case) or the disk holds
    // the path as given (a file, not a folder). Logs nothing.
    bool FileExists(const std::string& path);

    // Loads an archive and mounts it at the front (searched first) or the back of the
    // list; null (the archive's errors logged) when it cannot be loaded. Archives from the
    // user's writable folders (downloaded packages) are mounted untrusted.
    Archive* AddArchive(const std::string& path, bool atFront, bool trusted = true);
    // Unmounts the first archive whose path is exactly the name; false when none is.
    bool RemoveArchive(const std::string& name);
    bool HasArchive(const std::string& name) const;
    size_t GetArchiveCount() const;
    // In search order; null past the end. The archive is not locked: only for a thread
    // that no other thread reads with, or for figures that may be a read out of date.
    Archive* GetArchive(size_t i) const;
    // The entries held in memory by every mounted archive, and their bytes.
    void GetCacheTotals(uint32_t& entries, uint32_t& bytes) const;

    // Archive::FindFiles and Archive::FindFilesEx over every mounted archive in list
    // order, appending to one list; the total appended.
    int32_t FindFiles(std::vector<std::string>& out, const std::string& folder, const std::string& extension) const;
    int32_t FindFilesEx(std::vector<std::string>& out, const std::string& pattern,
                        const std::string& extensions) const;

    // Unmounts every archive (after the main loop).
    void UnmountAll();
    // The same at process exit.
    void Shutdown();

    // The archive key of a path, with "/" between its parts ("\" also separates): a path
    // of one or two parts stays; a longer one keeps its last folder and file name, or the
    // file name alone when that folder is "data" (any case). Empty parts count:
    // "a//b" gives "/b".
    static std::string ToArchivePath(const std::string& path);
    // The lower-case form of a request, as GetFile uses it: a path starting with "/" keeps
    // its case, and so does a drive letter.
    static std::string CorrectCase(const std::string& path);
    // CorrectCase, with the case-sensitivity error logged when the request had upper-case
    // letters; GetFile corrects every request this way, and so does a caller that looks a
    // name up on disk before it reads it.
    static std::string CorrectRequest(const std::string& path);

private:
    VFS() = default;
    ~VFS() = default;

    // The first archive (in list order) that holds the hash, copied into `out` under the
    // key as its name; false when none does.
    bool GetFromArchives(uint32_t hash, const std::string& key, VFSFile& out);

    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<Archive>> m_archives;  // searched from the front
};

}  // namespace vfs
