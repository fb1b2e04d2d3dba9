/*
 * Wraps one device texture whose rectangles can be locked, filled and bound for drawing. Create
 * makes the texture and passes ownership to the object, and the other methods use it without a
 * null check, so the constructor must be given a real texture. A successful Lock has to be
 * followed by Unlock before the new texels are drawn.
 */
#include "engine/graphics/dx9/images/dx9_writable_texture.h"

#include "engine/graphics/dx9/images/device_textures.h"

namespace graphics {

std::unique_ptr<Dx9WritableTexture> Dx9WritableTexture::Create(gpu::Device& device, int32_t width, int32_t height,
                                                               gpu::Result& result) {
    gpu::TextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.levels = 1;
    desc.format = gpu::Format::A8R8G8B8;
    // Static: the device keeps no copy of it; every lock writes its whole rectangle.
    desc.usage = gpu::TextureUsage::Static;
    std::unique_ptr<gpu::Texture> texture = device.CreateTexture(desc, &result);
    // The caller learns the reason from `result`, which the device filled in.
    if (!texture) return nullptr;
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
    // On failure `out` is left untouched and there is nothing to unlock. Callers must step from
    // row to row by the returned pitch, not by width * 4.
    if (!gpu::Succeeded(m_texture->Lock(0, gpu::kLockDiscard, locked, &area))) return false;
    out.bits = locked.bits;
    out.pitch = locked.pitch;
    return true;
}

void Dx9WritableTexture::Unlock() { m_texture->Unlock(0); }

void Dx9WritableTexture::Bind(uint32_t stage) { images::BindStageTexture(stage, m_texture.get()); }

}  // namespace graphics
