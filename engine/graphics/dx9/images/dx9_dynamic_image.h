#pragma once
// Dx9DynamicImage: the dynamic image of the device renderer, on a dynamic device texture.
//
// The texture's format follows the bits per pixel: 16 gives R5G6B5, 24 R8G8B8, anything
// else A8R8G8B8. Its size is the image's rounded up to powers of two (squared on a
// square-only device), as the utility library's texture creation made it: the picture
// fills the top-left width x height texels, so a draw of the whole picture uses texture
// coordinates up to width / texture width and height / texture height. Uploads write 4
// bytes a pixel, so only an A8R8G8B8 texture takes them.
//
// Main thread only.

#include <cstdint>
#include <memory>

#include "engine/graphics/images/dynamic_image.h"
#include "platform/gpu/gpu_device.h"

namespace graphics {

class Dx9DynamicImage : public DynamicImage {
public:
    Dx9DynamicImage(uint16_t width, uint16_t height, uint16_t bitsPerPixel);
    ~Dx9DynamicImage() override;

    // Puts the texture on the stage when there is one (the stage is left as it was
    // otherwise); true.
    bool Bind(uint32_t stage) override;
    // Rows of width x 4 bytes from the packed source into the texture's rows. False
    // without a texture, when the lock fails, or when the texture's rows are too narrow to
    // take them (16- and 24-bit textures): then nothing is copied.
    bool Upload(const uint32_t* pixels) override;
    void ReleaseTexture() override;
    // When the renderer reports the device ready: a new, cleared texture; otherwise false.
    bool OnDeviceReset() override;
    bool HasTexture() const override { return m_texture != nullptr; }
    // A texture of one level, dynamic, filled with zeros. Failure logs "Unable to create
    // a <w> x <h> texture surface for the AVI file".
    bool CreateTexture() override;

    gpu::Texture* GetTexture() const { return m_texture.get(); }
    // The texture's size; 0 without a texture.
    uint32_t GetTextureWidth() const;
    uint32_t GetTextureHeight() const;

private:
    std::unique_ptr<gpu::Texture> m_texture;
};

}  // namespace graphics
