/*
 * Walks the bytes of a precompiled chunk once, front to back, and notes where each integer,
 * instruction, number and block of code lies. The walk recurses one level per nested function, and
 * all levels share one read position that only moves forward and never passes the end. Byte
 * swapping reverses the noted places in a copy, while the instruction accessors work on raw bytes
 * at an offset the caller takes from the layout.
 */
#include "tests/lua/chunk_layout.h"

#include <algorithm>

namespace luatest {
namespace {

constexpr size_t kHeaderSize = 12;
constexpr int kMaxDepth = 200;  // nested functions; deeper means the bytes are not a chunk

enum ConstantType : uint8_t { kNil = 0, kBoolean = 1, kNumber = 3, kString = 4 };

class ChunkWalker {
public:
    ChunkWalker(const std::string& chunk, ChunkLayout& layout) : m_chunk(chunk), m_layout(layout) {}

    bool Walk() {
        m_position = kHeaderSize;
        return m_chunk.size() >= kHeaderSize && Function(0) && m_position == m_chunk.size();
    }

private:
    bool Function(int depth) {
        uint32_t count = 0;
        // The main function has depth 0, so 200 further levels pass. The limit keeps damaged bytes
        // from exhausting the call stack.
        if (depth > kMaxDepth) return false;
        if (!String() || !Item(4) || !Item(4) || !Skip(4)) return false;  // source, lines, 4 bytes
        if (!Item(4, &count)) return false;
        // The count has just been consumed, so the position is that of the first instruction.
        // Storing it before the constants recurse into nested functions is what puts the outer
        // function first.
        m_layout.code.push_back({m_position, count});
        for (uint32_t i = 0; i < count; ++i)
            if (!Item(4)) return false;
        if (!Constants(depth)) return false;
        if (!Item(4, &count)) return false;  // line of each instruction
        for (uint32_t i = 0; i < count; ++i)
            if (!Item(4)) return false;
        if (!Item(4, &count)) return false;  // local variables: name, start, end
        for (uint32_t i = 0; i < count; ++i)
            if (!String() || !Item(4) || !Item(4)) return false;
        if (!Item(4, &count)) return false;  // upvalue names
        for (uint32_t i = 0; i < count; ++i)
            if (!String()) return false;
        return true;
    }

    bool Constants(int depth) {
        uint32_t count = 0;
        if (!Item(4, &count)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            if (m_position >= m_chunk.size()) return false;
            const uint8_t type = static_cast<uint8_t>(m_chunk[m_position++]);
            // Nil has no bytes after its type. The type byte and a boolean are single bytes, the
            // same in either order, so they are not recorded as items.
            bool ok = type == kNil || (type == kBoolean && Skip(1)) || (type == kNumber && Item(8)) ||
                      (type == kString && String());
            if (!ok) return false;
        }
        if (!Item(4, &count)) return false;  // nested functions
        for (uint32_t i = 0; i < count; ++i)
            if (!Function(depth + 1)) return false;
        return true;
    }

    bool String() {
        uint32_t size = 0;
        return Item(4, &size) && Skip(size);
    }

    bool Item(size_t size, uint32_t* value = nullptr) {
        // The position never exceeds the size, so this subtraction cannot wrap, while adding a
        // large size to the position could on a 32-bit host.
        if (m_chunk.size() - m_position < size) return false;
        if (value) {
            *value = 0;
            for (size_t i = 0; i < 4; ++i)
                *value |= uint32_t(static_cast<uint8_t>(m_chunk[m_position + i])) << (8 * i);
        }
        m_layout.items.push_back({m_position, size});
        m_position += size;
        return true;
    }

    bool Skip(size_t size) {
        if (m_chunk.size() - m_position < size) return false;
        m_position += size;
        return true;
    }

    const std::string& m_chunk;
    ChunkLayout& m_layout;
    size_t m_position = 0;
};

}  // namespace

bool ReadChunkLayout(const std::string& chunk, ChunkLayout& layout) {
    layout = ChunkLayout();
    return ChunkWalker(chunk, layout).Walk();
}

std::string ByteSwapped(const std::string& chunk) {
    ChunkLayout layout;
    if (!ReadChunkLayout(chunk, layout)) return "";
    std::string swapped = chunk;
    // A successful walk guarantees the 12 header bytes. Items never overlap, so each is reversed
    // once: a count of 3 turns from 03 00 00 00 into 00 00 00 03.
    swapped[6] = 0;
    for (const ChunkLayout::Item& item : layout.items)
        std::reverse(swapped.begin() + item.offset, swapped.begin() + item.offset + item.size);
    return swapped;
}

uint32_t InstructionAt(const std::string& chunk, size_t offset) {
    uint32_t instruction = 0;
    for (size_t i = 0; i < 4; ++i)
        instruction |= uint32_t(static_cast<uint8_t>(chunk[offset + i])) << (8 * i);
    return instruction;
}

void SetInstructionAt(std::string& chunk, size_t offset, uint32_t instruction) {
    for (size_t i = 0; i < 4; ++i) chunk[offset + i] = static_cast<char>((instruction >> (8 * i)) & 0xff);
}

}  // namespace luatest
