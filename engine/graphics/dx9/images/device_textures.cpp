/*
 * Moves pixels between packed pictures in memory and device textures, in both directions, and
 * frees those textures. File bytes go through the image layer first; CreateTexture then makes a
 * texture from the decoded levels and fills them one by one through UploadLevel. The creating
 * functions empty the caller's pointer at the start and fill it only after the last upload has
 * succeeded, so a half-filled texture does not get out. The renderer is looked up again on each
 * call and may be absent.
 */
#include "engine/graphics/dx9/images/device_textures.h"

#include <cstring>

#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/builders/pixel_helpers.h"

namespace images {

namespace {

// The cast gives null both when there is no renderer and when the current one is of another class,
// so callers need a single test.
graphics::Dx9Graphics* DeviceRenderer() { return dynamic_cast<graphics::Dx9Graphics*>(graphics::Graphics::Instance()); }

// Writes packed picture rows into a locked level.
gpu::Result UploadLevel(gpu::Texture& texture, int32_t level, const img::Picture& picture) {
    gpu::LockedRect locked;
    gpu::Result result = texture.Lock(level, gpu::kLockDiscard, locked);
    if (!gpu::Succeeded(result)) return result;
    const bool copied = graphics::CopyPixelRows(locked.bits, picture.pixels.data(), picture.width, picture.height,
                                      static_cast<uint32_t>(locked.pitch), img::BytesPerPixel(picture.format));
    // Runs even when the copy was refused, because a locked level has to be unlocked again; the
    // refusal is then reported as kInvalidCall.
    result = texture.Unlock(level);
    return copied ? result : gpu::kInvalidCall;
}

}  // namespace

gpu::Device* CurrentDevice() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    return graphics ? graphics->GetDevice() : nullptr;
}

// The returned pointer is not needed: asking the renderer for its device is what sends the draws.
void SendPendingDraws() { CurrentDevice(); }

bool IsRendererDeviceLost() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    return graphics && graphics->IsDeviceLost();
}

bool IsRendererDeviceReady() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    return graphics && graphics->IsDeviceReady();
}

img::TextureLimits RendererTextureLimits() {
    img::TextureLimits limits;
    if (const graphics::Dx9Graphics* renderer = DeviceRenderer()) {
        limits.maxWidth = renderer->GetMaxTextureWidth();
        limits.maxHeight = renderer->GetMaxTextureHeight();
        limits.squareOnly = renderer->IsSquareTexturesOnly();
    }
    return limits;
}

void BindStageTexture(uint32_t stage, gpu::Texture* texture) {
    if (graphics::Dx9Graphics* renderer = DeviceRenderer()) {
        renderer->BindTexture(stage, texture);
    } else if (gpu::Device* device = CurrentDevice()) {
        // Reached when the renderer is not a Dx9Graphics. CurrentDevice has already sent the
        // pending draws, so changing the stage directly does not affect them.
        device->SetTexture(static_cast<int32_t>(stage), texture);
    }
}

gpu::Result ResultForStatus(img::Status status) {
    switch (status) {
        case img::Status::Ok: return gpu::kOk;
        case img::Status::TooLarge: return gpu::kOutOfMemory;
        case img::Status::WriteFailed: return gpu::kFail;
        default: return gpu::kInvalidData;
    }
}

gpu::Result CreateTexture(const std::vector<img::Picture>& levels, std::unique_ptr<gpu::Texture>& texture) {
    texture.reset();
    if (levels.empty()) return gpu::kInvalidCall;
    gpu::Device* device = CurrentDevice();
    if (!device) return gpu::kNotAvailable;
    // Level 0 alone gives the size and format, and the number of pictures gives the number of
    // levels: pictures of 256, 128 and 64 pixels make a three-level texture.
    gpu::TextureDesc desc;
    desc.width = static_cast<int32_t>(levels[0].width);
    desc.height = static_cast<int32_t>(levels[0].height);
    desc.levels = static_cast<int32_t>(levels.size());
    desc.format = levels[0].format;
    desc.usage = gpu::TextureUsage::Static;
    gpu::Result result = gpu::kOk;
    std::unique_ptr<gpu::Texture> made = device->CreateTexture(desc, &result);
    // A missing texture with a success code becomes kFail, so a caller that tests only the result
    // does not go on with a null pointer.
    if (!made) return gpu::Succeeded(result) ? gpu::kFail : result;
    for (size_t level = 0; level < levels.size(); ++level) {
        result = UploadLevel(*made, static_cast<int32_t>(level), levels[level]);
        if (!gpu::Succeeded(result)) return result;
    }
    texture = std::move(made);
    return gpu::kOk;
}

gpu::Result CreateTextureFromFile(const uint8_t* bytes, size_t size, const img::TextureLoadOptions& options,
                                  img::ImageInfo& info, std::unique_ptr<gpu::Texture>& texture) {
    texture.reset();
    img::TextureImage image;
    const img::Status status = img::LoadTextureImage(bytes, size, options, image);
    if (status != img::Status::Ok) return ResultForStatus(status);
    // Filled in before the device is involved, so it describes the file even when CreateTexture
    // then fails; a decoding failure leaves it untouched.
    info = image.info;
    return CreateTexture(image.levels, texture);
}

gpu::Result CreateCubeTextureFromFile(const uint8_t* bytes, size_t size, std::unique_ptr<gpu::CubeTexture>& cube) {
    cube.reset();
    img::DecodedImage decoded;
    const img::Status status = img::DecodeImage(bytes, size, decoded);
    if (status != img::Status::Ok) return ResultForStatus(status);
    if (decoded.faceCount != 6 || decoded.surfaces.empty()) return gpu::kInvalidData;
    gpu::Device* device = CurrentDevice();
    if (!device) return gpu::kNotAvailable;
    const img::Picture& first = decoded.Surface(0, 0);
    gpu::Result result = gpu::kOk;
    std::unique_ptr<gpu::CubeTexture> made =
        device->CreateCubeTexture(static_cast<int32_t>(first.width), static_cast<int32_t>(decoded.info.mipLevels),
                                  first.format, &result);
    if (!made) return gpu::Succeeded(result) ? gpu::kFail : result;
    for (uint32_t face = 0; face < 6; ++face) {
        for (uint32_t level = 0; level < decoded.info.mipLevels; ++level) {
            const img::Picture& picture = decoded.Surface(face, level);
            result = made->UploadFace(static_cast<int32_t>(face), static_cast<int32_t>(level), picture.pixels.data(),
                                      static_cast<int32_t>(picture.Pitch()));
            if (!gpu::Succeeded(result)) return result;
        }
    }
    cube = std::move(made);
    return gpu::kOk;
}

bool ReadTextureLevel(gpu::Texture& texture, int32_t level, uint32_t width, uint32_t height, img::Picture& out) {
    int32_t levelWidth = 0, levelHeight = 0;
    texture.GetLevelSize(level, levelWidth, levelHeight);
    // Only 0 x 0 stands for the whole level; a single zero, such as 0 x 64, passes by here and is
    // refused below.
    if (width == 0 && height == 0) {
        width = static_cast<uint32_t>(levelWidth);
        height = static_cast<uint32_t>(levelHeight);
    }
    const img::Format format = texture.GetDesc().format;
    if (width == 0 || height == 0 || format == img::Format::Unknown || width > static_cast<uint32_t>(levelWidth) ||
        height > static_cast<uint32_t>(levelHeight)) {
        return false;
    }
    SendPendingDraws();
    gpu::LockedRect locked;
    if (!gpu::Succeeded(texture.Lock(level, gpu::kLockReadOnly, locked))) return false;
    out = img::Picture(width, height, format);
    // The picture is packed but the locked rows are pitch bytes apart, so rows are copied one at a
    // time. With 100 pixels of 4 bytes and a pitch of 1024, each copy takes 400 bytes and row 3
    // starts at byte 3072.
    const size_t rowBytes = out.Pitch();
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(out.Row(y), locked.bits + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch), rowBytes);
    }
    return gpu::Succeeded(texture.Unlock(level));
}

bool ReadTextureLevels(gpu::Texture& texture, std::vector<img::Picture>& out) {
    out.clear();
    for (int32_t level = 0; level < texture.GetDesc().levels; ++level) {
        img::Picture picture;
        // A failure stops the loop and leaves the levels read so far in the output, so callers
        // must go by the return value.
        if (!ReadTextureLevel(texture, level, 0, 0, picture)) return false;
        out.push_back(std::move(picture));
    }
    return true;
}

void ReleaseTexture(std::unique_ptr<gpu::Texture>& texture) {
    // Without a texture there is nothing the draws could lose, so they are not sent early for
    // nothing.
    if (!texture) return;
    SendPendingDraws();
    texture.reset();
}

void ReleaseCubeTexture(std::unique_ptr<gpu::CubeTexture>& cube) {
    if (!cube) return;
    SendPendingDraws();
    cube.reset();
}

}  // namespace images
