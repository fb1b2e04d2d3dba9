// The rings of dynamic buffers: which set serves a count, the round-robin order, filling,
// and the rebuilding after device loss.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/graphics/dx9/dx9_graphics.h"
#include "tests/engine/graphics/dx9/counting_device.h"
#include "tests/support/gl/screen_state_guard.h"

namespace dx9test {
namespace {

// The capacity of the set that serves a count; 0 for none.
uint32_t VertexSetFor(graphics::Dx9Graphics& graphics, uint32_t count) {
    // Asking takes a buffer out of the ring, so each call of this helper also moves the set on by
    // one. The result is null when the count is too large for the largest set.
    graphics::DX9VertexBuffer* buffer = graphics.GetVertexBuffer(count);
    return buffer ? buffer->GetCapacity() : 0;
}

// The same for indices, whose rings have no set of 128: a count of 32 is served by 128 vertices
// there but by 1024 indices here.
uint32_t IndexSetFor(graphics::Dx9Graphics& graphics, uint32_t count) {
    graphics::DX9IndexBuffer* buffer = graphics.GetIndexBuffer(count);
    return buffer ? buffer->GetCapacity() : 0;
}

// The comparison is strict: 31 fits the set of 32, but 32 already moves on to the next one. The
// largest count served is therefore 65535, and 65536 gets no buffer although a set of that
// capacity exists.
TEST(Dx9BufferRing, ACountGoesToTheSmallestSetWhoseCapacityExceedsIt) {
    graphics::Dx9Graphics graphics;  // the bookkeeping needs no device
    const struct {
        uint32_t count;
        uint32_t vertexSet;
        uint32_t indexSet;
    } cases[] = {
        {1, 32, 32},          {6, 32, 32},         {31, 32, 32},     {32, 128, 1024},
        {127, 128, 1024},     {128, 1024, 1024},   {1023, 1024, 1024}, {1024, 65536, 65536},
        {65535, 65536, 65536}, {65536, 0, 0},      {70000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(VertexSetFor(graphics, c.count), c.vertexSet);
        EXPECT_EQ(IndexSetFor(graphics, c.count), c.indexSet);
    }
}

TEST(Dx9BufferRing, RingsHoldTheirSetsOfVertex2DAnd16BitIndices) {
    graphics::Dx9Graphics graphics;
    // One request of each kind comes first, so that rings built on demand exist when the lists are
    // read.
    graphics.GetVertexBuffer(1);
    graphics.GetIndexBuffer(1);
    const auto& vertexSets = graphics.GetVertexSets();
    const auto& indexSets = graphics.GetIndexSets();
    ASSERT_EQ(vertexSets.size(), 4u);
    ASSERT_EQ(indexSets.size(), 3u);
    // From the smallest capacity to the largest, the small sets have more buffers because small
    // batches are the frequent ones to be cycled.
    const uint32_t vertexCounts[] = {30, 10, 5, 2};
    const uint32_t indexCounts[] = {30, 5, 5};
    uint32_t vertexBytes = 0, indexBytes = 0;
    for (size_t i = 0; i < vertexSets.size(); ++i) {
        EXPECT_EQ(vertexSets[i]->GetCount(), vertexCounts[i]);
        vertexBytes += vertexSets[i]->GetCount() * vertexSets[i]->GetCapacity() * 28;
    }
    for (size_t i = 0; i < indexSets.size(); ++i) {
        EXPECT_EQ(indexSets[i]->GetCount(), indexCounts[i]);
        indexBytes += indexSets[i]->GetCount() * indexSets[i]->GetCapacity() * 2;
    }
    // (30 * 32 + 10 * 128 + 5 * 1024 + 2 * 65536) = 138432 vertices of 28 bytes. The index total
    // below is (30 * 32 + 5 * 1024 + 5 * 65536) = 333760 indices of 2 bytes.
    EXPECT_EQ(vertexBytes, 3876096u);
    EXPECT_EQ(indexBytes, 667520u);
    graphics::DX9VertexBuffer* buffer = graphics.GetVertexBuffer(6);
    EXPECT_EQ(buffer->GetElementSize(), 28u);
    EXPECT_EQ(buffer->GetSize(), 32u * 28u);
    EXPECT_EQ(buffer->GetVertexFormat(), graphics::kFvfVertex2D);
    EXPECT_EQ(graphics.GetIndexBuffer(6)->GetElementSize(), 2u);
}

TEST(Dx9BufferRing, BuffersOfASetComeInTurnAndWrapAround) {
    graphics::Dx9Graphics graphics;
    std::vector<graphics::DX9VertexBuffer*> seen;
    // One request more than the 30 buffers of the smallest set, so the last one must come back to
    // the first.
    for (int i = 0; i < 31; ++i) seen.push_back(graphics.GetVertexBuffer(6));
    EXPECT_EQ(seen[30], seen[0]);
    for (int i = 1; i < 30; ++i) EXPECT_NE(seen[i], seen[i - 1]);

    // Each set counts on its own.
    graphics::DX9VertexBuffer* large = graphics.GetVertexBuffer(60000);
    // The largest set has two buffers, so the second request differs and the third returns to the
    // first.
    EXPECT_NE(graphics.GetVertexBuffer(60000), large);
    EXPECT_EQ(graphics.GetVertexBuffer(60000), large);
    // The small set had served 31 requests, so its next buffer is 31 mod 30 = 1; the requests to
    // the large set did not move it.
    EXPECT_EQ(graphics.GetVertexBuffer(6), seen[1]);
}

TEST(Dx9BufferRing, FillCopiesWhatFitsAndLeavesTheBufferAloneOtherwise) {
    CountingDevice device;
    graphics::DX9VertexBuffer buffer(&device, 4, 28, graphics::kFvfVertex2D, false);
    ASSERT_NE(buffer.GetBuffer(), nullptr);
    std::vector<graphics::Vertex2D> vertices(5);
    // Values start at 1, so a zeroed buffer cannot pass for a filled one.
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i].x = static_cast<float>(i + 1);

    buffer.Fill(vertices.data(), 3);
    void* data = nullptr;
    // The pointer is read again after the next Fill. That works because this device's buffers are
    // plain memory, where a later write would show through it.
    ASSERT_EQ(buffer.GetBuffer()->Lock(0, 0, gpu::kLockReadOnly, &data), gpu::kOk);
    EXPECT_FLOAT_EQ(static_cast<graphics::Vertex2D*>(data)[2].x, 3.0f);

    // A partial copy of the five vertices would bring this 99 into the first element; finding 1
    // there proves that Fill refused the whole request.
    vertices[0].x = 99.0f;
    buffer.Fill(vertices.data(), 5);  // more than the capacity: untouched
    EXPECT_FLOAT_EQ(static_cast<graphics::Vertex2D*>(data)[0].x, 1.0f);

    graphics::DX9VertexBuffer orphan(nullptr, 4, 28, graphics::kFvfVertex2D, false);  // no device: nothing to fill
    EXPECT_EQ(orphan.GetBuffer(), nullptr);
    // There is nothing to compare: the call must simply return without a buffer.
    orphan.Fill(vertices.data(), 2);
}

TEST(Dx9BufferRing, DeviceLossDropsTheRingsAndTheNextDrawRebuildsThem) {
    testsupport::ScreenStateGuard screen(64.0f, 64.0f);
    graphics::Dx9Graphics graphics;
    auto owned = std::make_unique<CountingDevice>();
    // UseDevice takes the ownership; this pointer stays usable for reading the counters while
    // graphics keeps the device.
    CountingDevice* device = owned.get();
    graphics.UseDevice(std::move(owned));
    graphics::Vertex2D quad[6] = {};
    graphics.DrawVertex2D(quad, 6, graphics::kPrimitiveTriangleList);
    // DrawVertex2D gathers vertices, and the flush sends them to the device, so the rings and
    // counters are checked after it.
    graphics.FlushBatch();
    ASSERT_EQ(graphics.GetVertexSets().size(), 4u);
    const int created = device->bufferCreations;
    // 47 buffers, the vertex rings alone: a draw without indices creates no index buffers.
    EXPECT_EQ(created, 30 + 10 + 5 + 2);

    graphics.OnDeviceLost();
    EXPECT_TRUE(graphics.GetVertexSets().empty());
    EXPECT_TRUE(graphics.GetIndexSets().empty());
    graphics.DrawVertex2D(quad, 6, graphics::kPrimitiveTriangleList);
    graphics.FlushBatch();
    EXPECT_EQ(graphics.GetVertexSets().size(), 4u);
    // The whole vertex ring is created anew, 47 + 47 = 94, not just the set that the small draw
    // needs.
    EXPECT_EQ(device->bufferCreations, 2 * created);
    EXPECT_EQ(device->draws.size(), 2u);
}

}  // namespace
}  // namespace dx9test
