#pragma once
// A buffer object that draws stream their data through. Data goes in at rising offsets
// through unsynchronised maps, so the driver neither waits for the draws already made nor
// allocates per draw; when the rest of the storage cannot take a draw's data, the storage
// is orphaned (the driver keeps the old one until its draws are done) and writing starts
// again at the front. One object for the whole stream also suits software GL, which drains
// its queue whenever draws switch between buffer objects.

#include "platform/gpu/gl_api.h"

namespace gpu {

class StreamBuffer {
public:
    // `target` is GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER; `capacity` in bytes.
    void Create(GLenum target, GLsizeiptr capacity);
    void Release();
    // Binds the buffer, copies `bytes` in at an offset that is a multiple of `alignment`
    // and returns that offset; -1 when the driver refused the map.
    GLintptr Append(const void* data, GLsizeiptr bytes, GLsizeiptr alignment);

private:
    void Orphan(GLsizeiptr capacity);

    GLenum m_target = GL_ARRAY_BUFFER;
    GLuint m_id = 0;
    GLsizeiptr m_capacity = 0;
    GLsizeiptr m_used = 0;
};

}  // namespace gpu
