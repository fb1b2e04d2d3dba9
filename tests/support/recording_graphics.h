#pragma once
// A renderer without a device for layout-level tests: every operation the base leaves to
// the device is recorded (its name and arguments in order, the states it sets, copies of
// the vertices it draws) and succeeds. Operations with base behaviour are not overridden,
// so tests see the base's defaults. Scenes behave as the device renderer's do in what
// callers can observe: BeginScene copies the letterbox offsets into the pixel offsets,
// EndScene draws the letterbox and counts the finished scene.
//
// ScopedRecordingGraphics makes one the process's renderer for the length of a test.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/window/screen_values.h"

namespace testsupport {

class RecordingGraphics : public graphics::Graphics {
public:
    enum class DrawKind { kVertex2D, kIndexVertex2D, kFatIndexVertex2D, kVertex3D, kIndexVertex3D };

    // The smallest rectangle around a draw's 2D vertices, in pixels.
    struct Box {
        float left, top, right, bottom;
    };

    struct Draw {
        // Bounds of the 2D vertices; an empty draw gives an inverted box.
        Box Bounds() const;

        DrawKind kind;
        graphics::PrimitiveKind primitive;
        uint32_t primitiveCount;
        const graphics::Image* texture0;  // bound on stage 0 at the draw
        std::vector<graphics::Vertex2D> vertices;  // 2D draws
        std::vector<graphics::Vertex2DFat> fatVertices;
        std::vector<graphics::Vertex3D> vertices3D;
        std::vector<uint16_t> indices;  // indexed draws
    };

    struct StencilState {
        bool enabled = false;
        graphics::StencilFunc func = graphics::kStencilNever;
        uint32_t reference = 0;
        uint32_t writeMask = 0;
        graphics::StencilOp failOp = graphics::kStencilKeep;
        graphics::StencilOp passOp = graphics::kStencilKeep;
        graphics::StencilOp depthFailOp = graphics::kStencilKeep;
    };

    RecordingGraphics() = default;

    // What was recorded.
    // One entry per recorded call, such as "SetRenderState(6, 7)" or "BeginScene()".
    const std::vector<std::string>& Calls() const { return m_calls; }
    const std::vector<Draw>& Draws() const { return m_draws; }
    // The last value set for a render state; absent when never set since the last reset.
    const std::map<int32_t, uint32_t>& RenderStates() const { return m_renderStates; }
    // Texture-stage values by (stage, kind).
    const std::map<std::pair<uint32_t, int32_t>, int32_t>& TexStages() const { return m_texStages; }
    const graphics::Image* BoundTexture(uint32_t stage) const;
    const StencilState& Stencil() const { return m_stencil; }
    const graphics::Viewport& LastViewport() const { return m_viewport; }
    const std::map<int32_t, graphics::Matrix4>& Transforms() const { return m_transforms; }
    // Names asked of the factories, in order (images, fonts and videos alike).
    const std::vector<std::string>& RequestedNames() const { return m_requestedNames; }
    bool InScene() const { return m_inScene; }
    // Forgets the calls and draws (not the states).
    void ClearRecord();

    // A shader package that CloneShaderPackage answers copies of (package->Clone()); the
    // renderer has none at first and answers null for other names.
    void AddShaderPackage(const std::string& name, std::unique_ptr<graphics::Shader> package);
    std::unique_ptr<graphics::Shader> CloneShaderPackage(const std::string& name) override;

    // The size GetBestWideScreenRes and GetBest43ScreenRes answer; 1366 x 768 at first.
    void SetBestResolution(uint32_t width, uint32_t height);
    // Exposes the draw scale the device renderer derives from the back buffer.
    void SetDrawScaleForTest(float scale) { SetDrawScale(scale); }

    // Graphics.
    bool Init() override;
    bool InitWindow(uint32_t width, uint32_t height, bool fullscreen, bool reserved) override;
    void RegisterImageFormats() override;
    void* ReservedQuery() override;
    void GetBestWideScreenRes(uint32_t& width, uint32_t& height, bool forBackBuffer) override;
    void GetBest43ScreenRes(uint32_t& width, uint32_t& height, bool forBackBuffer) override;
    bool Shutdown() override;
    bool ReleaseDevice() override;
    bool ResetWindow(uint32_t width, uint32_t height, bool fullscreen) override;
    bool BeginScene() override;
    void EndScene() override;
    void Clear(uint32_t colour, float depth, uint32_t stencil, bool clearTarget, bool clearDepth,
               bool clearStencil) override;
    bool Present() override;
    void ResetRenderStates() override;
    void ResetTextureStages() override;
    void SetTexStage(uint32_t stage, graphics::TexStageKind kind, graphics::TexStageValue value) override;
    void SetRenderState(graphics::RenderStateKind kind, uint32_t value) override;
    void SetTexture(uint32_t stage, graphics::Image* image) override;
    void SetTextureWrap(uint32_t sampler, bool wrapU, bool wrapV) override;
    void SetTransform(graphics::TransformKind kind, const graphics::Matrix4& matrix) override;
    void SetViewport(const graphics::Viewport& viewport) override;
    void DrawVertex2D(const graphics::Vertex2D* vertices, uint32_t count, graphics::PrimitiveKind kind) override;
    void DrawIndexVertex2D(const graphics::Vertex2D* vertices, uint32_t vertexCount,
                           const uint16_t* indices, uint32_t indexCount,
                           graphics::PrimitiveKind kind) override;
    void DrawFatIndexVertex2D(const graphics::Vertex2DFat* vertices, uint32_t vertexCount,
                              const uint16_t* indices, uint32_t indexCount,
                              graphics::PrimitiveKind kind) override;
    void DrawVertex3D(const graphics::Vertex3D* vertices, uint32_t count, graphics::PrimitiveKind kind) override;
    void DrawIndexVertex3D(const graphics::Vertex3D* vertices, uint32_t vertexCount,
                           const uint16_t* indices, uint32_t indexCount,
                           graphics::PrimitiveKind kind) override;
    void SetStencil(graphics::StencilFunc func, uint32_t reference, uint32_t writeMask, graphics::StencilOp failOp,
                    graphics::StencilOp passOp, graphics::StencilOp depthFailOp) override;
    void DisableStencil() override;
    // The factories record the name and answer null: no device makes textures or fonts.
    graphics::Image* LoadImageFromFile(const std::string& name) override;
    graphics::Image* CreateImageFromMemory(const uint8_t* bytes, uint32_t count) override;
    graphics::DynamicImage* CreateDynamicImage(uint32_t width, uint32_t height,
                                     uint32_t bitsPerPixel) override;
    FontOwner CreateFont(const std::string& name) override;
    graphics::Image* CreateVideo(const std::string& name) override;

private:
    void Record(std::string call) { m_calls.push_back(std::move(call)); }
    Draw& AddDraw(DrawKind kind, graphics::PrimitiveKind primitive, uint32_t count);

    std::vector<std::string> m_calls;
    std::vector<Draw> m_draws;
    std::map<int32_t, uint32_t> m_renderStates;
    std::map<std::pair<uint32_t, int32_t>, int32_t> m_texStages;
    std::map<uint32_t, const graphics::Image*> m_textures;
    std::map<int32_t, graphics::Matrix4> m_transforms;
    graphics::Viewport m_viewport;
    StencilState m_stencil;
    std::vector<std::string> m_requestedNames;
    std::map<std::string, std::unique_ptr<graphics::Shader>> m_shaderPackages;
    uint32_t m_bestWidth = 1366;
    uint32_t m_bestHeight = 768;
    bool m_inScene = false;
};

// Makes a RecordingGraphics the process's renderer (deleting any renderer left over) and
// removes it again, putting back the previous factory, the screen size and the pixel
// offsets.
class ScopedRecordingGraphics {
public:
    ScopedRecordingGraphics();
    ~ScopedRecordingGraphics();
    ScopedRecordingGraphics(const ScopedRecordingGraphics&) = delete;
    ScopedRecordingGraphics& operator=(const ScopedRecordingGraphics&) = delete;

    RecordingGraphics& operator*() const { return *m_graphics; }
    RecordingGraphics* operator->() const { return m_graphics; }
    RecordingGraphics* get() const { return m_graphics; }

private:
    graphics::Graphics::Factory m_previousFactory;
    math::ScreenMetrics m_previousScreen;
    graphics::PixelOffsets m_previousOffsets;
    RecordingGraphics* m_graphics = nullptr;
};

// The SetTexStage calls on that stage recorded since the last clear, as (state, value).
std::vector<std::pair<int, int>> StageCalls(const RecordingGraphics& gfx, int stage);

}  // namespace testsupport
