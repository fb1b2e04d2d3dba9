/*
 * Stores one bit per position, eight to a byte, in a buffer that Init sizes and the other methods
 * share. While no buffer is held, Test answers false and writes do nothing.
 */
#include "engine/graphics/images/alpha_mask.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/log/logger.h"
#include "engine/graphics/images/alpha_mask_layout.h"

namespace graphics {

void AlphaMask::Init(int32_t width, int32_t height) {
    m_bits.reset();
    m_width = width;
    m_height = height;
    m_byteSize = 0;
    m_dirty = false;
    const size_t bytes = alphamask::ByteSize(width, height);
    // On this return the size stays set but m_bits is null, which Inside checks first.
    if (bytes == 0 || bytes > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return;
    m_byteSize = static_cast<int32_t>(bytes);
    m_bits = std::make_unique<uint8_t[]>(bytes);  // zeroed
}

void AlphaMask::Clear(bool value) {
    if (m_bits) std::memset(m_bits.get(), value ? 0xFF : 0x00, static_cast<size_t>(m_byteSize));
    m_dirty = false;
}

bool AlphaMask::Inside(int32_t x, int32_t y) const {
    return m_bits && x >= 0 && y >= 0 && x < m_width && y < m_height;
}

void AlphaMask::SetBit(int32_t x, int32_t y, bool value) {
    if (!Inside(x, y)) return;
    const size_t i = alphamask::BitIndex(x, y, m_width);
    // Bits count from the lowest: index 10 is byte 1, mask 4.
    const uint8_t bit = static_cast<uint8_t>(1u << (i % 8));
    if (value) {
        m_bits[i / 8] = static_cast<uint8_t>(m_bits[i / 8] | bit);
    } else {
        m_bits[i / 8] = static_cast<uint8_t>(m_bits[i / 8] & ~bit);
    }
}

bool AlphaMask::Test(int32_t x, int32_t y) const {
    if (!Inside(x, y)) return false;
    const size_t i = alphamask::BitIndex(x, y, m_width);
    return (m_bits[i / 8] >> (i % 8) & 1u) != 0;
}

void AlphaMask::SetMask(int32_t size, const uint8_t* bytes) {
    if (size != m_byteSize) LOG_WARNING << "SetMask: Passed buffer size is not what is expected";
    // A size mismatch still copies the common part: a short buffer leaves the tail unchanged, a
    // long one is cut off, and a negative size copies nothing.
    const int32_t count = std::min(size, m_byteSize);
    if (count > 0 && bytes && m_bits) std::memcpy(m_bits.get(), bytes, static_cast<size_t>(count));
}

}  // namespace graphics
