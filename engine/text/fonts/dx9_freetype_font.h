#pragma once
// DX9FreetypeFont: the FreeType font on the renderer's graphics device. It owns the glyph
// cache texture: a writable texture the renderer makes (Graphics::CreateWritableTexture),
// which is never read back. Each glyph cell is locked, written whole and unlocked on its
// own, so only the cells that changed are uploaded.
//
// Without a device (no renderer, or one that has none) the texture cannot be made: that is
// logged, glyphs still get their metrics and nothing is drawn from the cache.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/text/fonts/freetype_font.h"

namespace graphics { class WritableTexture; }

namespace fonts {

class DX9FreetypeFont : public FreetypeFont {
public:
    explicit DX9FreetypeFont(const std::string& name);
    ~DX9FreetypeFont() override;

    // --- Font ---
    // The cache texture on stage 0, its size as the renderer's texel size; stage 1 empty
    // and disabled. Nothing without a texture.
    void BindTexture(bool alternate) override;

    // --- FreetypeFont ---
    // A new texture of the font's texture size, in place of the one there (the renderer's
    // pending draws are sent first). Only the texels outside every cell are cleared (a cell
    // is cleared whole when its glyph is written).
    bool CreateTexture() override;
    bool FreeTexture() override;
    // A texture of the font's texture size is kept: what lies outside the new cells is
    // cleared again, and every cell is cleared whole when its glyph is written.
    bool ReuseTexture() override;
    // Sends the renderer's pending draws first: they may still sample cells about to change.
    bool StartTextureCache() override;
    bool EndTextureCache() override;
    bool WriteGlyph(FontGlyph& glyph, const ComposedGlyph& pixels, int32_t left, int32_t top) override;

    graphics::WritableTexture* GetTexture() const { return m_texture.get(); }

private:
    // Bilinear sampling at a cell's edge reaches one texel past it: the free first row and
    // column and what lies right of and below the cells are cleared to transparent black.
    void ClearOutsideCells();
    void ClearArea(int32_t x, int32_t y, int32_t width, int32_t height);

    std::unique_ptr<graphics::WritableTexture> m_texture;
    bool m_lockFailureLogged = false;
};

// What Graphics::CreateFont answers on the device renderer: a new, empty DX9FreetypeFont
// owned by the caller.
graphics::Graphics::FontOwner CreateDx9FreetypeFont(const std::string& name);

}  // namespace fonts
