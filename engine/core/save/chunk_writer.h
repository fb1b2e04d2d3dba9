#pragma once
// Writes one "CHNK" chunk at the end of a file: Begin reserves the tag and a size word,
// End fills the size in once the payload is written. Nested chunks take one writer each.

#include <cstdint>

#include "engine/core/files/abstract_file.h"

namespace save {

class ChunkWriter {
public:
    explicit ChunkWriter(util::AbstractFile& file) : m_file(file) {}

    bool Begin();
    // Begin, then the id and version of a typed chunk.
    bool BeginChunk(uint32_t id, uint32_t version);
    // Writes the size of the open chunk; true at once when none is open.
    bool End();

private:
    util::AbstractFile& m_file;
    uint32_t m_start = 0;
    bool m_open = false;
};

}  // namespace save
