#pragma once
// Vertex and index buffers. Their contents live in CPU memory that locks hand out; each
// draw streams the range it uses into the device's one stream buffer, in fresh storage.
// That keeps the discard-lock promise (draws already made keep their data, nothing waits
// for them) and is what software GL is fast at: it drains its whole queue whenever draws
// switch between buffer objects, or when a buffer in use is updated in place (measured
// 15 to 20 times slower for single-quad draws).

#include <memory>

#include "platform/gpu/gl_api.h"
#include "platform/gpu/gl_resource.h"

namespace gpu {

// The bytes are not cleared when made: a lock hands them out for the caller to fill, and
// the pages no lock ever wrote take no memory (the large rings of the renderer are mostly
// never written past their first few kilobytes).
class BufferStore {
public:
    explicit BufferStore(int32_t bytes);

    int32_t GetSize() const { return m_size; }
    const uint8_t* GetBytes() const { return m_bytes.get(); }
    Result Lock(int32_t offset, int32_t bytes, uint32_t flags, void** data);
    Result Unlock();
    // Once the device is gone: locks fail from then on.
    void Retire();

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    int32_t m_size = 0;
    bool m_retired = false;
    bool m_locked = false;
};

// VertexBuffer or IndexBuffer over a BufferStore.
template <typename Interface>
class GLBuffer final : public Interface, public DeviceResource {
public:
    GLBuffer(GLDevice& device, int32_t bytes) : DeviceResource(device), m_store(bytes) {}
    ~GLBuffer() override { Retire(); }
    int32_t GetSize() const override { return m_store.GetSize(); }
    Result Lock(int32_t offset, int32_t bytes, uint32_t flags, void** data) override {
        return m_store.Lock(offset, bytes, flags, data);
    }
    Result Unlock() override { return m_store.Unlock(); }
    const BufferStore& Store() const { return m_store; }

protected:
    void ReleaseGL() override { m_store.Retire(); }

private:
    BufferStore m_store;
};

using GLVertexBuffer = GLBuffer<VertexBuffer>;
using GLIndexBuffer = GLBuffer<IndexBuffer>;

}  // namespace gpu
