// The compressed container around a save image: a 32-byte header, the zlib stream of the
// image, the end marker.
#include <cstring>

#include <zlib.h>

#include "engine/core/log/logger.h"
#include "engine/core/math/byte_hash.h"
#include "engine/core/save/game_rms.h"

namespace save {

namespace {

constexpr uint32_t kHeaderSize = sizeof(GameRMSCompressedHeader);
constexpr uint32_t kEndMarkerSize = 4;

// zlib's deflate never shrinks data by more than about 1032 to 1, and no save comes near
// this size: a header that states more is damaged, and is refused before any allocation.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint32_t kMaxImageSize = 256u << 20;

bool StatesPlausibleLength(const GameRMSCompressedHeader& header) {
    return header.uncompressedLength <= kMaxImageSize &&
           header.uncompressedLength <= uint64_t(header.compressedLength) * kMaxInflateRatio + 1024;
}

}  // namespace

bool GameRMS::CompressFile(util::MemoryFile& image) {
    GameRMSCompressedHeader header{};
    header.magic = savefmt::kContainerMagic;
    header.method = GetCompressionMethod();
    header.uncompressedLength = image.GetSize();
    std::vector<uint8_t> payload;
    if (!Compress(image, header, payload)) {
        LOG_ERROR << "Failed to compress save file!!";
        return false;
    }
    util::MemoryFile container;
    container.Open();
    if (!container.Write(&header, kHeaderSize)) {
        LOG_ERROR << "Failed to prepare compressed header!!";
        return false;
    }
    if (!container.Write(payload.data(), header.compressedLength)) {
        LOG_ERROR << "Failed to prepare compressed data!!";
        return false;
    }
    const uint32_t end = savefmt::kContainerEnd;
    if (!container.Write(&end, kEndMarkerSize)) {
        LOG_ERROR << "Failed to set EOF after compressed data!!";
        return false;
    }
    container.SetPos(0);
    if (!image.FromFile(container)) {
        LOG_ERROR << "Failed to write compressed file info!!";
        return false;
    }
    return true;
}

bool GameRMS::Compress(const util::MemoryFile& image, GameRMSCompressedHeader& header,
                       std::vector<uint8_t>& payload) {
    if (header.method != savefmt::kCompressionZlib) return false;
    return image.Compress(payload, header.compressedLength, header.payloadHash);
}

bool GameRMS::DecompressFile(vfs::VFSFile& image) {
    uint32_t size = image.GetSize();
    if (size < kHeaderSize) {
        LOG_ERROR << "Invalid compressed file size!!";
        return false;
    }
    GameRMSCompressedHeader header;
    image.SetPosition(0);
    if (!image.Read(&header, kHeaderSize)) {
        LOG_ERROR << "Failed to read compressed file header!!";
        return false;
    }
    if (header.magic != savefmt::kContainerMagic) {
        LOG_ERROR << "Invalid compressed file magic number!!";
        return false;
    }
    if (uint64_t(header.compressedLength) + kHeaderSize + kEndMarkerSize != size) {
        LOG_ERROR << "Unexpected compressed file size!!";
        return false;
    }
    if (header.compressedLength == 0 || header.uncompressedLength == 0) return false;
    const uint8_t* payload = image.GetData() + kHeaderSize;
    if (ByteHash(payload, header.compressedLength) != header.payloadHash) {
        LOG_ERROR << "Invalid compressed file checksum!!";
        return false;
    }
    // Neither is needed to read the payload, which its hash and the image's checksum
    // cover, but damage there is still damage the player should hear of in the log.
    uint32_t end = 0;
    std::memcpy(&end, payload + header.compressedLength, kEndMarkerSize);
    if (end != savefmt::kContainerEnd || header.reserved[0] || header.reserved[1] || header.reserved[2])
        LOG_WARNING << "Compressed save file has damaged header or end marker bytes";
    if (!StatesPlausibleLength(header)) {
        LOG_ERROR << "Invalid uncompressed file size!!";
        return false;
    }
    std::unique_ptr<uint8_t[]> inflated(new uint8_t[size_t(header.uncompressedLength) + 1]());
    if (!Uncompress(header, payload, inflated.get())) {
        LOG_ERROR << "Failed to uncompress data!!";
        return false;
    }
    image.Adopt(std::move(inflated), header.uncompressedLength, image.GetName());
    return true;
}

bool GameRMS::Uncompress(const GameRMSCompressedHeader& header, const uint8_t* payload, uint8_t* out) {
    if (header.method != savefmt::kCompressionZlib) return false;
    uLongf length = header.uncompressedLength;
    if (uncompress(out, &length, payload, header.compressedLength) != Z_OK) return false;
    // A stream that ends early would leave the image's tail as zeros the file never held.
    if (length != header.uncompressedLength) {
        LOG_ERROR << "Compressed save file holds fewer bytes than it states!!";
        return false;
    }
    return true;
}

}  // namespace save
