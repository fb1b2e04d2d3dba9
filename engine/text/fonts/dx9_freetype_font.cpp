#include "engine/text/fonts/dx9_freetype_font.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log/logger.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/graphics.h"
#include "engine/text/fonts/glyph_image.h"
#include "platform/gpu/gpu_device.h"

namespace {

gpu::Device* RendererDevice() {
    Graphics* graphics = Graphics::Instance();
    return graphics ? graphics->GetDevice() : nullptr;
}

}  // namespace

DX9FreetypeFont::DX9FreetypeFont(const std::string& name) : FreetypeFont(name) {}

DX9FreetypeFont::~DX9FreetypeFont() = default;

Font* CreateDx9FreetypeFont(const std::string& name) { return new DX9FreetypeFont(name); }

bool DX9FreetypeFont::CreateTexture() {
    FreeTexture();
    gpu::Result result = gpu::kNotAvailable;
    if (gpu::Device* device = RendererDevice()) {
        gpu::TextureDesc desc;
        desc.width = GetTextureWidth();
        desc.height = GetTextureHeight();
        desc.levels = 1;
        desc.format = gpu::Format::A8R8G8B8;
        desc.usage = gpu::TextureUsage::Dynamic;
        m_texture = device->CreateTexture(desc, &result);
    }
    if (!m_texture) {
        LOG_ERROR << "Unable to create Font texture : " << gpu::ResultName(result);
        return false;
    }
    gpu::LockedRect locked;
    if (gpu::Succeeded(m_texture->Lock(0, gpu::kLockDiscard, locked))) {
        for (int32_t y = 0; y < GetTextureHeight(); ++y)
            std::memset(locked.bits + static_cast<size_t>(y) * locked.pitch, 0,
                        static_cast<size_t>(GetTextureWidth()) * 4);
        m_texture->Unlock(0);
    }
    return true;
}

bool DX9FreetypeFont::FreeTexture() {
    m_texture.reset();
    return true;
}

bool DX9FreetypeFont::StartTextureCache() {
    if (!m_texture) return false;
    RendererDevice();  // sends the pending draws
    m_lockFailureLogged = false;
    return true;
}

bool DX9FreetypeFont::EndTextureCache() { return true; }

bool DX9FreetypeFont::WriteGlyph(FontGlyph& glyph, const ComposedGlyph& pixels, int32_t left, int32_t top) {
    if (!m_texture) return false;
    gpu::Rect cell;
    cell.x = glyph.CellX;
    cell.y = glyph.CellY;
    cell.width = std::min(glyph.CellWidth, GetTextureWidth() - glyph.CellX);
    cell.height = std::min(glyph.CellHeight, GetTextureHeight() - glyph.CellY);
    if (cell.x < 0 || cell.y < 0 || cell.width <= 0 || cell.height <= 0) return false;
    gpu::LockedRect locked;
    if (!gpu::Succeeded(m_texture->Lock(0, 0, locked, &cell))) {
        if (!m_lockFailureLogged) LOG_WARNING << "Unable to lock rect!";
        m_lockFailureLogged = true;
        return false;
    }
    WriteCell(locked.bits, locked.pitch, cell.width, cell.height, pixels, left, top);
    m_texture->Unlock(0);
    return true;
}

void DX9FreetypeFont::BindTexture(bool /*alternate*/) {
    Graphics* graphics = Graphics::Instance();
    if (!m_texture || !graphics) return;
    if (auto* dx9 = dynamic_cast<Dx9Graphics*>(graphics)) {
        dx9->BindTexture(0, m_texture.get());
    } else if (gpu::Device* device = graphics->GetDevice()) {
        device->SetTexture(0, m_texture.get());
    }
    graphics->SetTexelSize(static_cast<float>(GetTextureWidth()), static_cast<float>(GetTextureHeight()));
    graphics->SetTexture(1, nullptr);
    graphics->SetTexStage(1, kTexStageColourOp, kTexValueDisable);
    graphics->SetTexStage(1, kTexStageAlphaOp, kTexValueDisable);
}
