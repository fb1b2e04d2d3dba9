// The stream buffer draws send their vertices and indices through.
#include "platform/gpu/gl_stream.h"

#include <algorithm>
#include <cstring>

namespace gpu {

namespace {

// How long one wait for a half's draws may take before it is tried again, in nanoseconds.
constexpr GLuint64 kFenceWaitNs = 100'000'000;

void WaitAndDelete(GLsync& fence) {
    if (!fence) return;
    for (;;) {
        const GLenum state = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNs);
        if (state != GL_TIMEOUT_EXPIRED) break;  // signalled, or an error: nothing to wait for
    }
    glDeleteSync(fence);
    fence = nullptr;
}

}  // namespace

void StreamBuffer::Create(GLenum target, GLsizeiptr capacity, GLsizeiptr largest) {
    m_target = target;
    m_largest = std::max(capacity, largest);
    m_frameBytes = 0;
    glGenBuffers(1, &m_id);
    glBindBuffer(m_target, m_id);
    Allocate(capacity);
}

void StreamBuffer::FrameEnded() {
    const GLsizeiptr sent = m_frameBytes;
    m_frameBytes = 0;
    if (m_id == 0 || sent <= m_capacity / kHalves || m_capacity >= m_largest) return;
    GLsizeiptr capacity = m_capacity;
    while (capacity / kHalves < sent && capacity < m_largest) capacity *= 2;
    glBindBuffer(m_target, m_id);
    Allocate(std::min(capacity, m_largest));
}

void StreamBuffer::Release() {
    DropFences();
    glDeleteBuffers(1, &m_id);
    m_id = 0;
    m_capacity = m_used = m_frameBytes = 0;
}

void StreamBuffer::Allocate(GLsizeiptr capacity) {
    // Draws made from the old storage keep it: a new store needs no fences.
    DropFences();
    glBufferData(m_target, capacity, nullptr, GL_STREAM_DRAW);
    m_capacity = capacity;
    m_used = 0;
}

void StreamBuffer::DropFences() {
    for (int half = 0; half < kHalves; ++half) {
        if (m_fences[half]) glDeleteSync(m_fences[half]);
        m_fences[half] = nullptr;
        m_written[half] = false;
    }
}

void StreamBuffer::FenceHalf(int half) {
    if (m_written[half] && !m_fences[half]) m_fences[half] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void StreamBuffer::WaitForHalves(GLsizeiptr offset, GLsizeiptr bytes) {
    const GLsizeiptr halfSize = m_capacity / kHalves;
    const int first = static_cast<int>(std::min<GLsizeiptr>(offset / halfSize, kHalves - 1));
    const int last = static_cast<int>(std::min<GLsizeiptr>((offset + bytes - 1) / halfSize, kHalves - 1));
    for (int half = first; half <= last; ++half) {
        if (m_written[half]) continue;
        WaitAndDelete(m_fences[half]);
        m_written[half] = true;
    }
}

GLintptr StreamBuffer::Append(const void* data, GLsizeiptr bytes, GLsizeiptr alignment) {
    glBindBuffer(m_target, m_id);
    m_frameBytes += bytes;
    GLsizeiptr offset = (m_used + alignment - 1) / alignment * alignment;
    if (bytes > m_capacity) {
        GLsizeiptr capacity = m_capacity;
        while (capacity < bytes) capacity *= 2;
        Allocate(capacity);
        offset = 0;
    } else if (offset + bytes > m_capacity) {
        // A new lap: the halves written on this one are read by draws already made.
        FenceHalf(0);
        FenceHalf(1);
        m_written[0] = m_written[1] = false;
        offset = 0;
    } else if (offset >= m_capacity / kHalves) {
        // Writing has left the first half: every draw that reads it has been made.
        FenceHalf(0);
    }
    WaitForHalves(offset, bytes);
    void* mapped = glMapBufferRange(m_target, offset, bytes,
                                    GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (!mapped) return -1;
    std::memcpy(mapped, data, static_cast<size_t>(bytes));
    glUnmapBuffer(m_target);
    m_used = offset + bytes;
    return offset;
}

}  // namespace gpu
