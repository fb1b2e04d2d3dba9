/*
 * Keeps the glyph cache in a writable texture, fills it cell by cell and binds it for drawing.
 * CreateTexture or ReuseTexture readies the texture and clears the strips around the cells;
 * StartTextureCache then precedes the WriteGlyph calls. The state shared by these steps is
 * m_texture: while it is null, caching and writing report false and binding does nothing. Draws
 * still pending are sent before texels change, because they sample the same texture.
 */
#include "engine/text/fonts/dx9_freetype_font.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log/logger.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/images/writable_texture.h"
#include "engine/text/fonts/glyph_image.h"

namespace fonts {

DX9FreetypeFont::DX9FreetypeFont(const std::string& name) : FreetypeFont(name) {}

DX9FreetypeFont::~DX9FreetypeFont() = default;

graphics::Graphics::FontOwner CreateDx9FreetypeFont(const std::string& name) {
    return MakeFontOwner(std::make_unique<DX9FreetypeFont>(name).release());
}

bool DX9FreetypeFont::CreateTexture() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    // A grown cache replaces a texture the renderer's pending draws may still sample:
    // asking for the device sends them first.
    if (m_texture && graphics) graphics->GetDevice();
    FreeTexture();
    // The device layer's name for "no device": what is logged without a renderer or device.
    std::string failure = "D3DERR_NOTAVAILABLE";
    if (graphics) m_texture = graphics->CreateWritableTexture(GetTextureWidth(), GetTextureHeight(), failure);
    if (!m_texture) {
        LOG_ERROR << "Unable to create Font texture : " << failure;
        return false;
    }
    ClearOutsideCells();
    return true;
}

void DX9FreetypeFont::ClearOutsideCells() {
    int32_t right = 0;
    int32_t bottom = 0;
    GetCellGridEnd(right, bottom);
    const int32_t width = GetTextureWidth();
    const int32_t height = GetTextureHeight();
    ClearArea(0, 0, width, 1);
    ClearArea(0, 0, 1, height);
    // A grid that ends at 250 in a texture 256 wide leaves a strip of 6 texels; one that ends at
    // the texture's edge gives width 0, which ClearArea ignores.
    ClearArea(right, 0, width - right, height);
    ClearArea(0, bottom, width, height - bottom);
}

void DX9FreetypeFont::ClearArea(int32_t x, int32_t y, int32_t width, int32_t height) {
    graphics::WritableTexture::LockedArea locked;
    // The texture must exist here, as both callers of ClearOutsideCells have checked. A failed
    // lock leaves the area as it was.
    if (width <= 0 || height <= 0 || !m_texture->Lock(x, y, width, height, locked)) return;
    // Rows start pitch bytes apart, which may be more than the 4 bytes per texel times the width,
    // so each row is cleared on its own.
    for (int32_t row = 0; row < height; ++row)
        std::memset(locked.bits + static_cast<size_t>(row) * locked.pitch, 0, static_cast<size_t>(width) * 4);
    m_texture->Unlock();
}

bool DX9FreetypeFont::ReuseTexture() {
    if (!m_texture || m_texture->GetWidth() != GetTextureWidth() || m_texture->GetHeight() != GetTextureHeight())
        return false;
    // Asking for the device sends the renderer's pending draws, which may sample old cells.
    if (graphics::Graphics* graphics = graphics::Graphics::Instance()) graphics->GetDevice();
    ClearOutsideCells();
    return true;
}

bool DX9FreetypeFont::FreeTexture() {
    m_texture.reset();
    return true;
}

bool DX9FreetypeFont::StartTextureCache() {
    if (!m_texture) return false;
    // Asking for the device sends the renderer's pending draws.
    if (graphics::Graphics* graphics = graphics::Graphics::Instance()) graphics->GetDevice();
    // Allows one new lock warning for the coming pass; WriteGlyph stays quiet after the first
    // failure.
    m_lockFailureLogged = false;
    return true;
}

bool DX9FreetypeFont::EndTextureCache() { return true; }

bool DX9FreetypeFont::WriteGlyph(FontGlyph& glyph, const ComposedGlyph& pixels, int32_t left, int32_t top) {
    if (!m_texture) return false;
    // The cell is cut at the texture's edge: at CellX 250 with width 10 in a texture of 256, only
    // 6 columns are locked.
    const int32_t width = std::min(glyph.CellWidth, GetTextureWidth() - glyph.CellX);
    const int32_t height = std::min(glyph.CellHeight, GetTextureHeight() - glyph.CellY);
    if (glyph.CellX < 0 || glyph.CellY < 0 || width <= 0 || height <= 0) return false;
    graphics::WritableTexture::LockedArea locked;
    if (!m_texture->Lock(glyph.CellX, glyph.CellY, width, height, locked)) {
        if (!m_lockFailureLogged) LOG_WARNING << "Unable to lock rect!";
        m_lockFailureLogged = true;
        return false;
    }
    WriteCell(locked.bits, locked.pitch, width, height, pixels, left, top);
    m_texture->Unlock();
    return true;
}

void DX9FreetypeFont::BindTexture(bool /*alternate*/) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!m_texture || !graphics) return;
    m_texture->Bind(0);
    graphics->SetTexelSize(static_cast<float>(GetTextureWidth()), static_cast<float>(GetTextureHeight()));
    graphics->SetTexture(1, nullptr);
    graphics->SetTexStage(1, graphics::kTexStageColourOp, graphics::kTexValueDisable);
    graphics->SetTexStage(1, graphics::kTexStageAlphaOp, graphics::kTexValueDisable);
}

}  // namespace fonts
