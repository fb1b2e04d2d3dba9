#pragma once
// The kinds of glyph animation the factory makes:
// - FontAnimBounce ("bounce"): each glyph jumps `height` pixels and lands again; repeats by
//   default ("norepeat" plays once); ignores "reverse".
// - FontAnimDrop ("drop"): each glyph falls from the top edge of the screen into place; plays
//   once by default ("repeat" repeats). Glyphs waiting for their turn are invisible.
// - FontAnimScale ("scale"): each glyph grows from nothing at its centre to `scale` times its
//   size and keeps that size until the round ends; repeats by default.
// - FontAnimFlip ("flip_h", "flip_v"): each glyph opens from its vertical centre line
//   (horizontal) or upwards from its bottom edge (vertical); plays once by default. Glyphs
//   waiting for their turn are invisible.

#include <string>

#include "engine/text/anim/font_anim_glyph_base.h"

namespace fonts {

class FontAnimBounce : public FontAnimGlyphBase {
public:
    explicit FontAnimBounce(std::string parameters) : FontAnimGlyphBase(std::move(parameters)) {}

    void ApplyGlyph(GlyphAnim& record, graphics::Vertex2D* vertices, uint32_t& vertexCount) override;
    // "height": pixels, 8 when absent.
    void ParseExtra(const num::ParamSet& params) override;
    bool IsReversed() const override { return false; }

    float GetHeight() const { return m_height; }

private:
    float m_height = 8.0f;
};

// Hides a glyph that is still waiting while no pause between rounds runs; the drop and the
// flip would otherwise show every glyph in place before its turn.
class FontAnimHidesWaiting : public FontAnimGlyphBase {
public:
    explicit FontAnimHidesWaiting(std::string parameters) : FontAnimGlyphBase(std::move(parameters)) {}

    void PrepareGlyph(GlyphAnim& record, graphics::Vertex2D* vertices, uint32_t& vertexCount) override;
    bool RepeatsByDefault() const override { return false; }
};

class FontAnimDrop : public FontAnimHidesWaiting {
public:
    explicit FontAnimDrop(std::string parameters) : FontAnimHidesWaiting(std::move(parameters)) {}

    void ApplyGlyph(GlyphAnim& record, graphics::Vertex2D* vertices, uint32_t& vertexCount) override;
    void ParseExtra(const num::ParamSet&) override {}
};

class FontAnimScale : public FontAnimGlyphBase {
public:
    explicit FontAnimScale(std::string parameters) : FontAnimGlyphBase(std::move(parameters)) {}

    void ApplyGlyph(GlyphAnim& record, graphics::Vertex2D* vertices, uint32_t& vertexCount) override;
    // "scale": the factor a glyph reaches, 1.2 when absent.
    void ParseExtra(const num::ParamSet& params) override;

    float GetScale() const { return m_scale; }

private:
    float m_scale = 1.2f;
};

class FontAnimFlip : public FontAnimHidesWaiting {
public:
    FontAnimFlip(std::string parameters, bool horizontal)
        : FontAnimHidesWaiting(std::move(parameters)), m_horizontal(horizontal) {}

    void ApplyGlyph(GlyphAnim& record, graphics::Vertex2D* vertices, uint32_t& vertexCount) override;
    void ParseExtra(const num::ParamSet&) override {}

    bool IsHorizontal() const { return m_horizontal; }

private:
    bool m_horizontal;
};

}  // namespace fonts
