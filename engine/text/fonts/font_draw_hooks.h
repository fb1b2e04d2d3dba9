#pragma once
// The two services the text engine calls while it lays out and draws, offered by the
// modules built on top of it:
// - FontGlyphAnimator: a per-glyph text animation, attached to a font for one draw (the
//   font's per-draw animation). The text animations derive from it.
// - FontTagHandler: the registry of inline tags ("!:" name(argument) "!"), which measures a
//   tag and draws it over the six vertices the layout reserved for it. Installed once,
//   process-wide; without one every tag measures (0, 0) and draws nothing.
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/math/vector.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/text/fonts/font.h"

namespace fonts {

class FontGlyphAnimator {
public:
    virtual ~FontGlyphAnimator() = default;

    // Called after the engine appended a glyph's six vertices: they are the last six of the
    // batch, whose count the animation may change. lines is the layout's line table,
    // lineIndex and glyphIndex say which glyph of which line this is.
    virtual void AnimateGlyph(Font* font, FontGlyph* glyph, const Font::Line* lines, int32_t lineIndex,
                              int32_t glyphIndex, graphics::Vertex2D* vertices, uint32_t& vertexCount) {}
    // Called before a batch of glyph quads is drawn; ink bounds in pixels.
    virtual void ProcessBatch(Font* font, const math::Vec2& inkMin, const math::Vec2& inkMax,
                              graphics::Vertex2D* vertices, uint32_t& vertexCount) {}
};

class FontTagHandler {
public:
    virtual ~FontTagHandler() = default;

    // The room the tag takes in pixels: the width advances the pen, a height above the
    // line height raises the tag. (0, 0) for a tag nobody knows.
    virtual math::Vec2 MeasureTag(const std::string& tag, Font* font) = 0;
    // Draws the tag into the six vertices reserved for it, after the glyphs of its batch
    // were drawn.
    virtual void DrawTag(const std::string& tag, Font* font, graphics::Vertex2D* vertices) = 0;
};

// Not owned; null removes the handler.
void SetFontTagHandler(FontTagHandler* handler);
FontTagHandler* GetFontTagHandler();

}  // namespace fonts
