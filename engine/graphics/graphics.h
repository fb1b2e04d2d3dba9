#pragma once
// Graphics: the abstract renderer, the one object through which everything that draws,
// loads a texture, creates a font or a video texture, or reacts to the display reaches the
// graphics device. It keeps what does not depend on the device (the screen size, draw scale
// and letterbox offsets, texel size, gamma, the font shader packages, the video textures
// and the capability flags) and declares the operations a device renderer provides. There
// is one renderer per process, reached through Graphics::Instance.
//
// Calling order: Graphics::Create, Init, InitWindow (which resets the window, sets the
// resolution and registers image loading), then per frame BeginScene ... draws ...
// EndScene, Present; a mode switch or a lost device runs the window handler's reset
// sequence; at shutdown ShutdownGraphicsResources. Main thread only.
//
// The process-wide values the renderer keeps for builders and resources are in
// screen_values.h; the screen size itself is math::GetScreenMetrics.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/window/letterbox.h"
#include "engine/graphics/screenshot/screenshot_request.h"
#include "engine/graphics/builders/vertex2d.h"

namespace fonts { class Font; }
namespace gpu {
class Device;
}

namespace graphics {

class DynamicImage;
class Image;
class ImageCache;
class ImageCachePool;
class Shader;
class TheoraStream;
class WritableTexture;

// Capability and state flags, all false at construction. The device renderer sets most of
// them from the adapter's capabilities; the window handler sets the two with public setters.
struct GraphicsFlags {
    bool display16Bit = false;              // the display runs with 16-bit colour
    bool softwareVertexProcessing = false;
    bool renderTargetsDisabled = false;     // configuration or adapter switched them off
    bool verticalSync = false;
    bool noGammaCalibration = false;
    bool lowTextureMemory = false;          // render targets release their surfaces early
    bool portraitBlocked = false;           // fullscreen on a portrait desktop is refused
};

class Graphics {
public:
    // Makes the renderer implementation. The device renderer's file installs its own with
    // SetFactory, so that this layer never names it; tests install a recording renderer.
    using Factory = std::unique_ptr<Graphics> (*)();
    static void SetFactory(Factory factory);
    static Factory GetFactory();

    // A font owned by the caller. Font is the text layer's and incomplete here, so the owner
    // carries the text layer's deleter with it; NoFont() is the empty owner.
    using FontOwner = std::unique_ptr<fonts::Font, void (*)(fonts::Font*)>;
    static FontOwner NoFont();
    // Makes the fonts of CreateFont: the text module installs its own, so that this layer
    // never names a font kind. The empty owner on failure.
    using FontFactory = FontOwner (*)(const std::string& name);
    static void SetFontFactory(FontFactory factory);
    static FontFactory GetFontFactory();

    // Makes the instance with the installed factory, then registers the image formats.
    // Nothing when the instance exists; logs an error and makes none without a factory.
    static void Create();
    // The instance, or null before Create and after Destroy.
    static Graphics* Instance();
    // Deletes the instance, if any.
    static void Destroy();

    Graphics();
    virtual ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // --- Virtual operations, in slot order. "Abstract" ones have no base behaviour. ---

    // Abstract: sets up the device layer and reads adapters and capabilities.
    virtual bool Init() = 0;
    // Abstract: starts the device for a window of that back-buffer size.
    virtual bool InitWindow(uint32_t width, uint32_t height, bool fullscreen, bool reserved) = 0;
    // Abstract: registers the texture creators with the resource manager.
    virtual void RegisterImageFormats() = 0;
    // The device layer's device for code that talks to it directly; null here.
    virtual gpu::Device* GetDevice();
    // Abstract; nothing calls it and implementations answer null.
    virtual void* ReservedQuery() = 0;
    // Abstract: the best fullscreen sizes of the display.
    virtual void GetBestWideScreenRes(uint32_t& width, uint32_t& height, bool forBackBuffer) = 0;
    virtual void GetBest43ScreenRes(uint32_t& width, uint32_t& height, bool forBackBuffer) = 0;
    virtual bool Shutdown() = 0;
    virtual bool ReleaseDevice() = 0;
    // Stores the screen size and updates the process-wide screen size (math::SetScreenSize).
    // A zero size is refused (logged, false) since its reciprocals would be infinite.
    virtual bool SetResolution(uint32_t width, uint32_t height);
    virtual bool ResetWindow(uint32_t width, uint32_t height, bool fullscreen) = 0;
    // IsDeviceReady here.
    virtual bool CheckDevice();
    // Stores the window position (-1, -1 centres the window).
    virtual void SetWindowPosition(int32_t x, int32_t y);
    virtual bool BeginScene() = 0;
    // Implementations draw the letterbox (DrawLetterbox) and count the finished scene.
    virtual void EndScene() = 0;
    virtual void Clear(uint32_t colour, float depth, uint32_t stencil, bool clearTarget,
                       bool clearDepth, bool clearStencil) = 0;
    virtual bool Present() = 0;
    // A new copy of the named shader package; null here.
    virtual std::unique_ptr<Shader> CloneShaderPackage(const std::string& name);
    virtual void ReloadShaders();
    virtual void ReleaseShaders();
    // True when both font shader packages are set.
    virtual bool HasFontShaders();
    virtual void StartDirtyRect();
    // The pixel rectangle drawn since StartDirtyRect; nothing here.
    virtual void GetDirtyRect(math::Vec2& min, math::Vec2& max);
    // Always null: nothing sets the spare package.
    virtual Shader* GetSpareShader();
    virtual Shader* GetFontOutlineShader();
    virtual Shader* GetFontFillShader();
    virtual void UpdateTexelSizeParameter();
    // The pixel size of the texture last bound on stage 0.
    virtual void SetTexelSize(float width, float height);
    virtual void ResetRenderStates() = 0;
    virtual void ResetTextureStages() = 0;
    virtual void SetTexStage(uint32_t stage, TexStageKind kind, TexStageValue value) = 0;
    virtual void SetRenderState(RenderStateKind kind, uint32_t value) = 0;
    // A null image unbinds the stage.
    virtual void SetTexture(uint32_t stage, Image* image) = 0;
    virtual void SetTextureWrap(uint32_t sampler, bool wrapU, bool wrapV) = 0;
    virtual void SetTransform(TransformKind kind, const Matrix4& matrix) = 0;
    virtual void SetViewport(const Viewport& viewport) = 0;
    // Draws scale every position by the draw scale; counts follow PrimitiveKind.
    virtual void DrawVertex2D(const Vertex2D* vertices, uint32_t count, PrimitiveKind kind) = 0;
    virtual void DrawIndexVertex2D(const Vertex2D* vertices, uint32_t vertexCount,
                                   const uint16_t* indices, uint32_t indexCount,
                                   PrimitiveKind kind) = 0;
    virtual void DrawFatIndexVertex2D(const Vertex2DFat* vertices, uint32_t vertexCount,
                                      const uint16_t* indices, uint32_t indexCount,
                                      PrimitiveKind kind) = 0;
    virtual void DrawVertex3D(const Vertex3D* vertices, uint32_t count, PrimitiveKind kind) = 0;
    virtual void DrawIndexVertex3D(const Vertex3D* vertices, uint32_t vertexCount,
                                   const uint16_t* indices, uint32_t indexCount,
                                   PrimitiveKind kind) = 0;
    virtual void SetStencil(StencilFunc func, uint32_t reference, uint32_t writeMask,
                            StencilOp failOp, StencilOp passOp, StencilOp depthFailOp) = 0;
    virtual void DisableStencil() = 0;
    virtual std::string GetGraphicsInfo();  // "Unknown Graphics Info" here
    virtual std::string GetSystemInfo();    // "Unknown System Info" here
    // False here: the amount is unknown.
    virtual bool GetAvailableTextureMemory(uint32_t& megabytes);
    // Destroys the free render targets of the pool; nothing while there is no pool.
    virtual void FlushFreeRenderCaches();
    virtual bool IsDeviceReady();          // true here
    virtual bool SupportsPortraitMode();   // false here
    // True here; a device renderer answers true between BeginScene and EndScene and while
    // a render target is drawn into.
    virtual bool IsInScene();
    // The factories: each result is owned by the caller; null on failure.
    virtual Image* LoadImageFromFile(const std::string& name) = 0;
    virtual Image* CreateImageFromMemory(const uint8_t* bytes, uint32_t count) = 0;
    virtual DynamicImage* CreateDynamicImage(uint32_t width, uint32_t height,
                                             uint32_t bitsPerPixel) = 0;
    virtual FontOwner CreateFont(const std::string& name) = 0;
    virtual Image* CreateVideo(const std::string& name) = 0;
    // A writable texture of that size (texels), its texels undefined until written; null here.
    // On failure a device renderer puts the device's reason in `failure` (left as it was
    // when there is no device).
    virtual std::unique_ptr<WritableTexture> CreateWritableTexture(int32_t width, int32_t height,
                                                                   std::string& failure);
    // True unless render targets are disabled.
    virtual bool SupportsRenderTargets();
    virtual bool IsDeviceLost();            // false here
    virtual bool NeedsDeviceRecreate();     // false here
    virtual bool IsInitializingWindow();    // false here
    virtual bool IsResettingWindow();       // false here
    // Stores the flag.
    virtual void SetBilinearFiltering(bool on);
    // Before a device reset: releases what depends on the device. The base makes every
    // render target of the pool (used, then free) give its texture up; masks and dynamic
    // images add their steps.
    virtual void OnDeviceLost();
    // The last step of the window handler's reset sequence; nothing here.
    virtual void OnDeviceRestored();
    // Source alpha over inverse source alpha.
    virtual void SetDefaultBlend();
    // Clamps each value to [0, 1] and stores it; 0.5 leaves the display unchanged.
    virtual void SetGamma(float red, float green, float blue);
    virtual bool SupportsGamma();  // false here
    // The named shader package itself (not a copy); null here.
    virtual Shader* GetShaderPackage(const std::string& name);

    // --- Other operations ---

    // On: alpha test off and source alpha added to the destination. Off: SetDefaultBlend.
    void SetAdditiveBlend(bool on);

    // Asks for a screenshot of the frame being drawn, taken at the end of its scene. Replaces
    // a request still pending. The base name is ScreenshotBaseName (name); see
    // ScreenshotFlags for the flags.
    void RequestScreenshot(const std::string& name, uint32_t flags, ScreenshotRequest::Callback callback,
                           uintptr_t userData);
    // The request waiting for the end of the scene, or null.
    const ScreenshotRequest* GetPendingScreenshot() const { return m_screenshotRequest.get(); }

    // The pool of render targets (GetRenderCache), or null once render targets are off.
    ImageCachePool* GetRenderCachePool() const { return m_renderCachePool.get(); }
    // Replaces the pool, destroying the old one with its targets; null removes it. The pool
    // in place is the memory report's source of render-target figures.
    void SetRenderCachePool(std::unique_ptr<ImageCachePool> pool);

    // The video textures, registered by their own constructors and destructors; not owned.
    // A null or already listed stream is not added; removing drops the first occurrence.
    void AddVideoStream(TheoraStream* stream);
    void RemoveVideoStream(TheoraStream* stream);
    const std::vector<TheoraStream*>& GetVideoStreams() const { return m_videoStreams; }
    // The registered streams that hold an open clip.
    int32_t CountOpenVideoStreams() const;

    // --- State ---

    // The size last given to SetResolution (0 before), kept as 16-bit values.
    uint32_t GetScreenWidth() const { return m_screenWidth; }
    uint32_t GetScreenHeight() const { return m_screenHeight; }
    int32_t GetWindowX() const { return m_windowX; }
    int32_t GetWindowY() const { return m_windowY; }
    // The factor by which every drawn 2D and 3D position is multiplied, and how it relates
    // to 1.
    float GetDrawScale() const { return m_drawScale; }
    ScaleMode GetScaleMode() const { return m_scaleMode; }
    bool IsWindowed() const { return m_windowed; }
    bool GetBilinearFiltering() const { return m_bilinearFiltering; }

    // The letterbox margins in logical pixels, written by the application whenever the
    // window size or scale changes; a scene's begin copies them into the pixel offsets.
    void SetLetterboxOffset(int32_t x, int32_t y);
    int32_t GetLetterboxOffsetX() const { return m_letterboxOffsetX; }
    int32_t GetLetterboxOffsetY() const { return m_letterboxOffsetY; }
    // The window (back buffer, pixels) the margins were computed for, which the bars frame;
    // 0 x 0 (the start) is unknown, and the bars then take the margins as even.
    void SetLetterboxWindow(uint32_t width, uint32_t height) {
        m_letterboxWindowWidth = width;
        m_letterboxWindowHeight = height;
    }
    // Not owned; null restores the default black bars.
    void SetLetterboxDrawer(LetterboxDrawer* drawer) { m_letterboxDrawer = drawer; }
    LetterboxDrawer* GetLetterboxDrawer() const { return m_letterboxDrawer; }

    // 0: no hardware transform and lighting; 1: that but no pixel shaders; 3: both (the
    // value at construction).
    int32_t GetGraphicsClass() const { return m_graphicsClass; }

    float GetGammaRed() const { return m_gammaRed; }
    float GetGammaGreen() const { return m_gammaGreen; }
    float GetGammaBlue() const { return m_gammaBlue; }

    // 0 until the first SetTexelSize.
    float GetTexelWidth() const { return m_texelWidth; }
    float GetTexelHeight() const { return m_texelHeight; }

    const GraphicsFlags& GetFlags() const { return m_flags; }
    void SetRenderTargetsDisabled(bool on) { m_flags.renderTargetsDisabled = on; }
    void SetPortraitBlocked(bool on) { m_flags.portraitBlocked = on; }
    // The device renderer sets these from the display and the device; tests set them too.
    void SetDisplay16Bit(bool on) { m_flags.display16Bit = on; }
    void SetLowTextureMemory(bool on) { m_flags.lowTextureMemory = on; }

protected:
    // Hands the pending screenshot request over (null when there is none).
    std::unique_ptr<ScreenshotRequest> TakePendingScreenshot() { return std::move(m_screenshotRequest); }

    // The letterbox step of EndScene: the bars around the current screen size inside the
    // letterbox window, at the draw scale and with the pixel offsets in effect, offered to
    // the installed drawer first, otherwise drawn as opaque black triangles from the
    // scratch vertices with stage 0 unbound. Nothing at all when there is no bar.
    void DrawLetterbox();
    // Stores the draw scale and the scale mode that goes with it.
    void SetDrawScale(float scale);

    std::vector<TheoraStream*> m_videoStreams;
    std::unique_ptr<ImageCachePool> m_renderCachePool;
    uint16_t m_screenWidth = 0;
    uint16_t m_screenHeight = 0;
    int32_t m_windowX = -1;
    int32_t m_windowY = -1;
    float m_drawScale = 1.0f;
    bool m_windowed = true;
    bool m_bilinearFiltering = false;
    int32_t m_letterboxOffsetX = 0;
    int32_t m_letterboxOffsetY = 0;
    uint32_t m_letterboxWindowWidth = 0;
    uint32_t m_letterboxWindowHeight = 0;
    std::unique_ptr<ScreenshotRequest> m_screenshotRequest;
    int32_t m_graphicsClass = 3;
    ScaleMode m_scaleMode = kScaleModeNone;
    LetterboxDrawer* m_letterboxDrawer = nullptr;
    float m_gammaRed = 0.5f;
    float m_gammaGreen = 0.5f;
    float m_gammaBlue = 0.5f;
    GraphicsFlags m_flags;
    float m_texelWidth = 0.0f;
    float m_texelHeight = 0.0f;
    // Packages of the renderer's shader map, not owned; set by ReloadShaders.
    Shader* m_spareShader = nullptr;
    Shader* m_fontOutlineShader = nullptr;
    Shader* m_fontFillShader = nullptr;
};

// At application shutdown: destroys the render targets of the pool (used, then free) and the
// pool, shuts the renderer down and deletes it. Nothing without a renderer.
void ShutdownGraphicsResources();

// A render target of the renderer's pool for a request (ImageCachePool::Get; file,
// function and line only label it), or null without a renderer or a pool.
ImageCache* GetRenderCache(uint32_t width, uint32_t height, uint32_t bitsPerPixel, const std::string& file,
                           const std::string& function, int32_t line);
// Gives a target back to the pool, which drops its memory copy and, with low texture
// memory, its texture. Nothing for null, without a renderer or without a pool.
void ReleaseRenderCache(ImageCache* target);
// Destroys a target of the pool instead of giving it back (a large one not needed again
// soon). Nothing for null, without a renderer or without a pool.
void DestroyRenderCache(ImageCache* target);

}  // namespace graphics
