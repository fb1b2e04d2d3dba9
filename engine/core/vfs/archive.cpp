#include "engine/core/vfs/archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/vfs/archive_extract_path.h"
#include "engine/core/vfs/archive_format.h"
#include "engine/core/vfs/vfs_file.h"

namespace vfs {
namespace {

// Deflate cannot expand a byte of its stream into more than 1032 bytes, so a size field
// beyond that is damage, and no buffer is ever sized from it.
constexpr uint64_t kMaxArchiveInflateRatio = 1032;

uint64_t MaxInflatedSize(uint32_t packedSize) { return uint64_t(packedSize) * kMaxArchiveInflateRatio; }

// The folder part of an entry name: the text before its last separator, empty when there
// is none or it stands first.
std::string FolderPart(const std::string& name) {
    size_t sep = name.find_last_of("/\\");
    return sep == std::string::npos || sep == 0 ? std::string() : name.substr(0, sep);
}

// The text after the last ".", empty when there is none or it stands first.
std::string ExtensionPart(const std::string& name) {
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && util::ToLower(a) == util::ToLower(b);
}

}  // namespace

bool Archive::LoadArchive(const std::string& path) {
    m_entries.Clear();
    m_cachedEntries = 0;
    m_cachedBytes = 0;
    m_path = path;
    if (!m_file.Open(path, util::FILE_READ | util::FILE_BINARY)) {
        LOG_ERROR << "Unable to load archive " << path;
        return false;
    }
    m_fileSize = m_file.GetSize();

    // A file too short for a header reads as a zero header, which fails the version test.
    uint8_t header[kArcHeaderSize] = {};
    if (!m_file.Read(header, kArcHeaderSize)) std::memset(header, 0, sizeof(header));
    // The version is tested first: a file that is no archive at all reports its version.
    if (ReadArcU32(header + kArcHeaderVersion) != kArcVersion) {
        LOG_ERROR << "Unable to load archive " << path << ": illegal version number";
        return false;
    }
    if (std::memcmp(header + kArcHeaderMagic, kArcMagic, sizeof(kArcMagic)) != 0) {
        LOG_ERROR << "Unable to load archive " << path << ": illegal magic number";
        return false;
    }
    return ReadDirectory(ReadArcU32(header + kArcHeaderEntryCount), ReadArcU32(header + kArcHeaderDirOffset),
                         ReadArcU32(header + kArcHeaderDirPackedSize),
                         ReadArcU32(header + kArcHeaderDirUnpackedSize));
}

bool Archive::ReadDirectory(uint32_t entryCount, uint32_t offset, uint32_t packedSize, uint32_t unpackedSize) {
    std::unique_ptr<uint8_t[]> packed = ReadBytes(offset, packedSize);
    if (!packed) {
        LOG_ERROR << "Unable to load archive " << m_path << ": read error";
        return false;
    }
    // The inflate must fill exactly the records the header counts, and a size that the
    // packed bytes cannot hold is not allocated at all.
    uint64_t recordBytes = uint64_t(entryCount) * kArcRecordSize;
    if (recordBytes != unpackedSize || recordBytes > MaxInflatedSize(packedSize)) {
        LOG_ERROR << "Unable to load archive " << m_path << ": directory size does not match the entry count";
        return false;
    }
    std::vector<uint8_t> records(recordBytes);
    uLongf produced = static_cast<uLongf>(recordBytes);
    int result = uncompress(records.data(), &produced, packed.get(), packedSize);
    if (result != Z_OK) {
        LOG_ERROR << "Unable to load archive " << m_path << ": uncompress error";
        LogErrorMessage(result);
        return false;
    }
    if (produced != recordBytes) {
        LOG_ERROR << "Unable to load archive " << m_path << ": directory size does not match the entry count";
        return false;
    }
    for (uint32_t i = 0; i < entryCount; ++i) {
        const uint8_t* record = records.data() + size_t(i) * kArcRecordSize;
        const char* name = reinterpret_cast<const char*>(record);
        auto entry = std::make_unique<FileEntry>();
        entry->name.assign(name, strnlen(name, kArcMaxNameLength));
        entry->offset = ReadArcU32(record + kArcRecordOffset);
        entry->storedSize = ReadArcU32(record + kArcRecordStoredSize);
        entry->unpackedSize = ReadArcU32(record + kArcRecordUnpackedSize);
        entry->flags = ReadArcU32(record + kArcRecordFlags);
        // The first of two names with one hash wins; the later one is dropped silently.
        std::string key = entry->name;
        if (m_entries.Add(key, entry.get())) entry.release();
    }
    return true;
}

std::unique_ptr<uint8_t[]> Archive::ReadBytes(uint32_t offset, uint32_t size) {
    if (uint64_t(offset) + size > m_fileSize) return nullptr;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size_t(size) + 1]);
    m_file.SetPos(offset);
    if (!m_file.Read(bytes.get(), size)) return nullptr;
    return bytes;
}

bool Archive::Contains(const std::string& name) const { return m_entries.Find(name) != nullptr; }

void Archive::LogCacheReadError() const {
    LOG_ERROR << "Unable to CacheEntry from archive " << m_path << " error reading from the file.";
    LOG_ERROR << "Unable to CacheEntry from archive " << m_path;
}

bool Archive::CacheEntry(FileEntry& entry) {
    if (entry.cached) return false;
    if (!(entry.flags & kArcFlagZlib)) {
        // The two sizes of a stored entry are the same; where they differ the directory is
        // damaged and either size would serve bytes that are not the entry's. A short read
        // is a damaged archive, not a file.
        if (entry.storedSize != entry.unpackedSize) {
            LOG_ERROR << "Stored entry at offset " << entry.offset << " of archive " << m_path << " claims "
                      << entry.storedSize << " stored bytes for " << entry.unpackedSize;
            LOG_ERROR << "Unable to CacheEntry from archive " << m_path;
            return false;
        }
        std::unique_ptr<uint8_t[]> bytes = ReadBytes(entry.offset, entry.unpackedSize);
        if (!bytes) {
            LogCacheReadError();
            return false;
        }
        entry.cached = std::move(bytes);
    } else {
        std::unique_ptr<uint8_t[]> packed = ReadBytes(entry.offset, entry.storedSize);
        if (!packed) {
            LogCacheReadError();
            return false;
        }
        // A claimed size beyond what the stream can hold is not allocated; the stream then
        // yields what it really holds, as it would into the claimed size.
        uint64_t capacity = std::min<uint64_t>(entry.unpackedSize, MaxInflatedSize(entry.storedSize));
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[size_t(capacity) + 1]);
        uLongf produced = static_cast<uLongf>(capacity);
        int result = uncompress(bytes.get(), &produced, packed.get(), entry.storedSize);
        if (result != Z_OK) {
            LOG_ERROR << "Unable to CacheEntry from archive " << m_path;
            LogErrorMessage(result);
            return false;
        }
        entry.unpackedSize = static_cast<uint32_t>(produced);
        entry.cached = std::move(bytes);
    }
    ++m_cachedEntries;
    m_cachedBytes += entry.unpackedSize;
    return true;
}

void Archive::DropCache(FileEntry& entry) {
    if (!entry.cached) return;
    entry.cached.reset();
    --m_cachedEntries;
    m_cachedBytes -= entry.unpackedSize;
}

bool Archive::GetFile(uint32_t hash, VFSFile& out) {
    FileEntry* entry = m_entries.Find(static_cast<int32_t>(hash));
    if (!entry) return false;
    out.Release();
    if (!entry->cached && !CacheEntry(*entry)) return false;

    // One zero byte past the end, as for every file in memory.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size_t(entry->unpackedSize) + 1]);
    std::memcpy(copy.get(), entry->cached.get(), entry->unpackedSize);
    copy[entry->unpackedSize] = 0;
    std::string name = out.GetName();
    out.Adopt(std::move(copy), entry->unpackedSize, name);
    out.SetTrusted(m_trusted);

    if (entry->unpackedSize > kMaxCachedEntrySize) DropCache(*entry);
    return true;
}

int32_t Archive::FindFiles(std::vector<std::string>& out, const std::string& folder,
                           const std::string& extension) const {
    int32_t found = 0;
    for (auto item : m_entries) {
        const FileEntry* entry = item.value;
        if (!entry || entry->name.size() <= folder.size()) continue;
        std::string entryFolder = FolderPart(entry->name);
        if (entryFolder.empty() || !SameIgnoringCase(entryFolder, folder)) continue;
        if (!extension.empty()) {
            std::string entryExtension = ExtensionPart(entry->name);
            if (entryExtension.empty() || !SameIgnoringCase(entryExtension, extension)) continue;
        }
        out.push_back(entry->name);
        ++found;
    }
    return found;
}

int32_t Archive::FindFilesEx(std::vector<std::string>& out, const std::string& pattern,
                             const std::string& extensions) const {
    if (pattern.empty()) return 0;
    std::vector<std::string> wanted = util::Tokenize(extensions, ",;|");
    int32_t found = 0;
    for (auto item : m_entries) {
        const FileEntry* entry = item.value;
        if (!entry) continue;
        if (!wanted.empty() &&
            std::find(wanted.begin(), wanted.end(), util::GetFileExtension(entry->name)) == wanted.end())
            continue;
        if (entry->name.find(pattern) == std::string::npos) continue;
        out.push_back(entry->name);
        ++found;
    }
    return found;
}

bool Archive::ExtractAll(const std::string& folder) {
    if (!folder.empty() && !util::MakeDirectory(folder)) return false;
    // Names first: extracting reads entries, which must not change the table under the loop.
    std::vector<std::string> names;
    for (auto item : m_entries)
        if (item.value) names.push_back(item.value->name);

    VFSFile file;
    for (const std::string& name : names) {
        std::string targetFolder, targetFile;
        if (!ResolveExtractTarget(folder, name, targetFolder, targetFile)) {
            LOG_ERROR << "Skipped the entry " << name << " of archive " << m_path
                      << ": its name leads outside the folder it is extracted to";
            continue;
        }
        if (!GetFile(names::NameHash(name, true), file)) continue;
        util::MakeDirectory(targetFolder);
        util::FileIO out;
        if (!out.Open(targetFile, util::FILE_WRITE | util::FILE_BINARY)) continue;
        bool written = out.Write(file.GetData(), file.GetSize());
        if (!out.Close() || !written) LOG_ERROR << "Unable to write " << targetFile << " from archive " << m_path;
    }
    return true;
}

const char* Archive::ZlibResultName(int32_t result) {
    switch (result) {
        case Z_OK: return "Z_OK";
        case Z_STREAM_END: return "Z_STREAM_END";
        case Z_NEED_DICT: return "Z_NEED_DICT";
        case Z_ERRNO: return "Z_ERRNO";
        case Z_STREAM_ERROR: return "Z_STREAM_ERROR";
        case Z_DATA_ERROR: return "Z_DATA_ERROR";
        case Z_MEM_ERROR: return "Z_MEM_ERROR";
        case Z_BUF_ERROR: return "Z_BUF_ERROR";
        case Z_VERSION_ERROR: return "Z_VERSION_ERROR";
        default: return "Z_UNKNOWN_RESULT";
    }
}

void Archive::LogErrorMessage(int32_t result) const {
    LOG_ERROR << "Uncompress error reading archive " << m_path
              << ": uncompressed returned non-zerro result: " << ZlibResultName(result);
}

}  // namespace vfs
