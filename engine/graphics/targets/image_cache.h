#pragma once
// Off-screen render targets and the renderer's pool of them.
//
// ImageCache is one render target: a texture that can be drawn into (BeginRender ...
// EndRender) and then bound, read back, copied or saved. ImageCachePool hands targets out by
// size and takes them back: creating and destroying targets is slow and fragments video
// memory, so a returned target waits in the free list for the next request it fits. Callers
// reach the pool through the renderer (GetRenderCache and ReleaseRenderCache, graphics.h);
// the device renderer's targets are DX9ImageCache (dx9/targets/dx9_image_cache.h).
//
// A target's pixels survive a device loss only through CopyToMemory before and
// RestoreBuffer after. Main thread only; drawing into targets is never nested.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/core/res/memory_sources.h"

namespace graphics {

class ImageCache {
public:
    // What EditPixels hands its callback: the target's pixels as ARGB words, row after
    // row, top row first, with nothing between rows.
    using PixelEditor = void (*)(uint32_t* pixels, uint32_t width, uint32_t height, void* userData);

    ImageCache();
    virtual ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // --- Operations a device form provides; the base answers as noted. ---

    // Makes the target for a request of that size and bits per pixel (32, 24, 16 or 8).
    // The device may enlarge the size; the target keeps what the device made.
    virtual bool Create(uint32_t width, uint32_t height, uint32_t bitsPerPixel) = 0;
    // Clears the target to an ARGB colour while it is being drawn into.
    virtual void Clear(uint32_t colour) = 0;
    // Starts drawing into the target. The base only counts the call and answers true.
    virtual bool BeginRender();
    // Ends drawing into it. The base counts the call and stamps the time of last use.
    virtual void EndRender();
    // Gives the device texture up (device loss, low memory); the next BeginRender makes it
    // again. The contents are lost.
    virtual void ReleaseSurface() = 0;
    // Makes the device texture again at the stored size, keeping the UV extent.
    virtual bool Recreate() = 0;
    // Keeps a copy of the pixels in memory; false here.
    virtual bool CopyToMemory();
    // Writes the memory copy back into the texture; false here.
    virtual bool RestoreBuffer();
    virtual void FreeMemoryCopy();
    // Takes another target's pixels (through its memory copy); nothing here.
    virtual void CopyFrom(ImageCache& other);
    // Copies the back buffer into the target; false here.
    virtual bool FromBackBuffer();
    // The pixels as width x height ARGB words, top row first; null here and on failure.
    virtual std::unique_ptr<uint32_t[]> ReadPixels();
    // A box blur of the whole target (vfx::BlurImage); nothing here.
    virtual void Blur(const int32_t* weights, uint32_t windowWidth, uint32_t windowHeight, int32_t divisor);
    // Lets the callback change the pixels, then uploads them; nothing here.
    virtual void EditPixels(PixelEditor editor, void* userData);
    // Puts the texture on a texture stage.
    virtual void Bind(uint32_t stage) = 0;
    // A texture coordinate of the part in use: uv x UV extent.
    virtual math::Vec2 GetScaledUV(const math::Vec2& uv) const;
    // Bytes of video memory: width x height x bits per pixel / 8.
    virtual uint32_t GetMemoryUsage() const;
    // Writes the texture to a picture file whose format the extension chooses; false here.
    virtual bool SaveToFile(const std::string& path, const std::string& extension);

    // --- State ---

    // The size the device made, in pixels, and the requested bits per pixel.
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint32_t GetBitsPerPixel() const { return m_bitsPerPixel; }
    // The part of the texture in use: 1 x 1 unless a larger free target served a smaller
    // request.
    const math::Vec2& GetUVExtent() const { return m_uvExtent; }
    void SetUVExtent(const math::Vec2& extent) { m_uvExtent = extent; }
    // Set when drawing into it ended or its memory copy was restored; cleared when it is
    // made, handed out again or loses its texture.
    bool IsContentsValid() const { return m_contentsValid; }
    void SetContentsValid(bool valid) { m_contentsValid = valid; }
    // A depth-stencil buffer of the target's own, for stencilled drawing into it. A change
    // gives the texture up: the next BeginRender makes it again, with or without the buffer.
    void SetDepthStencil(bool on);
    bool HasDepthStencil() const { return m_depthStencil; }
    // Who asked for it: "[WxHxBPP] file : line (function) New" (or "Reused").
    const std::string& GetLabel() const { return m_label; }
    void SetLabel(const std::string& file, const std::string& function, int32_t line, bool reused);
    // Clock time (seconds) of the last EndRender; 0 before.
    float GetLastUsed() const { return m_lastUsed; }
    int32_t GetBeginCount() const { return m_beginCount; }
    int32_t GetEndCount() const { return m_endCount; }
    // "label : Locks[begins/ends], Last Used s secs ago".
    std::string GetStatus() const;

protected:
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_bitsPerPixel = 0;
    math::Vec2 m_uvExtent{1.0f, 1.0f};
    bool m_contentsValid = false;
    bool m_depthStencil = false;
    std::string m_label;
    float m_lastUsed = 0.0f;
    int32_t m_beginCount = 0;
    int32_t m_endCount = 0;
};

class ImageCachePool {
public:
    ImageCachePool();
    // Destroys the used targets, then the free ones.
    virtual ~ImageCachePool();
    ImageCachePool(const ImageCachePool&) = delete;
    ImageCachePool& operator=(const ImageCachePool&) = delete;

    // Targets in use and free, and their memory (GetMemoryUsage) in bytes.
    virtual res::PoolStats Stats() const;
    // A new target that has not been created yet; the pool creates it with the request.
    virtual std::unique_ptr<ImageCache> NewCache(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                                 const std::string& file, const std::string& function,
                                                 int32_t line) = 0;
    // Readies a free target for a new user: contents invalid, the UV extent, cleared to 0,
    // relabelled "Reused".
    virtual ImageCache* Reuse(ImageCache& target, const std::string& file, const std::string& function, int32_t line,
                              const math::Vec2& uvExtent);

    // A target for the request: a free one of exactly that size and bits per pixel; else the
    // smallest free one at least that large with the same bits per pixel, with the UV extent
    // of the part requested; else a new one. When a new one cannot be made, the free
    // targets give their textures up and one more attempt is made. Null on failure. The
    // target stays the pool's; give it back with Release.
    ImageCache* Get(uint32_t width, uint32_t height, uint32_t bitsPerPixel, const std::string& file,
                    const std::string& function, int32_t line);
    // Gets `count` targets of that size and gives them back, so that they wait in the free
    // list.
    void Reserve(uint32_t count, uint32_t width, uint32_t height, uint32_t bitsPerPixel);
    // Takes a target back to the end of the free list, without its memory copy and, when
    // asked (low texture memory), without its texture. Null, and a target the pool has not
    // handed out, are ignored.
    void Release(ImageCache* target, bool releaseSurface);
    // Destroys a target the pool handed out instead of keeping it for reuse. Null, and a
    // target the pool has not handed out, are ignored.
    void Destroy(ImageCache* target);
    // Destroys every free target.
    void FlushFree();
    // Destroys every used target, then every free one.
    void DestroyAll();
    // Every used target, then every free one, gives its texture up (device loss).
    void ReleaseSurfaces();
    // The state as ERROR lines: counts, peak, then one status line per target.
    void PrintStatus() const;

    const std::vector<std::unique_ptr<ImageCache>>& GetUsed() const { return m_used; }
    const std::vector<std::unique_ptr<ImageCache>>& GetFree() const { return m_free; }
    // The most targets that ever existed at once.
    uint32_t GetPeak() const { return m_peak; }

private:
    // NewCache and Create; null (the target destroyed) when either fails.
    std::unique_ptr<ImageCache> MakeTarget(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                           const std::string& file, const std::string& function, int32_t line);
    ImageCache* TakeFree(size_t index);

    std::vector<std::unique_ptr<ImageCache>> m_free;
    std::vector<std::unique_ptr<ImageCache>> m_used;
    uint32_t m_peak = 0;
};

}  // namespace graphics
