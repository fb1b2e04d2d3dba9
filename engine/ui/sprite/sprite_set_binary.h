#pragma once
// The binary sprite-set file: the magic "HTP$" (the little-endian value 0x24505448), a
// 32-bit version that must be 1, a 32-bit record count, then that many 200-byte records.
// All values are little-endian. A record, by byte offset:
//     0  name, 64 bytes, zero-terminated      148  texel inset u, v (floats)
//    64  image file, 64 bytes, likewise       156  frame count      176  ClipY
//   128  image reference (ignored)            160  frame rate       180  flags
//   132  UV1 u, v (floats)                    164  GridU            184  file index
//   140  UV2 u, v (floats)                    168  GridV            188  use count
//                                             172  ClipX            192  width, 196 height
// The reader takes each field by its offset, never the record as a whole: the image
// reference is a 32-bit slot in the file and a pointer in memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/sprite/sprite_instance.h"

namespace ui {

inline constexpr uint32_t kSpriteSetMagic = 0x24505448;  // "HTP$"
inline constexpr uint32_t kSpriteSetVersion = 1;
inline constexpr size_t kSpriteSetHeaderSize = 12;
inline constexpr size_t kSpriteRecordSize = 200;

// Reads the records of a file's bytes into new entries (without images, use count 0, no
// failed load). False, with an error naming `file` logged and `out` unchanged, for a wrong
// magic or version, or a record count the bytes cannot hold.
bool ReadSpriteSetBinary(const uint8_t* bytes, size_t size, const std::string& file,
                         std::vector<std::unique_ptr<SpriteInstance>>& out);

}  // namespace ui
