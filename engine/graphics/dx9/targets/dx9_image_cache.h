#pragma once
// DX9ImageCache: a render target of the device renderer, a render-target texture of the
// graphics device (its own framebuffer, no depth or stencil). DX9CachePool: the pool the
// device renderer owns, which makes these.
//
// Drawing into a target goes to its texture between BeginRender and EndRender, with the
// letterbox offsets switched off and the draw scale held to at most 1 (GetScaledUV
// compensates a smaller scale); EndRender goes back to the back buffer. The target's size
// is the device's answer to the request (render targets are made in powers of two: 300 x
// 200 becomes 512 x 256).
//
// Pixel access (ReadPixels, EditPixels, CopyToMemory, SaveToFile) first sends the
// renderer's pending draws, so it sees everything drawn so far.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/window/screen_values.h"
#include "engine/graphics/targets/image_cache.h"
#include "platform/gpu/gpu_device.h"

namespace graphics {

class Dx9Graphics;

class DX9ImageCache : public ImageCache {
public:
    // Uses the renderer's device; the renderer must outlive the target's use (its pool
    // goes with it).
    explicit DX9ImageCache(Dx9Graphics& renderer);
    ~DX9ImageCache() override;

    bool Create(uint32_t width, uint32_t height, uint32_t bitsPerPixel) override;
    // Only while this target is being drawn into: clears it (no depth, no stencil).
    void Clear(uint32_t colour) override;
    // False while the renderer cannot draw, or when a released texture cannot be made again.
    bool BeginRender() override;
    void EndRender() override;
    void ReleaseSurface() override;
    // Logs "recreating render target WxH" and creates the texture at the stored size.
    bool Recreate() override;
    // Only for contents that are valid.
    bool CopyToMemory() override;
    // False without a memory copy, while the device is lost, or when the copy's size (or
    // pixel size) differs from the target's.
    bool RestoreBuffer() override;
    void FreeMemoryCopy() override;
    // Takes the other target's memory copy (asking it to make one) and restores it here.
    void CopyFrom(ImageCache& other) override;
    // Needs a 32-bit target at least as large as the logical screen. A back buffer of the
    // target's size is copied as it is; any other sits at the top left, cut off where it
    // does not fit, the rest transparent black.
    bool FromBackBuffer() override;
    // 32-bit targets only.
    std::unique_ptr<uint32_t[]> ReadPixels() override;
    void Blur(const int32_t* weights, uint32_t windowWidth, uint32_t windowHeight, int32_t divisor) override;
    // 32-bit targets and a callback only.
    void EditPixels(PixelEditor editor, void* userData) override;
    // Also makes the target's size the renderer's texel size.
    void Bind(uint32_t stage) override;
    // uv x UV extent x render scale.
    math::Vec2 GetScaledUV(const math::Vec2& uv) const override;
    // The texture's bytes while it exists, plus the memory copy's (4 bytes a pixel).
    uint32_t GetMemoryUsage() const override;
    // "tga", "jpg", "dds" and "bmp" save as themselves, anything else as PNG.
    bool SaveToFile(const std::string& path, const std::string& extension) override;

    // The device texture; null while released.
    gpu::Texture* GetTexture() const { return m_texture.get(); }
    // The draw scale in effect at the last BeginRender, at most 1; 1 at creation.
    float GetRenderScale() const { return m_renderScale; }
    bool HasMemoryCopy() const { return !m_memoryCopy.empty(); }
    // How many targets were ever constructed in this process.
    static uint32_t GetConstructedCount();

private:
    // Locks level 0 after sending the renderer's pending draws; false on failure.
    bool LockTexture(uint32_t flags, gpu::LockedRect& locked, gpu::Result& result);
    bool CopyBackBufferScaled(gpu::Device& device);
    void FinishRendering();

    Dx9Graphics& m_renderer;
    std::unique_ptr<gpu::Texture> m_texture;
    gpu::Format m_format = gpu::Format::A8R8G8B8;
    float m_renderScale = 1.0f;
    bool m_rendering = false;
    PixelOffsets m_savedOffsets;
    gpu::Viewport m_savedViewport;
    // Rows of width x bytes-per-pixel bytes, in the target's format.
    std::vector<uint8_t> m_memoryCopy;
    uint32_t m_copyWidth = 0;
    uint32_t m_copyHeight = 0;
    int32_t m_copyBytesPerPixel = 0;
};

class DX9CachePool : public ImageCachePool {
public:
    explicit DX9CachePool(Dx9Graphics& renderer) : m_renderer(renderer) {}

    std::unique_ptr<ImageCache> NewCache(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                         const std::string& file, const std::string& function,
                                         int32_t line) override;

private:
    Dx9Graphics& m_renderer;
};

}  // namespace graphics
