// Dx9Graphics: the picture formats and the image factories.

#include <memory>

#include "engine/core/files/file_system.h"
#include "engine/core/log/logger.h"
#include "engine/core/strings/string_util.h"
#include "engine/core/vfs/vfs.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/dx9/images/dx9_dynamic_image.h"
#include "engine/graphics/dx9/images/dx9_surface.h"
#include "engine/graphics/dx9/images/dx9_theora.h"
#include "engine/graphics/dx9/images/dx9_writable_texture.h"
#include "engine/graphics/images/image.h"

namespace graphics {

namespace {

// Extensions that make a plain image. "ddc" and "tex" are accepted here although no
// surface kind reads them: their load fails in the resource manager.
bool IsPictureExtension(const std::string& extension) {
    for (const char* known : {"dds", "tga", "bmp", "jpg", "png", "ddc", "tex"}) {
        if (extension == known) return true;
    }
    return false;
}

}  // namespace

void Dx9Graphics::RegisterImageFormats() { DX9Surface::RegisterFormats(); }

// Chooses the loader by the file extension. The caller owns the returned image; null means a
// missing name or extension, an unknown type, or a failed load.
Image* Dx9Graphics::LoadImageFromFile(const std::string& name) {
    if (name.empty()) {
        LOG_WARNING << "Trying to load texture, but no file-name given";
        return nullptr;
    }
    // Only three-letter extensions pass. "a.png" has its dot four from the end, while "a.jpeg" has
    // a "j" there and is refused. The length test comes first because the index would wrap around
    // on shorter names.
    if (name.size() <= 3 || name[name.size() - 4] != '.') {
        LOG_WARNING << "Unable to find the file-type of image file " << name;
        return nullptr;
    }
    std::string extension = util::ToLower(name.substr(name.size() - 3));
    std::string file = name;
    if (extension != "dds") {
        // A compressed twin of the picture is preferred.
        const std::string twin = util::StripFileExtension(name) + ".dds";
        // This runs before the video test, so an "intro.dds" beside "intro.ogg" yields a still
        // picture. The named file itself need not exist if its twin does.
        if (vfs::VFS::Instance().FileExists(twin)) {
            file = twin;
            extension = "dds";
        }
    }
    if (extension == "ogg" || extension == "ogv") return CreateVideo(file);
    if (!IsPictureExtension(extension)) return nullptr;
    auto image = std::make_unique<Image>();
    if (!image->Load(file)) return nullptr;
    return image.release();
}

// The outcome of Load isn't checked here, so a non-null result doesn't prove that the video could
// be opened. The caller owns the object.
Image* Dx9Graphics::CreateVideo(const std::string& name) {
    auto video = std::make_unique<DX9Theora>();
    video->Load(name);
    return video.release();
}

// The surface takes in the bytes first and builds its texture from them, and only a working
// surface is moved into an image. On failure the surface is freed here; on success the caller owns
// the image.
Image* Dx9Graphics::CreateImageFromMemory(const uint8_t* bytes, uint32_t count) {
    if (!bytes) return nullptr;
    auto surface = std::make_unique<DX9Surface>();
    surface->CacheFromMemory(bytes, count);
    // Bytes that make no texture give no image: the surface has logged why.
    if (!surface->InitTexture()) return nullptr;
    auto image = std::make_unique<Image>();
    image->AdoptSurface(std::move(surface));
    return image.release();
}

DynamicImage* Dx9Graphics::CreateDynamicImage(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    // The sizes are cut to 16 bits, so width and height must stay below 65536: 65537 would arrive
    // as 1.
    auto image = std::make_unique<Dx9DynamicImage>(static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                                                   static_cast<uint16_t>(bitsPerPixel));
    image->Load("");
    return image.release();
}

std::unique_ptr<WritableTexture> Dx9Graphics::CreateWritableTexture(int32_t width, int32_t height,
                                                                    std::string& failure) {
    gpu::Device* device = GetDevice();  // sends the pending draws
    // Without a device, failure keeps whatever text it had. It is written only when the creation
    // itself fails, so callers should test the returned pointer and not the text.
    if (!device) return nullptr;
    gpu::Result result = gpu::kNotAvailable;
    std::unique_ptr<WritableTexture> texture = Dx9WritableTexture::Create(*device, width, height, result);
    if (!texture) failure = gpu::ResultName(result);
    return texture;
}

}  // namespace graphics
