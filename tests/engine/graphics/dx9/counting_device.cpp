/*
 * Implements the graphics device in memory, so that tests can see what a renderer asks of it
 * without anything being rendered. Setters store the state and several count their calls, and the
 * getters hand that state back. Buffers are real memory that can be filled through Lock, while
 * textures are only descriptions. Each draw call appends a record with the texture bound to stage
 * 0, and a plain draw can also copy its vertices out of the bound buffer. Tests read the counters
 * and records directly.
 */
#include "tests/engine/graphics/dx9/counting_device.h"

#include <cstring>

namespace dx9test {

namespace {

// One class serves as both vertex and index buffer. The storage gets its size in the constructor
// and is not resized, so a pointer from Lock stays valid as long as the buffer lives.
template <typename Interface>
class MemoryBuffer final : public Interface {
public:
    explicit MemoryBuffer(int32_t bytes) : m_bytes(static_cast<size_t>(bytes)) {}
    int32_t GetSize() const override { return static_cast<int32_t>(m_bytes.size()); }
    // The range must lie inside the buffer: with 64 bytes, offset 48 takes 16 bytes but not 17. A
    // refused call leaves the data pointer untouched.
    gpu::Result Lock(int32_t offset, int32_t bytes, uint32_t flags, void** data) override {
        if (offset < 0 || bytes < 0 || offset + bytes > GetSize()) return gpu::kInvalidCall;
        *data = m_bytes.data() + offset;
        return gpu::kOk;
    }
    // Lock hands out the storage itself, so there is nothing to copy back.
    gpu::Result Unlock() override { return gpu::kOk; }
    // Not part of the interface: Draw uses it to read vertices back without a lock.
    const uint8_t* Bytes() const { return m_bytes.data(); }

private:
    std::vector<uint8_t> m_bytes;
};

// A texture with a size and no pixels, enough to be bound and compared by address. Locking it
// fails, so code under test cannot upload to it.
class ShellTexture final : public gpu::Texture {
public:
    explicit ShellTexture(const gpu::TextureDesc& desc) : m_desc(desc) {}
    const gpu::TextureDesc& GetDesc() const override { return m_desc; }
    void GetLevelSize(int32_t level, int32_t& width, int32_t& height) const override {
        width = m_desc.width;
        height = m_desc.height;
    }
    gpu::Result Lock(int32_t level, uint32_t flags, gpu::LockedRect& out, const gpu::Rect* area) override {
        return gpu::kInvalidCall;
    }
    gpu::Result Unlock(int32_t level) override { return gpu::kInvalidCall; }

private:
    gpu::TextureDesc m_desc;
};

}  // namespace

CountingDevice::CountingDevice() {
    m_params.backBufferWidth = 64;
    m_params.backBufferHeight = 64;
    // Each stage starts from the default for its own index, so state read before the first
    // SetStage is well defined.
    for (int32_t stage = 0; stage < gpu::kFixedStages; ++stage) m_stages[stage] = gpu::StageSetup::Default(stage);
    m_viewport = gpu::Viewport{0, 0, 64, 64, 0.0f, 1.0f};
}

CountingDevice::~CountingDevice() = default;

std::unique_ptr<gpu::Texture> CountingDevice::MakeTexture(int32_t width, int32_t height) {
    gpu::TextureDesc desc;
    desc.width = width;
    desc.height = height;
    return std::make_unique<ShellTexture>(desc);
}

// Only the parameters change; viewport, states, bindings and counters stay as they were.
gpu::Result CountingDevice::Reset(const gpu::PresentParams& params) {
    m_params = params;
    return gpu::kOk;
}

// Scenes do not nest: a second BeginScene fails until EndScene is called, and EndScene fails
// outside a scene.
gpu::Result CountingDevice::BeginScene() {
    if (m_inScene) return gpu::kInvalidCall;
    m_inScene = true;
    return gpu::kOk;
}

gpu::Result CountingDevice::EndScene() {
    if (!m_inScene) return gpu::kInvalidCall;
    m_inScene = false;
    return gpu::kOk;
}

gpu::Result CountingDevice::Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil) {
    ++clearCalls;
    lastClearFlags = flags;
    return gpu::kOk;
}

gpu::Result CountingDevice::SetViewport(const gpu::Viewport& viewport) {
    m_viewport = viewport;
    return gpu::kOk;
}

std::unique_ptr<gpu::Texture> CountingDevice::CreateTexture(const gpu::TextureDesc& desc, gpu::Result* result) {
    if (result) *result = gpu::kOk;
    return std::make_unique<ShellTexture>(desc);
}

// Reports cube textures as not available, so callers have to cope with a null result.
std::unique_ptr<gpu::CubeTexture> CountingDevice::CreateCubeTexture(int32_t edge, int32_t levels, gpu::Format format,
                                                                    gpu::Result* result) {
    if (result) *result = gpu::kNotAvailable;
    return nullptr;
}

// Vertex and index buffers share one counter, so a test sees the total of both.
std::unique_ptr<gpu::VertexBuffer> CountingDevice::CreateVertexBuffer(int32_t bytes, gpu::Result* result) {
    ++bufferCreations;
    if (result) *result = gpu::kOk;
    return std::make_unique<MemoryBuffer<gpu::VertexBuffer>>(bytes);
}

std::unique_ptr<gpu::IndexBuffer> CountingDevice::CreateIndexBuffer(int32_t bytes, gpu::Result* result) {
    ++bufferCreations;
    if (result) *result = gpu::kOk;
    return std::make_unique<MemoryBuffer<gpu::IndexBuffer>>(bytes);
}

std::unique_ptr<gpu::PixelProgram> CountingDevice::CreatePixelProgram(const std::string& glsl, std::string* log) {
    return nullptr;
}

void CountingDevice::SetRenderStates(const gpu::RenderStates& states) {
    ++renderStateCalls;
    m_states = states;
}

// Every index other than 1 reads stage 0, so the reference is valid for any input.
const gpu::StageSetup& CountingDevice::GetStage(int32_t stage) const { return m_stages[stage == 1 ? 1 : 0]; }

// The call is counted even when the stage is out of range and nothing is stored.
void CountingDevice::SetStage(int32_t stage, const gpu::StageSetup& setup) {
    ++stageCalls;
    if (stage >= 0 && stage < gpu::kFixedStages) m_stages[stage] = setup;
}

const gpu::SamplerSetup& CountingDevice::GetSampler(int32_t stage) const {
    return m_samplers[stage >= 0 && stage < 8 ? stage : 0];
}

void CountingDevice::SetSampler(int32_t stage, const gpu::SamplerSetup& setup) {
    ++samplerCalls;
    if (stage >= 0 && stage < 8) m_samplers[stage] = setup;
}

// The counter goes up before the range check, so refused calls count too. The device keeps a plain
// pointer and does not own the texture; null unbinds the stage.
gpu::Result CountingDevice::SetTexture(int32_t stage, gpu::Texture* texture) {
    ++textureCalls;
    if (stage < 0 || stage >= 8) return gpu::kInvalidCall;
    m_textures[stage] = texture;
    return gpu::kOk;
}

gpu::Texture* CountingDevice::GetTexture(int32_t stage) const {
    return stage >= 0 && stage < 8 ? m_textures[stage] : nullptr;
}

const gpu::Matrix4& CountingDevice::GetTransform(gpu::TransformSlot slot) const {
    return m_transforms[static_cast<int>(slot)];
}

void CountingDevice::SetTransform(gpu::TransformSlot slot, const gpu::Matrix4& matrix) {
    m_transforms[static_cast<int>(slot)] = matrix;
}

gpu::Result CountingDevice::Draw(gpu::Primitive kind, int32_t startVertex, int32_t primitiveCount) {
    DrawRecord record{kind, primitiveCount, m_textures[0], {}};
    const int32_t count = gpu::VerticesForPrimitives(kind, primitiveCount);
    // Gives null when no buffer is bound or when it is of another class, and the record then stays
    // without vertices.
    auto* buffer = dynamic_cast<MemoryBuffer<gpu::VertexBuffer>*>(m_vertexBuffer);
    // Vertices are copied only on request and only for the transformed layout, the one read here
    // as Vertex2D.
    if (keepVertices && buffer && m_layout == gpu::VertexLayout::Transformed) {
        // The start counts vertices, not bytes: a line list of 3 lines starting at 4 copies
        // vertices 4 to 9. Copying now matters because the buffer may be refilled before the test
        // looks.
        const auto* first = reinterpret_cast<const graphics::Vertex2D*>(buffer->Bytes()) + startVertex;
        record.vertices.assign(first, first + count);
    }
    draws.push_back(std::move(record));
    return gpu::kOk;
}

// Indexed draws, and the two kinds drawn from memory below, are recorded without vertices even
// when keepVertices is set.
gpu::Result CountingDevice::DrawIndexed(gpu::Primitive kind, int32_t baseVertex, int32_t minIndex, int32_t vertexCount,
                                        int32_t startIndex, int32_t primitiveCount) {
    draws.push_back(DrawRecord{kind, primitiveCount, m_textures[0], {}});
    return gpu::kOk;
}

gpu::Result CountingDevice::DrawFromMemory(gpu::Primitive kind, int32_t primitiveCount, const void* vertices) {
    draws.push_back(DrawRecord{kind, primitiveCount, m_textures[0], {}});
    return gpu::kOk;
}

gpu::Result CountingDevice::DrawIndexedFromMemory(gpu::Primitive kind, int32_t minIndex, int32_t vertexCount,
                                                  int32_t primitiveCount, const uint16_t* indices,
                                                  const void* vertices) {
    draws.push_back(DrawRecord{kind, primitiveCount, m_textures[0], {}});
    return gpu::kOk;
}

}  // namespace dx9test
