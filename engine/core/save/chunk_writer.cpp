/*
 * Frames a payload by writing a zero size first and patching it once the payload's end is known.
 */
#include "engine/core/save/chunk_writer.h"

#include "engine/core/save/save_format.h"

namespace save {

bool ChunkWriter::Begin() {
    m_start = m_file.GetSize();
    const uint32_t head[2] = {savefmt::kChunkTag, 0};
    m_open = true;
    return m_file.Write(head, sizeof(head));
}

bool ChunkWriter::BeginChunk(uint32_t id, uint32_t version) {
    const uint32_t typed[2] = {id, version};
    return Begin() && m_file.Write(typed, sizeof(typed));
}

bool ChunkWriter::End() {
    if (!m_open) return true;
    m_open = false;
    uint32_t end = m_file.GetSize();
    if (end < uint64_t(m_start) + 8) return false;
    uint32_t size = end - m_start;
    // The size word follows the 4-byte tag; a chunk from 100 to 128 stores 28.
    m_file.SetPos(m_start + 4);
    bool written = m_file.Write(&size, 4);
    // Later writes must append, not overwrite the payload.
    m_file.SetPos(end);
    return written && m_file.GetSize() == end;
}

}  // namespace save
