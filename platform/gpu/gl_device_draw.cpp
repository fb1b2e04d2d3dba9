// Drawing: program choice, uniforms, vertex streams and the draw calls.
#include "platform/gpu/gl_device.h"

#include <algorithm>
#include <cstring>

#include "platform/base/report.h"
#include "platform/gpu/gl_buffer.h"

namespace gpu {

namespace {

// The vertex program sits above the fixed-function key's bits in the cache key.
constexpr int kVertexProgramShift = 40;

GLenum ModeGL(Primitive kind) {
    switch (kind) {
        case Primitive::PointList:
            return GL_POINTS;
        case Primitive::LineList:
            return GL_LINES;
        case Primitive::LineStrip:
            return GL_LINE_STRIP;
        case Primitive::TriangleList:
            return GL_TRIANGLES;
        case Primitive::TriangleStrip:
            return GL_TRIANGLE_STRIP;
        case Primitive::TriangleFan:
            return GL_TRIANGLE_FAN;
    }
    // Reached just by a value outside the enumeration, so that the function still returns a mode.
    return GL_TRIANGLES;
}

// With a buffer bound, GL reads the pointer argument of its attribute and index calls as a byte
// offset into that buffer, so the number is passed in a pointer's clothing.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Software GL reads a list of exactly three triangles whose last one has no area as one
// rectangle given in a single vertex order, and draws nothing when the first two are
// anything else; lists padded with a collapsed triangle hit this. Such a list goes to the
// driver as two draws, of two triangles and of one, which take its ordinary path.
constexpr GLsizei kMisreadListVertices = 9;
constexpr GLsizei kMisreadListSplit = 6;

// Splits any nine-vertex triangle list, whether or not its last triangle is collapsed. The
// triangles of a list are independent and keep their order, so the picture is the same: with first
// 30, the draws cover vertices 30 to 35 and then 36 to 38.
void DrawArrays(GLenum mode, GLint first, GLsizei count) {
    if (mode == GL_TRIANGLES && count == kMisreadListVertices) {
        glDrawArrays(mode, first, kMisreadListSplit);
        glDrawArrays(mode, first + kMisreadListSplit, count - kMisreadListSplit);
        return;
    }
    glDrawArrays(mode, first, count);
}

}  // namespace

// A null buffer, one of another type or one of another device clears the binding without an error;
// the next Draw or DrawIndexed then returns kInvalidCall. The device keeps a plain pointer and
// does not own the buffer.
void GLDevice::SetVertexBuffer(VertexBuffer* buffer) {
    GLVertexBuffer* gl = buffer ? dynamic_cast<GLVertexBuffer*>(buffer) : nullptr;
    m_vertexBuffer = gl && gl->BelongsTo(this) ? gl : nullptr;
}

void GLDevice::SetIndexBuffer(IndexBuffer* buffer) {
    GLIndexBuffer* gl = buffer ? dynamic_cast<GLIndexBuffer*>(buffer) : nullptr;
    m_indexBuffer = gl && gl->BelongsTo(this) ? gl : nullptr;
}

// Returns the bound pixel program's linked form, or a fixed-function program from the cache, which
// is built on first use. Null makes PrepareDraw fail the draw.
LinkedProgram* GLDevice::SelectProgram(VertexProgram vertex) {
    if (m_pixelProgram) {
        return m_pixelProgram->GetLinked(vertex);
    }
    // The key takes in whether a texture is bound, not which one, so swapping one texture for
    // another keeps the same program.
    const bool hasTexture[kFixedStages] = {m_textures[0] != nullptr, m_textures[1] != nullptr};
    const uint64_t fixedKey =
        MakeFixedFunctionKey(m_stages.data(), hasTexture, m_states.alphaTestEnabled, m_states.alphaFunction);
    // The shift binds tighter than the OR. A vertex program of value 1 sets bit 40, so the
    // fixed-function key has to stay within bits 0 to 39 or two different setups would share an
    // entry.
    const uint64_t key = fixedKey | static_cast<uint64_t>(vertex) << kVertexProgramShift;
    auto found = m_programs.find(key);
    if (found != m_programs.end()) {
        // A build that failed stays in the map with id 0. Later draws with the same key fail here
        // at once instead of compiling and reporting again.
        return found->second.id != 0 ? &found->second : nullptr;
    }
    // The entry is inserted before the build so that a failure is remembered too. References into
    // an unordered_map survive later insertions, so the pointer returned below stays good while
    // the entry exists.
    LinkedProgram& program = m_programs[key];
    const std::string source = FixedFunctionSource(fixedKey);
    std::string log;
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, source, &log);
    if (fragment != 0) {
        program.id = LinkProgram(m_vertexShaders[static_cast<size_t>(vertex)], fragment, &log);
        // The fragment shader object is needed for the link alone, so it is released whether or
        // not linking worked.
        glDeleteShader(fragment);
    }
    if (program.id == 0) {
        base::Report(base::Level::Error) << "Unable to build the texture-stage program: " << log << "\n" << source;
        return nullptr;
    }
    program.FindUniforms();
    return &program;
}

// The program must already be current, since glUniform calls write to the current program. Each
// program remembers the stamps it last received, so one that was unused for a while catches up
// here on just the values that changed meanwhile.
void GLDevice::UpdateUniforms(LinkedProgram& program, VertexProgram vertex) {
    if (program.viewStamp != m_viewStamp) {
        program.viewStamp = m_viewStamp;
        const float width = static_cast<float>(m_viewport.width);
        const float height = static_cast<float>(m_viewport.height);
        if (vertex == VertexProgram::Transformed) {
            // The first pair is an offset in pixels, with a half-pixel shift, and the second a
            // scale from pixels to the clip range, which is 2 wide. A viewport at x = 100 and 640
            // wide sends -99.5 and 0.003125.
            glUniform4f(program.screenToClip, 0.5f - static_cast<float>(m_viewport.x),
                        0.5f - static_cast<float>(m_viewport.y), 2.0f / width, 2.0f / height);
        } else {
            // The viewport spans 2 units of clip space, so a pixel is 2 / width and this is the
            // same half-pixel shift as above.
            glUniform2f(program.pixelShift, 1.0f / width, 1.0f / height);
        }
        // The flip has no stamp of its own. It travels with the view stamp, which
        // ApplyTargetOrientation raises through ApplyViewport when the target's kind changes.
        glUniform1f(program.flipY, DrawsToWindow() ? -1.0f : 1.0f);
    }
    if (vertex == VertexProgram::World && program.transformStamp != m_transformStamp) {
        program.transformStamp = m_transformStamp;
        // No transpose is asked for: a row-vector matrix stored row by row has the same memory
        // layout as its column-vector counterpart stored column by column, which is GL's order.
        glUniformMatrix4fv(program.worldViewProj, 1, GL_FALSE, m_worldViewProj.data());
    }
    if (program.factorStamp != m_factorStamp) {
        program.factorStamp = m_factorStamp;
        // The factor is packed as ARGB and sent as RGBA: 0x80FF0000 becomes red 1, green 0, blue 0
        // and alpha 128 / 255, about 0.502.
        const uint32_t f = m_states.textureFactor;
        glUniform4f(program.textureFactor, static_cast<float>(f >> 16 & 0xFF) / 255.0f,
                    static_cast<float>(f >> 8 & 0xFF) / 255.0f, static_cast<float>(f & 0xFF) / 255.0f,
                    static_cast<float>(f >> 24 & 0xFF) / 255.0f);
    }
    if (program.alphaStamp != m_alphaStamp) {
        program.alphaStamp = m_alphaStamp;
        glUniform1i(program.alphaReference, m_states.alphaReference);
    }
}

// Brings the program and its uniforms up to date for the current layout and states. The draw calls
// run it after checking their arguments, so a rejected draw changes nothing in GL.
Result GLDevice::PrepareDraw() {
    const VertexProgram vertex = VertexProgramFor(m_layout);
    LinkedProgram* program = SelectProgram(vertex);
    if (!program) {
        return kDriverInternalError;
    }
    if (program->id != m_currentProgram) {
        glUseProgram(program->id);
        m_currentProgram = program->id;
    }
    UpdateUniforms(*program, vertex);
    if (m_pixelProgram) {
        m_pixelProgram->ApplyConstants(vertex);
    }
    return kOk;
}

// The pointers start at offset 0 of the stream buffer, and each draw picks its place by vertex
// number instead. They therefore hold from draw to draw until the layout changes or m_attribValid
// is cleared. GL records the buffer bound at the time of the pointer calls.
void GLDevice::PointAttributes() {
    if (m_attribValid && m_attribLayout == m_layout) {
        return;
    }
    const GLsizei stride = VertexStride(m_layout);
    // Positions, then the colour as B, G, R, A bytes (GL swizzles them to RGBA), then the
    // texture coordinates.
    const bool world = m_layout == VertexLayout::World;
    // World positions are three floats (12 bytes), the others four (16 bytes). The four colour
    // bytes follow, so texture coordinates start at 16 or 20, and the second set of TransformedTwo
    // at 28.
    const size_t colourOffset = world ? 12 : 16;
    glVertexAttribPointer(0, world ? 3 : 4, GL_FLOAT, GL_FALSE, stride, Offset(0));
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(colourOffset));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(colourOffset + 4));
    if (m_layout == VertexLayout::TransformedTwo) {
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, Offset(colourOffset + 12));
        glEnableVertexAttribArray(3);
    } else {
        // Left enabled, the attribute would go on fetching through the pointer of an earlier
        // layout.
        glDisableVertexAttribArray(3);
    }
    m_attribLayout = m_layout;
    m_attribValid = true;
}

GLint GLDevice::StreamVertices(const uint8_t* vertices, int64_t bytes) {
    // The division below needs an offset that is a multiple of the stride, so the stride is handed
    // to Append as well. With a stride of 24, an offset of 4800 is vertex 200.
    const GLsizeiptr stride = VertexStride(m_layout);
    const GLintptr offset = m_streamVertices.Append(vertices, static_cast<GLsizeiptr>(bytes), stride);
    if (offset < 0) {
        return -1;
    }
    PointAttributes();
    return static_cast<GLint>(offset / stride);
}

// Needs a count above zero, which both callers check; an empty list would leave low at 65535 and
// high at 0.
Result GLDevice::DrawIndexedStream(Primitive kind, const uint8_t* vertices, int64_t vertexFloor, int64_t vertexLimit,
                                   const uint16_t* indices, int32_t count, int32_t baseVertex) {
    // Every index, moved by baseVertex, must name a vertex that may be read: GL does not
    // check. Only the vertices between the lowest and highest index are sent.
    uint16_t low = 0xFFFF, high = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint16_t index = 0;
        // Copying the bytes puts no alignment demand on the index pointer.
        std::memcpy(&index, indices + i, sizeof(index));
        low = std::min(low, index);
        high = std::max(high, index);
    }
    // The sums are made in 64 bits so that a large baseVertex cannot overflow. A negative
    // baseVertex is accepted as long as the lowest vertex stays at or above vertexFloor.
    const int64_t first = static_cast<int64_t>(baseVertex) + low;
    const int64_t last = static_cast<int64_t>(baseVertex) + high;
    if (first < vertexFloor || last >= vertexLimit) {
        return kInvalidCall;
    }
    const Result result = PrepareDraw();
    if (result != kOk) {
        return result;
    }
    const int64_t stride = VertexStride(m_layout);
    // Indices 10, 12, 11 with baseVertex 100 send the three vertices 110 to 112.
    const GLint sent = StreamVertices(vertices + first * stride, (last - first + 1) * stride);
    const GLintptr indexOffset = m_streamIndices.Append(indices, static_cast<GLsizeiptr>(count) * 2, 4);
    if (sent < 0 || indexOffset < 0) {
        return kOutOfVideoMemory;
    }
    // The indices are sent unchanged, so the base undoes the lowest one: if the vertices landed at
    // 200 and low is 10, the base is 190 and index 12 reads vertex 202. The base itself may be
    // negative, but base plus index is at least `sent`.
    glDrawElementsBaseVertex(ModeGL(kind), count, GL_UNSIGNED_SHORT, Offset(static_cast<size_t>(indexOffset)),
                             sent - static_cast<GLint>(low));
    return kOk;
}

Result GLDevice::Draw(Primitive kind, int32_t startVertex, int32_t primitiveCount) {
    const int32_t count = VerticesForPrimitives(kind, primitiveCount);
    if (!m_vertexBuffer || count <= 0 || startVertex < 0) {
        return kInvalidCall;
    }
    const BufferStore& vertices = m_vertexBuffer->Store();
    const int64_t stride = VertexStride(m_layout);
    // Computed in 64 bits, and a range that ends exactly at the buffer's end passes. With a stride
    // of 24 and 2400 bytes, one listed triangle may start at vertex 97 but not at 98.
    if (!m_vertexBuffer->IsAttached() || (static_cast<int64_t>(startVertex) + count) * stride > vertices.GetSize()) {
        return kInvalidCall;
    }
    const Result result = PrepareDraw();
    if (result != kOk) {
        return result;
    }
    const GLint sent = StreamVertices(vertices.GetBytes() + startVertex * stride, count * stride);
    if (sent < 0) {
        return kOutOfVideoMemory;
    }
    DrawArrays(ModeGL(kind), sent, count);
    return kOk;
}

// minIndex and vertexCount are checked for their sign here and not used further; DrawIndexedStream
// finds the range by reading the indices.
Result GLDevice::DrawIndexed(Primitive kind, int32_t baseVertex, int32_t minIndex, int32_t vertexCount,
                             int32_t startIndex, int32_t primitiveCount) {
    const int32_t count = VerticesForPrimitives(kind, primitiveCount);
    if (!m_vertexBuffer || !m_indexBuffer || count <= 0 || startIndex < 0 || minIndex < 0 || vertexCount <= 0) {
        return kInvalidCall;
    }
    const BufferStore& vertices = m_vertexBuffer->Store();
    const BufferStore& indices = m_indexBuffer->Store();
    if (!m_vertexBuffer->IsAttached() || !m_indexBuffer->IsAttached() ||
        (static_cast<int64_t>(startIndex) + count) * 2 > indices.GetSize()) {
        return kInvalidCall;
    }
    const auto* first = reinterpret_cast<const uint16_t*>(indices.GetBytes()) + startIndex;
    // The limit is the number of whole vertices of the current layout in the buffer; leftover
    // bytes at its end do not count as one.
    return DrawIndexedStream(kind, vertices.GetBytes(), 0, vertices.GetSize() / VertexStride(m_layout), first, count,
                             baseVertex);
}

// The caller's memory must hold count vertices of the current layout, as its size is not known
// here.
Result GLDevice::DrawFromMemory(Primitive kind, int32_t primitiveCount, const void* vertices) {
    const int32_t count = VerticesForPrimitives(kind, primitiveCount);
    if (!vertices || count <= 0) {
        return kInvalidCall;
    }
    const Result result = PrepareDraw();
    if (result != kOk) {
        return result;
    }
    const GLint sent =
        StreamVertices(static_cast<const uint8_t*>(vertices), static_cast<int64_t>(count) * VertexStride(m_layout));
    if (sent < 0) {
        return kOutOfVideoMemory;
    }
    DrawArrays(ModeGL(kind), sent, count);
    return kOk;
}

// `vertices` points at vertex 0, not at minIndex. With minIndex 4 and vertexCount 4, indices 4 to
// 7 are accepted and any other makes the call return kInvalidCall.
Result GLDevice::DrawIndexedFromMemory(Primitive kind, int32_t minIndex, int32_t vertexCount, int32_t primitiveCount,
                                       const uint16_t* indices, const void* vertices) {
    const int32_t count = VerticesForPrimitives(kind, primitiveCount);
    if (!indices || !vertices || count <= 0 || minIndex < 0 || vertexCount <= 0) {
        return kInvalidCall;
    }
    // Only vertices [minIndex, minIndex + vertexCount) are read from the caller.
    return DrawIndexedStream(kind, static_cast<const uint8_t*>(vertices), minIndex,
                             static_cast<int64_t>(minIndex) + vertexCount, indices, count, 0);
}

}  // namespace gpu
