#pragma once
// The device over a window's GL context.
//
// Drawing never goes to the window's framebuffer directly: the back buffer is a
// framebuffer of its own with exactly the presentation size, and Present copies it into
// the window. Every target stores its top row first (GL row 0), which is what textures,
// read-backs and screenshots want; the vertex programs mirror y to match, and culling
// accounts for the mirror.

#include <array>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gpu/gl_api.h"
#include "platform/gpu/gl_driver_shared.h"
#include "platform/gpu/gl_program.h"
#include "platform/gpu/gl_stream.h"

namespace gpu {

class GLTexture;
class DeviceResource;
class BufferStore;
template <typename Interface>
class GLBuffer;
using GLVertexBuffer = GLBuffer<VertexBuffer>;
using GLIndexBuffer = GLBuffer<IndexBuffer>;

constexpr int32_t kMaxStages = 8;

class GLDevice final : public Device {
public:
    static std::unique_ptr<GLDevice> Create(platform::Window& window, std::shared_ptr<Driver::Shared> shared,
                                            const Caps& caps, const PresentParams& params, Result& result);
    ~GLDevice() override;

    // presentation and loss (gl_device.cpp)
    const PresentParams& GetPresentParams() const override { return m_params; }
    Result Reset(const PresentParams& params) override;
    Result CheckCooperativeLevel() const override;
    void SimulateState(DeviceState state) override { m_state = state; }
    void SimulateResetFailures(int32_t count, Result code) override;
    uint64_t GetAvailableTextureMemory() const override;
    Result SetGammaRamp(const platform::GammaRamp& ramp) override;

    // frames and targets (gl_device.cpp)
    Result BeginScene() override;
    Result EndScene() override;
    bool IsInScene() const override { return m_inScene; }
    Result Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil) override;
    Result Present() override;
    void Finish() override;
    Result SetRenderTarget(Texture* target) override;
    Texture* GetRenderTarget() const override;
    bool TargetHasDepthStencil() const override;
    Result SetViewport(const Viewport& viewport) override;
    const Viewport& GetViewport() const override { return m_viewport; }
    Result CopyBackBuffer(Texture& target) override;
    Result ReadBackBuffer(void* pixels, int32_t pitch) override;

    // resources (gl_device.cpp)
    std::unique_ptr<Texture> CreateTexture(const TextureDesc& desc, Result* result) override;
    std::unique_ptr<CubeTexture> CreateCubeTexture(int32_t edge, int32_t levels, Format format,
                                                   Result* result) override;
    std::unique_ptr<VertexBuffer> CreateVertexBuffer(int32_t bytes, Result* result) override;
    std::unique_ptr<IndexBuffer> CreateIndexBuffer(int32_t bytes, Result* result) override;
    std::unique_ptr<PixelProgram> CreatePixelProgram(const std::string& glsl, std::string* log) override;

    // states (gl_device_states.cpp)
    const RenderStates& GetRenderStates() const override { return m_states; }
    void SetRenderStates(const RenderStates& states) override;
    const StageSetup& GetStage(int32_t stage) const override;
    void SetStage(int32_t stage, const StageSetup& setup) override;
    const SamplerSetup& GetSampler(int32_t stage) const override;
    void SetSampler(int32_t stage, const SamplerSetup& setup) override;
    Result SetTexture(int32_t stage, Texture* texture) override;
    Texture* GetTexture(int32_t stage) const override;
    const Matrix4& GetTransform(TransformSlot slot) const override;
    void SetTransform(TransformSlot slot, const Matrix4& matrix) override;
    void SetPixelProgram(PixelProgram* program) override;

    // drawing (gl_device_draw.cpp)
    void SetVertexLayout(VertexLayout layout) override { m_layout = layout; }
    VertexLayout GetVertexLayout() const override { return m_layout; }
    void SetVertexBuffer(VertexBuffer* buffer) override;
    void SetIndexBuffer(IndexBuffer* buffer) override;
    Result Draw(Primitive kind, int32_t startVertex, int32_t primitiveCount) override;
    Result DrawIndexed(Primitive kind, int32_t baseVertex, int32_t minIndex, int32_t vertexCount, int32_t startIndex,
                       int32_t primitiveCount) override;
    Result DrawFromMemory(Primitive kind, int32_t primitiveCount, const void* vertices) override;
    Result DrawIndexedFromMemory(Primitive kind, int32_t minIndex, int32_t vertexCount, int32_t primitiveCount,
                                 const uint16_t* indices, const void* vertices) override;

    // For the resources this device made.
    void Register(DeviceResource* resource);
    void Unregister(DeviceResource* resource);

private:
    GLDevice(platform::Window& window, std::shared_ptr<Driver::Shared> shared, const Caps& caps);

    // gl_device.cpp
    Result Initialise(const PresentParams& params);
    bool IsValid(const PresentParams& params) const;
    // gl_device_present.cpp
    bool WindowCanHoldBackBuffer() const;
    Result CreateBackBuffer(const PresentParams& params);
    void ReleaseBackBuffer();
    // Draws into the window itself when it has the back buffer's size, into an offscreen
    // back buffer otherwise.
    Result ChooseBackBuffer();
    bool WindowFitsBackBuffer();
    // True while the current target is the window, whose rows run bottom-up.
    bool DrawsToWindow() const;
    // The viewport, winding and write masks again, after the target's kind changed.
    void ApplyTargetOrientation();

    // gl_device.cpp
    void ApplyPresentation(const PresentParams& params);
    void RestoreDefaults();
    GLuint TargetFramebuffer() const;
    void TargetSize(int32_t& width, int32_t& height) const;
    void ReleaseGL();

    // gl_device_states.cpp
    void ApplyRenderStates(const RenderStates& next, bool force);
    void ApplySampler(int32_t stage, const SamplerSetup& next, bool force);
    void BindStageTexture(int32_t stage);
    void ApplyViewport();
    void ApplyWriteMasks();
    void ApplyFrontFace();

    // gl_device_draw.cpp
    LinkedProgram* SelectProgram(VertexProgram vertex);
    Result PrepareDraw();
    void UpdateUniforms(LinkedProgram& program, VertexProgram vertex);
    // Points the attributes into the stream buffer (bound) for the current layout.
    void PointAttributes();
    // Appends vertices to the vertex stream and points the attributes at it; returns the
    // vertex the first one became, -1 when they could not be sent.
    GLint StreamVertices(const uint8_t* vertices, int64_t bytes);
    // Draws `count` indices; index i reads vertices[baseVertex + i], which must lie in
    // [vertexFloor, vertexLimit).
    Result DrawIndexedStream(Primitive kind, const uint8_t* vertices, int64_t vertexFloor, int64_t vertexLimit,
                             const uint16_t* indices, int32_t count, int32_t baseVertex);

    platform::Window& m_window;
    std::shared_ptr<Driver::Shared> m_shared;
    Caps m_caps;
    PresentParams m_params;
    DeviceState m_state = DeviceState::Operational;
    int32_t m_resetFailures = 0;
    Result m_resetFailureCode = kOk;
    bool m_inScene = false;
    GLenum m_memoryQuery = 0;  // how the driver tells its free video memory; 0 when it does not

    GLuint m_backFramebuffer = 0;
    GLuint m_backColour = 0;
    GLuint m_backDepthStencil = 0;
    bool m_windowHoldsBackBuffer = false;  // the window's framebuffer has depth and stencil
    bool m_direct = false;                 // the back buffer is the window's framebuffer
    static constexpr int32_t kFramesBetweenSizeQuestions = 30;
    int32_t m_framesSinceSizeAsked = 0;  // 0: ask the window's real size at the next choice

    GLuint m_vertexArray = 0;
    StreamBuffer m_streamVertices;  // every draw's vertices and indices pass through these
    StreamBuffer m_streamIndices;
    std::array<GLuint, kMaxStages> m_samplerObjects{};
    std::array<GLuint, 2> m_vertexShaders{};  // indexed by VertexProgram
    std::unordered_map<uint64_t, LinkedProgram> m_programs;
    CompilerIdleRelease m_compilerIdle;  // told of every presented frame

    RenderStates m_states;
    std::array<StageSetup, kFixedStages> m_stages;
    std::array<SamplerSetup, kMaxStages> m_samplers;
    std::array<GLTexture*, kMaxStages> m_textures{};
    std::array<Matrix4, 3> m_transforms;
    Viewport m_viewport;
    GLTexture* m_target = nullptr;
    GLPixelProgram* m_pixelProgram = nullptr;
    VertexLayout m_layout = VertexLayout::Transformed;
    GLVertexBuffer* m_vertexBuffer = nullptr;
    GLIndexBuffer* m_indexBuffer = nullptr;

    // What GL holds, to skip repeated calls.
    GLuint m_currentProgram = 0;
    VertexLayout m_attribLayout = VertexLayout::Transformed;
    bool m_attribValid = false;

    // Each changes when its uniform's value does; programs remember the stamp they got.
    uint32_t m_viewStamp = 1;
    uint32_t m_transformStamp = 1;
    uint32_t m_factorStamp = 1;
    uint32_t m_alphaStamp = 1;
    std::array<float, 16> m_worldViewProj{};

    std::unordered_set<DeviceResource*> m_resources;
};

}  // namespace gpu
