#pragma once
// The dynamic vertex and index buffers that every 2D draw is copied into, and the sets of
// them the renderer keeps in rings. A draw takes the next buffer of the smallest set whose
// capacity exceeds its count, so a buffer is refilled only after the others of its set,
// and each refill discards the old contents instead of waiting for the draws that read
// them.

#include <cstdint>
#include <memory>
#include <vector>

namespace gpu {
class Device;
class VertexBuffer;
class IndexBuffer;
}  // namespace gpu

namespace graphics {

// Vertex formats, by their Direct3D 9 bits.
constexpr uint32_t kFvfXyzRhw = 0x004;
constexpr uint32_t kFvfXyz = 0x002;
constexpr uint32_t kFvfDiffuse = 0x040;
constexpr uint32_t kFvfTex1 = 0x100;
constexpr uint32_t kFvfTex2 = 0x200;
constexpr uint32_t kFvfVertex2D = kFvfXyzRhw | kFvfDiffuse | kFvfTex1;

// A buffer of a fixed number of elements.
class GraphicsBuffer {
public:
    GraphicsBuffer(uint32_t capacity, uint32_t elementSize, uint32_t vertexFormat);
    virtual ~GraphicsBuffer() = default;
    GraphicsBuffer(const GraphicsBuffer&) = delete;
    GraphicsBuffer& operator=(const GraphicsBuffer&) = delete;

    // Copies `count` elements to the start of the buffer, discarding what it held. Nothing
    // without a device buffer, when they do not fit, or when the lock fails.
    virtual void Fill(const void* elements, uint32_t count) = 0;

    uint32_t GetSize() const { return m_size; }  // bytes
    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetElementSize() const { return m_elementSize; }
    uint32_t GetVertexFormat() const { return m_vertexFormat; }  // 0 for index buffers

protected:
    uint32_t m_size;
    uint32_t m_capacity;
    uint32_t m_elementSize;
    uint32_t m_vertexFormat;
};

class DX9VertexBuffer : public GraphicsBuffer {
public:
    // Without a device, or when the device refuses, the buffer has no device buffer and
    // draws from it draw nothing. softwareProcessing records the usage it was made for.
    DX9VertexBuffer(gpu::Device* device, uint32_t capacity, uint32_t elementSize, uint32_t vertexFormat,
                    bool softwareProcessing);
    ~DX9VertexBuffer() override;
    void Fill(const void* elements, uint32_t count) override;
    gpu::VertexBuffer* GetBuffer() const { return m_buffer.get(); }
    bool IsSoftwareProcessing() const { return m_softwareProcessing; }

private:
    std::unique_ptr<gpu::VertexBuffer> m_buffer;
    bool m_softwareProcessing;
};

// 16-bit indices.
class DX9IndexBuffer : public GraphicsBuffer {
public:
    DX9IndexBuffer(gpu::Device* device, uint32_t capacity, bool softwareProcessing);
    ~DX9IndexBuffer() override;
    void Fill(const void* elements, uint32_t count) override;
    gpu::IndexBuffer* GetBuffer() const { return m_buffer.get(); }

private:
    std::unique_ptr<gpu::IndexBuffer> m_buffer;
};

// The buffers of one capacity, handed out round-robin.
class GraphicsBufferSet {
public:
    explicit GraphicsBufferSet(uint32_t capacity) : m_capacity(capacity) {}
    virtual ~GraphicsBufferSet() = default;
    GraphicsBufferSet(const GraphicsBufferSet&) = delete;
    GraphicsBufferSet& operator=(const GraphicsBufferSet&) = delete;

    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_buffers.size()); }
    uint32_t GetCounter() const { return m_counter; }
    // The buffer at counter modulo the count; raises the counter. Null for an empty set.
    GraphicsBuffer* Next();

protected:
    std::vector<std::unique_ptr<GraphicsBuffer>> m_buffers;
    uint32_t m_counter = 0;
    uint32_t m_capacity;
};

class DX9VBSet : public GraphicsBufferSet {
public:
    DX9VBSet(gpu::Device* device, uint32_t bufferCount, uint32_t capacity, uint32_t elementSize,
             uint32_t vertexFormat, bool softwareProcessing);
};

class DX9IBSet : public GraphicsBufferSet {
public:
    DX9IBSet(gpu::Device* device, uint32_t bufferCount, uint32_t capacity, bool softwareProcessing);
};

// One ring of sets in ascending capacity, built on first use and dropped on device loss.
struct Dx9RingSpec {
    uint32_t bufferCount;
    uint32_t capacity;
};
// 30 x 32, 10 x 128, 5 x 1024, 2 x 65536 Vertex2D.
extern const std::vector<Dx9RingSpec> kVertexRingSpec;
// 30 x 32, 5 x 1024, 5 x 65536 16-bit indices.
extern const std::vector<Dx9RingSpec> kIndexRingSpec;

}  // namespace graphics
