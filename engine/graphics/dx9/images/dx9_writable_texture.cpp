#include "engine/graphics/dx9/images/dx9_writable_texture.h"

#include <cstring>

#include "engine/graphics/dx9/images/device_textures.h"

std::unique_ptr<Dx9WritableTexture> Dx9WritableTexture::Create(gpu::Device& device, int32_t width, int32_t height,
                                                               gpu::Result& result) {
    gpu::TextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.levels = 1;
    desc.format = gpu::Format::A8R8G8B8;
    desc.usage = gpu::TextureUsage::Dynamic;
    std::unique_ptr<gpu::Texture> texture = device.CreateTexture(desc, &result);
    if (!texture) return nullptr;
    gpu::LockedRect locked;
    if (gpu::Succeeded(texture->Lock(0, gpu::kLockDiscard, locked))) {
        for (int32_t y = 0; y < height; ++y)
            std::memset(locked.bits + static_cast<size_t>(y) * locked.pitch, 0, static_cast<size_t>(width) * 4);
        texture->Unlock(0);
    }
    return std::make_unique<Dx9WritableTexture>(std::move(texture));
}

Dx9WritableTexture::Dx9WritableTexture(std::unique_ptr<gpu::Texture> texture) : m_texture(std::move(texture)) {}

int32_t Dx9WritableTexture::GetWidth() const { return m_texture->GetDesc().width; }

int32_t Dx9WritableTexture::GetHeight() const { return m_texture->GetDesc().height; }

bool Dx9WritableTexture::Lock(int32_t x, int32_t y, int32_t width, int32_t height, LockedArea& out) {
    gpu::Rect area;
    area.x = x;
    area.y = y;
    area.width = width;
    area.height = height;
    gpu::LockedRect locked;
    if (!gpu::Succeeded(m_texture->Lock(0, 0, locked, &area))) return false;
    out.bits = locked.bits;
    out.pitch = locked.pitch;
    return true;
}

void Dx9WritableTexture::Unlock() { m_texture->Unlock(0); }

void Dx9WritableTexture::Bind(uint32_t stage) { images::BindStageTexture(stage, m_texture.get()); }
