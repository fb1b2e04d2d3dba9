#pragma once
// The binary form of one biped animation (".bpp" files and the entries of the pack), all
// little-endian:
//
//   header, 40 bytes: magic 0x62697062, version 8, second version 2, duration in ms,
//     minimum x, minimum y, maximum x, maximum y (each x 1000, truncated), frame count F,
//     bone count B (int32 each);
//   B bones: a 136-byte record (64-byte name, height x 1000 as int32, 64-byte default image
//     name, the two sort values as int16), then F frames of 16 bytes (BipedFrame).
//
// Every bone carries exactly F frames. Files come from disk or archives: the reader checks
// the counts against the bytes present before it allocates or copies anything.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/bones/biped_animation.h"

namespace util {
class MemoryFile;
}

namespace bones {

class BipedBinary {
public:
    static constexpr uint32_t kMagic = 0x62697062;
    static constexpr uint32_t kVersion = 8;
    static constexpr uint32_t kSecondVersion = 2;
    static constexpr size_t kHeaderSize = 40;
    static constexpr size_t kNameSize = 64;
    static constexpr size_t kBoneRecordSize = 136;
    static constexpr size_t kFrameSize = sizeof(BipedFrame);

    // Reads an animation from the bytes into `out` (its name and path left to the caller).
    // False, logged at ERROR, for a wrong magic or version and for counts that do not fit
    // the bytes; `out` is then unspecified.
    static bool Read(const uint8_t* bytes, size_t size, const std::string& name, BipedAnimation& out);

    // Appends the animation in the binary form. Bones with fewer frames than the animation
    // are padded with their last frame so that the result reads back; while the animation
    // has frames, bones without any are left out. Names are cut to 63 characters.
    static void Write(const BipedAnimation& animation, util::MemoryFile& out);

    // A value as stored: x 1000, truncated toward zero and held inside the int32 range.
    static int32_t ToMilli(float value);
    // A zero-terminated name field of kNameSize bytes: at most 63 characters.
    static std::string ReadName(const uint8_t* field);
};

}  // namespace bones
