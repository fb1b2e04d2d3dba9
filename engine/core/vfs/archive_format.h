#pragma once
// The byte layout of an ".arc" archive, shared by the reader and our packer. Every integer
// is an unsigned 32-bit little-endian value.
//
//   header, 36 bytes at offset 0: magic "CRAS", version 1, entry count, directory offset,
//       directory packed size, directory unpacked size (entry count x 276), 12 reserved
//   directory: a zlib stream (as zlib's compress makes it) that inflates to one 276-byte
//       record per entry: name (256 bytes, zero-terminated, at most 255 characters),
//       offset, stored size, reserved, unpacked size, flags
//   entry data: anywhere in the file, at the offsets the records give; an entry whose
//       flag bit 0 is set is a zlib stream, else its unpacked size in plain bytes

#include <cstdint>

namespace vfs {

constexpr uint32_t kArcHeaderSize = 36;
constexpr uint32_t kArcVersion = 1;
constexpr char kArcMagic[4] = {'C', 'R', 'A', 'S'};

// Field offsets inside the header.
constexpr uint32_t kArcHeaderMagic = 0;
constexpr uint32_t kArcHeaderVersion = 4;
constexpr uint32_t kArcHeaderEntryCount = 8;
constexpr uint32_t kArcHeaderDirOffset = 12;
constexpr uint32_t kArcHeaderDirPackedSize = 16;
constexpr uint32_t kArcHeaderDirUnpackedSize = 20;

// One directory record and its field offsets.
constexpr uint32_t kArcRecordSize = 276;
constexpr uint32_t kArcNameSize = 256;
constexpr uint32_t kArcMaxNameLength = kArcNameSize - 1;
constexpr uint32_t kArcRecordOffset = 256;
constexpr uint32_t kArcRecordStoredSize = 260;
constexpr uint32_t kArcRecordUnpackedSize = 268;
constexpr uint32_t kArcRecordFlags = 272;

// Flag bit 0 of a record: the stored bytes are a zlib stream.
constexpr uint32_t kArcFlagZlib = 1;

inline uint32_t ReadArcU32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

inline void WriteArcU32(uint8_t* bytes, uint32_t value) {
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
    bytes[2] = uint8_t(value >> 16);
    bytes[3] = uint8_t(value >> 24);
}

}  // namespace vfs
