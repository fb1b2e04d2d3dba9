#pragma once
// Builds ".arc" archives (layout in engine/core/vfs/archive_format.h): entries stored as
// they are or as zlib streams, the data areas in the order added, the compressed directory
// last. The game only reads archives; this writer serves our packer and the tests.

#include <cstdint>
#include <string>
#include <vector>

namespace arcpack {

enum class Storage {
    Stored,   // plain bytes
    Zlib,     // always a zlib stream
    Smaller,  // a zlib stream unless that is no smaller than the plain bytes
};

class ArchiveWriter {
public:
    // One directory record with its data, exactly as it will be written.
    struct Entry {
        std::string name;
        std::string stored;         // the bytes in the file
        uint32_t unpackedSize = 0;
        uint32_t flags = 0;         // bit 0: `stored` is a zlib stream
    };

    // Adds a file under its key. False (see GetError) for an empty key, one longer than
    // 255 characters, or one that equals an earlier key ignoring case.
    bool AddFile(const std::string& key, const std::string& bytes, Storage storage);
    // Adds every regular file below the folder, in name order. Its key is the archive key
    // of its path inside the folder, lower-cased: "ui/fonts/a.ttf" is kept as
    // "fonts/a.ttf". False, adding nothing, when the folder cannot be read or two files
    // would share a key.
    bool AddFolder(const std::string& folder, Storage storage);
    // Adds a record as given, unchecked (tests build odd archives with it).
    void AddRawEntry(Entry entry) { m_entries.push_back(std::move(entry)); }

    // The archive's bytes; false when it would not fit the format's 32-bit offsets.
    bool Build(std::string& archive);
    // Builds and writes the archive file.
    bool Write(const std::string& path);

    const std::vector<Entry>& GetEntries() const { return m_entries; }
    // The reason of the last failure.
    const std::string& GetError() const { return m_error; }

private:
    bool Fail(const std::string& reason);
    bool CheckKey(const std::string& key);

    std::vector<Entry> m_entries;
    std::string m_error;
};

}  // namespace arcpack
