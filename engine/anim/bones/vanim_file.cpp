// Reading a pack and decoding its animations.
#include "engine/anim/bones/vanim_file.h"

#include <zlib.h>

#include <cstring>

#include "engine/core/log/logger.h"
#include "engine/core/vfs/vfs.h"

namespace bones {

namespace {

// zlib cannot expand a stream by more than about 1032 times; a stated size beyond that
// (or beyond this cap) is a damaged header, not a reason to allocate.
constexpr uint64_t kMaxExpansion = 1100;
constexpr uint64_t kMaxUnpackedSize = 256u * 1024u * 1024u;

// Copies byte by byte because fields may lie at unaligned addresses. The value takes the host's
// byte order, so the little-endian pack needs a little-endian host.
uint32_t ReadFileU32(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// A name field: the text up to its first zero, at most the field's size minus one.
std::string ReadName(const uint8_t* at) {
    // A field with no zero in its 128 bytes yields its first 127 characters.
    size_t length = 0;
    while (length < VAnimFile::kNameSize - 1 && at[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(at), length);
}

// Sequential reads from an inflated block that never pass its end.
class BlockReader {
public:
    // Borrows the bytes without copying them, so the block must outlive the reader.
    BlockReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    size_t Remaining() const { return m_size - m_position; }
    const uint8_t* Take(size_t n) {
        // Comparing with what remains, rather than adding n to the position, cannot overflow. A
        // refused take leaves the position where it was.
        if (n > Remaining()) return nullptr;
        const uint8_t* at = m_data + m_position;
        m_position += n;
        return at;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// The constant false lets the readers log and fail in one return statement.
bool RefuseVAnim(const std::string& name, const char* what) {
    LOG_ERROR << "Damaged vertex animation " << name << ": " << what;
    return false;
}

// Expects the reader to stand just behind the object's indices and vertexCount to be checked as
// non-negative already.
bool ReadFrames(BlockReader& reader, VAnimObject& object, int32_t frameCount, const std::string& name) {
    const uint64_t frameBytes = VAnimFile::kFrameHeaderSize + 8ull * static_cast<uint64_t>(object.vertexCount);
    // Dividing the remainder avoids overflow in frames times bytes. With 4 vertices a frame takes
    // 136 + 32 = 168 bytes; 1000 bytes left pass 5 frames (200 each) but refuse 6 (166 each).
    // Passing this test is what lets the Take calls below go without a null check, and it comes
    // before the resize so that a damaged count allocates nothing.
    if (frameCount > 0 && frameBytes > reader.Remaining() / static_cast<uint64_t>(frameCount))
        return RefuseVAnim(name, "frames run past the block");
    object.frames.resize(static_cast<size_t>(frameCount));
    for (VAnimFrame& frame : object.frames) {
        const uint8_t* header = reader.Take(VAnimFile::kFrameHeaderSize);
        frame.texture = ReadName(header);
        frame.visible = (ReadFileU32(header + 128) & 1u) != 0;
        // The signed cast keeps negative orders: a stored -1500 becomes -1.5.
        frame.sort = static_cast<float>(static_cast<int32_t>(ReadFileU32(header + 132))) / 1000.0f;
        frame.vertices.resize(static_cast<size_t>(object.vertexCount));
        const size_t bytes = frame.vertices.size() * sizeof(VAnimVertex);
        // An object without vertices skips the copy, since an empty vector's data may be null and
        // memcpy does not allow that even for zero bytes.
        if (bytes > 0) std::memcpy(frame.vertices.data(), reader.Take(bytes), bytes);
    }
    return true;
}

// Consumes one object in stored order: record, indices, frames. The next object starts where this
// one stops, so nothing may be skipped or reordered.
bool ReadObject(BlockReader& reader, VAnimObject& object, const std::string& name) {
    const uint8_t* record = reader.Take(VAnimFile::kObjectRecordSize);
    if (!record) return RefuseVAnim(name, "object record runs past the block");
    object.name = ReadName(record);
    object.type = ReadName(record + 128);
    object.properties.Parse(ReadName(record + 256));
    object.indexCount = static_cast<int32_t>(ReadFileU32(record + 384));
    object.vertexCount = static_cast<int32_t>(ReadFileU32(record + 388));
    const int32_t frameCount = static_cast<int32_t>(ReadFileU32(record + 392));
    // Counts of 2^31 and above turn negative in the casts and are refused here, before they can
    // become huge sizes.
    if (object.indexCount < 0 || object.vertexCount < 0 || frameCount < 0) return RefuseVAnim(name, "negative count");
    const size_t indexBytes = 2u * static_cast<size_t>(object.indexCount);
    const uint8_t* indices = reader.Take(indexBytes);
    if (!indices) return RefuseVAnim(name, "indices run past the block");
    object.indices.resize(static_cast<size_t>(object.indexCount));
    if (indexBytes > 0) std::memcpy(object.indices.data(), indices, indexBytes);
    for (uint16_t index : object.indices) {
        // With 4 vertices, indices 0 to 3 pass; with none, any index at all refuses the object.
        if (index >= object.vertexCount) return RefuseVAnim(name, "index beyond the vertex count");
    }
    return ReadFrames(reader, object, frameCount, name);
}

}  // namespace

bool VAnimFile::Load(const std::string& path) {
    vfs::VFSFile file;
    if (!vfs::VFS::Instance().GetFile(path, file)) {
        LOG_ERROR << "Unable to open file " << path << " for importing vertex animations";
        return false;
    }
    // The compressed blocks are copied out of the file's buffer, so the file may go away when this
    // returns.
    return LoadFromMemory(file.GetData(), file.GetSize(), path);
}

bool VAnimFile::LoadFromMemory(const uint8_t* bytes, size_t size, const std::string& name) {
    // Clearing first means a failed load leaves an empty pack rather than the previous one;
    // awaiting animations are dropped as well.
    Clear();
    if (size < kFileHeaderSize || !bytes) return true;
    if (ReadFileU32(bytes) != kMagic) {
        LOG_ERROR << "Wrong Magic# in " << name;
        return false;
    }
    if (ReadFileU32(bytes + 4) != kVersion) {
        LOG_ERROR << "Wrong Version# in " << name;
        return false;
    }
    const uint32_t count = ReadFileU32(bytes + 8);
    for (uint32_t i = 0; i < count; ++i) {
        // The 64-bit offset cannot wrap, however large the stored count is. With a count of 3 in a
        // 400-byte file, the records at 12 and 168 fit, the third would end at 480, and loading
        // goes on with two.
        const uint64_t at = kFileHeaderSize + static_cast<uint64_t>(i) * kHeaderSize;
        if (at + kHeaderSize > size) break;  // the header table runs past the file
        const uint8_t* record = bytes + at;
        auto header = std::make_unique<AnimationHeader>();
        header->name = ReadName(record);
        header->objectCount = static_cast<int32_t>(ReadFileU32(record + 128));
        header->frameCount = static_cast<int32_t>(ReadFileU32(record + 132));
        header->framesPerSecond = ReadFileU32(record + 136);
        header->offset = ReadFileU32(record + 140);
        header->packedSize = ReadFileU32(record + 144);
        header->unpackedSize = ReadFileU32(record + 148);
        // The sum is 64-bit so that offset plus size cannot wrap past the test. A block outside
        // the file stays empty: the animation is still listed, but GetAnimation refuses it.
        if (static_cast<uint64_t>(header->offset) + header->packedSize <= size)
            header->block.assign(bytes + header->offset, bytes + header->offset + header->packedSize);
        // The set holds a plain pointer while m_headers owns the object, whose address survives
        // the move. A header that Add turns down is freed at the end of this pass.
        if (m_byName.Add(header->name, header.get())) m_headers.push_back(std::move(header));
    }
    return true;
}

// Inflates the kept block into a temporary buffer and parses the objects out of it. They copy what
// they need, so the buffer can be dropped on return, and each call decodes afresh.
std::unique_ptr<VAnimData> VAnimFile::GetAnimation(const std::string& name) const {
    const AnimationHeader* header = m_byName.Find(name);
    if (!header) return nullptr;
    auto data = std::make_unique<VAnimData>();
    data->name = header->name;
    data->frameCount = header->frameCount;
    // A rate of 30 gives about 0.0333 seconds. A rate of 0 gives 0 instead of a division by zero,
    // and VAnimInstance::CanPlay takes that as not playable.
    data->frameTime = header->framesPerSecond ? 1.0f / static_cast<float>(header->framesPerSecond) : 0.0f;

    const uint64_t stated = header->unpackedSize;
    std::vector<uint8_t> block;
    uLongf unpacked = static_cast<uLongf>(stated);
    bool inflated = false;
    // Checked before the resize, so a false size in the header cannot force a large allocation: a
    // 100-byte block may state at most 110000 bytes.
    if (!header->block.empty() && stated <= kMaxUnpackedSize && stated <= header->block.size() * kMaxExpansion) {
        block.resize(static_cast<size_t>(stated));
        // Going in, unpacked is the buffer's capacity; coming out, it is the number of bytes
        // written.
        inflated = uncompress(block.data(), &unpacked, header->block.data(), header->block.size()) == Z_OK;
    }
    if (!inflated) {
        LOG_ERROR << "Unable to decompress file " << header->name;
        return nullptr;
    }

    // Uses the real length, not the stated one, so the zero-filled tail of a short stream is never
    // parsed as data.
    BlockReader reader(block.data(), static_cast<size_t>(unpacked));
    // Each object needs at least its 396-byte record, so a 1000-byte block can hold no more than
    // 2. This bounds the resize below.
    if (header->objectCount < 0 ||
        static_cast<uint64_t>(header->objectCount) * kObjectRecordSize > reader.Remaining()) {
        RefuseVAnim(header->name, "object count overflows the block");
        return nullptr;
    }
    data->objects.resize(static_cast<size_t>(header->objectCount));
    for (VAnimObject& object : data->objects) {
        if (!ReadObject(reader, object, header->name)) return nullptr;
    }
    return data;
}

void VAnimFile::Clear() {
    // The set goes first because it points into the headers freed on the next line.
    m_byName.Clear();
    m_headers.clear();
    m_awaiting.clear();
}

// Adds to the end of the list; what the caller already had in it stays.
void VAnimFile::AppendNames(std::vector<std::string>& out) const {
    for (const auto& item : m_byName) out.push_back(item.value->name);
}

}  // namespace bones
