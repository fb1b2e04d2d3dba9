/*
 * Implements the gpu::Device interface in plain memory, so renderer code can run against it while
 * a test reads what reached the device. Setters and getters share the private state members; the
 * public counters and the draw list stand beside them for tests to read directly. Many inline
 * overrides give a fixed answer, success or kNotAvailable, without touching any state. Textures
 * and buffers are bound as raw pointers that the device does not own, so whoever binds them must
 * keep them alive while they are bound.
 */
#pragma once
// A device without a GPU for what only counts calls: it keeps the states it is given,
// counts every setting and draw, and keeps a copy of each draw's vertices. Buffers are plain
// memory; textures are empty shells of the given size. The sprite benchmark also uses it to
// measure the renderer's own cost without a rasteriser.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/builders/vertex2d.h"
#include "platform/gpu/gpu_device.h"

namespace dx9test {

class CountingDevice : public gpu::Device {
public:
    // One entry per recorded draw, in the order of the calls, so the size of the list is also the
    // number of draws a batch was split into.
    struct DrawRecord {
        gpu::Primitive kind;
        // Counts primitives, not vertices: six vertices of a triangle list make 2 here.
        int32_t primitiveCount;
        // Not owned, and the record may outlive the texture; compare the pointer, do not follow it
        // after the texture is gone.
        gpu::Texture* texture0;
        std::vector<graphics::Vertex2D> vertices;  // buffer draws of the pre-transformed layout
    };

    CountingDevice();
    ~CountingDevice() override;

    // The counters start at zero and are plain public members. To measure one part of a run, note
    // the value before it and compare afterwards, as the device loss test of the buffer rings
    // does.
    int renderStateCalls = 0;
    int stageCalls = 0;
    int samplerCalls = 0;
    int textureCalls = 0;
    int clearCalls = 0;
    uint32_t lastClearFlags = 0;
    int bufferCreations = 0;
    // The answer of TargetHasDepthStencil; a test clears it to play a target without depth and
    // stencil.
    bool hasDepthStencil = true;
    bool keepVertices = true;  // off: draws are counted without copying their vertices
    std::vector<DrawRecord> draws;

    // A texture shell that only answers its description.
    static std::unique_ptr<gpu::Texture> MakeTexture(int32_t width, int32_t height);

    const gpu::PresentParams& GetPresentParams() const override { return m_params; }
    gpu::Result Reset(const gpu::PresentParams& params) override;
    // This device cannot be lost: the level stays kOk whatever the two empty Simulate methods
    // below are told. A test of device loss calls the renderer's OnDeviceLost itself.
    gpu::Result CheckCooperativeLevel() const override { return gpu::kOk; }
    void SimulateState(gpu::DeviceState state) override {}
    void SimulateResetFailures(int32_t count, gpu::Result code) override {}
    uint64_t GetAvailableTextureMemory() const override { return 0; }
    gpu::Result SetGammaRamp(const platform::GammaRamp& ramp) override { return gpu::kNotAvailable; }

    gpu::Result BeginScene() override;
    gpu::Result EndScene() override;
    bool IsInScene() const override { return m_inScene; }
    gpu::Result Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil) override;
    gpu::Result Present() override { return gpu::kOk; }
    void Finish() override {}

    gpu::Result SetRenderTarget(gpu::Texture* target) override { return gpu::kOk; }
    // Targets are accepted but not remembered, so this stays null after a successful
    // SetRenderTarget.
    gpu::Texture* GetRenderTarget() const override { return nullptr; }
    bool TargetHasDepthStencil() const override { return hasDepthStencil; }
    gpu::Result SetViewport(const gpu::Viewport& viewport) override;
    const gpu::Viewport& GetViewport() const override { return m_viewport; }
    gpu::Result CopyBackBuffer(gpu::Texture& target) override { return gpu::kOk; }
    // There are no pixels to read, so the caller's memory is left as it was.
    gpu::Result ReadBackBuffer(void* pixels, int32_t pitch) override { return gpu::kNotAvailable; }

    std::unique_ptr<gpu::Texture> CreateTexture(const gpu::TextureDesc& desc, gpu::Result* result) override;
    std::unique_ptr<gpu::CubeTexture> CreateCubeTexture(int32_t edge, int32_t levels, gpu::Format format,
                                                        gpu::Result* result) override;
    std::unique_ptr<gpu::VertexBuffer> CreateVertexBuffer(int32_t bytes, gpu::Result* result) override;
    std::unique_ptr<gpu::IndexBuffer> CreateIndexBuffer(int32_t bytes, gpu::Result* result) override;
    std::unique_ptr<gpu::PixelProgram> CreatePixelProgram(const std::string& glsl, std::string* log) override;

    const gpu::RenderStates& GetRenderStates() const override { return m_states; }
    void SetRenderStates(const gpu::RenderStates& states) override;
    const gpu::StageSetup& GetStage(int32_t stage) const override;
    void SetStage(int32_t stage, const gpu::StageSetup& setup) override;
    const gpu::SamplerSetup& GetSampler(int32_t stage) const override;
    void SetSampler(int32_t stage, const gpu::SamplerSetup& setup) override;
    gpu::Result SetTexture(int32_t stage, gpu::Texture* texture) override;
    gpu::Texture* GetTexture(int32_t stage) const override;
    const gpu::Matrix4& GetTransform(gpu::TransformSlot slot) const override;
    void SetTransform(gpu::TransformSlot slot, const gpu::Matrix4& matrix) override;
    void SetPixelProgram(gpu::PixelProgram* program) override {}

    void SetVertexLayout(gpu::VertexLayout layout) override { m_layout = layout; }
    gpu::VertexLayout GetVertexLayout() const override { return m_layout; }
    void SetVertexBuffer(gpu::VertexBuffer* buffer) override { m_vertexBuffer = buffer; }
    void SetIndexBuffer(gpu::IndexBuffer* buffer) override { m_indexBuffer = buffer; }
    gpu::Result Draw(gpu::Primitive kind, int32_t startVertex, int32_t primitiveCount) override;
    gpu::Result DrawIndexed(gpu::Primitive kind, int32_t baseVertex, int32_t minIndex, int32_t vertexCount,
                            int32_t startIndex, int32_t primitiveCount) override;
    gpu::Result DrawFromMemory(gpu::Primitive kind, int32_t primitiveCount, const void* vertices) override;
    gpu::Result DrawIndexedFromMemory(gpu::Primitive kind, int32_t minIndex, int32_t vertexCount,
                                      int32_t primitiveCount, const uint16_t* indices, const void* vertices) override;

private:
    gpu::PresentParams m_params;
    gpu::RenderStates m_states;
    gpu::StageSetup m_stages[gpu::kFixedStages];
    // Samplers and textures have eight slots, indexed 0 to 7, while the stage setups above are
    // sized by kFixedStages; an index that suits one array need not suit the other.
    gpu::SamplerSetup m_samplers[8];
    gpu::Texture* m_textures[8] = {};
    gpu::Matrix4 m_transforms[3];
    gpu::Viewport m_viewport;
    // Starts with the layout whose buffer draws have their vertices copied into DrawRecord.
    gpu::VertexLayout m_layout = gpu::VertexLayout::Transformed;
    gpu::VertexBuffer* m_vertexBuffer = nullptr;
    gpu::IndexBuffer* m_indexBuffer = nullptr;
    bool m_inScene = false;
};

}  // namespace dx9test
