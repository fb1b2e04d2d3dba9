/*
 * Copies vertices and 16-bit indices into device buffers and hands those buffers out in turn. A
 * set makes its buffers, all of one capacity, in its constructor; a caller takes one with Next and
 * writes it with Fill. Both kinds of buffer fill through the same lock, copy and unlock routine.
 */
#include "engine/graphics/dx9/device/dx9_buffers.h"

#include <cstring>

#include "platform/gpu/gpu_device.h"

namespace graphics {

// Each pair is a buffer count, then a capacity in elements: {10, 128} means ten buffers of 128
// vertices each.
const std::vector<Dx9RingSpec> kVertexRingSpec = {{30, 32}, {10, 128}, {5, 1024}, {2, 65536}};
const std::vector<Dx9RingSpec> kIndexRingSpec = {{30, 32}, {5, 1024}, {5, 65536}};

namespace {

// Locks the first bytes with discard and copies the elements in.
void FillBuffer(gpu::GpuBuffer* buffer, uint32_t size, const void* elements, uint32_t bytes) {
    // The size is checked before the lock, so an oversized fill is dropped whole, not cut short:
    // 32 indices make a 64-byte buffer, and 33 of them (66 bytes) are refused.
    if (!buffer || !elements || bytes == 0 || bytes > size) return;
    void* data = nullptr;
    if (!gpu::Succeeded(buffer->Lock(0, static_cast<int32_t>(bytes), gpu::kLockDiscard, &data)) || !data) return;
    std::memcpy(data, elements, bytes);
    buffer->Unlock();
}

}  // namespace

GraphicsBuffer::GraphicsBuffer(uint32_t capacity, uint32_t elementSize, uint32_t vertexFormat)
    : m_size(capacity * elementSize), m_capacity(capacity), m_elementSize(elementSize), m_vertexFormat(vertexFormat) {}

DX9VertexBuffer::DX9VertexBuffer(gpu::Device* device, uint32_t capacity, uint32_t elementSize,
                                 uint32_t vertexFormat, bool softwareProcessing)
    : GraphicsBuffer(capacity, elementSize, vertexFormat), m_softwareProcessing(softwareProcessing) {
    // Without a device m_buffer stays null, and Fill then stops at FillBuffer's null check.
    if (device) m_buffer = device->CreateVertexBuffer(static_cast<int32_t>(m_size));
}

DX9VertexBuffer::~DX9VertexBuffer() = default;

void DX9VertexBuffer::Fill(const void* elements, uint32_t count) {
    FillBuffer(m_buffer.get(), m_size, elements, count * m_elementSize);
}

DX9IndexBuffer::DX9IndexBuffer(gpu::Device* device, uint32_t capacity, bool softwareProcessing)
    : GraphicsBuffer(capacity, sizeof(uint16_t), 0) {
    if (device) m_buffer = device->CreateIndexBuffer(static_cast<int32_t>(m_size));
}

DX9IndexBuffer::~DX9IndexBuffer() = default;

void DX9IndexBuffer::Fill(const void* elements, uint32_t count) {
    FillBuffer(m_buffer.get(), m_size, elements, count * m_elementSize);
}

GraphicsBuffer* GraphicsBufferSet::Next() {
    if (m_buffers.empty()) return nullptr;
    // The counter only rises and the modulo picks the slot: with 5 buffers, counter 7 gives slot
    // 2. The set keeps ownership of the buffer it returns.
    GraphicsBuffer* buffer = m_buffers[m_counter % m_buffers.size()].get();
    ++m_counter;
    return buffer;
}

DX9VBSet::DX9VBSet(gpu::Device* device, uint32_t bufferCount, uint32_t capacity, uint32_t elementSize,
                   uint32_t vertexFormat, bool softwareProcessing)
    : GraphicsBufferSet(capacity) {
    for (uint32_t i = 0; i < bufferCount; ++i) {
        m_buffers.push_back(
            std::make_unique<DX9VertexBuffer>(device, capacity, elementSize, vertexFormat, softwareProcessing));
    }
}

DX9IBSet::DX9IBSet(gpu::Device* device, uint32_t bufferCount, uint32_t capacity, bool softwareProcessing)
    : GraphicsBufferSet(capacity) {
    for (uint32_t i = 0; i < bufferCount; ++i) {
        m_buffers.push_back(std::make_unique<DX9IndexBuffer>(device, capacity, softwareProcessing));
    }
}

}  // namespace graphics
