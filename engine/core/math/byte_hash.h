#pragma once
// The checksum of the save file and of downloaded files (their messages call it "CRC32").

#include <cstddef>
#include <cstdint>

// h = seed (17 for a fresh hash), then h = h * 65599 XOR byte for every byte, bytes taken
// unsigned. Passing the result of a first piece as the seed of the next hashes a buffer
// in pieces.
uint32_t ByteHash(const void* data, size_t length, uint32_t seed = 17);
