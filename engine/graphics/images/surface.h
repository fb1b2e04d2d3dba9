#pragma once
// Surface: the texture resource behind every image file. The resource manager creates one
// by the file's extension (DX9Surface registers itself for "jpg", "tga", "bmp", "dds" and
// "png"), reads the file's bytes and asks the surface to turn them into a texture; images
// (image.h) hold references on surfaces and everything that draws a picture reaches
// surfaces only through them.
//
// Sizes are the picture file's own: the device texture behind may be larger (rounded up to
// powers of two, the picture at its top left). A surface is a texture resource: the
// resource manager counts its memory and unloads it when nothing references it; a later
// Bind or pixel query loads it again. A resident surface survives Unload except while the
// device is lost.
//
// Loaded on the main thread (bound there too); nothing here locks.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/res/resource_file.h"

namespace graphics {

class AlphaMask;

// The process-wide mipmap switch: while it is on, every surface loaded gets a full mip
// chain. Callers turn it on around a load that wants mipmaps (sprite sets do).
void SetMipmapSwitch(bool on);
bool GetMipmapSwitch();

class Surface : public res::KRLResourceFile {
public:
    Surface();
    ~Surface() override;

    // State Unloaded: caches the file again (which comes back here). State Cached: makes the
    // texture from the cached bytes (reading them first when none are held), then drops
    // the bytes. Any other state logs "Surface <name> not yet loaded!". True when the
    // surface ends Ready.
    bool InitializeResource() override;
    // Source size 0, bytes dropped, state Unloaded; nothing for a resident surface.
    void Unload() override;

    // Puts the texture on a stage (none when there is no ready texture), reloading an
    // unloaded surface first; stamps the last use. Always true.
    virtual bool Bind(uint32_t stage) = 0;
    // The 1-bit alpha mask of the whole picture, from the mask archives or the pixels;
    // null when the picture has no alpha to read. The mask belongs to AlphaMaskCache:
    // give it back with AlphaMaskCache::FreeMask.
    virtual AlphaMask* GetAlphaMask() = 0;
    // GetAlphaMask; the size is ignored.
    virtual AlphaMask* GetAlphaMaskSized(uint32_t width, uint32_t height);
    // The picture as width x height 32-bit words, row after row (bytes B, G, R, A); null
    // when its format cannot be read.
    virtual std::unique_ptr<uint32_t[]> CopyPixels() = 0;
    // The same as 4 floats a pixel in byte order B, G, R, A, each 0 to 255 unscaled.
    virtual std::unique_ptr<float[]> CopyPixelsFloat() = 0;
    // Writes the texture to a file whose format the extension chooses; the base logs
    // "Save texture functionality not yet implemented on this platform" and fails.
    virtual bool SaveToFile(const std::string& path, const std::string& extension);
    // Makes the texture from the cached bytes.
    virtual bool InitTexture() = 0;

    // Picture width and height in pixels: 256 until a load sets them.
    uint32_t GetWidth() const override { return m_width; }
    uint32_t GetHeight() const override { return m_height; }
    // 32 until a load sets the picture's depth (1 for flat pictures).
    uint32_t GetDepth() const { return m_depth; }
    // Bytes of file data the current texture was made from; 0 once unloaded.
    uint32_t GetSourceSize() const { return m_sourceSize; }
    bool IsCubeMap() const { return m_cubeMap; }
    // A full mip chain is wanted; set before loading (a load under the mipmap switch sets
    // it too).
    bool IsMipmapped() const { return m_mipmap; }
    void SetMipmapped(bool on) { m_mipmap = on; }
    // Survives Unload unless the device is lost (sprites marked "Force").
    bool IsResident() const { return m_resident; }
    void SetResident(bool on) { m_resident = on; }

protected:
    uint32_t m_width = 256;
    uint32_t m_height = 256;
    uint32_t m_depth = 32;
    uint32_t m_sourceSize = 0;
    bool m_cubeMap = false;
    bool m_mipmap = false;
    bool m_resident = false;
};

}  // namespace graphics
