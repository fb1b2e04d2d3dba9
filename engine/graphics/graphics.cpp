/*
 * Holds the one renderer of the process and the state that does not depend on a particular device.
 * SetFactory must come before Create, which builds the instance that the free functions at the end
 * look up; ShutdownGraphicsResources takes it down again, targets first. Many methods here do
 * nothing or give a fixed answer, while blending, letterbox and scale work through the renderer's
 * draw calls and stored values. The render cache pool also feeds the resource statistics through a
 * callback that must not outlive it.
 */
#include "engine/graphics/graphics.h"

#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/res/memory_sources.h"
#include "engine/graphics/images/writable_texture.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/targets/image_cache.h"

namespace graphics {

namespace {
Graphics::Factory g_factory = nullptr;
Graphics::FontFactory g_fontFactory = nullptr;
std::unique_ptr<Graphics> g_instance;
}  // namespace

void Graphics::SetFactory(Factory factory) { g_factory = factory; }

Graphics::Factory Graphics::GetFactory() { return g_factory; }

void Graphics::SetFontFactory(FontFactory factory) { g_fontFactory = factory; }

// The empty deleter makes an owner of no font that does nothing when it goes.
Graphics::FontOwner Graphics::NoFont() { return FontOwner(nullptr, [](fonts::Font*) {}); }

Graphics::FontFactory Graphics::GetFontFactory() { return g_fontFactory; }

void Graphics::Create() {
    // A second call keeps the existing renderer; a failed one leaves none, so Create can be called
    // again.
    if (g_instance) return;
    if (!g_factory) {
        LOG_ERROR << "No renderer implementation is installed: the renderer cannot be created";
        return;
    }
    g_instance = g_factory();
    // Called after g_instance is set, so code reached from here can already use Instance.
    if (g_instance) g_instance->RegisterImageFormats();
}

Graphics* Graphics::Instance() { return g_instance.get(); }

void Graphics::Destroy() { g_instance.reset(); }

Graphics::Graphics() = default;

Graphics::~Graphics() {
    // The statistics callback captured the raw pool pointer, so it is replaced before the pool
    // member is destroyed.
    if (m_renderCachePool) res::SetRenderTargetStats({});
}

gpu::Device* Graphics::GetDevice() { return nullptr; }

bool Graphics::SetResolution(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) {
        LOG_ERROR << "Refusing a screen size of " << width << " x " << height;
        return false;
    }
    m_screenWidth = static_cast<uint16_t>(width);
    m_screenHeight = static_cast<uint16_t>(height);
    math::SetScreenSize(static_cast<float>(width), static_cast<float>(height));
    return true;
}

bool Graphics::CheckDevice() { return IsDeviceReady(); }

void Graphics::SetWindowPosition(int32_t x, int32_t y) {
    m_windowX = x;
    m_windowY = y;
}

std::unique_ptr<Shader> Graphics::CloneShaderPackage(const std::string& name) { return nullptr; }

std::unique_ptr<WritableTexture> Graphics::CreateWritableTexture(int32_t width, int32_t height,
                                                                 std::string& failure) {
    return nullptr;
}

void Graphics::ReloadShaders() {}

void Graphics::ReleaseShaders() {}

bool Graphics::HasFontShaders() { return m_fontOutlineShader && m_fontFillShader; }

void Graphics::StartDirtyRect() {}

void Graphics::GetDirtyRect(math::Vec2& min, math::Vec2& max) {}

Shader* Graphics::GetSpareShader() { return m_spareShader; }

Shader* Graphics::GetFontOutlineShader() { return m_fontOutlineShader; }

Shader* Graphics::GetFontFillShader() { return m_fontFillShader; }

void Graphics::UpdateTexelSizeParameter() {}

void Graphics::SetTexelSize(float width, float height) {
    m_texelWidth = width;
    m_texelHeight = height;
}

std::string Graphics::GetGraphicsInfo() { return "Unknown Graphics Info"; }

std::string Graphics::GetSystemInfo() { return "Unknown System Info"; }

bool Graphics::GetAvailableTextureMemory(uint32_t& megabytes) { return false; }

void Graphics::FlushFreeRenderCaches() {
    if (m_renderCachePool) m_renderCachePool->FlushFree();
}

bool Graphics::IsDeviceReady() { return true; }

bool Graphics::SupportsPortraitMode() { return false; }

bool Graphics::IsInScene() { return true; }

bool Graphics::SupportsRenderTargets() { return !m_flags.renderTargetsDisabled; }

bool Graphics::IsDeviceLost() { return false; }

bool Graphics::NeedsDeviceRecreate() { return false; }

bool Graphics::IsInitializingWindow() { return false; }

bool Graphics::IsResettingWindow() { return false; }

void Graphics::SetBilinearFiltering(bool on) { m_bilinearFiltering = on; }

void Graphics::OnDeviceLost() {
    // A DX9ImageCache keeps its size when its surface is released and makes the texture again at
    // the next BeginRender.
    if (m_renderCachePool) m_renderCachePool->ReleaseSurfaces();
}

void Graphics::OnDeviceRestored() {}

void Graphics::SetDefaultBlend() {
    // Mixes by source alpha: at alpha 0.25 the result is a quarter source and three quarters of
    // what was there.
    SetRenderState(kRenderStateSrcBlend, kBlendSrcAlpha);
    SetRenderState(kRenderStateDestBlend, kBlendInvSrcAlpha);
}

void Graphics::SetGamma(float red, float green, float blue) {
    // Values are held to the [0, 1] that BuildGammaChannel expects, so 1.4 becomes 1.
    m_gammaRed = std::clamp(red, 0.0f, 1.0f);
    m_gammaGreen = std::clamp(green, 0.0f, 1.0f);
    m_gammaBlue = std::clamp(blue, 0.0f, 1.0f);
}

bool Graphics::SupportsGamma() { return false; }

Shader* Graphics::GetShaderPackage(const std::string& name) { return nullptr; }

void Graphics::SetAdditiveBlend(bool on) {
    if (!on) {
        SetDefaultBlend();
        return;
    }
    SetRenderState(kRenderStateAlphaTest, 0);
    SetRenderState(kRenderStateSrcBlend, kBlendSrcAlpha);
    // The destination is kept whole, so source times alpha is added on top and overlaps grow
    // brighter.
    SetRenderState(kRenderStateDestBlend, kBlendOne);
}

void Graphics::RequestScreenshot(const std::string& name, uint32_t flags, ScreenshotRequest::Callback callback,
                                 uintptr_t userData) {
    auto request = std::make_unique<ScreenshotRequest>();
    request->baseName = ScreenshotBaseName(name);
    request->flags = flags;
    request->callback = callback;
    request->userData = userData;
    // There is room for one request, so a newer one replaces one that is still waiting, and the
    // earlier callback is dropped with it.
    m_screenshotRequest = std::move(request);
}

void Graphics::SetRenderCachePool(std::unique_ptr<ImageCachePool> pool) {
    m_renderCachePool = std::move(pool);
    // Taken after the move, since the parameter is empty from then on; the callback below holds
    // this pointer and must be replaced whenever the pool changes.
    ImageCachePool* current = m_renderCachePool.get();
    if (!current) {
        res::SetRenderTargetStats({});
        return;
    }
    res::SetRenderTargetStats([current]() { return current->Stats(); });
}

void Graphics::AddVideoStream(TheoraStream* stream) {
    if (!stream) return;
    // A stream is listed once, so one RemoveVideoStream is enough. The list holds the bare
    // pointer, so a stream must be removed before it is destroyed.
    if (std::find(m_videoStreams.begin(), m_videoStreams.end(), stream) != m_videoStreams.end()) {
        return;
    }
    m_videoStreams.push_back(stream);
}

void Graphics::RemoveVideoStream(TheoraStream* stream) {
    auto it = std::find(m_videoStreams.begin(), m_videoStreams.end(), stream);
    if (stream && it != m_videoStreams.end()) m_videoStreams.erase(it);
}

void Graphics::SetLetterboxOffset(int32_t x, int32_t y) {
    m_letterboxOffsetX = x;
    m_letterboxOffsetY = y;
}

void Graphics::DrawLetterbox() {
    // The bars frame the logical screen inside the window the margins were computed for,
    // which is larger than the screen size once a logical size or the screen scaler is in
    // use.
    LetterboxFrame frame;
    frame.screenWidth = m_screenWidth;
    frame.screenHeight = m_screenHeight;
    frame.windowWidth = m_letterboxWindowWidth;
    frame.windowHeight = m_letterboxWindowHeight;
    frame.drawScale = m_drawScale;
    frame.offsetX = GetPixelOffsets().x;
    frame.offsetY = GetPixelOffsets().y;
    const LetterboxBars bars = ComputeLetterboxBars(frame);
    if (!bars.Any()) return;
    // The drawer is offered the bars first and draws them if it accepts; otherwise they are drawn
    // below as untextured triangles.
    if (m_letterboxDrawer &&
        m_letterboxDrawer->OfferBars(bars.left, bars.right, bars.top, bars.bottom)) {
        m_letterboxDrawer->DrawBars();
        return;
    }
    Vertex2D* vertices = GetScratchVertices();
    const uint32_t count = BuildLetterboxVertices(bars, vertices);
    SetTexture(0, nullptr);
    DrawVertex2D(vertices, count, kPrimitiveTriangleList);
}

void Graphics::SetDrawScale(float scale) {
    m_drawScale = scale;
    // An exact comparison: 0.999 already counts as shrinking, and 1.25 as growing.
    if (scale == 1.0f) {
        m_scaleMode = kScaleModeNone;
    } else {
        m_scaleMode = scale < 1.0f ? kScaleModeShrink : kScaleModeGrow;
    }
}

void ShutdownGraphicsResources() {
    Graphics* graphics = Graphics::Instance();
    if (!graphics) return;
    if (ImageCachePool* pool = graphics->GetRenderCachePool()) {
        // Targets go while the renderer still exists, because a DX9ImageCache holds a reference to
        // it and its texture comes from the device. Clearing the pool also drops the statistics
        // callback before Shutdown.
        pool->DestroyAll();
        graphics->SetRenderCachePool(nullptr);
    }
    graphics->Shutdown();
    Graphics::Destroy();
}

ImageCache* GetRenderCache(uint32_t width, uint32_t height, uint32_t bitsPerPixel, const std::string& file,
                           const std::string& function, int32_t line) {
    Graphics* graphics = Graphics::Instance();
    ImageCachePool* pool = graphics ? graphics->GetRenderCachePool() : nullptr;
    // Callers must expect null: there may be no renderer yet, or one without a pool.
    return pool ? pool->Get(width, height, bitsPerPixel, file, function, line) : nullptr;
}

void DestroyRenderCache(ImageCache* target) {
    Graphics* graphics = Graphics::Instance();
    ImageCachePool* pool = graphics ? graphics->GetRenderCachePool() : nullptr;
    if (target && pool) pool->Destroy(target);
}

void ReleaseRenderCache(ImageCache* target) {
    Graphics* graphics = Graphics::Instance();
    ImageCachePool* pool = graphics ? graphics->GetRenderCachePool() : nullptr;
    if (!target || !pool) return;
    // The lowTextureMemory flag is read at each release, so a change takes effect from the next
    // one.
    pool->Release(target, graphics->GetFlags().lowTextureMemory);
}

}  // namespace graphics
