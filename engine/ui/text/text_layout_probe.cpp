/*
 * Lays a text out once in the constructor and keeps each line's character range, position and
 * width in screen units. The queries then work on those stored lines, and BoundaryX also measures
 * part of a line again through the font. The probe holds references to the font and the string, so
 * both must outlive it and stay unchanged.
 */
#include "engine/ui/text/text_layout_probe.h"

#include <algorithm>
#include <climits>

#include "engine/core/math/screen_metrics.h"

namespace ui {

namespace {

// A box side of at most one pixel lays out over the whole screen, as the font's measuring
// does.
int32_t BoxPixels(float side, float screen) {
    const float pixels = side * screen;
    // A side of 0.25 on a 1280-pixel screen gives 320, and a side of 0 gives 1280.
    const float used = pixels <= 1.0f ? screen : pixels;
    // INT_MAX rounds up to 2147483648 as a float, so this test keeps the cast within int32_t.
    return used >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int32_t>(used);
}

}  // namespace

TextLayoutProbe::TextLayoutProbe(fonts::Font& font, const std::u16string& text, const math::Vec2& origin,
                                 const math::Vec2& box, int32_t flags)
    : m_font(font), m_text(text), m_glyphs(text.size() + 1, nullptr) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    m_lineHeight = font.GetHeightNormalised();
    // With no text there are no lines: both line queries answer 0 and BoundaryX answers 0.
    if (text.empty()) return;

    std::array<fonts::Font::Line, fonts::Font::kMaxLines> lines{};
    int32_t lineCount = 0;
    int32_t glyphCount = 0;
    fonts::Font::BuildLines(lines.data(), &font, text, BoxPixels(box.x, screen.width), BoxPixels(box.y, screen.height),
                     m_glyphs.data(), lineCount, glyphCount);
    // The measuring pass places the lines (their X and Y) as a draw would.
    font.RenderGlyphData(origin, box, 0xFFFFFFFF, lines.data(), m_glyphs.data(), lineCount, glyphCount, flags, false);
    for (int32_t i = 0; i < lineCount; ++i) {
        const fonts::Font::Line& line = lines[i];
        m_lines.push_back({line.From, line.To, line.X * screen.invWidth, line.Y * screen.invHeight,
                           line.Width * screen.invWidth});
    }
}

int32_t TextLayoutProbe::LineOfIndex(int32_t index) const {
    int32_t found = 0;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].from <= index) found = static_cast<int32_t>(i);
    return found;
}

int32_t TextLayoutProbe::LineAtY(float y) const {
    int32_t found = 0;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].y <= y) found = static_cast<int32_t>(i);
    return found;
}

float TextLayoutProbe::BoundaryX(int32_t line, int32_t index) const {
    if (m_lines.empty()) return 0.0f;
    const LineSpan& span = m_lines[std::clamp<size_t>(static_cast<size_t>(std::max(line, 0)), 0, m_lines.size() - 1)];
    fonts::Font::Line part;
    part.From = span.from;
    // The range is [from, index), so an index at or before the line's start measures nothing.
    part.To = std::clamp(index, span.from, static_cast<int32_t>(m_text.size()));
    fonts::Font::MeasureLine(&m_font, m_text, m_glyphs.data(), part);
    return span.x + part.Width * math::GetScreenMetrics().invWidth;
}

}  // namespace ui
