#pragma once
// bones::VAnimFile: one vertex-animation pack. It reads a pack (keeping every animation
// compressed in memory until asked for), decodes one animation on request, and builds a
// pack from ".va1" Lua sources.
//
// Pack layout (little-endian): a 12-byte header (magic 0x76617A31, version 1, animation
// count N), N AnimationHeader records of 156 bytes, then the zlib blocks in header order.
// A block holds the objects in order: a 396-byte record (name, type and property list in
// 128-byte fields, index, vertex and frame counts), the uint16 indices, then per frame a
// 136-byte header (texture name, flags with bit 0 visible, sort x 1000 as int32) and the
// vertices as four int16 each.
//
// Packs come from disk or archives: every count and offset of a block is checked against
// the block before it is used, and every index against the vertex count; a damaged
// animation is refused (null and an ERROR line), never read past its end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_data.h"
#include "engine/core/containers/named_set.h"

namespace bones {

class VAnimFile {
public:
    static constexpr uint32_t kMagic = 0x76617A31;
    static constexpr uint32_t kVersion = 1;
    static constexpr uint32_t kFileHeaderSize = 12;
    static constexpr uint32_t kHeaderSize = 156;
    static constexpr uint32_t kNameSize = 128;
    static constexpr uint32_t kObjectRecordSize = 396;
    static constexpr uint32_t kFrameHeaderSize = 136;

    // One animation of the pack as stored, with its compressed block.
    struct AnimationHeader {
        std::string name;
        int32_t objectCount = 0;
        int32_t frameCount = 0;
        uint32_t framesPerSecond = 0;
        uint32_t offset = 0;
        uint32_t packedSize = 0;
        uint32_t unpackedSize = 0;
        std::vector<uint8_t> block;  // empty when the stored block ran past the file end
    };

    VAnimFile() = default;
    ~VAnimFile() { Clear(); }
    VAnimFile(const VAnimFile&) = delete;
    VAnimFile& operator=(const VAnimFile&) = delete;

    // Reads a pack through the virtual file system. False (logged) when the file cannot be
    // read or has the wrong magic or version. A file shorter than the 12-byte header is a
    // pack without animations.
    bool Load(const std::string& path);
    // The same from bytes in memory; `name` stands for the file in messages.
    bool LoadFromMemory(const uint8_t* bytes, size_t size, const std::string& name);
    // A newly decoded animation (the caller owns it; frame count as stored, bounds not yet
    // computed), or null for an unknown name or a damaged block.
    std::unique_ptr<VAnimData> GetAnimation(const std::string& name) const;

    // Reads one ".va1" source into the list awaiting Save. False only when the Lua file
    // cannot be run; a missing or empty "VA1Objects" adds nothing.
    bool AddLua(const std::string& path);
    // AddLua for every disk file matching folder + "/*.va1", in listing order.
    void AddFolder(const std::string& folder);
    // Writes the awaiting animations as a pack. False (logged) when the file cannot be
    // opened or written.
    bool Save(const std::string& path) const;
    // AddFolder, then Save to the path; answers Save's result.
    bool BuildFromFolder(const std::string& path, const std::string& folder);
    // The bytes Save writes.
    void BuildImage(std::vector<uint8_t>& out) const;
    // Forgets the headers, their blocks and the awaiting animations.
    void Clear();

    size_t GetAnimationCount() const { return m_headers.size(); }
    const AnimationHeader* GetHeader(size_t i) const { return i < m_headers.size() ? m_headers[i].get() : nullptr; }
    // The names in the name set's order.
    void AppendNames(std::vector<std::string>& out) const;
    const std::vector<std::unique_ptr<VAnimData>>& GetAwaiting() const { return m_awaiting; }

private:
    std::vector<std::unique_ptr<AnimationHeader>> m_headers;
    num::NamedSet<AnimationHeader> m_byName{false, true, true};
    std::vector<std::unique_ptr<VAnimData>> m_awaiting;
};

}  // namespace bones
