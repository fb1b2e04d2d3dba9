/*
 * Keeps a process-wide list of dynamic images, which the constructor joins and the destructor
 * leaves, so that one call can release all their textures. The other methods are defaults for an
 * image without a surface, and a device class overrides those that touch the texture.
 */
#include "engine/graphics/images/dynamic_image.h"

#include <algorithm>

namespace graphics {

namespace {

std::vector<DynamicImage*>& LiveImages() {
    static std::vector<DynamicImage*> images = [] {
        std::vector<DynamicImage*> list;
        // Room for 100 pointers up front; the list still grows beyond that.
        list.reserve(100);
        return list;
    }();
    return images;
}

}  // namespace

DynamicImage::DynamicImage(uint16_t width, uint16_t height, uint16_t bitsPerPixel) : m_bitsPerPixel(bitsPerPixel) {
    m_width = width;
    m_height = height;
    LiveImages().push_back(this);
}

DynamicImage::~DynamicImage() {
    std::vector<DynamicImage*>& images = LiveImages();
    images.erase(std::remove(images.begin(), images.end(), this), images.end());
}

bool DynamicImage::Load(const std::string& /*name*/) {
    CreateTexture();
    return Image::Load("dynamic");
}

bool DynamicImage::Tick() { return false; }

Surface* DynamicImage::GetSurface() { return nullptr; }

uint32_t DynamicImage::GetTypeTag() const { return kTypeTag; }

void DynamicImage::ReleaseTexture() {}

bool DynamicImage::OnDeviceReset() { return false; }

bool DynamicImage::HasTexture() const { return true; }

const std::vector<DynamicImage*>& DynamicImage::GetLiveImages() { return LiveImages(); }

void DynamicImage::ReleaseAllTextures() {
    // Walks the live list itself, so a ReleaseTexture override must not create or destroy dynamic
    // images.
    for (DynamicImage* image : LiveImages()) image->ReleaseTexture();
}

}  // namespace graphics
