#pragma once
// Vertex and index buffers. Their contents live in CPU memory that locks hand out; each
// draw streams the range it uses into the device's one stream buffer, in fresh storage.
// That keeps the discard-lock promise (draws already made keep their data, nothing waits
// for them) and is what software GL is fast at: it drains its whole queue whenever draws
// switch between buffer objects, or when a buffer in use is updated in place (measured
// 15 to 20 times slower for single-quad draws).

#include <vector>

#include "platform/gpu/gl_api.h"
#include "platform/gpu/gl_resource.h"

namespace gpu {

class BufferStore {
public:
    explicit BufferStore(int32_t bytes);

    int32_t GetSize() const { return static_cast<int32_t>(m_bytes.size()); }
    const uint8_t* GetBytes() const { return m_bytes.data(); }
    Result Lock(int32_t offset, int32_t bytes, uint32_t flags, void** data);
    Result Unlock();
    // Once the device is gone: locks fail from then on.
    void Retire();

private:
    std::vector<uint8_t> m_bytes;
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
