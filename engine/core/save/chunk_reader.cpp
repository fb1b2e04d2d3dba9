/*
 * Steps through tagged chunks in a save file. Next returns 1 for a chunk, 0 for none and -1 for a
 * broken one; Open adds 2 for another id or a newer version, after which Skip can pass over the
 * chunk.
 */
#include "engine/core/save/chunk_reader.h"

#include "engine/core/save/save_format.h"

namespace save {

int ChunkReader::Next() {
    m_start = 0;
    m_size = 0;
    uint32_t here = m_file.GetPosition();
    if (m_file.GetSize() - here < 9) return 0;
    uint32_t tag = 0;
    m_file.Read(&tag, 4);
    if (tag != savefmt::kChunkTag) {
        // Rewound so the caller can read these bytes as something else.
        m_file.SetPosition(here);
        return 0;
    }
    uint32_t size = 0;
    if (!m_file.Read(&size, 4) || size < 8) return -1;
    m_start = here;
    m_size = size;
    return 1;
}

int ChunkReader::Open(uint32_t id, uint32_t& version) {
    int found = Next();
    if (found != 1) return found;
    uint32_t storedId = 0;
    if (!m_file.Read(&storedId, 4)) return -1;
    if (storedId != id) return 2;
    uint32_t storedVersion = 0;
    if (!m_file.Read(&storedVersion, 4)) return -1;
    // Compared before version, the highest accepted, is overwritten with the stored one.
    bool newer = storedVersion > version;
    version = storedVersion;
    return newer ? 2 : 1;
}

void ChunkReader::Skip() {
    if (m_size == 0) return;
    uint64_t end = GetEnd();
    m_file.SetPosition(end > m_file.GetSize() ? m_file.GetSize() : uint32_t(end));
}

}  // namespace save
