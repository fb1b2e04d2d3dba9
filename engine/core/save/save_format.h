#pragma once
// The bytes of the save file. All integers are 32-bit little-endian, floats IEEE single
// precision, texts zero-terminated in fixed fields (bytes after the terminator are not
// read). The structs below are the exact on-disk layouts and are copied to and from the
// file as they are, so the host must be little-endian.
//
// Four-character codes are 32-bit integers whose most significant byte is the first
// character: on disk their characters appear reversed ("CHNK" is stored as "KNHC").

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

static_assert(std::endian::native == std::endian::little, "save layouts are copied as they are");

constexpr uint32_t FourCC(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
           uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]));
}

namespace savefmt {

constexpr uint32_t kMagicChunked = FourCC("VLSF");     // header magic, chunked layout
constexpr uint32_t kMagicLegacy = FourCC("dflt");      // header magic, legacy layout
constexpr uint32_t kChunkTag = FourCC("CHNK");
constexpr uint32_t kBlockId = FourCC("VLSC");          // id of a chunk block
constexpr uint32_t kContainerMagic = FourCC("VLCF");   // compressed container
constexpr uint32_t kContainerEnd = FourCC("VLCE");

constexpr uint32_t kVersionChunked = 136;
constexpr uint32_t kVersionLegacy = 135;
constexpr uint32_t kBlockVersion = 0;

constexpr int32_t kMaxProfiles = 7;
constexpr uint32_t kEntryCount = 2000;
constexpr uint32_t kEntryResetValue = 10000;  // third word of every entry after a reset

// Where the checksum word sits in an uncompressed image.
constexpr uint32_t kChecksumOffsetChunked = 20;  // after the two size words
constexpr uint32_t kChecksumOffsetLegacy = 12;

constexpr uint32_t kCompressionZlib = 0;

// Header flag bits.
enum HeaderFlag : uint32_t {
    kFlagSystemCursor = 0x1,
    kFlagFullscreen = 0x2,
    kFlagHints = 0x4,
    kFlagNotifications = 0x8,
};
constexpr uint32_t kFlagsAfterReset = kFlagFullscreen | kFlagNotifications;
constexpr uint32_t kKnownFlags = kFlagSystemCursor | kFlagFullscreen | kFlagHints | kFlagNotifications;
constexpr float kMaxVolume = 100.0f;

// Profile flag bits.
enum ProfileFlag : uint32_t {
    kProfileCheater = 0x1,
    kProfileFullscreen = 0x2,  // kept only by stores that keep settings per profile
};

// The text of a fixed field: up to its terminator, or the whole field where a damaged file
// filled it without one.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

}  // namespace savefmt

namespace save {

// The settings header, 308 bytes; the store's header in memory is the same bytes.
struct GameRMSHeader {
    uint32_t magic;
    uint32_t version;
    uint32_t reserved0;
    uint32_t checksum;
    uint32_t flags;             // savefmt::HeaderFlag bits
    uint8_t reserved1[16];
    float soundVolume;          // 0 to 100
    float musicVolume;
    float voiceVolume;
    char language[252];         // at most 249 characters
    int32_t profileCount;       // 0 to 7
    int32_t currentProfile;     // -1 or 0 to profileCount - 1
};
static_assert(sizeof(GameRMSHeader) == 308);

// One player profile, 40772 bytes. Entries and the two areas belong to the layers above;
// the store only resets, copies, saves and loads them.
struct GameRMSProfile {
    char name[250];             // at most 249 characters
    char text2[250];            // at most 249 characters
    char text3[252];            // at most 250 characters
    uint32_t entries[savefmt::kEntryCount][3];
    uint8_t area1[12000];
    uint8_t area2[4000];
    uint32_t profileFlags;      // savefmt::ProfileFlag bits
    uint8_t reserved[16];
};
static_assert(sizeof(GameRMSProfile) == 40772);

// The first 32 bytes of a compressed save file. The zlib payload follows, then the
// end marker "VLCE": the file is exactly compressedLength + 36 bytes.
struct GameRMSCompressedHeader {
    uint32_t magic;              // "VLCF"
    uint32_t payloadHash;        // ByteHash of the payload bytes
    uint32_t method;             // 0 = zlib, the only method
    uint32_t reserved[3];
    uint32_t compressedLength;
    uint32_t uncompressedLength;
};
static_assert(sizeof(GameRMSCompressedHeader) == 32);

}  // namespace save
