/*
 * Keeps a changing picture in a single-level dynamic texture. CreateTexture makes and clears the
 * texture, Upload writes new pixels into its top-left part, and Bind puts it on a stage; Upload
 * fails until a texture exists. A device reset swaps in a new cleared texture, so the picture has
 * to be uploaded again afterwards.
 */
#include "engine/graphics/dx9/images/dx9_dynamic_image.h"

#include <cstring>

#include "engine/core/log/logger.h"
#include "engine/graphics/dx9/images/device_textures.h"
#include "engine/graphics/builders/pixel_helpers.h"

namespace graphics {

namespace {

img::Format FormatForDepth(uint32_t bitsPerPixel) {
    if (bitsPerPixel == 16) return img::Format::R5G6B5;
    if (bitsPerPixel == 24) return img::Format::R8G8B8;
    return img::Format::A8R8G8B8;
}

}  // namespace

Dx9DynamicImage::Dx9DynamicImage(uint16_t width, uint16_t height, uint16_t bitsPerPixel)
    : DynamicImage(width, height, bitsPerPixel) {}

// Releasing here sends the pending draws first; leaving it to the unique_ptr member would destroy
// the texture without that step.
Dx9DynamicImage::~Dx9DynamicImage() { images::ReleaseTexture(m_texture); }

bool Dx9DynamicImage::Bind(uint32_t stage) {
    if (m_texture) images::BindStageTexture(stage, m_texture.get());
    return true;
}

bool Dx9DynamicImage::CreateTexture() {
    images::ReleaseTexture(m_texture);
    uint32_t width = m_width;
    uint32_t height = m_height;
    img::Format format = FormatForDepth(m_bitsPerPixel);
    gpu::Device* device = images::CurrentDevice();
    // Adjusts the local width, height and format and leaves the members as the picture's own size.
    // A 640 x 480 picture gets a 1024 x 512 texture and covers 0.625 of its width and 0.9375 of
    // its height.
    if (device && img::CheckTextureRequirements(width, height, format, images::RendererTextureLimits())) {
        gpu::TextureDesc desc;
        desc.width = static_cast<int32_t>(width);
        desc.height = static_cast<int32_t>(height);
        desc.levels = 1;
        desc.format = format;
        desc.usage = gpu::TextureUsage::Dynamic;
        m_texture = device->CreateTexture(desc);
    }
    if (!m_texture) {
        LOG_ERROR << "Unable to create a " << m_width << " x " << m_height << " texture surface for the AVI file";
        return false;
    }
    gpu::LockedRect locked;
    if (gpu::Succeeded(m_texture->Lock(0, gpu::kLockDiscard, locked))) {
        // Uses the pitch and the rounded-up height, so the texels outside the picture are cleared
        // too.
        std::memset(locked.bits, 0, static_cast<size_t>(locked.pitch) * height);
        m_texture->Unlock(0);
    }
    return true;
}

bool Dx9DynamicImage::Upload(const uint32_t* pixels) {
    if (!m_texture || !pixels) return false;
    images::SendPendingDraws();
    gpu::LockedRect locked;
    if (!gpu::Succeeded(m_texture->Lock(0, gpu::kLockDiscard, locked))) return false;
    // The 4 is the size of a source pixel, whatever format the texture has.
    const bool copied = CopyPixelRows(locked.bits, pixels, m_width, m_height, static_cast<uint32_t>(locked.pitch), 4);
    const bool unlocked = gpu::Succeeded(m_texture->Unlock(0));
    return copied && unlocked;
}

void Dx9DynamicImage::ReleaseTexture() { images::ReleaseTexture(m_texture); }

bool Dx9DynamicImage::OnDeviceReset() {
    if (!images::IsRendererDeviceReady()) return false;
    ReleaseTexture();
    return CreateTexture();
}

uint32_t Dx9DynamicImage::GetTextureWidth() const {
    return m_texture ? static_cast<uint32_t>(m_texture->GetDesc().width) : 0;
}

uint32_t Dx9DynamicImage::GetTextureHeight() const {
    return m_texture ? static_cast<uint32_t>(m_texture->GetDesc().height) : 0;
}

}  // namespace graphics
