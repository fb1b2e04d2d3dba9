#pragma once
// ui::TextLayoutProbe: where the characters of a text fall when a font lays it out in a box,
// for the caret, selections and clicks of text boxes. It lays the text out once, as the
// font's draw would (same box, same flags), and answers positions of character boundaries
// in screen units. The font must stay alive while the probe is used.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "engine/text/fonts/font.h"

namespace ui {

class TextLayoutProbe {
public:
    struct LineSpan {
        int32_t from = 0;  // the line's characters are [from, to)
        int32_t to = 0;
        float x = 0.0f;    // left edge and top, screen units
        float y = 0.0f;
        float width = 0.0f;
    };

    TextLayoutProbe(fonts::Font& font, const std::u16string& text, const math::Vec2& origin, const math::Vec2& box,
                    int32_t flags);

    const std::vector<LineSpan>& Lines() const { return m_lines; }
    // The line that holds the boundary before character index (the last line starting at or
    // before it); 0 when there are no lines.
    int32_t LineOfIndex(int32_t index) const;
    // The line a point's height falls on, clamped to the first and last line.
    int32_t LineAtY(float y) const;
    // The x of the boundary before character index, measured along its line.
    float BoundaryX(int32_t line, int32_t index) const;
    // One line's height in screen units.
    float LineHeight() const { return m_lineHeight; }

private:
    fonts::Font& m_font;
    const std::u16string& m_text;
    mutable std::vector<fonts::FontGlyph*> m_glyphs;  // the measuring reads them through a non-const API
    std::vector<LineSpan> m_lines;
    float m_lineHeight = 0.0f;
};

}  // namespace ui
