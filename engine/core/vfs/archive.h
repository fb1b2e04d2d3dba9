#pragma once
// One read-only ".arc" archive (layout in archive_format.h): the header is checked, the
// directory inflated into a table of entries keyed by the case-insensitive name hash, and
// an entry's bytes are read (and inflated) on first use. Entries of at most 16 KiB stay in
// memory for the archive's life; larger ones are read again on every request.
//
// Every failure is a return value and an MSG_ERROR line; a damaged archive never crashes
// the reader and never makes it allocate more than its bytes could hold.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/containers/named_set.h"
#include "engine/core/files/file_io.h"

namespace vfs {

class VFSFile;

class Archive {
public:
    static constexpr uint32_t kMaxCachedEntrySize = 0x4000;

    struct FileEntry {
        std::string name;
        uint32_t offset = 0;
        uint32_t storedSize = 0;
        uint32_t unpackedSize = 0;
        uint32_t flags = 0;
        std::unique_ptr<uint8_t[]> cached;  // unpackedSize bytes once read, else null
    };

    Archive() = default;
    ~Archive() = default;  // closes the file, frees every entry and its cache
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Opens and indexes the archive; false (logged) when it cannot be used. Of two entries
    // whose names hash alike (ignoring case) the first is kept, silently.
    bool LoadArchive(const std::string& path);

    // True when an entry has the name's case-insensitive hash.
    bool Contains(const std::string& name) const;
    // Copies the entry with that name hash (NameHash(name, true)) into `out`, whose bytes
    // are released first; its name is left alone and its trust follows the archive's.
    // False when there is no such entry or its bytes cannot be read.
    bool GetFile(uint32_t hash, VFSFile& out);
    // Reads an entry's bytes into its cache. False when it is cached already or the read
    // or the inflate fails; a failure leaves no cache behind.
    bool CacheEntry(FileEntry& entry);

    // Appends the names of the entries whose folder part (text before the last separator)
    // is `folder` and, when `extension` (no dot) is not empty, whose extension is
    // `extension`; both compared ignoring case. Returns how many it appended.
    int32_t FindFiles(std::vector<std::string>& out, const std::string& folder,
                      const std::string& extension) const;
    // Appends the names that contain `pattern` (case-sensitive) and, when `extensions`
    // lists any (separated by ",", ";" or "|"), whose lower-case extension is one of them.
    // An empty pattern finds nothing.
    int32_t FindFilesEx(std::vector<std::string>& out, const std::string& pattern,
                        const std::string& extensions) const;

    // Writes every entry to a file below `folder` (the entry's folder is created, one
    // level). An entry whose name could lead outside `folder` (absolute, "..", a drive
    // letter, a symbolic link on the way) is logged and skipped. False only when `folder`
    // cannot be created.
    bool ExtractAll(const std::string& folder);

    // Logs an inflate failure with the name of zlib's result code.
    void LogErrorMessage(int32_t result) const;
    static const char* ZlibResultName(int32_t result);

    const std::string& GetPath() const { return m_path; }
    size_t GetEntryCount() const { return m_entries.Count(); }
    // The entries in the table's order (no meaning to it); null past the end.
    const FileEntry* GetEntry(size_t i) const { return m_entries.At(i); }
    uint32_t GetCachedEntries() const { return m_cachedEntries; }
    uint32_t GetCachedBytes() const { return m_cachedBytes; }

    // Archives that come from the user's writable folders (downloaded packages) are not
    // trusted: their files say so, and the Lua embedding refuses precompiled chunks from
    // them. Archives are trusted by default.
    bool IsTrusted() const { return m_trusted; }
    void SetTrusted(bool trusted) { m_trusted = trusted; }

private:
    bool ReadDirectory(uint32_t entryCount, uint32_t offset, uint32_t packedSize, uint32_t unpackedSize);
    // `size` bytes from `offset`; null when they are not all in the file.
    std::unique_ptr<uint8_t[]> ReadBytes(uint32_t offset, uint32_t size);
    void LogCacheReadError() const;
    void DropCache(FileEntry& entry);

    std::string m_path;
    util::FileIO m_file;
    uint32_t m_fileSize = 0;
    num::NamedSet<FileEntry> m_entries{true, true, false};
    uint32_t m_cachedEntries = 0;
    uint32_t m_cachedBytes = 0;
    bool m_trusted = true;
};

}  // namespace vfs
