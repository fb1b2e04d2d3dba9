#pragma once
// Dx9Graphics: the renderer on the graphics-device layer (platform/gpu), in place of the
// Direct3D 9 device it was designed for. It chooses the adapter and the display modes,
// creates the device for the window handler's window, sets the window up for windowed,
// borderless or fullscreen play, survives device loss and mode switches, and draws the
// engine's 2D and 3D vertices with the render states, stencil, samplers and texture stages
// 0 and 1, keeping caches that filter repeated states.
//
// Files: dx9_graphics.cpp (start-up, adapters, capabilities, display modes),
// dx9_graphics_device.cpp (presentation, device creation and recreation),
// dx9_graphics_window.cpp (window modes, reset and device loss),
// dx9_graphics_draw.cpp (scenes, clears, draws, buffer rings),
// dx9_graphics_states.cpp (render states, stages, textures, stencil, transforms),
// dx9_graphics_screenshot.cpp (screenshots at the end of the scene, gamma ramps),
// dx9_graphics_shaders.cpp (shader packages, the font factory).
//
// Batching: consecutive DrawVertex2D calls of point, line or triangle lists are gathered
// and sent as one draw when anything else happens: another kind of draw, a state change
// that reaches the device, a texture bound through BindTexture that differs from the one in
// place, a clear, the end of the scene, a present, a reset, or GetDevice. Each gathered
// call keeps its own scaled positions, depth value and dirty-rectangle effect, so callers
// see the same pixels as with one draw per call. Code that talks to the device directly gets
// it through GetDevice (which sends what is pending first); code that rewrites a texture
// that pending draws may use calls FlushBatch first.
//
// The draw scale and the depth counter are applied to the renderer's copy of the vertices;
// the caller's arrays are not changed.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/dx9/device/dx9_buffers.h"
#include "engine/graphics/dx9/device/dx9_display_modes.h"
#include "engine/graphics/graphics.h"
#include "platform/gpu/gpu_device.h"

namespace graphics {

class GraphicsAppHooks;
class ShaderLibrary;
class WindowHandler;

// Makes Graphics::Create build a Dx9Graphics.
void InstallDx9Graphics();

// Adapters whose render targets are not used: Intel chipset graphics (82810, 82815, 82830,
// 82845G, 82945G, 82852, 82855, 82865G) and two older boards, found anywhere in the
// description regardless of case.
bool IsRenderTargetBlacklisted(const std::string& description);

class Dx9Graphics : public Graphics {
public:
    // What is done to every registered video stream when the device is recreated: its clip
    // is closed before, its texture recreated after. Installed by the video textures.
    struct VideoStreamHooks {
        void (*closeClip)(TheoraStream* stream) = nullptr;
        void (*recreateTexture)(TheoraStream* stream) = nullptr;
    };
    static void SetVideoStreamHooks(const VideoStreamHooks& hooks);
    static const VideoStreamHooks& GetVideoStreamHooks();

    // Waits between device attempts go through this; tests record them instead.
    using SleepFunction = void (*)(uint32_t milliseconds);

    Dx9Graphics();
    ~Dx9Graphics() override;

    // --- Graphics: start-up and display modes (dx9_graphics.cpp) ---
    // Opens the device layer on the window handler's window and reads adapters,
    // capabilities, system information and display modes. Without a registered window
    // handler: two FATAL lines and false. Without capabilities (no window, no usable
    // OpenGL): a message box and the application's ExitProcess(1); false if that returns.
    bool Init() override;
    // The surface creators for the picture extensions (dx9_graphics_images.cpp).
    void RegisterImageFormats() override;
    // The device, after sending what is pending; null before InitWindow.
    gpu::Device* GetDevice() override;
    void* ReservedQuery() override { return nullptr; }
    void GetBestWideScreenRes(uint32_t& width, uint32_t& height, bool forBackBuffer) override;
    void GetBest43ScreenRes(uint32_t& width, uint32_t& height, bool forBackBuffer) override;
    bool Shutdown() override;
    std::string GetGraphicsInfo() override { return m_graphicsInfo; }
    std::string GetSystemInfo() override { return m_systemInfo; }
    // Free texture memory in megabytes; false without a device or when it is not told.
    bool GetAvailableTextureMemory(uint32_t& megabytes) override;
    // Decided once: the desktop is at least 1024 x 1024; and portrait is not blocked.
    bool SupportsPortraitMode() override;

    // --- Graphics: window modes and device loss (dx9_graphics_window.cpp) ---
    bool InitWindow(uint32_t width, uint32_t height, bool fullscreen, bool reserved) override;
    bool ResetWindow(uint32_t width, uint32_t height, bool fullscreen) override;
    bool ReleaseDevice() override;
    bool CheckDevice() override;
    bool IsDeviceReady() override { return !IsDeviceLost(); }
    bool IsDeviceLost() override;
    bool NeedsDeviceRecreate() override { return m_resetTrouble; }
    bool IsInitializingWindow() override { return m_initialisingWindow; }
    bool IsResettingWindow() override { return m_resettingWindow; }
    void OnDeviceLost() override;

    // --- Graphics: frames and drawing (dx9_graphics_draw.cpp) ---
    bool BeginScene() override;
    void EndScene() override;
    void Clear(uint32_t colour, float depth, uint32_t stencil, bool clearTarget, bool clearDepth,
               bool clearStencil) override;
    bool Present() override;
    bool IsInScene() override;
    void DrawVertex2D(const Vertex2D* vertices, uint32_t count, PrimitiveKind kind) override;
    void DrawIndexVertex2D(const Vertex2D* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                           PrimitiveKind kind) override;
    void DrawFatIndexVertex2D(const Vertex2DFat* vertices, uint32_t vertexCount, const uint16_t* indices,
                              uint32_t indexCount, PrimitiveKind kind) override;
    void DrawVertex3D(const Vertex3D* vertices, uint32_t count, PrimitiveKind kind) override;
    void DrawIndexVertex3D(const Vertex3D* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                           PrimitiveKind kind) override;
    void StartDirtyRect() override;
    void GetDirtyRect(math::Vec2& min, math::Vec2& max) override;

    // --- Graphics: gamma (dx9_graphics_screenshot.cpp) ---
    // Fullscreen only (nothing at all in a window or without a device): stores the values
    // clamped to [0, 1] and gives the display the ramp of each channel (BuildGammaChannel).
    // A display that refuses ramps is logged and left as it is.
    void SetGamma(float red, float green, float blue) override;
    // True while the device runs fullscreen.
    bool SupportsGamma() override;

    // --- Graphics: states (dx9_graphics_states.cpp) ---
    void SetTexelSize(float width, float height) override;
    void ResetRenderStates() override;
    void ResetTextureStages() override;
    void SetTexStage(uint32_t stage, TexStageKind kind, TexStageValue value) override;
    void SetRenderState(RenderStateKind kind, uint32_t value) override;
    // An image binds itself (Image::Bind); null empties the stage. Stages 0 and 1 record
    // the image, and the texel size becomes the size of the image on stage 0.
    void SetTexture(uint32_t stage, Image* image) override;
    void SetTextureWrap(uint32_t sampler, bool wrapU, bool wrapV) override;
    void SetTransform(TransformKind kind, const Matrix4& matrix) override;
    void SetViewport(const Viewport& viewport) override;
    void SetStencil(StencilFunc func, uint32_t reference, uint32_t writeMask, StencilOp failOp, StencilOp passOp,
                    StencilOp depthFailOp) override;
    void DisableStencil() override;
    void SetBilinearFiltering(bool on) override;

    // --- Graphics: image factories (dx9_graphics_images.cpp) ---
    // By file name: an Image for "dds", "tga", "bmp", "jpg", "png", "ddc" and "tex" (a DDS
    // file of the same name is loaded instead when one exists), null when its load fails;
    // a video for "ogg" and "ogv" (CreateVideo: made even when its clip does not open). Names without a three-letter extension log
    // "Unable to find the file-type of image file <name>"; other extensions answer null.
    Image* LoadImageFromFile(const std::string& name) override;
    // An Image owning a surface made from the file bytes (null only without bytes).
    Image* CreateImageFromMemory(const uint8_t* bytes, uint32_t count) override;
    // A Dx9DynamicImage with its texture made.
    DynamicImage* CreateDynamicImage(uint32_t width, uint32_t height, uint32_t bitsPerPixel) override;
    // A Dx9WritableTexture on the device; without a device null and `failure` untouched,
    // otherwise the device's result name when it refuses the texture.
    std::unique_ptr<WritableTexture> CreateWritableTexture(int32_t width, int32_t height,
                                                           std::string& failure) override;

    // --- Graphics: shader packages and fonts (dx9_graphics_shaders.cpp) ---
    // Without pixel shader 3.0 nothing. Otherwise takes the pixel program off the device,
    // compiles "shaders/*.hlsl", releases the old shaders, loads the packages, takes the
    // font packages "DefaultFontOutline" and "DefaultFontFill" from them (only from them:
    // a file without them leaves the fonts without) and points the copies at the new
    // packages.
    void ReloadShaders() override;
    // Clears the font packages, empties the copies and destroys packages and shaders.
    void ReleaseShaders() override;
    Shader* GetShaderPackage(const std::string& name) override;
    std::unique_ptr<Shader> CloneShaderPackage(const std::string& name) override;
    // Sets the begun package's "texel_size" from the texel size (once one was given).
    void UpdateTexelSizeParameter() override;
    // The installed font factory's font (Graphics::SetFontFactory); null, logged, without one.
    FontOwner CreateFont(const std::string& name) override;

    // --- Graphics: videos (dx9_graphics_images.cpp) ---
    // A new DX9Theora on which Load (name) was called, whatever Load answered.
    Image* CreateVideo(const std::string& name) override;

    // --- Own operations: start-up and device (dx9_graphics.cpp, dx9_graphics_device.cpp) ---
    bool InitCaps();
    // Keeps the modes of one format (a Dx9Format) that the device adapter offers.
    void EnumerateDisplayModes(uint32_t format, uint32_t minWidth, uint32_t minHeight, uint32_t minRefresh,
                               bool startOver);
    void BuildPresentationParams(uint32_t width, uint32_t height, bool fullscreen);
    // Hardware, then mixed, then software vertex processing; false when all three fail.
    bool CreateDevice(uint32_t width, uint32_t height, bool fullscreen, bool reserved);
    // Drops the device's resources and makes a new one; closes the window on failure.
    bool RecreateDevice(uint32_t width, uint32_t height, bool fullscreen);
    static std::string GetOSName();
    // Takes a device made elsewhere as if InitWindow had made it (tests drive the renderer
    // on a counting device this way). Depth and stencil are present when its target has them.
    void UseDevice(std::unique_ptr<gpu::Device> device);

    // --- Own operations: window (dx9_graphics_window.cpp) ---
    // The device is usable now and, in fullscreen, the window has focus and is shown.
    bool CanDrawNow();
    void SetupWindow(uint32_t width, uint32_t height, bool fullscreen, bool initialising);
    // The draw scale for a back buffer: its height over the logical height, at most 1 for a
    // portrait back buffer, within [0.1, 2]; then the application recomputes the margins.
    void UpdateDrawScale(uint32_t backBufferWidth, uint32_t backBufferHeight);
    // The two logical-size render targets (0 or 1), made when first asked for after a reset;
    // null while the device cannot make them. Once they exist, every present first copies
    // the finished frame into the first; until then frames cost no copy.
    gpu::Texture* GetLogicalTarget(uint32_t index);

    // --- Own operations: drawing (dx9_graphics_draw.cpp) ---
    // The next buffer of the smallest set whose capacity exceeds the count (building the
    // ring on first use); null when none does.
    DX9VertexBuffer* GetVertexBuffer(uint32_t count);
    DX9IndexBuffer* GetIndexBuffer(uint32_t count);
    void ReleaseBufferSets();
    const std::vector<std::unique_ptr<GraphicsBufferSet>>& GetVertexSets() const { return m_vertexSets; }
    const std::vector<std::unique_ptr<GraphicsBufferSet>>& GetIndexSets() const { return m_indexSets; }
    // Sends the gathered 2D draws as one draw.
    void FlushBatch();
    // 0 at every scene begin, raised by 0.0001 after every 2D draw.
    float GetDepthCounter() const { return m_depthCounter; }
    // Takes the pending screenshot request (EndScene calls it after the scene ended, before
    // the frame is shown): the back buffer with its letterbox bars, halved with a box filter
    // when asked, written to the base name + ".jpg" or ".png", or kept in the request's
    // data; then the request's callback. A failing step logs, drops the request and skips
    // the callback.
    void FlushScreenshot();

    // --- Own operations: states (dx9_graphics_states.cpp) ---
    // Puts a device texture on a stage (what images do when they bind); pending draws are
    // sent first when it differs from the one in place.
    void BindTexture(uint32_t stage, gpu::Texture* texture);

    // --- Own operations: shaders (dx9_graphics_shaders.cpp) ---
    // Builds the packages of "shaders/shaderpackages.lua" from the compiled shaders.
    void LoadShaderPackages();
    const ShaderLibrary& GetShaderLibrary() const { return *m_shaderLibrary; }

    // --- Own state ---
    gpu::Driver* GetDriver() const { return m_driver.get(); }
    const gpu::PresentParams& GetPresentParams() const { return m_presentParams; }
    // 0 hardware, 1 software, 2 mixed.
    int32_t GetVertexProcessing() const { return m_vertexProcessing; }
    bool HasHardwareTransform() const { return m_hardwareTransform; }
    bool IsDisplay16Bit() const { return m_flags.display16Bit; }
    bool SupportsPixelShader3() const { return m_pixelShader3; }
    // Texture limits read with the capabilities: the largest sides (0 before Init) and
    // whether the device takes only square textures (it says so, or its largest aspect is 1).
    uint32_t GetMaxTextureWidth() const { return m_maxTextureWidth; }
    uint32_t GetMaxTextureHeight() const { return m_maxTextureHeight; }
    bool IsSquareTexturesOnly() const { return m_squareTexturesOnly; }
    int32_t GetDeviceAdapter() const { return m_adapter; }
    uint32_t GetBackBufferWidth() const { return m_backBufferWidth; }
    uint32_t GetBackBufferHeight() const { return m_backBufferHeight; }
    Dx9DisplayModes& GetDisplayModes() { return m_modes; }
    Image* GetBoundImage(uint32_t stage) const { return stage < 2 ? m_boundImages[stage] : nullptr; }
    void SetSleepFunction(SleepFunction sleep) { m_sleep = sleep; }

protected:
    // Reads the capabilities of an adapter; kNotAvailable when the device layer is not open
    // or has no such adapter.
    virtual gpu::Result ReadCaps(int32_t adapter, gpu::Caps& caps) const;

private:
    // dx9_graphics.cpp
    WindowHandler& Handler() const;
    GraphicsAppHooks& Hooks() const;
    // InitCaps' steps: open the driver on the handler's window (once), keep what the
    // capabilities say and answer the class name they earn ("DX6", "DX7", "DX9"), and list
    // the display modes at least 1024x768 (768x1024 in portrait) at 60 Hz.
    void OpenDriver();
    const char* TakeCaps(const gpu::Caps& caps);
    void CollectDisplayModes();
    void LogAdapters();
    void LogCapabilities(const gpu::Caps& caps, const char* className);
    void LogAdapterInfo();
    void LogSystemInfo();
    bool FailWithoutCaps(gpu::Result result);
    void Sleep(uint32_t milliseconds) const;

    // dx9_graphics_device.cpp
    std::unique_ptr<gpu::Device> TryCreateDevice(gpu::Result& result);
    void LogTextureMemory();

    // dx9_graphics_window.cpp
    bool ReacquireLostDevice(bool fullscreen);
    void ResetDevice();
    void SetupFullscreenWindow(uint32_t width, uint32_t height);
    void SetupWindowedWindow(uint32_t width, uint32_t height, bool initialising);
    void CreateLogicalTargets();
    void ReleaseLogicalTargets();
    void TellVideoStreams(bool recreated);
    void MarkLost(gpu::Result result);

    // dx9_graphics_draw.cpp
    float EffectiveDrawScale() const;
    void PrepareVertices(const Vertex2D* vertices, uint32_t count, Vertex2D* out);
    void DrawBatchNow(uint32_t count);
    void DiscardBatch() { m_batchCount = 0; }
    void LogDrawFailure(gpu::Result result) const;

    // dx9_graphics_states.cpp
    void ApplyRenderState(RenderStateKind kind, uint32_t value);
    bool ApplyStageState(uint32_t stage, TexStageKind kind, TexStageValue value);
    void SetSamplerState(uint32_t sampler, const gpu::SamplerSetup& setup);
    void SetDeviceRenderStates(const gpu::RenderStates& states);

    std::unique_ptr<gpu::Driver> m_driver;
    std::unique_ptr<gpu::Device> m_device;
    platform::DisplayMode m_displayMode;
    gpu::PresentParams m_presentParams;
    int32_t m_vertexProcessing = 2;
    bool m_hardwareTransform = true;
    bool m_hasDepthBuffer = false;
    bool m_hasStencilBuffer = false;
    bool m_deviceLost = true;
    bool m_lostWithDeviceLostCode = false;
    bool m_resetTrouble = false;
    bool m_initialisingWindow = false;
    bool m_resettingWindow = false;
    bool m_inScene = false;
    int32_t m_cooperativeRetries = 0;
    int32_t m_failedResets = 0;
    Dx9DisplayModes m_modes;
    std::string m_graphicsInfo;
    std::string m_systemInfo;
    int32_t m_adapter = 0;
    uint32_t m_backBufferWidth = 0;
    uint32_t m_backBufferHeight = 0;
    std::vector<std::unique_ptr<GraphicsBufferSet>> m_vertexSets;
    std::vector<std::unique_ptr<GraphicsBufferSet>> m_indexSets;
    std::array<Image*, 2> m_boundImages{};
    float m_depthCounter = 0.0f;
    // The last value sent per render state and per stage setting of stages 0 and 1; -1 (no
    // value a caller can pass) after ResetRenderStates.
    std::array<int64_t, 12> m_renderStateCache{};
    std::array<std::array<int64_t, 7>, 2> m_stageCache{};
    platform::Window* m_window = nullptr;
    bool m_pixelShader3 = false;
    uint32_t m_maxTextureWidth = 0;
    uint32_t m_maxTextureHeight = 0;
    bool m_squareTexturesOnly = false;
    std::array<std::unique_ptr<gpu::Texture>, 2> m_logicalTargets;
    float m_dirtyMinX = 0.0f;
    float m_dirtyMinY = 0.0f;
    float m_dirtyMaxX = 0.0f;
    float m_dirtyMaxY = 0.0f;
    bool m_trackingDirtyRect = false;
    int32_t m_portraitSupport = -1;  // -1 until decided, then 0 or 1
    SleepFunction m_sleep = nullptr;
    std::unique_ptr<ShaderLibrary> m_shaderLibrary;

    // The gathered 2D draws: vertices already scaled, with their depth values. Room for the
    // largest draw, left unwritten when made: only the pages draws gather into take memory.
    struct BatchStorageFree {
        void operator()(Vertex2D* vertices) const { std::free(vertices); }
    };
    std::unique_ptr<Vertex2D[], BatchStorageFree> m_batch;
    uint32_t m_batchCount = 0;
    PrimitiveKind m_batchKind = kPrimitiveTriangleList;
    // Scaled copies for the draws that are sent at once.
    std::vector<Vertex2DFat> m_fatCopy;
    std::vector<Vertex3D> m_copy3D;
};

}  // namespace graphics
