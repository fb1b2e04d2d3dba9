#pragma once
// How surfaces and dynamic images reach the graphics device: through the process's
// renderer (Graphics::Instance), whose GetDevice sends pending draws first, so a texture
// is never rewritten or destroyed under draws that still have to use it. Also the
// conversions between the image layer's pictures and device textures.
//
// Device textures follow the utility library the engine was written against: every side is
// rounded up to a power of two (squared on a square-only device); a picture smaller than
// its texture sits at the top left, the rest transparent black.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu/gpu_device.h"
#include "platform/image/image_codec.h"

namespace images {

// The renderer's device after sending its pending draws; null without a renderer or device.
gpu::Device* CurrentDevice();
// Sends the renderer's pending draws (before a texture is rewritten or destroyed).
void SendPendingDraws();
// True while the renderer reports its device lost (false without a renderer).
bool IsRendererDeviceLost();
// True when the renderer reports its device ready (false without a renderer).
bool IsRendererDeviceReady();
// The device's texture limits as the renderer read them (no limits without a renderer).
img::TextureLimits RendererTextureLimits();
// Puts a device texture (or none) on a stage, through the renderer's own binding so that
// its pending draws keep the texture they were gathered with.
void BindStageTexture(uint32_t stage, gpu::Texture* texture);

// The device's result code for a failure of the image layer (shown by its symbolic name).
gpu::Result ResultForStatus(img::Status status);

// A static texture holding the levels (each half the previous, one format). kOk, or why
// not: no device, a refused texture or a failed upload.
gpu::Result CreateTexture(const std::vector<img::Picture>& levels, std::unique_ptr<gpu::Texture>& texture);
// A texture from image-file bytes with the options of img::LoadTextureImage; `info` gets
// the file's own size and format. A cube-map file gives its first face.
gpu::Result CreateTextureFromFile(const uint8_t* bytes, size_t size, const img::TextureLoadOptions& options,
                                  img::ImageInfo& info, std::unique_ptr<gpu::Texture>& texture);
// The six faces of a cube-map file as a cube texture.
gpu::Result CreateCubeTextureFromFile(const uint8_t* bytes, size_t size, std::unique_ptr<gpu::CubeTexture>& cube);

// Reads the top-left width x height pixels of a level into a packed picture of the
// texture's format (0 x 0: the whole level). False when the area is larger than the level
// or the lock fails.
bool ReadTextureLevel(gpu::Texture& texture, int32_t level, uint32_t width, uint32_t height, img::Picture& out);
// Every level of the texture, whole.
bool ReadTextureLevels(gpu::Texture& texture, std::vector<img::Picture>& out);

// Destroys a texture after sending the draws that may still use it.
void ReleaseTexture(std::unique_ptr<gpu::Texture>& texture);
void ReleaseCubeTexture(std::unique_ptr<gpu::CubeTexture>& cube);

}  // namespace images
