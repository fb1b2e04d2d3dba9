#pragma once
// Reads the layout of a precompiled chunk of our format (4-byte ints, sizes and
// instructions, 8-byte numbers) written in little-endian order, so tests can build the
// big-endian twin and edit single instructions.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace luatest {

struct ChunkLayout {
    struct Item {
        size_t offset;
        size_t size;
    };
    struct Code {
        size_t offset;  // first instruction
        uint32_t count;
    };
    std::vector<Item> items;  // every multi-byte item after the 12-byte header
    std::vector<Code> code;   // code of each function, the main function first
};

// False when the bytes are not one whole chunk ending exactly at their end.
bool ReadChunkLayout(const std::string& chunk, ChunkLayout& layout);

// The same chunk as a big-endian host writes it: order byte 0, every multi-byte item
// reversed. Empty when the chunk cannot be read.
std::string ByteSwapped(const std::string& chunk);

uint32_t InstructionAt(const std::string& chunk, size_t offset);
void SetInstructionAt(std::string& chunk, size_t offset, uint32_t instruction);

}  // namespace luatest
