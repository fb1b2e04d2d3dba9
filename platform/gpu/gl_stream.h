#pragma once
// A buffer object that draws stream their data through. Data goes in at rising offsets
// through unsynchronised maps, so the driver neither waits for the draws already made nor
// allocates per draw. The storage is a ring of two halves: leaving a half puts a fence
// behind the draws that read it, and writing into it again on the next lap first waits
// for that fence, which the draws of the other half have long passed in practice. The
// storage is made once: orphaning it at each wrap let the driver allocate a new one while
// the old one was still read, and software GL's heap grew a hole of the buffer's size each
// time. Only a draw larger than the whole storage gets new storage that fits it, kept from
// then on. One object for the whole stream also suits software GL, which drains its queue
// whenever draws switch between buffer objects.
//
// The storage starts small and doubles, at a frame's end, while a frame sends more than
// half of it, up to its largest size: an idle menu sends a few hundred kilobytes a frame
// and keeps that much resident, a frame of 20,000 sprites (3.4 MB) gets the largest.

#include "platform/gpu/gl_api.h"

namespace gpu {

class StreamBuffer {
public:
    // `target` is GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER; `capacity`, the first
    // storage's size, and `largest`, the most it grows to by frames, in bytes.
    void Create(GLenum target, GLsizeiptr capacity, GLsizeiptr largest);
    void Release();
    // Once a frame, after its last draw: grows the storage when the frame sent more than
    // half of it. Binds the buffer when it grows.
    void FrameEnded();
    GLsizeiptr GetCapacity() const { return m_capacity; }
    // Binds the buffer, copies `bytes` in at an offset that is a multiple of `alignment`
    // and returns that offset; -1 when the driver refused the map.
    GLintptr Append(const void* data, GLsizeiptr bytes, GLsizeiptr alignment);

private:
    static constexpr int kHalves = 2;

    void Allocate(GLsizeiptr capacity);
    // A fence behind the draws made so far for a half written on this lap and not fenced
    // yet: called once no later draw reads it.
    void FenceHalf(int half);
    // Waits for the fences of the halves that [offset, offset + bytes) reaches.
    void WaitForHalves(GLsizeiptr offset, GLsizeiptr bytes);
    void DropFences();

    GLenum m_target = GL_ARRAY_BUFFER;
    GLuint m_id = 0;
    GLsizeiptr m_capacity = 0;
    GLsizeiptr m_used = 0;
    GLsizeiptr m_largest = 0;
    GLsizeiptr m_frameBytes = 0;  // appended since the last FrameEnded
    GLsync m_fences[kHalves] = {nullptr, nullptr};
    bool m_written[kHalves] = {false, false};  // on this lap
};

}  // namespace gpu
