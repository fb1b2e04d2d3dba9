// The stream buffer draws send their vertices and indices through.
#include "platform/gpu/gl_stream.h"

#include <cstring>

namespace gpu {

void StreamBuffer::Create(GLenum target, GLsizeiptr capacity) {
    m_target = target;
    glGenBuffers(1, &m_id);
    glBindBuffer(m_target, m_id);
    Orphan(capacity);
}

void StreamBuffer::Release() {
    glDeleteBuffers(1, &m_id);
    m_id = 0;
    m_capacity = m_used = 0;
}

void StreamBuffer::Orphan(GLsizeiptr capacity) {
    glBufferData(m_target, capacity, nullptr, GL_STREAM_DRAW);
    m_capacity = capacity;
    m_used = 0;
}

GLintptr StreamBuffer::Append(const void* data, GLsizeiptr bytes, GLsizeiptr alignment) {
    glBindBuffer(m_target, m_id);
    GLsizeiptr offset = (m_used + alignment - 1) / alignment * alignment;
    if (offset + bytes > m_capacity) {
        // A draw larger than the whole storage gets storage that fits it, kept from then on.
        GLsizeiptr capacity = m_capacity;
        while (capacity < bytes) capacity *= 2;
        Orphan(capacity);
        offset = 0;
    }
    void* mapped = glMapBufferRange(m_target, offset, bytes,
                                    GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (!mapped) return -1;
    std::memcpy(mapped, data, static_cast<size_t>(bytes));
    glUnmapBuffer(m_target);
    m_used = offset + bytes;
    return offset;
}

}  // namespace gpu
