/*
 * Collects named entries in memory and lays them out as one archive. The add calls check the key,
 * choose plain or compressed bytes and append to m_entries; Build turns that list into header,
 * data and compressed directory, and Write puts the result on disk. Failures return false and
 * leave their reason in m_error, which a later success does not clear.
 */
#include "tools/arcpack/archive_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/files/file_io.h"
#include "engine/core/names/name_hash.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/vfs/archive_format.h"
#include "engine/core/vfs/vfs.h"

namespace arcpack {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kMaxOffset = 0xFFFFFFFFull;

bool Deflate(const std::string& bytes, std::string& packed) {
    // compressBound gives the worst-case length, so compress has room for its output. size goes in
    // as the capacity and comes back as the real length, to which packed is then cut.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    packed.resize(size);
    int result = compress(reinterpret_cast<Bytef*>(packed.data()), &size,
                          reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()));
    if (result != Z_OK) return false;
    packed.resize(size);
    return true;
}

void AppendU32(std::string& out, uint32_t value) {
    uint8_t bytes[4];
    vfs::WriteArcU32(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

bool ReadWholeFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    // An empty file sets failbit on content only, not on in, so it still counts as read.
    content << in.rdbuf();
    bytes = content.str();
    return !in.bad();
}

}  // namespace

bool ArchiveWriter::Fail(const std::string& reason) {
    m_error = reason;
    return false;
}

bool ArchiveWriter::CheckKey(const std::string& key) {
    if (key.empty()) return Fail("an entry needs a name");
    if (key.size() > vfs::kArcMaxNameLength)
        return Fail("the name " + key + " is longer than " + std::to_string(vfs::kArcMaxNameLength) + " characters");
    // Keys are compared by hash, not by text, so two different names with the same hash are
    // refused as well. Entries from AddRawEntry take part in the comparison too.
    uint32_t hash = names::NameHash(key, true);
    for (const Entry& entry : m_entries)
        if (names::NameHash(entry.name, true) == hash)
            return Fail("the names " + entry.name + " and " + key + " are the same key to the reader");
    return true;
}

bool ArchiveWriter::AddFile(const std::string& key, const std::string& bytes, Storage storage) {
    if (!CheckKey(key)) return false;
    if (bytes.size() > kMaxOffset) return Fail("the file " + key + " is too large for an archive");
    Entry entry;
    entry.name = key;
    entry.unpackedSize = static_cast<uint32_t>(bytes.size());
    std::string packed;
    bool deflate = storage != Storage::Stored;
    if (deflate && !Deflate(bytes, packed)) return Fail("zlib could not compress " + key);
    // A 100-byte file that packs to 100 bytes stays plain, and so does an empty one, whose zlib
    // stream still takes a few bytes.
    if (storage == Storage::Smaller && packed.size() >= bytes.size()) deflate = false;
    if (deflate) {
        entry.stored = std::move(packed);
        entry.flags = vfs::kArcFlagZlib;
    } else {
        entry.stored = bytes;
    }
    m_entries.push_back(std::move(entry));
    return true;
}

bool ArchiveWriter::AddFolder(const std::string& folder, Storage storage) {
    std::error_code ec;
    std::map<std::string, fs::path> files;  // by path inside the folder, so in name order
    fs::recursive_directory_iterator it(folder, ec), end;
    if (ec) return Fail("cannot read the folder " + folder + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) return Fail("cannot read the folder " + folder + ": " + ec.message());
        if (it->is_regular_file(ec)) files[it->path().lexically_relative(folder).generic_string()] = it->path();
    }

    // Clashes inside the folder are found before any entry is added, and the message can name both
    // files: "a/fonts/x.ttf" and "b/fonts/x.ttf" both become "fonts/x.ttf".
    std::map<uint32_t, std::string> keyOwners;
    std::vector<std::pair<std::string, std::string>> contents;  // key, bytes
    for (const auto& [relative, path] : files) {
        std::string key = util::ToLower(vfs::VFS::ToArchivePath(relative));
        auto [owner, added] = keyOwners.emplace(names::NameHash(key, true), relative);
        if (!added) return Fail(owner->second + " and " + relative + " would both be stored as " + key);
        std::string bytes;
        if (!ReadWholeFile(path, bytes)) return Fail("cannot read " + path.string());
        contents.emplace_back(key, std::move(bytes));
    }
    size_t before = m_entries.size();
    for (const auto& [key, bytes] : contents) {
        if (!AddFile(key, bytes, storage)) {
            // AddFile can still refuse a key, for instance one added before this call, so the list
            // is cut back to its old length.
            m_entries.resize(before);
            return false;
        }
    }
    return true;
}

bool ArchiveWriter::Build(std::string& archive) {
    if (uint64_t(m_entries.size()) * vfs::kArcRecordSize > kMaxOffset) return Fail("too many entries for an archive");
    std::string data;
    std::string records;
    for (const Entry& entry : m_entries) {
        // Offsets count from the start of the file: with 10 bytes of data already laid out, the
        // next entry begins at kArcHeaderSize + 10.
        uint64_t offset = vfs::kArcHeaderSize + uint64_t(data.size());
        if (offset + entry.stored.size() > kMaxOffset) return Fail("the archive would pass 4 GiB");
        // The zero-filled array gives every record a name field of the same length. Raw entries
        // skip CheckKey, so an overlong name is cut here.
        char name[vfs::kArcNameSize] = {};
        std::memcpy(name, entry.name.data(), std::min<size_t>(entry.name.size(), vfs::kArcMaxNameLength));
        records.append(name, sizeof(name));
        AppendU32(records, static_cast<uint32_t>(offset));
        AppendU32(records, static_cast<uint32_t>(entry.stored.size()));
        AppendU32(records, 0);
        AppendU32(records, entry.unpackedSize);
        AppendU32(records, entry.flags);
        data += entry.stored;
    }
    std::string directory;
    if (!Deflate(records, directory)) return Fail("zlib could not compress the directory");
    uint64_t directoryOffset = vfs::kArcHeaderSize + uint64_t(data.size());
    if (directoryOffset + directory.size() > kMaxOffset) return Fail("the archive would pass 4 GiB");

    // The caller's string is replaced only after the last check, so a failed Build leaves it as it
    // was.
    archive.assign(vfs::kArcMagic, sizeof(vfs::kArcMagic));
    AppendU32(archive, vfs::kArcVersion);
    AppendU32(archive, static_cast<uint32_t>(m_entries.size()));
    AppendU32(archive, static_cast<uint32_t>(directoryOffset));
    AppendU32(archive, static_cast<uint32_t>(directory.size()));
    AppendU32(archive, static_cast<uint32_t>(records.size()));
    // Zeros fill the header to its full size, because the offsets computed above assume that the
    // data starts right there.
    archive.append(vfs::kArcHeaderSize - archive.size(), '\0');
    archive += data;
    archive += directory;
    return true;
}

bool ArchiveWriter::Write(const std::string& path) {
    std::string archive;
    // Building comes before opening, so an archive that cannot be built never touches the file at
    // path.
    if (!Build(archive)) return false;
    util::FileIO file;
    if (!file.Open(path, util::FILE_WRITE | util::FILE_BINARY)) return Fail("cannot create " + path);
    bool written = file.Write(archive.data(), static_cast<uint32_t>(archive.size()));
    // Close is called first in the condition so that it runs even after a failed write.
    if (!file.Close() || !written) return Fail("cannot write " + path);
    return true;
}

}  // namespace arcpack
