/*
 * Converts one biped animation between its in-memory structs and the binary form used by single
 * files and pack entries. The form is a header, then for each bone a fixed record followed by its
 * frames, with the same number of frames for every bone. Durations, bounds and heights are stored
 * as whole thousandths, while frames are copied byte for byte. Read checks the counts against the
 * data before it touches the output; Write pads or drops bones so that its stream passes those
 * checks. The two must change together, as the field order is written out by hand in both.
 */
#include "engine/anim/bones/biped_binary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/files/memory_file.h"
#include "engine/core/log/logger.h"
#include "engine/core/names/name_hash.h"

namespace bones {

namespace {

// Goes through memcpy because the bytes come from a buffer with no promised alignment.
int32_t ReadI32(const uint8_t* at) {
    int32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

int16_t ReadI16(const uint8_t* at) {
    int16_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

float FromMilli(int32_t value) { return static_cast<float>(value) / 1000.0f; }

void WriteI32(util::MemoryFile& out, int32_t value) { out.Write(&value, sizeof(value)); }

void WriteName(util::MemoryFile& out, const std::string& name) {
    uint8_t field[BipedBinary::kNameSize] = {};
    std::memcpy(field, name.data(), std::min(name.size(), BipedBinary::kNameSize - 1));
    out.Write(field, sizeof(field));
}

bool Refuse(const std::string& name, const char* what) {
    LOG_ERROR << "+Animation " << name << " refused: " << what;
    return false;
}

}  // namespace

// Cuts towards zero: 1.2345 becomes 1234 and -0.0005 becomes 0. NaN becomes 0 and values out of
// range are clamped, so 3000000 gives 2147483647, because converting either straight to int32_t is
// undefined. The work is done in double since float cannot hold the largest int32_t exactly.
int32_t BipedBinary::ToMilli(float value) {
    const double milli = std::trunc(static_cast<double>(value) * 1000.0);
    if (std::isnan(milli)) return 0;
    return static_cast<int32_t>(std::clamp(milli, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// Takes at most 63 characters, so a field with no terminating zero does not run into the data
// after it.
std::string BipedBinary::ReadName(const uint8_t* field) {
    size_t length = 0;
    while (length < kNameSize - 1 && field[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(field), length);
}

bool BipedBinary::Read(const uint8_t* bytes, size_t size, const std::string& name, BipedAnimation& out) {
    // A stream shorter than the header reads as zeros, which fail the magic check.
    uint8_t header[kHeaderSize] = {};
    if (bytes) std::memcpy(header, bytes, std::min(size, kHeaderSize));
    if (static_cast<uint32_t>(ReadI32(header)) != kMagic || ReadI32(header + 4) != static_cast<int32_t>(kVersion) ||
        ReadI32(header + 8) != static_cast<int32_t>(kSecondVersion)) {
        LOG_ERROR << "+Animation file has invalid magic or version ID";
        return false;
    }
    if (size < kHeaderSize) return Refuse(name, "header runs past the end of the data");
    const int32_t frameCount = ReadI32(header + 32);
    const int32_t boneCount = ReadI32(header + 36);
    if (frameCount < 0 || boneCount < 0) return Refuse(name, "negative frame or bone count");
    // Computed in 64 bits, since the frame count comes from the file and 16 bytes times a large
    // count would overflow 32.
    const uint64_t boneBytes = kBoneRecordSize + kFrameSize * static_cast<uint64_t>(frameCount);
    const uint64_t available = size - kHeaderSize;
    // Divides rather than multiplying by the bone count, a product that could wrap. With 2 frames
    // a bone takes 136 + 32 = 168 bytes; 3 bones in 500 bytes leave 166 each and are refused.
    // Testing boneCount first avoids a division by zero.
    if (boneCount > 0 && boneBytes > available / static_cast<uint64_t>(boneCount))
        return Refuse(name, "bones run past the end of the data");

    // All refusals lie above this line, so a failed read leaves the output untouched.
    out.duration = FromMilli(ReadI32(header + 12));
    out.boundsMin = {FromMilli(ReadI32(header + 16)), FromMilli(ReadI32(header + 20))};
    out.boundsMax = {FromMilli(ReadI32(header + 24)), FromMilli(ReadI32(header + 28))};
    out.frameCount = frameCount;
    out.bones.assign(static_cast<size_t>(boneCount), BipedBone());
    const uint8_t* at = bytes + kHeaderSize;
    for (BipedBone& bone : out.bones) {
        // The name text is kept too: writing the animation into a pack must store the
        // name again, or its bones would read back under the hash of an empty name.
        bone.name = ReadName(at);
        bone.nameHash = static_cast<int32_t>(names::NameHash(bone.name, true));
        bone.height = FromMilli(ReadI32(at + 64));
        bone.defaultImage = ReadName(at + 68);
        bone.sortL = ReadI16(at + 132);
        bone.sortR = ReadI16(at + 134);
        at += kBoneRecordSize;
        bone.frames.resize(static_cast<size_t>(frameCount));
        const size_t frameBytes = kFrameSize * bone.frames.size();
        // A plain copy works because BipedFrame has exactly the stored 16-byte layout; a change to
        // that struct changes the file format.
        if (frameBytes > 0) std::memcpy(bone.frames.data(), at, frameBytes);
        at += frameBytes;
    }
    return true;
}

void BipedBinary::Write(const BipedAnimation& animation, util::MemoryFile& out) {
    const int32_t frameCount = std::max(animation.frameCount, 0);
    int32_t boneCount = 0;
    for (const BipedBone& bone : animation.bones) {
        // Must agree with the skip in the loop below, because the count is written ahead of the
        // bones. A bone without frames is dropped when the animation has some, as it has no last
        // frame to pad with; when the animation has none, every bone is kept.
        if (frameCount == 0 || !bone.frames.empty()) ++boneCount;
    }
    WriteI32(out, static_cast<int32_t>(kMagic));
    WriteI32(out, static_cast<int32_t>(kVersion));
    WriteI32(out, static_cast<int32_t>(kSecondVersion));
    WriteI32(out, ToMilli(animation.duration));
    WriteI32(out, ToMilli(animation.boundsMin.x));
    WriteI32(out, ToMilli(animation.boundsMin.y));
    WriteI32(out, ToMilli(animation.boundsMax.x));
    WriteI32(out, ToMilli(animation.boundsMax.y));
    WriteI32(out, frameCount);
    WriteI32(out, boneCount);
    for (const BipedBone& bone : animation.bones) {
        if (frameCount > 0 && bone.frames.empty()) continue;
        // The order and widths here are the offsets Read uses: name at 0, height at 64, image at
        // 68, sort values at 132 and 134.
        WriteName(out, bone.name);
        WriteI32(out, ToMilli(bone.height));
        WriteName(out, bone.defaultImage);
        out.Write(&bone.sortL, sizeof(bone.sortL));
        out.Write(&bone.sortR, sizeof(bone.sortR));
        // Exactly frameCount frames: cut when a bone has more (it cannot here: the frame
        // count is the largest), padded with the last one when it has fewer.
        const int32_t stored = std::min(bone.GetFrameCount(), frameCount);
        if (stored > 0) out.Write(bone.frames.data(), static_cast<uint32_t>(kFrameSize * stored));
        // With a frame count of 5, a bone of 3 frames gets its third one written twice more and so
        // holds its last pose. The skip above ensures that back() has a frame to return.
        for (int32_t i = stored; i < frameCount; ++i) out.Write(&bone.frames.back(), kFrameSize);
    }
}

}  // namespace bones
