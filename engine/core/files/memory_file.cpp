/*
 * Keeps a file's bytes in one heap buffer with a position, a size and a capacity. Write needs a
 * successful Open or FromFile first, copies at the position and enlarges the buffer through
 * Reserve. Moving the position is followed by GrowSize, which lifts the size to the furthest point
 * reached. New buffers start zeroed, so skipped bytes read as zero.
 */
#include "engine/core/files/memory_file.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "engine/core/log/logger.h"
#include "engine/core/math/byte_hash.h"

namespace util {

bool MemoryFile::Open(const std::string&, int32_t) {
    AbstractFile::Open("memory", 16);
    m_data.reset(new uint8_t[kInitialCapacity]());
    m_capacity = kInitialCapacity;
    m_open = true;
    return true;
}

bool MemoryFile::Close() {
    m_data.reset();
    m_capacity = 0;
    m_open = false;
    return true;
}

// Moving back never shrinks the size, but moving forward counts the skipped bytes as content: with
// size 100, SetPos(500) makes it 500.
void MemoryFile::GrowSize() { m_size = std::min(std::max(m_size, m_position), m_capacity); }

bool MemoryFile::Write(const void* bytes, uint32_t length) {
    if (!m_open || !m_data) return false;
    // The sum is taken in 64 bits so that it cannot wrap.
    if (uint64_t(m_position) + length >= m_capacity) {
        // Writing 10 bytes at 65530 of 65536 reaches 65540, so the new capacity is (10 + 65536) *
        // 3 / 2 = 98319.
        uint64_t grown = (uint64_t(length) + m_capacity) * 3 / 2;
        if (grown > UINT32_MAX) return false;
        Reserve(static_cast<uint32_t>(grown));
    }
    if (length) std::memcpy(m_data.get() + m_position, bytes, length);
    m_position += length;
    GrowSize();
    return true;
}

bool MemoryFile::WriteString(const std::string& text) {
    return Write(text.data(), static_cast<uint32_t>(text.size()));
}

bool MemoryFile::WriteText(const char* text) {
    // Null text writes nothing and only tells whether the file could be written.
    if (!text) return m_open && m_data;
    return Write(text, static_cast<uint32_t>(std::strlen(text)));
}

bool MemoryFile::WriteZeros(uint32_t count) {
    std::vector<uint8_t> zeros(count, 0);
    return Write(zeros.data(), count);
}

bool MemoryFile::Read(void* destination, uint32_t length) {
    // The limit is the capacity, not the size, so a read may run past the content; GrowSize then
    // raises the size.
    if (!m_data || uint64_t(m_position) + length > m_capacity) return false;
    if (length) std::memcpy(destination, m_data.get() + m_position, length);
    m_position += length;
    GrowSize();
    return true;
}

void MemoryFile::SetPos(uint32_t position) {
    if (position >= m_capacity) position = m_capacity ? m_capacity - 1 : 0;
    m_position = position;
    GrowSize();
}

void MemoryFile::Reserve(uint32_t n) {
    std::unique_ptr<uint8_t[]> data(new uint8_t[n]());
    if (m_data) std::memcpy(data.get(), m_data.get(), std::min(n, m_capacity));
    m_data = std::move(data);
    m_capacity = n;
    if (m_position >= n) m_position = n ? n - 1 : 0;
    // After shrinking, this also cuts the size down to the new capacity.
    GrowSize();
}

bool MemoryFile::FromFile(AbstractFile& source) {
    uint32_t n = source.GetSize();
    // The old content is gone before the read, so a failure leaves the file empty and closed.
    m_data.reset(new uint8_t[n]());
    m_size = m_capacity = n;
    if (!source.Read(m_data.get(), n)) {
        LOG_ERROR << "Unable to cache data!";
        m_data.reset();
        m_size = m_capacity = m_position = 0;
        m_open = false;
        return false;
    }
    // The base version only records name and flags; this class's own Open would replace the bytes
    // just loaded.
    AbstractFile::Open("memory", 16);
    m_open = true;
    m_position = 0;
    return true;
}

bool MemoryFile::Compress(std::vector<uint8_t>& out, uint32_t& length, uint32_t& hash) const {
    uLongf bound = static_cast<uLongf>(m_size * 1.01 + 12);
    out.assign(std::max<uLongf>(bound, compressBound(m_size)), 0);
    // Goes in as the room available and comes back as the compressed length.
    uLongf written = out.size();
    const Bytef* source = m_data ? m_data.get() : reinterpret_cast<const Bytef*>("");
    if (compress2(out.data(), &written, source, m_size, 9) != Z_OK) {
        out.clear();
        length = 0;
        hash = 0;
        return false;
    }
    out.resize(written);
    length = static_cast<uint32_t>(written);
    hash = ByteHash(out.data(), written);
    return true;
}

}  // namespace util
