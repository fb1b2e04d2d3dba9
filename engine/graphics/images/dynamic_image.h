#pragma once
// DynamicImage: an image that owns its texture and is filled from memory at run time (every
// frame or on demand) instead of from a file. Its size and bits per pixel are fixed at
// construction. Every live dynamic image is listed process-wide: when the device is lost
// the renderer releases their textures (ReleaseAllTextures), and their owners call
// OnDeviceReset once the device is ready again, then upload the picture anew.
//
// The device form is Dx9DynamicImage (dx9/images/dx9_dynamic_image.h), made by the renderer's
// CreateDynamicImage. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/images/image.h"

namespace graphics {

class DynamicImage : public Image {
public:
    // The letters d, y, n, x from the high byte down.
    static constexpr uint32_t kTypeTag = 0x64796E78;

    DynamicImage(uint16_t width, uint16_t height, uint16_t bitsPerPixel);
    ~DynamicImage() override;

    // Creates the texture, then loads the resource "dynamic", which does not exist: the
    // image keeps no surface, its own size, and the answer is false. The name is ignored.
    bool Load(const std::string& name) override;
    // False: nothing advances.
    bool Tick() override;
    bool Bind(uint32_t stage) override = 0;
    // None: the texture is the image's own.
    Surface* GetSurface() override;
    virtual uint32_t GetTypeTag() const;
    // Copies a whole picture of width x height 32-bit words (bytes B, G, R, A), row after
    // row, into the texture, whatever the bits per pixel.
    virtual bool Upload(const uint32_t* pixels) = 0;
    // Drops the texture (device loss); nothing here.
    virtual void ReleaseTexture();
    // Makes a new, cleared texture once the device is ready; false here.
    virtual bool OnDeviceReset();
    // True here.
    virtual bool HasTexture() const;
    virtual bool CreateTexture() = 0;

    uint32_t GetBitsPerPixel() const { return m_bitsPerPixel; }

    // The live dynamic images, in construction order.
    static const std::vector<DynamicImage*>& GetLiveImages();
    // ReleaseTexture on every live dynamic image.
    static void ReleaseAllTextures();

protected:
    uint16_t m_bitsPerPixel;
};

}  // namespace graphics
