#pragma once
// fonts::TextLayout: a text laid out by a font (a glyph record per character and the lines),
// kept by the text's owner between draws so that a text drawn frame after frame is laid out
// once (Font::DrawLaidOutW). It holds only while the font, the text, the width it was laid
// out in, the font's scale, its glyph records and the language's line-break rule stay what
// they were; any change lays the text out again at the next draw.
//
// Copies keep the layout (it names its font by the font's serial number, never by address).
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/fonts/font.h"

namespace fonts {

class TextLayout {
public:
    // How many times a text was laid out into this layout (for tests and benches).
    int32_t GetBuildCount() const { return m_builds; }

private:
    friend class Font;

    uint64_t m_font = 0;  // the font's serial number; 0 holds nothing
    uint32_t m_generation = 0;
    const void* m_rule = nullptr;
    float m_scale = 0.0f;
    int32_t m_width = 0;
    std::u16string m_text;
    std::vector<FontGlyph*> m_glyphs;
    std::vector<Font::Line> m_lines;
    int32_t m_lineCount = 0;
    int32_t m_glyphCount = 0;
    int32_t m_builds = 0;
};

}  // namespace fonts
