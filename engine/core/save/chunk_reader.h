#pragma once
// Walks the "CHNK" chunks of a save image: a chunk is the tag, a size that counts from the
// first byte of the tag to the end of the chunk (so at least 8), then its payload. A typed
// chunk's payload begins with an id and a version.

#include <cstdint>

#include "engine/core/vfs/vfs_file.h"

namespace save {

class ChunkReader {
public:
    explicit ChunkReader(vfs::VFSFile& file) : m_file(file) {}

    // 1: a chunk was found; its tag and size are consumed.
    // 0: no chunk here (fewer than 9 bytes left, or no tag); the position stays.
    // -1: the size word is below 8.
    int Next();
    // Next, then the id and the version. 1: the expected id, with a version not above the
    // one passed in. 2: another id (position after the id) or a newer version (position
    // after the version). The version read is handed back through `version`. Next's
    // result when it is not 1; -1 when the id or version cannot be read.
    int Open(uint32_t id, uint32_t& version);
    // Moves to the end of the current chunk (nothing when there is none).
    void Skip();

    uint32_t GetStart() const { return m_start; }
    // 0 when no chunk has been found.
    uint32_t GetSize() const { return m_size; }
    // The first byte after the current chunk as its size word says (may lie past the file).
    uint64_t GetEnd() const { return uint64_t(m_start) + m_size; }

private:
    vfs::VFSFile& m_file;
    uint32_t m_start = 0;
    uint32_t m_size = 0;
};

}  // namespace save
