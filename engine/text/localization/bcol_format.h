#pragma once
// The byte layout of a "bcol" string table, shared by the reader and our packer.
//
//   magic: the 4 bytes "bcol"
//   records, one after the other up to the end of the file, no count and no padding:
//       keyLength (uint32 LE, UTF-16 units), key (UTF-16LE),
//       textLength (uint32 LE, UTF-16 units), text (UTF-16LE)
//
// A key or text ends at its first zero unit; a record whose key or text is empty is skipped.

#include <cstdint>

namespace lang {

constexpr char kBcolMagic[4] = {'b', 'c', 'o', 'l'};
constexpr uint32_t kBcolMagicSize = 4;
// Longest key or text, in UTF-16 units; a larger length field ends the reading.
constexpr uint32_t kBcolMaxLength = 4095;

}  // namespace lang
