/*
 * Turns the bytes of a binary sprite set into SpriteInstance objects, without touching the
 * registry or loading a picture. The header is checked first, and the record count is measured
 * against the file size before any record is read. ReadRecord and the small field readers rely on
 * that check and test no bounds themselves.
 */
#include "engine/ui/sprite/sprite_set_binary.h"

#include <bit>
#include <cstring>

#include "engine/core/log/logger.h"

namespace ui {

namespace {

// Width of both text fields. With the last byte reserved, 63 characters remain, which equals
// SpriteInstance::kMaxNameLength.
constexpr size_t kNameField = 64;

// Built byte by byte, so the result depends neither on the machine's byte order nor on the
// alignment of the address. The casts come before the shifts because a plain byte would be
// promoted to a signed int.
uint32_t U32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

int32_t I32(const uint8_t* at) { return static_cast<int32_t>(U32(at)); }

// Takes over the bit pattern without converting the number: 0x3F800000 becomes 1.0.
float F32(const uint8_t* at) { return std::bit_cast<float>(U32(at)); }

// A zero-terminated text field; its last byte counts as the terminator whatever it holds.
std::string Text(const uint8_t* at) {
    const void* end = std::memchr(at, 0, kNameField - 1);
    const size_t length = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - at) : kNameField - 1;
    return std::string(reinterpret_cast<const char*>(at), length);
}

// Needs kSpriteRecordSize readable bytes. The offsets are those of the file format and must not
// follow changes to the class.
std::unique_ptr<SpriteInstance> ReadRecord(const uint8_t* record) {
    auto entry = std::make_unique<SpriteInstance>();
    entry->SetName(Text(record));
    entry->SetImageFile(Text(record + 64));
    entry->uv1 = math::Vec2(F32(record + 132), F32(record + 136));
    entry->uv2 = math::Vec2(F32(record + 140), F32(record + 144));
    entry->texelInset = math::Vec2(F32(record + 148), F32(record + 152));
    entry->frameCount = I32(record + 156);
    entry->frameRate = I32(record + 160);
    entry->gridU = I32(record + 164);
    entry->gridV = I32(record + 168);
    entry->clipX = I32(record + 172);
    entry->clipY = I32(record + 176);
    // A failure noted by the writer is cleared, or Init would never try to load the picture.
    entry->flags = U32(record + 180) & ~SpriteInstance::kLoadFailed;
    entry->fileIndex = I32(record + 184);
    // The count the writer saw means nothing to this process: no sprite shows it yet.
    entry->useCount = 0;
    entry->width = I32(record + 192);
    entry->height = I32(record + 196);
    return entry;
}

}  // namespace

bool ReadSpriteSetBinary(const uint8_t* bytes, size_t size, const std::string& file,
                         std::vector<std::unique_ptr<SpriteInstance>>& out) {
    if (!bytes || size < kSpriteSetHeaderSize) {
        LOG_ERROR << "Sprite set file " << file << " is too short";
        return false;
    }
    if (U32(bytes) != kSpriteSetMagic) {
        LOG_ERROR << "Sprite set file " << file << " is not a binary sprite set";
        return false;
    }
    const uint32_t version = U32(bytes + 4);
    if (version != kSpriteSetVersion) {
        LOG_ERROR << "Sprite set file " << file << " has version " << version << ", expected " << kSpriteSetVersion;
        return false;
    }
    const uint32_t count = U32(bytes + 8);
    // Dividing the size avoids a product that could overflow. A file of 412 bytes has room for
    // (412 - 12) / 200 = 2 records; spare bytes at the end are ignored.
    const size_t room = (size - kSpriteSetHeaderSize) / kSpriteRecordSize;
    if (count > room) {
        LOG_ERROR << "Sprite set file " << file << " claims " << count << " sprites but holds room for " << room;
        return false;
    }
    std::vector<std::unique_ptr<SpriteInstance>> records;
    // Reserved only after the count has passed the check, so a false count cannot ask for a huge
    // block.
    records.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Record 3, for example, starts at 12 + 3 * 200 = 612.
        records.push_back(ReadRecord(bytes + kSpriteSetHeaderSize + size_t(i) * kSpriteRecordSize));
    }
    // Appends to the caller's list; entries already in it stay.
    for (auto& record : records) out.push_back(std::move(record));
    return true;
}

}  // namespace ui
