/*
 * Keeps a texture that can be drawn into, read back, edited, saved and rebuilt after its surface
 * was released. Create fixes size and format, BeginRender switches the device, viewport and pixel
 * offsets to the texture, and EndRender puts them back and marks the contents as valid. Pixel
 * access goes through LockTexture, and CopyRows moves rows between the locked pitch and tightly
 * packed memory. A memory copy, made by CopyToMemory or taken over by CopyFrom, outlives the
 * texture and lets RestoreBuffer refill a new one of the same size and pixel size.
 */
#include "engine/graphics/dx9/targets/dx9_image_cache.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/dx9/device/dx9_error_text.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/targets/blur_image.h"
#include "platform/image/image_codec.h"

namespace graphics {

namespace {

uint32_t g_constructed = 0;

// The texture format of a bits-per-pixel request, and its number in the renderer's logs.
gpu::Format FormatForBits(uint32_t bitsPerPixel) {
    switch (bitsPerPixel) {
        case 24: return gpu::Format::R8G8B8;
        case 16: return gpu::Format::R5G6B5;
        case 8: return gpu::Format::A8;
        // 32 lands here, and so does any other unlisted request, which is why the methods that
        // handle pixels as uint32_t test for 32 bits themselves.
        default: return gpu::Format::A8R8G8B8;
    }
}

int32_t FormatCacheNumber(gpu::Format format) {
    switch (format) {
        case gpu::Format::R8G8B8: return 20;
        case gpu::Format::A8R8G8B8: return 21;
        case gpu::Format::X8R8G8B8: return 22;
        case gpu::Format::R5G6B5: return 23;
        case gpu::Format::A8: return 28;
        default: return 0;
    }
}

// Copies `rows` rows of `rowBytes` bytes between memory with different row pitches.
void CopyRows(uint8_t* to, size_t toPitch, const uint8_t* from, size_t fromPitch, size_t rowBytes, uint32_t rows) {
    // Row by row, since a locked pitch can be larger than the row's own bytes: 100 pixels of 4
    // bytes are 400 bytes, while the pitch may be 512.
    for (uint32_t y = 0; y < rows; ++y) std::memcpy(to + y * toPitch, from + y * fromPitch, rowBytes);
}

}  // namespace

DX9ImageCache::DX9ImageCache(Dx9Graphics& renderer) : m_renderer(renderer) { ++g_constructed; }

DX9ImageCache::~DX9ImageCache() {
    // A target destroyed while drawn into must not leave the renderer believing it still is.
    // The renderer itself may be going (its pool goes last), so it is not asked anything:
    // the device goes back to the back buffer by itself when the texture goes.
    if (m_rendering) {
        SetDrawingIntoCache(false);
        SetPixelOffsets(m_savedOffsets.x, m_savedOffsets.y);
    }
}

uint32_t DX9ImageCache::GetConstructedCount() { return g_constructed; }

bool DX9ImageCache::Create(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    m_uvExtent = math::Vec2(1.0f, 1.0f);
    m_renderScale = 1.0f;
    m_contentsValid = false;
    // The request is stored before anything can fail, so a later Recreate has a size and depth to
    // work from.
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bitsPerPixel;
    m_texture.reset();
    m_format = FormatForBits(bitsPerPixel);

    img::TextureLimits limits;
    limits.maxWidth = m_renderer.GetMaxTextureWidth();
    limits.maxHeight = m_renderer.GetMaxTextureHeight();
    limits.squareOnly = m_renderer.IsSquareTexturesOnly();
    uint32_t checkedWidth = width;
    uint32_t checkedHeight = height;
    img::Format checkedFormat = m_format;
    if (!img::CheckTextureRequirements(checkedWidth, checkedHeight, checkedFormat, limits)) {
        LOG_ERROR << "unable to check texture requirements for render to texture " << width << ", " << height;
        return false;
    }
    // Takes over the size the check settled on, so viewport, copies and texel size all work with
    // the texture's real dimensions.
    m_width = checkedWidth;
    m_height = checkedHeight;

    gpu::TextureDesc desc;
    desc.width = static_cast<int32_t>(m_width);
    desc.height = static_cast<int32_t>(m_height);
    desc.levels = 1;
    desc.format = m_format;
    desc.usage = gpu::TextureUsage::RenderTarget;
    desc.depthStencil = m_depthStencil;
    // Stays in place when there is no device, so the warning below still has an error to print.
    gpu::Result result = gpu::kInvalidCall;
    gpu::Device* device = m_renderer.GetDevice();
    if (device) m_texture = device->CreateTexture(desc, &result);
    if (!m_texture) {
        LOG_WARNING << "unable to create render target number " << g_constructed << ". [" << m_width << "x" << m_height
                    << " format: " << FormatCacheNumber(m_format) << "] with error : " << DxErrorText(result);
        return false;
    }
    return true;
}

void DX9ImageCache::Clear(uint32_t colour) {
    // The device clears whatever it is drawing into at the moment, so a call outside BeginRender
    // and EndRender must not reach it.
    if (!m_rendering || !m_texture || !IsDrawingIntoCache()) return;
    gpu::Device* device = m_renderer.GetDevice();
    if (device) device->Clear(gpu::kClearTarget, colour, 0.0f, 0);
}

bool DX9ImageCache::BeginRender() {
    if (!m_renderer.CanDrawNow()) return false;
    ++m_beginCount;
    if (!m_texture && !Recreate()) return false;
    gpu::Device* device = m_renderer.GetDevice();
    if (!device) return false;

    // Drawing covers the logical screen, as far as the back buffer and the target reach.
    gpu::Viewport viewport;
    // With a 1024 wide screen, a 1280 wide back buffer and a 512 wide target the viewport is 512
    // wide.
    viewport.width = static_cast<int32_t>(
        std::min({m_renderer.GetScreenWidth(), m_renderer.GetBackBufferWidth(), m_width}));
    viewport.height = static_cast<int32_t>(
        std::min({m_renderer.GetScreenHeight(), m_renderer.GetBackBufferHeight(), m_height}));
    // A draw scale of 1.5 is held to 1, while 0.5 is kept and halves the coordinates that
    // GetScaledUV returns.
    m_renderScale = std::min(m_renderer.GetDrawScale(), 1.0f);

    m_renderer.ResetRenderStates();
    // Read before the target is switched, so FinishRendering can put back the viewport that was in
    // use outside this pass.
    m_savedViewport = device->GetViewport();
    const gpu::Result result = device->SetRenderTarget(m_texture.get());
    // On failure m_rendering is not set and the offsets are not changed, so a following EndRender
    // skips FinishRendering and restores nothing stale.
    if (!gpu::Succeeded(result)) {
        LOG_ERROR << "Unable to render into the render target [" << m_width << "x" << m_height
                  << "] DX Error: " << DxErrorText(result);
        return false;
    }
    if (viewport.width > 0 && viewport.height > 0) device->SetViewport(viewport);
    // Drawing into the target is not shifted by the letterbox.
    m_savedOffsets = GetPixelOffsets();
    SetPixelOffsets(0, 0);
    SetDrawingIntoCache(true);
    m_rendering = true;
    return true;
}

void DX9ImageCache::EndRender() {
    SetDrawingIntoCache(false);
    if (m_texture) ImageCache::EndRender();
    // Without a successful BeginRender the saved viewport and offsets do not belong to this pass
    // and must not be applied.
    if (!m_rendering) return;
    // Only a target that was really drawn into holds what its user drew.
    if (m_texture) m_contentsValid = true;
    FinishRendering();
}

// Back to the back buffer and the viewport in place before, and the letterbox offsets.
void DX9ImageCache::FinishRendering() {
    // The flags and offsets are reset before the device is asked for, so they are right even when
    // it is gone.
    m_rendering = false;
    SetDrawingIntoCache(false);
    SetPixelOffsets(m_savedOffsets.x, m_savedOffsets.y);
    gpu::Device* device = m_renderer.GetDevice();
    if (!device) return;
    device->SetRenderTarget(nullptr);
    device->SetViewport(m_savedViewport);
}

// Size, bit depth and the memory copy stay, which is what Recreate and RestoreBuffer need to bring
// the target back.
void DX9ImageCache::ReleaseSurface() {
    m_texture.reset();
    m_contentsValid = false;
}

bool DX9ImageCache::Recreate() {
    LOG_INIT << "recreating render target " << m_width << "x" << m_height;
    // Create resets the UV extent to 1 x 1, so the value set for this target is carried across,
    // also when creation fails.
    const math::Vec2 extent = m_uvExtent;
    const bool created = Create(m_width, m_height, m_bitsPerPixel);
    m_uvExtent = extent;
    return created;
}

bool DX9ImageCache::LockTexture(uint32_t flags, gpu::LockedRect& locked, gpu::Result& result) {
    result = gpu::kInvalidCall;
    if (!m_texture) return false;
    // Draws still waiting in the batch may read or fill this texture, so they must reach the
    // device before its memory is touched. After a true return the caller must unlock level 0.
    m_renderer.FlushBatch();
    result = m_texture->Lock(0, flags, locked);
    return gpu::Succeeded(result);
}

bool DX9ImageCache::CopyToMemory() {
    if (!m_contentsValid || m_width == 0 || m_height == 0) return false;
    gpu::LockedRect locked;
    gpu::Result result;
    if (!LockTexture(gpu::kLockReadOnly, locked, result)) return false;
    // Room for 4 bytes a pixel whatever the format, matching GetMemoryUsage, though rows are
    // packed at the real pixel size: a 256 x 256 target of 16 bits gets 262144 bytes and fills the
    // first 131072.
    const size_t size = size_t(m_width) * m_height * 4;
    if (m_memoryCopy.size() != size) m_memoryCopy.assign(size, 0);
    m_copyWidth = m_width;
    m_copyHeight = m_height;
    m_copyBytesPerPixel = static_cast<int32_t>(gpu::BytesPerPixel(m_format));
    const size_t rowBytes = size_t(m_width) * static_cast<size_t>(m_copyBytesPerPixel);
    CopyRows(m_memoryCopy.data(), rowBytes, locked.bits, static_cast<size_t>(locked.pitch), rowBytes, m_height);
    m_texture->Unlock(0);
    return true;
}

bool DX9ImageCache::RestoreBuffer() {
    if (m_memoryCopy.empty()) return false;
    LOG_COMMENT << "Beginning restore...";
    if (m_renderer.IsDeviceLost()) return false;
    if (!m_texture && (!Recreate() || !m_texture)) return false;
    // The copy is laid out for one width, height and pixel size; with any other the row copy below
    // would read from wrong offsets or past its end.
    if (m_copyWidth != m_width || m_copyHeight != m_height || m_copyBytesPerPixel != static_cast<int32_t>(gpu::BytesPerPixel(m_format))) {
        return false;
    }
    gpu::LockedRect locked;
    gpu::Result result;
    if (!LockTexture(gpu::kLockDiscard, locked, result)) return false;
    LOG_COMMENT << "Copied to memory...";
    const size_t rowBytes = size_t(m_width) * static_cast<size_t>(m_copyBytesPerPixel);
    CopyRows(locked.bits, static_cast<size_t>(locked.pitch), m_memoryCopy.data(), rowBytes, rowBytes, m_height);
    if (!gpu::Succeeded(m_texture->Unlock(0))) return false;
    // Set after the unlock succeeded, so a failed upload is not what marks the contents as valid.
    m_contentsValid = true;
    return true;
}

void DX9ImageCache::FreeMemoryCopy() {
    m_memoryCopy.clear();
    // clear alone would keep the capacity; the zeroed dimensions also take the copy out of
    // GetMemoryUsage.
    m_memoryCopy.shrink_to_fit();
    m_copyWidth = m_copyHeight = 0;
    m_copyBytesPerPixel = 0;
}

void DX9ImageCache::CopyFrom(ImageCache& other) {
    // The own copy goes first, so when the other target is of a different kind or has nothing
    // valid to copy, this one ends up without a copy.
    FreeMemoryCopy();
    auto* source = dynamic_cast<DX9ImageCache*>(&other);
    if (!source || source == this) return;
    if (!source->HasMemoryCopy()) source->CopyToMemory();
    if (!source->HasMemoryCopy()) return;
    m_memoryCopy = source->m_memoryCopy;
    m_copyWidth = source->m_copyWidth;
    m_copyHeight = source->m_copyHeight;
    m_copyBytesPerPixel = source->m_copyBytesPerPixel;
    // The copy is kept even when this fails, for example on a size mismatch or a lost device, so a
    // later RestoreBuffer can try again.
    RestoreBuffer();
}

bool DX9ImageCache::FromBackBuffer() {
    if (m_renderer.IsDeviceLost()) {
        LOG_ERROR << "Backbuffer is invalid";
        return false;
    }
    if (!m_texture) {
        LOG_ERROR << "Invalid target for image cache to copy backbuffer";
        return false;
    }
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    if (static_cast<float>(m_width) < screen.width || static_cast<float>(m_height) < screen.height ||
        m_bitsPerPixel != 32) {
        LOG_ERROR << "Target image cache to copy backbuffer is of insufficient size";
        return false;
    }
    gpu::Device* device = m_renderer.GetDevice();
    if (!device) {
        LOG_ERROR << "Unable to grab backbuffer";
        return false;
    }
    const gpu::PresentParams& params = device->GetPresentParams();
    bool copied = false;
    if (params.backBufferWidth == static_cast<int32_t>(m_width) &&
        params.backBufferHeight == static_cast<int32_t>(m_height)) {
        copied = gpu::Succeeded(device->CopyBackBuffer(*m_texture));
    } else {
        copied = CopyBackBufferScaled(*device);
    }
    if (!copied) {
        LOG_ERROR << "Unable to copy backbuffer";
        return false;
    }
    return true;
}

// The back buffer unscaled at the top left of the target, through memory.
bool DX9ImageCache::CopyBackBufferScaled(gpu::Device& device) {
    const gpu::PresentParams& params = device.GetPresentParams();
    if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0) return false;
    img::Picture back(static_cast<uint32_t>(params.backBufferWidth), static_cast<uint32_t>(params.backBufferHeight),
                      img::Format::A8R8G8B8);
    if (!gpu::Succeeded(device.ReadBackBuffer(back.pixels.data(), static_cast<int32_t>(back.Pitch())))) return false;
    // The result has the target's size, so its pitch is the full row to copy; this relies on the
    // 32-bit test in FromBackBuffer.
    const img::Picture placed = img::Resize(back, m_width, m_height, img::Filter::None);
    gpu::LockedRect locked;
    gpu::Result result;
    if (!LockTexture(gpu::kLockDiscard, locked, result)) return false;
    CopyRows(locked.bits, static_cast<size_t>(locked.pitch), placed.pixels.data(), placed.Pitch(), placed.Pitch(),
             m_height);
    return gpu::Succeeded(m_texture->Unlock(0));
}

std::unique_ptr<uint32_t[]> DX9ImageCache::ReadPixels() {
    if (m_bitsPerPixel != 32) return nullptr;
    gpu::LockedRect locked;
    gpu::Result result;
    if (!LockTexture(gpu::kLockReadOnly, locked, result)) return nullptr;
    // Tightly packed, so pixel (x, y) is at y * width + x whatever the texture's pitch.
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[size_t(m_width) * m_height]);
    const size_t rowBytes = size_t(m_width) * 4;
    CopyRows(reinterpret_cast<uint8_t*>(pixels.get()), rowBytes, locked.bits, static_cast<size_t>(locked.pitch),
             rowBytes, m_height);
    m_texture->Unlock(0);
    return pixels;
}

void DX9ImageCache::Blur(const int32_t* weights, uint32_t windowWidth, uint32_t windowHeight, int32_t divisor) {
    vfx::BlurImage(this, weights, windowWidth, windowHeight, divisor, nullptr);
}

void DX9ImageCache::EditPixels(PixelEditor editor, void* userData) {
    if (m_bitsPerPixel != 32 || !editor) return;
    gpu::LockedRect locked;
    gpu::Result result;
    // No read-only or discard flag, because the pixels are both read and written back.
    if (!LockTexture(0, locked, result)) return;
    std::vector<uint32_t> pixels(size_t(m_width) * m_height);
    const size_t rowBytes = size_t(m_width) * 4;
    CopyRows(reinterpret_cast<uint8_t*>(pixels.data()), rowBytes, locked.bits, static_cast<size_t>(locked.pitch),
             rowBytes, m_height);
    editor(pixels.data(), m_width, m_height, userData);
    CopyRows(locked.bits, static_cast<size_t>(locked.pitch), reinterpret_cast<const uint8_t*>(pixels.data()),
             rowBytes, rowBytes, m_height);
    m_texture->Unlock(0);
}

void DX9ImageCache::Bind(uint32_t stage) {
    if (!m_texture) return;
    m_renderer.BindTexture(stage, m_texture.get());
    m_renderer.SetTexelSize(static_cast<float>(m_width), static_cast<float>(m_height));
}

math::Vec2 DX9ImageCache::GetScaledUV(const math::Vec2& uv) const {
    // A uv of 1 with extent 1 and render scale 0.5 gives 0.5, the edge of the part that was drawn.
    return math::Vec2(uv.x * m_uvExtent.x * m_renderScale, uv.y * m_uvExtent.y * m_renderScale);
}

uint32_t DX9ImageCache::GetMemoryUsage() const {
    const uint32_t texture = m_texture ? ImageCache::GetMemoryUsage() : 0;
    return texture + m_copyWidth * m_copyHeight * 4;
}

bool DX9ImageCache::SaveToFile(const std::string& path, const std::string& extension) {
    if (!m_texture) {
        LOG_ERROR << "Invalid image cache texture, cannot save file " << path;
        return false;
    }
    gpu::LockedRect locked;
    gpu::Result result;
    if (!LockTexture(gpu::kLockReadOnly, locked, result)) {
        LOG_ERROR << "Failed to save surface to file " << path << " because " << DxErrorText(result);
        return false;
    }
    // Copied out first, so that the texture is unlocked before the encoding and writing start.
    img::Picture picture(m_width, m_height, m_format);
    CopyRows(picture.pixels.data(), picture.Pitch(), locked.bits, static_cast<size_t>(locked.pitch), picture.Pitch(),
             m_height);
    m_texture->Unlock(0);
    const img::Status status = img::SaveImageFile(path, {picture}, img::FileFormatForExtension(extension));
    if (status != img::Status::Ok) {
        LOG_ERROR << "Failed to save surface to file " << path << " because " << img::StatusText(status);
        return false;
    }
    return true;
}

std::unique_ptr<ImageCache> DX9CachePool::NewCache(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                                   const std::string& file, const std::string& function,
                                                   int32_t line) {
    // The new target has no texture yet; size and bit depth reach it through Create, and the
    // arguments here are not used.
    return std::make_unique<DX9ImageCache>(m_renderer);
}

}  // namespace graphics
