// Dynamic vertex and index buffers: discard locks, reuse, indexed draws and bounds.
#include "tests/support/gpu/gpu_test_support.h"

#include "platform/gpu/gl_stream.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gputest {
namespace {

using BufferTest = GpuTest;

void QuadVertices(Vertex2D* out, float x0, float y0, float x1, float y1, uint32_t colour) {
    out[0] = {x0 - 0.5f, y0 - 0.5f, 0, 1, colour, 0, 0};
    out[1] = {x1 - 0.5f, y0 - 0.5f, 0, 1, colour, 1, 0};
    out[2] = {x0 - 0.5f, y1 - 0.5f, 0, 1, colour, 0, 1};
    out[3] = {x1 - 0.5f, y1 - 0.5f, 0, 1, colour, 1, 1};
}

TEST_F(BufferTest, DiscardLocksRefillOneBufferWithoutDisturbingEarlierDraws) {
    auto buffer = Dev().CreateVertexBuffer(4 * sizeof(Vertex2D));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetSize(), 4 * 28);
    Dev().SetVertexBuffer(buffer.get());
    // 64 quads in a row through the same buffer, each in its own colour, none waited for.
    for (int i = 0; i < 64; ++i) {
        void* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, gpu::kLockDiscard, &data), gpu::kOk);
        QuadVertices(static_cast<Vertex2D*>(data), static_cast<float>(i), 0, static_cast<float>(i + 1), 4,
                     0xFF000000u | static_cast<uint32_t>(i * 4) << 8 | 0xFF);
        ASSERT_EQ(buffer->Unlock(), gpu::kOk);
        ASSERT_EQ(Dev().Draw(gpu::Primitive::TriangleStrip, 0, 2), gpu::kOk);
    }
    const auto pixels = ReadBack();
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(At(pixels, i, 3),
                  0xFF000000u | static_cast<uint32_t>(i * 4) << 8 | 0xFF)
            << "quad " << i;
    }
}

// How many of the whole pages inside [begin, begin + bytes) are held in memory, of how many.
std::pair<size_t, size_t> ResidentPages(const void* begin, size_t bytes) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(page - 1);
    std::vector<unsigned char> states((end - first) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, states.data()) != 0) return {states.size(), states.size()};
    return {static_cast<size_t>(std::count_if(states.begin(), states.end(), [](unsigned char s) { return s & 1; })),
            states.size()};
}

// The renderer keeps large rings that are mostly never written past their start: a buffer's
// storage takes memory only where a lock wrote.
TEST_F(BufferTest, ALargeBufferHoldsMemoryOnlyWhereItsLocksWrote) {
    constexpr int32_t kBytes = 64 << 20;
    auto buffer = Dev().CreateVertexBuffer(kBytes);
    ASSERT_NE(buffer, nullptr);
    void* whole = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, gpu::kLockDiscard, &whole), gpu::kOk);
    ASSERT_EQ(buffer->Unlock(), gpu::kOk);
    const auto fresh = ResidentPages(whole, kBytes);
    EXPECT_LT(fresh.first, fresh.second / 8);

    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 4 * sizeof(Vertex2D), gpu::kLockDiscard, &data), gpu::kOk);
    QuadVertices(static_cast<Vertex2D*>(data), 0, 0, 4, 4, 0xFF0000FF);
    ASSERT_EQ(buffer->Unlock(), gpu::kOk);
    Dev().SetVertexBuffer(buffer.get());
    ASSERT_EQ(Dev().Draw(gpu::Primitive::TriangleStrip, 0, 2), gpu::kOk);
    EXPECT_EQ(Pixel(1, 1), 0xFF0000FFu);
    const auto drawn = ResidentPages(whole, kBytes);
    EXPECT_LT(drawn.first, drawn.second / 8);
}

TEST_F(BufferTest, PartialLocksWithoutDiscardKeepTheRest) {
    auto buffer = Dev().CreateVertexBuffer(8 * sizeof(Vertex2D));
    Vertex2D quads[8];
    QuadVertices(quads, 0, 0, 4, 4, 0xFFFF0000);
    QuadVertices(quads + 4, 10, 0, 14, 4, 0xFFFF0000);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, gpu::kLockDiscard, &data), gpu::kOk);
    std::memcpy(data, quads, sizeof(quads));
    ASSERT_EQ(buffer->Unlock(), gpu::kOk);
    // Recolour only the second quad.
    QuadVertices(quads + 4, 10, 0, 14, 4, 0xFF00FF00);
    ASSERT_EQ(buffer->Lock(4 * sizeof(Vertex2D), 4 * sizeof(Vertex2D), 0, &data), gpu::kOk);
    std::memcpy(data, quads + 4, 4 * sizeof(Vertex2D));
    ASSERT_EQ(buffer->Unlock(), gpu::kOk);

    Dev().SetVertexBuffer(buffer.get());
    ASSERT_EQ(Dev().Draw(gpu::Primitive::TriangleStrip, 0, 2), gpu::kOk);
    ASSERT_EQ(Dev().Draw(gpu::Primitive::TriangleStrip, 4, 2), gpu::kOk);
    EXPECT_EQ(Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(11, 1), 0xFF00FF00u);
}

TEST_F(BufferTest, IndexedDrawsUseBaseVertexAndStartIndex) {
    auto vertices = Dev().CreateVertexBuffer(8 * sizeof(Vertex2D));
    auto indices = Dev().CreateIndexBuffer(12 * sizeof(uint16_t));
    ASSERT_NE(indices, nullptr);
    void* data = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, gpu::kLockDiscard, &data), gpu::kOk);
    QuadVertices(static_cast<Vertex2D*>(data), 0, 0, 4, 4, 0xFFFF0000);
    QuadVertices(static_cast<Vertex2D*>(data) + 4, 20, 20, 24, 24, 0xFF00FF00);
    ASSERT_EQ(vertices->Unlock(), gpu::kOk);
    const uint16_t quadIndices[12] = {9, 9, 9, 9, 9, 9, 0, 1, 2, 1, 3, 2};
    ASSERT_EQ(indices->Lock(0, 0, gpu::kLockDiscard, &data), gpu::kOk);
    std::memcpy(data, quadIndices, sizeof(quadIndices));
    ASSERT_EQ(indices->Unlock(), gpu::kOk);

    Dev().SetVertexBuffer(vertices.get());
    Dev().SetIndexBuffer(indices.get());
    // Indices 6..11 name vertices 0..3, moved by 4: the second quad.
    ASSERT_EQ(Dev().DrawIndexed(gpu::Primitive::TriangleList, 4, 0, 4, 6, 2), gpu::kOk);
    EXPECT_EQ(Pixel(21, 21), 0xFF00FF00u);
    EXPECT_EQ(Pixel(1, 1), kBlack);
    // Indices 0..5 are 9: outside the buffer's eight vertices, so nothing is drawn.
    EXPECT_EQ(Dev().DrawIndexed(gpu::Primitive::TriangleList, 0, 0, 4, 0, 2), gpu::kInvalidCall);
    EXPECT_EQ(Dev().DrawIndexed(gpu::Primitive::TriangleList, 0, 0, 4, 6, 3), gpu::kInvalidCall);  // 15 > 12
}

TEST_F(BufferTest, OutOfRangeLocksAndDrawsAreRefused) {
    auto buffer = Dev().CreateVertexBuffer(4 * sizeof(Vertex2D));
    void* data = nullptr;
    EXPECT_EQ(buffer->Lock(100, 20, 0, &data), gpu::kInvalidCall);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(buffer->Lock(-1, 4, 0, &data), gpu::kInvalidCall);
    EXPECT_EQ(buffer->Unlock(), gpu::kInvalidCall);
    ASSERT_EQ(buffer->Lock(0, 0, gpu::kLockDiscard, &data), gpu::kOk);
    EXPECT_EQ(buffer->Lock(0, 0, gpu::kLockDiscard, &data), gpu::kInvalidCall);
    ASSERT_EQ(buffer->Unlock(), gpu::kOk);

    EXPECT_EQ(Dev().Draw(gpu::Primitive::TriangleStrip, 0, 2), gpu::kInvalidCall);  // no buffer set
    Dev().SetVertexBuffer(buffer.get());
    EXPECT_EQ(Dev().Draw(gpu::Primitive::TriangleStrip, 1, 2), gpu::kInvalidCall);  // 5 vertices
    EXPECT_EQ(Dev().Draw(gpu::Primitive::TriangleList, 0, 2), gpu::kInvalidCall);
    EXPECT_EQ(Dev().DrawIndexed(gpu::Primitive::TriangleList, 0, 0, 4, 0, 1), gpu::kInvalidCall);  // no indices
    EXPECT_EQ(Dev().CreateVertexBuffer(0), nullptr);
    EXPECT_EQ(Dev().CreateIndexBuffer(-2), nullptr);
}

// The stream's storage starts at its first size and doubles at a frame's end while a frame
// sent more than half of it, never past its largest; what each append wrote reads back at
// the offset it got, before and after the storage grew.
TEST_F(BufferTest, StreamStorageGrowsByFramesUpToItsLargest) {
    constexpr GLsizeiptr kKiB = 1024;
    gpu::StreamBuffer stream;
    stream.Create(GL_ARRAY_BUFFER, 64 * kKiB, 256 * kKiB);
    uint8_t fill = 1;
    auto appendFrame = [&](int32_t appends, GLsizeiptr bytes) {
        for (int32_t i = 0; i < appends; ++i, ++fill) {
            const std::vector<uint8_t> data(static_cast<size_t>(bytes), fill);
            const GLintptr offset = stream.Append(data.data(), bytes, 16);
            ASSERT_GE(offset, 0);
            std::vector<uint8_t> back(data.size(), 0);
            glGetBufferSubData(GL_ARRAY_BUFFER, offset, bytes, back.data());
            ASSERT_EQ(back, data) << "append " << i << " of " << bytes << " bytes";
        }
        stream.FrameEnded();
    };
    const struct {
        int32_t appends;
        GLsizeiptr bytes;
        GLsizeiptr capacityAfter;
    } frames[] = {
        {1, 30 * kKiB, 64 * kKiB},   // under half: stays
        {3, 20 * kKiB, 128 * kKiB},  // 60 KiB is over half: doubles
        {5, 40 * kKiB, 256 * kKiB},  // 200 KiB would need 512: held at the largest
        {5, 40 * kKiB, 256 * kKiB},
        {0, 0, 256 * kKiB},          // an empty frame keeps what it has
    };
    for (const auto& frame : frames) {
        appendFrame(frame.appends, frame.bytes);
        EXPECT_EQ(stream.GetCapacity(), frame.capacityAfter) << frame.appends << " x " << frame.bytes;
    }
    stream.Release();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace gputest
