// DX9Surface: reading the picture back (pixel copies and alpha masks).

#include <cstring>

#include "engine/graphics/images/alpha_mask_cache.h"
#include "engine/graphics/images/alpha_mask_layout.h"
#include "engine/graphics/dx9/images/device_textures.h"
#include "engine/graphics/dx9/images/dx9_surface.h"

namespace graphics {

namespace {

// Formats whose pictures can be read as 32-bit words. Compressed files were decoded to
// A8R8G8B8 textures, so their level 0 reads as it is.
bool IsReadable(img::Format format) {
    return format == img::Format::A8R8G8B8 || format == img::Format::X8R8G8B8 || format == img::Format::DXT1 ||
           format == img::Format::DXT5;
}

}  // namespace

bool DX9Surface::ReadPicture(img::Picture& out) {
    if (GetState() == res::ResourceState::Unloaded) InitializeResource();
    if (!m_texture || !IsReadable(m_format)) return false;
    return images::ReadTextureLevel(*m_texture, 0, m_width, m_height, out) && img::BytesPerPixel(out.format) == 4;
}

std::unique_ptr<uint32_t[]> DX9Surface::CopyPixels() {
    img::Picture picture;
    if (!ReadPicture(picture)) return nullptr;
    auto pixels = std::make_unique<uint32_t[]>(size_t(m_width) * m_height);
    std::memcpy(pixels.get(), picture.pixels.data(), picture.pixels.size());
    return pixels;
}

std::unique_ptr<float[]> DX9Surface::CopyPixelsFloat() {
    img::Picture picture;
    if (!ReadPicture(picture)) return nullptr;
    auto values = std::make_unique<float[]>(picture.pixels.size());
    for (size_t i = 0; i < picture.pixels.size(); ++i) values[i] = static_cast<float>(picture.pixels[i]);
    return values;
}

AlphaMask* DX9Surface::GetAlphaMask() {
    if (GetState() == res::ResourceState::Unloaded) InitializeResource();
    if (!m_texture) return nullptr;
    AlphaMaskCache& cache = AlphaMaskCache::Instance();
    AlphaMask* mask = cache.Get(static_cast<int32_t>(m_width), static_cast<int32_t>(m_height));
    if (!mask) return nullptr;
    if (cache.LoadMask(mask, this)) return mask;

    // Only pictures with an alpha channel have a mask to read.
    img::Picture picture;
    const bool hasAlpha = m_format == img::Format::A8R8G8B8 || m_format == img::Format::DXT5;
    if (!hasAlpha || !mask->GetBits() || !images::ReadTextureLevel(*m_texture, 0, m_width, m_height, picture) ||
        picture.format != img::Format::A8R8G8B8) {
        cache.FreeMask(mask);
        return nullptr;
    }
    alphamask::FillFromArgb(picture.pixels.data(), picture.Pitch(), mask->GetWidth(), mask->GetHeight(),
                            mask->GetBits());
    return mask;
}

}  // namespace graphics
