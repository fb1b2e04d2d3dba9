#pragma once
// Dx9WritableTexture: the writable texture of the device renderer, on one static
// A8R8G8B8 device texture of exactly the size asked for (no rounding). A lock hands out
// memory for its rectangle alone, uploaded at Unlock; nothing else is kept. Made by
// Dx9Graphics::CreateWritableTexture. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/graphics/images/writable_texture.h"
#include "platform/gpu/gpu_device.h"

namespace graphics {

class Dx9WritableTexture : public WritableTexture {
public:
    // A texture of that size on the device (texels undefined until written), or null with
    // the device's result.
    static std::unique_ptr<Dx9WritableTexture> Create(gpu::Device& device, int32_t width, int32_t height,
                                                      gpu::Result& result);

    explicit Dx9WritableTexture(std::unique_ptr<gpu::Texture> texture);

    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    bool Lock(int32_t x, int32_t y, int32_t width, int32_t height, LockedArea& out) override;
    void Unlock() override;
    void Bind(uint32_t stage) override;

    gpu::Texture* GetTexture() const { return m_texture.get(); }

private:
    std::unique_ptr<gpu::Texture> m_texture;
};

}  // namespace graphics
