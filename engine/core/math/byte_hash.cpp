/*
 * Folds bytes in order into a 32-bit hash; a zero length returns the seed.
 */
#include "engine/core/math/byte_hash.h"

uint32_t ByteHash(const void* data, size_t length, uint32_t seed) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t h = seed;
    for (size_t i = 0; i < length; ++i) h = (h * 65599u) ^ bytes[i];
    return h;
}
