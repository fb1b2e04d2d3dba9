// Writing a pack from the animations built from sources.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/anim/bones/vanim_file.h"
#include "engine/core/files/file_io.h"
#include "engine/core/files/file_list.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/log/logger.h"

namespace bones {

namespace {

// Appends the value's bytes as they lie in memory, so the pack carries the byte order of the
// machine that writes it; SetU32 does the same in place.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(value));
}

void SetU32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof(value)); }

// A name in its zero-padded field; a longer name is cut to 127 characters and its zero.
void SetName(uint8_t* field, const std::string& name) {
    // No terminator is written, so the field must already be zeroed by the caller, as
    // WritePackName and PackedAnimation::header do.
    std::memcpy(field, name.data(), std::min<size_t>(name.size(), VAnimFile::kNameSize - 1));
}

void WritePackU32(util::MemoryFile& out, uint32_t value) { out.Write(&value, sizeof(value)); }

void WritePackName(util::MemoryFile& out, const std::string& name) {
    uint8_t field[VAnimFile::kNameSize] = {};
    SetName(field, name);
    out.Write(field, sizeof(field));
}

// The sort value as stored: x 1000, truncated toward zero.
int32_t StoredSort(float sort) { return static_cast<int32_t>(std::trunc(static_cast<double>(sort) * 1000.0)); }

// Writes three name fields, three counts, the indices and then the frames, with nothing between
// them to mark a boundary. The counts must therefore agree with the array sizes; ReadGeometry
// checks this, and an object without geometry has zero counts and no arrays.
void WriteObject(util::MemoryFile& out, const VAnimObject& object) {
    WritePackName(out, object.name.name);
    WritePackName(out, object.type.name);
    // The properties text goes through a name field too, so it is subject to the same
    // 127-character limit.
    WritePackName(out, object.properties.ToString());
    WritePackU32(out, static_cast<uint32_t>(object.indexCount));
    WritePackU32(out, static_cast<uint32_t>(object.vertexCount));
    WritePackU32(out, static_cast<uint32_t>(object.GetFrameCount()));
    if (!object.indices.empty())
        out.Write(object.indices.data(), static_cast<uint32_t>(object.indices.size() * sizeof(uint16_t)));
    for (const VAnimFrame& frame : object.frames) {
        WritePackName(out, frame.texture);
        WritePackU32(out, frame.visible ? 1u : 0u);
        // The cast to unsigned keeps the bit pattern, so a negative sort survives: -2.5 is stored
        // as -2500, written as 0xFFFFF63C.
        WritePackU32(out, static_cast<uint32_t>(StoredSort(frame.sort)));
        if (!frame.vertices.empty())
            out.Write(frame.vertices.data(), static_cast<uint32_t>(frame.vertices.size() * sizeof(VAnimVertex)));
    }
}

struct PackedAnimation {
    uint8_t header[VAnimFile::kHeaderSize] = {};  // the offset is set when the blocks are laid out
    std::vector<uint8_t> block;
};

// Serialises all objects into one memory file, compresses that as a single block and fills in the
// header except for the block offset, which depends on the other animations.
PackedAnimation Pack(const VAnimData& data) {
    util::MemoryFile unpacked;
    unpacked.Open();
    for (const VAnimObject& object : data.objects) WriteObject(unpacked, object);
    const uint32_t unpackedSize = unpacked.GetSize();

    PackedAnimation packed;
    // The buffer takes the larger of two worst-case estimates, because incompressible data can
    // grow. For 1000 bytes the second estimate is 1022.
    uLongf packedSize = static_cast<uLongf>(std::max<double>(compressBound(unpackedSize),
                                                             unpackedSize * 1.01 + 12.0));
    packed.block.resize(packedSize);
    // packedSize goes in as the buffer's capacity and comes back as the length actually used,
    // which the following resize trims the block to.
    compress2(packed.block.data(), &packedSize, unpacked.GetData(), unpackedSize, 9);
    packed.block.resize(packedSize);

    // The frame rate is stored as the integer part of 1 / frame time: the default frame
    // time, a hair above 1/30, is stored as 29. Stored packs rely on that.
    const uint32_t framesPerSecond = data.frameTime > 0.0f ? static_cast<uint32_t>(1.0f / data.frameTime) : 0u;
    SetName(packed.header, data.name.name);
    SetU32(packed.header + 128, static_cast<uint32_t>(data.GetObjectCount()));
    SetU32(packed.header + 132, static_cast<uint32_t>(data.frameCount));
    SetU32(packed.header + 136, framesPerSecond);
    SetU32(packed.header + 144, static_cast<uint32_t>(packedSize));
    SetU32(packed.header + 148, unpackedSize);
    return packed;
}

}  // namespace

void VAnimFile::BuildImage(std::vector<uint8_t>& out) const {
    std::vector<PackedAnimation> packed;
    packed.reserve(m_awaiting.size());
    // Everything is packed before any output is written, since the offsets in the headers need the
    // final block sizes.
    for (const auto& data : m_awaiting) packed.push_back(Pack(*data));

    out.clear();
    PutU32(out, kMagic);
    PutU32(out, kVersion);
    PutU32(out, static_cast<uint32_t>(packed.size()));
    // Offsets count from the start of the image, and the first block follows the file header and
    // all animation headers. With two blocks of 500 and 300 bytes, the second offset is the first
    // plus 500.
    uint32_t offset = kFileHeaderSize + static_cast<uint32_t>(packed.size()) * kHeaderSize;
    for (PackedAnimation& animation : packed) {
        SetU32(animation.header + 140, offset);
        out.insert(out.end(), animation.header, animation.header + kHeaderSize);
        offset += static_cast<uint32_t>(animation.block.size());
    }
    // The blocks must follow in the same order as the headers, or the offsets computed above would
    // point at the wrong data.
    for (const PackedAnimation& animation : packed) out.insert(out.end(), animation.block.begin(), animation.block.end());
}

bool VAnimFile::Save(const std::string& path) const {
    util::FileIO file;
    if (!file.Open(path, util::FILE_WRITE | util::FILE_BINARY)) {
        LOG_ERROR << "Unable to open file " << path << " for exporting vertex animations";
        return false;
    }
    std::vector<uint8_t> image;
    BuildImage(image);
    const bool written = file.Write(image.data(), static_cast<uint32_t>(image.size()));
    // The file is closed even after a failed write, and success needs both results.
    const bool closed = file.Close();
    if (!written || !closed) {
        LOG_ERROR << "Unable to write file " << path << " for exporting vertex animations";
        return false;
    }
    return true;
}

void VAnimFile::AddFolder(const std::string& folder) {
    util::FileList list;
    list.Scan(folder + "/*.va1");
    for (int i = 0; i < list.GetCount(); ++i) {
        // A directory whose name matches the pattern is passed over, as it cannot be run as a
        // source.
        if (list.HasAttribute(i, util::FILE_ATTR_DIRECTORY)) continue;
        // The result is not used: a source that fails to load is logged by AddLua and the
        // remaining ones are still added.
        AddLua(list.GetEntry(i)->path);
    }
}

// Animations already waiting are written along with those of the folder, and the result tells only
// whether the pack was saved, not whether every source loaded.
bool VAnimFile::BuildFromFolder(const std::string& path, const std::string& folder) {
    AddFolder(folder);
    return Save(path);
}

}  // namespace bones
