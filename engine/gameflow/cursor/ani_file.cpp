// The animated-cursor reader: a walk over the RIFF chunks down to the first frame.

#include <cstring>

#include "engine/core/log/logger.h"
#include "engine/gameflow/cursor/cursor_bytes.h"
#include "engine/gameflow/cursor/cursor_file.h"

namespace gameflow {

namespace {

using cursorbytes::Refuse;
using cursorbytes::U32;

constexpr size_t kChunkHeader = 8;
// Frames nest at most one LIST deep; deeper nesting is refused rather than followed.
constexpr int32_t kMaxDepth = 2;

bool Is(const uint8_t* p, const char* fourCC) { return std::memcmp(p, fourCC, 4) == 0; }

enum class Walk { Found, NotFound, Broken };

// Looks for the first "icon" chunk among the chunks of [data, data + size), descending
// into "LIST" chunks. Every chunk must fit inside its parent.
Walk FindFirstFrame(const uint8_t* data, size_t size, int32_t depth, const uint8_t*& frame, size_t& frameSize) {
    size_t at = 0;
    while (at < size) {
        if (size - at < kChunkHeader) return Walk::Broken;
        const uint8_t* chunk = data + at;
        const uint32_t length = U32(chunk + 4);
        if (length > size - at - kChunkHeader) return Walk::Broken;
        const uint8_t* body = chunk + kChunkHeader;
        if (Is(chunk, "icon")) {
            frame = body;
            frameSize = length;
            return Walk::Found;
        }
        if (Is(chunk, "LIST")) {
            if (length < 4 || depth >= kMaxDepth) return Walk::Broken;
            const Walk inner = FindFirstFrame(body + 4, length - 4, depth + 1, frame, frameSize);
            if (inner != Walk::NotFound) return inner;
        }
        // Chunks start on even offsets: an odd length is followed by one pad byte, which a
        // file may leave off after its last chunk.
        const size_t advance = kChunkHeader + static_cast<size_t>(length) + (length & 1u);
        at = advance > size - at ? size : at + advance;
    }
    return Walk::NotFound;
}

}  // namespace

bool ReadAniFile(const uint8_t* data, size_t size, const std::string& name, platform::CursorPixels& out) {
    if (!data || size < 12 || !Is(data, "RIFF") || !Is(data + 8, "ACON")) {
        return Refuse(name, "not an animated cursor");
    }
    const uint32_t riffLength = U32(data + 4);
    if (riffLength < 4 || riffLength > size - kChunkHeader) return Refuse(name, "the RIFF length runs past the file");
    const uint8_t* frame = nullptr;
    size_t frameSize = 0;
    switch (FindFirstFrame(data + 12, riffLength - 4, 0, frame, frameSize)) {
        case Walk::Broken:
            return Refuse(name, "a chunk runs past its container");
        case Walk::NotFound:
            return Refuse(name, "the file holds no frame");
        case Walk::Found:
            break;
    }
    return ReadCurFile(frame, frameSize, name, out);
}

}  // namespace gameflow
