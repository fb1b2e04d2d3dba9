/*
 * Turns a requested path into file bytes by asking the background loader, then the mounted
 * archives, then the disk. GetFile first corrects the case of the path and derives the short
 * archive key from it; archives see the hash of that key, while the disk sees the whole corrected
 * path. The mutex guards the archive list and what is read through it, so an archive is fully
 * loaded before it joins the list. The list owns its archives, and unmounting one destroys it.
 */
#include "engine/core/vfs/vfs.h"

#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/vfs/background_loader.h"

namespace vfs {

VFS& VFS::Instance() {
    static VFS& vfs = *new VFS();
    return vfs;
}

std::string VFS::CorrectCase(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::string copy = util::ToLower(path);
    // The drive letter was lowered with the rest and is put back here: "C:/Data/A.TTF" gives
    // "C:/data/a.ttf".
    if (copy.size() > 1 && copy[1] == ':' && path[0] >= 'A' && path[0] <= 'z') copy[0] = path[0];
    return copy;
}

std::string VFS::CorrectRequest(const std::string& path) {
    std::string copy = CorrectCase(path);
    if (copy != path)
        LOG_ERROR << "Case sensitivity error! The filename you're using is case sensitive. Use lowercase only! : "
                  << path << " corrected to " << copy;
    return copy;
}

std::string VFS::ToArchivePath(const std::string& path) {
    size_t last = path.find_last_of("/\\");
    if (last == std::string::npos) return path;
    // With the only separator at index 0, last - 1 would wrap round to npos and search the whole
    // path again, finding the same separator.
    size_t before = last == 0 ? std::string::npos : path.find_last_of("/\\", last - 1);
    std::string file = path.substr(last + 1);
    if (before == std::string::npos) return path.substr(0, last) + "/" + file;
    // For "data/ui/fonts/a.ttf" last is 13 and before is 7, so five characters from index 8 give
    // "fonts" and the key is "fonts/a.ttf". "game/data/a.txt" gives just "a.txt", while
    // "data/a.txt" has two parts and already returned whole above.
    std::string folder = path.substr(before + 1, last - before - 1);
    if (util::ToLower(folder) == "data") return file;
    return folder + "/" + file;
}

bool VFS::GetFile(const std::string& path, VFSFile& out) {
    if (path.empty()) return false;
    std::string copy = CorrectRequest(path);

    BackgroundLoader& loader = BackgroundLoader::Instance();
    std::unique_ptr<uint8_t[]> taken;
    uint32_t takenSize = 0;
    if (loader.TakeAsset(copy, taken, takenSize)) {
        std::string name = out.GetName();
        out.Adopt(std::move(taken), takenSize, name);
        out.SetTrusted(true);
        return true;
    }

    // Every path from here on must reach EndPriorityScope, so the search keeps its result in
    // `found` instead of returning early.
    loader.BeginPriorityScope();
    std::string key = ToArchivePath(copy);
    bool found = GetFromArchives(names::NameHash(key, true), key, out);
    if (!found) found = out.LoadFromDisk(copy);
    if (found) loader.DropAsset(key);
    loader.EndPriorityScope();
    return found;
}

bool VFS::GetFromArchives(uint32_t hash, const std::string& key, VFSFile& out) {
    std::lock_guard<std::mutex> guard(m_lock);
    for (const std::unique_ptr<Archive>& archive : m_archives) {
        if (archive->GetFile(hash, out)) {
            out.SetName(key);
            return true;
        }
    }
    return false;
}

bool VFS::FileExists(const std::string& path) {
    std::string key = ToArchivePath(path);
    {
        // The block ends the lock before the disk is asked, so a slow disk does not hold up
        // threads reading from archives.
        std::lock_guard<std::mutex> guard(m_lock);
        for (const std::unique_ptr<Archive>& archive : m_archives)
            if (archive->Contains(key)) return true;
    }
    return util::FileExists(path);
}

Archive* VFS::AddArchive(const std::string& path, bool atFront, bool trusted) {
    auto archive = std::make_unique<Archive>();
    // Loading and setting the trust happen before the lock is taken: other threads are not held up
    // meanwhile and cannot see a half-prepared archive. A failed load leaves the list as it was.
    if (!archive->LoadArchive(path)) return nullptr;
    archive->SetTrusted(trusted);
    // Taken before the move, which leaves `archive` null. The pointer survives later growth of the
    // list, since only the owning pointers move, but not the unmounting of the archive.
    Archive* added = archive.get();
    std::lock_guard<std::mutex> guard(m_lock);
    if (atFront)
        m_archives.insert(m_archives.begin(), std::move(archive));
    else
        m_archives.push_back(std::move(archive));
    return added;
}

bool VFS::RemoveArchive(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_archives.begin(); it != m_archives.end(); ++it) {
        if ((*it)->GetPath() == name) {
            // Destroys the archive, so pointers to it from AddArchive or GetArchive dangle from
            // here on. The iterator is invalid too, hence the return at once.
            m_archives.erase(it);
            return true;
        }
    }
    return false;
}

bool VFS::HasArchive(const std::string& name) const {
    std::lock_guard<std::mutex> guard(m_lock);
    for (const std::unique_ptr<Archive>& archive : m_archives)
        if (archive->GetPath() == name) return true;
    return false;
}

size_t VFS::GetArchiveCount() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_archives.size();
}

Archive* VFS::GetArchive(size_t i) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return i < m_archives.size() ? m_archives[i].get() : nullptr;
}

void VFS::GetCacheTotals(uint32_t& entries, uint32_t& bytes) const {
    std::lock_guard<std::mutex> guard(m_lock);
    entries = bytes = 0;
    for (const std::unique_ptr<Archive>& archive : m_archives) {
        entries += archive->GetCachedEntries();
        bytes += archive->GetCachedBytes();
    }
}

int32_t VFS::FindFiles(std::vector<std::string>& out, const std::string& folder, const std::string& extension) const {
    std::lock_guard<std::mutex> guard(m_lock);
    int32_t found = 0;
    for (const std::unique_ptr<Archive>& archive : m_archives) found += archive->FindFiles(out, folder, extension);
    return found;
}

int32_t VFS::FindFilesEx(std::vector<std::string>& out, const std::string& pattern,
                         const std::string& extensions) const {
    std::lock_guard<std::mutex> guard(m_lock);
    int32_t found = 0;
    for (const std::unique_ptr<Archive>& archive : m_archives)
        found += archive->FindFilesEx(out, pattern, extensions);
    return found;
}

void VFS::UnmountAll() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_archives.clear();
}

void VFS::Shutdown() { UnmountAll(); }

}  // namespace vfs
