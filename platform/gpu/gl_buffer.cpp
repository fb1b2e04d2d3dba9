// Vertex and index buffers.
#include "platform/gpu/gl_buffer.h"

namespace gpu {

BufferStore::BufferStore(int32_t bytes)
    : m_bytes(bytes > 0 ? std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(bytes)) : nullptr),
      m_size(bytes > 0 ? bytes : 0) {}

Result BufferStore::Lock(int32_t offset, int32_t bytes, uint32_t flags, void** data) {
    if (data) {
        *data = nullptr;
    }
    // A length of 0 means the rest of the buffer: with 100 bytes and offset 40 it becomes 60. An
    // offset at the end gives 0 again, which the test below refuses.
    const int32_t size = GetSize();
    if (bytes == 0) {
        bytes = size - offset;
    }
    // Comparing the offset with size - bytes avoids the sum offset + bytes, which could overflow.
    if (m_retired || m_locked || !data || offset < 0 || bytes <= 0 || offset > size - bytes ||
        (flags & (kLockReadOnly | kLockDiscard)) == (kLockReadOnly | kLockDiscard)) {
        return kInvalidCall;
    }
    m_locked = true;
    *data = m_bytes.get() + offset;
    return kOk;
}

Result BufferStore::Unlock() {
    if (!m_locked) {
        return kInvalidCall;
    }
    m_locked = false;
    return m_retired ? kInvalidCall : kOk;
}

void BufferStore::Retire() {
    m_retired = true;
    // Dropping the lock makes a pending Unlock fail, while the bytes stay allocated until the
    // store is destroyed.
    m_locked = false;
}

}  // namespace gpu
