// The layout half of the text engine: glyph look-up, line breaking, line widths, the markup
// readers and the measuring operations built on them.

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/math/screen_metrics.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_draw_hooks.h"
#include "engine/text/fonts/font_markup.h"
#include "engine/text/fonts/text_layout.h"
#include "engine/text/linebreak/rules.h"

namespace fonts {

namespace {

size_t RoundUpGlyphCapacity(size_t n) { return (n + 1 + 255) / 256 * 256; }

int32_t ClampToInt(double value) {
    if (!(value < static_cast<double>(INT32_MAX))) return INT32_MAX;
    if (value < static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

float TagWidth(const std::string& tag, Font* font) {
    FontTagHandler* handler = GetFontTagHandler();
    return handler ? handler->MeasureTag(tag, font).x : 0.0f;
}

// The box of a measuring layout in pixels: a side of at most one pixel means the whole
// screen.
math::Vec2 MeasureBoxPixels(const math::Vec2& box) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const float width = box.x * screen.width;
    const float height = box.y * screen.height;
    return math::Vec2(width <= 1.0f ? screen.width : width, height <= 1.0f ? screen.height : height);
}

math::Vec2 PixelsToScreen(const math::Vec2& pixels) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    return math::Vec2(pixels.x / screen.width, pixels.y / screen.height);
}

// Starts the line record after a closed one. False when that record would be the last the
// table holds: the layout then ends there, with the record left empty at `from`.
bool StartLine(Font::Line* lines, int32_t& lineCount, int32_t from) {
    ++lineCount;
    Font::Line& line = lines[lineCount - 1];
    line = Font::Line{};
    line.From = from;
    line.To = from;
    return lineCount < Font::kMaxLines;
}

bool HasInlineTag(const std::u16string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (markup::IsTagStart(text[i], text[i + 1])) return true;
    return false;
}

}  // namespace

// ---- buffers ----

FontGlyph** Font::GlyphBuffers::Glyphs(size_t n) {
    if (m_capacity < n) m_capacity = RoundUpGlyphCapacity(n);
    if (m_glyphs.size() < m_capacity) m_glyphs.assign(m_capacity, nullptr);
    return m_glyphs.data();
}

void Font::GlyphBuffers::Grow(size_t n) {
    if (m_capacity >= n) return;
    m_capacity = RoundUpGlyphCapacity(n);
    std::vector<FontGlyph*>().swap(m_glyphs);
}

Font::GlyphBuffers& Font::SharedBuffers() {
    static GlyphBuffers& buffers = *new GlyphBuffers();
    return buffers;
}

void Font::GrowGlyphBuffer(uint32_t length) { SharedBuffers().Grow(length); }

// ---- layout ----

// One BuildLines run: walks the text character by character, filling the line records.
struct Font::LineBreaker {
    static constexpr int32_t kStop = -1;  // the layout ended before the end of the text

    LineBreaker(Line* lines, Font* font, const std::u16string& text, FontGlyph** glyphs, int32_t width,
                int32_t& lineCount)
        : lines(lines),
          font(font),
          text(text),
          glyphs(glyphs),
          lineCount(lineCount),
          length(static_cast<int32_t>(text.size())),
          maxWidth(ClampToInt(std::ceil(static_cast<double>(width) / font->m_scale))),
          rule(lang::Rules::Instance().GetRule()) {}

    // Lays out the whole text; returns the glyph count BuildLines reports.
    int32_t Run() {
        lineCount = 0;
        StartLine(lines, lineCount, 0);
        line = &lines[0];
        for (int32_t i = 0; i < length;) {
            i = Step(i);
            if (i == kStop) return glyphCount;
        }
        line->To = length;
        MeasureLine(font, text, glyphs, *line);
        return length;
    }

    // Lays out the character at i; the index of the next one to look at, or kStop.
    int32_t Step(int32_t i) {
        const char16_t c = text[i];
        int32_t next = i + 1;
        if (c == markup::kTab) {
            x = markup::NextTabStop(x);
        } else if (c == markup::kLineFeed) {
            line->To = i;
            line->Width = x;
            return NextLine(i + 1) ? i + 1 : kStop;
        } else if (markup::IsTagStart(c, i + 1 < length ? text[i + 1] : 0)) {
            std::string tag;
            int32_t consumed = 0;
            if (ReadTag(tag, glyphs, i, length, consumed)) x += TagWidth(tag, font);
            next = i + consumed + 1;
        } else if (c == markup::kYen) {
            if (!yenOpen) {
                int32_t index = 0;
                int32_t consumed = 0;
                ParseColorIndex(font, glyphs, i, length, index, consumed);
                next = i + consumed + 1;
            }
            yenOpen = !yenOpen;
        } else if (c == markup::kMiddleDot) {
            if (FontGlyph* space = font->GetSpaceGlyph()) x += static_cast<float>(space->Width);
        } else if (c == markup::kVerticalBar || c == markup::kPound) {
            // no room
        } else if (glyphs[i]) {
            return PlaceGlyph(i);
        }
        return next;
    }

    // A glyph that takes room: it goes on the line, or the line wraps before it.
    int32_t PlaceGlyph(int32_t i) {
        const float advance = glyphs[i]->AdvanceX;
        if (text[i] == markup::kSpace) breakIndex = i;
        if (advance > static_cast<float>(maxWidth)) {
            if (i > 0) {
                // A glyph wider than the box anywhere but first: nothing is laid out.
                line->To = 0;
                line->Width = 0.0f;
                lineCount = 0;
                glyphCount = 0;
                return kStop;
            }
            x += advance;
        } else if (i > 0 && x + advance > static_cast<float>(maxWidth)) {
            return Wrap(i);
        } else {
            x += advance;
        }
        return i + 1;
    }

    // Closes the line before the glyph at i that does not fit.
    int32_t Wrap(int32_t i) {
        const bool midWord = breakIndex == lineStart;
        if (midWord) breakIndex = i - 1;  // the glyph before the one that does not fit
        // A line keeps at least one character, or a box narrower than two glyphs would fill
        // the table with empty lines.
        if (breakIndex <= line->From) breakIndex = i;
        if (rule) breakIndex = rule->FindBreak(text, line->From, breakIndex);
        line->To = breakIndex;
        MeasureLine(font, text, glyphs, *line);
        // The break character is dropped when it is a space; a break the rule moved elsewhere
        // keeps its character for the next line.
        const int32_t from =
            (!midWord && breakIndex < length && text[breakIndex] == markup::kSpace) ? breakIndex + 1 : breakIndex;
        if (!NextLine(from)) return kStop;
        if (from < length && glyphs[from]) x = glyphs[from]->AdvanceX;
        return from + 1;
    }

    // Opens the next line record at from; false, with the glyph count set, when the table is full.
    bool NextLine(int32_t from) {
        if (!StartLine(lines, lineCount, from)) {
            glyphCount = length;
            return false;
        }
        line = &lines[lineCount - 1];
        x = 0.0f;
        lineStart = breakIndex = from;
        return true;
    }

    Line* lines;
    Font* font;
    const std::u16string& text;
    FontGlyph** glyphs;
    int32_t& lineCount;
    const int32_t length;
    const int32_t maxWidth;  // pixels before scaling
    const lang::RuleData* rule;
    Line* line = nullptr;  // the record being filled
    float x = 0.0f;
    int32_t breakIndex = 0;  // the last break candidate (a space) of the line
    int32_t lineStart = 0;
    bool yenOpen = false;
    int32_t glyphCount = 0;  // what a layout that stops early reports
};

void Font::BuildLines(Line* lines, Font* font, const std::u16string& text, int32_t width, int32_t /*height*/,
                      FontGlyph** glyphs, int32_t& lineCount, int32_t& glyphCount) {
    const int32_t length = static_cast<int32_t>(text.size());
    bool hasMiddleDot = false;
    for (int32_t i = 0; i < length; ++i) {
        glyphs[i] = font->GetGlyph(text[i]);
        hasMiddleDot = hasMiddleDot || text[i] == markup::kMiddleDot;
    }
    // The middle dot takes the room of a space: look the space up with the text so that a
    // glyph cache renders it together with the others.
    if (hasMiddleDot) font->GetSpaceGlyph();
    font->PrepareGlyphs(true);

    LineBreaker breaker(lines, font, text, glyphs, width, lineCount);
    glyphCount = breaker.Run();
}

void Font::MeasureLine(Font* font, const std::u16string& text, FontGlyph** glyphs, Line& line) {
    float width = 0.0f;
    const int32_t to = std::min<int32_t>(line.To, static_cast<int32_t>(text.size()));
    for (int32_t i = std::max(line.From, 0); i < to; ++i) {
        const char16_t c = text[i];
        if (c == markup::kTab) {
            width = markup::NextTabStop(width);
        } else if (c == markup::kMiddleDot) {
            if (FontGlyph* space = font->GetSpaceGlyph()) width += static_cast<float>(space->Width);
        } else if (markup::IsTagStart(c, i + 1 < to ? text[i + 1] : 0)) {
            std::string tag;
            int32_t consumed = 0;
            if (ReadTag(tag, glyphs, i, to, consumed)) width += TagWidth(tag, font);
            i += consumed;
        } else if (c == markup::kYen) {
            // Opening and closing signs alike: what follows a closing sign is skipped here
            // although the drawing shows it.
            int32_t index = 0;
            int32_t consumed = 0;
            ParseColorIndex(font, glyphs, i, to, index, consumed);
            i += consumed;
        } else if (c == markup::kVerticalBar || c == markup::kPound || c == markup::kLineFeed) {
            // no room
        } else if (glyphs[i]) {
            float advance = glyphs[i]->AdvanceX;
            if (advance < 0.0f && i != line.To - 1) advance = 0.0f;
            width += advance;
        }
    }
    line.Width = width;
}

bool Font::ParseColorIndex(Font* font, FontGlyph** glyphs, int32_t yenIndex, int32_t glyphCount, int32_t& index,
                           int32_t& consumed) {
    index = 0;
    const int32_t left = glyphCount - (yenIndex + 1);
    if (left < 3) {
        consumed = std::max(left, 0);
        return false;
    }
    int32_t value = 0;
    for (int32_t k = 1; k <= 3; ++k) {
        const FontGlyph* glyph = glyphs[yenIndex + k];
        if (!glyph || glyph->Code < u'0' || glyph->Code > u'9') return false;
        value = value * 10 + (glyph->Code - u'0');
    }
    consumed = 3;
    index = value - 1;
    if (index >= 0 && index < static_cast<int32_t>(font->m_highlights.size())) return true;
    index = 0;
    return false;
}

bool Font::ReadTag(std::string& tag, FontGlyph** glyphs, int32_t bangIndex, int32_t glyphCount, int32_t& consumed) {
    static constexpr size_t kMaxTagBytes = 255;
    tag.clear();
    int32_t examined = 0;
    for (int32_t i = bangIndex + 2; i < glyphCount && tag.size() < kMaxTagBytes; ++i) {
        ++examined;
        const FontGlyph* glyph = glyphs[i];
        if (!glyph || glyph->Code == markup::kBang) break;
        const unsigned char byte = static_cast<unsigned char>(glyph->Code & 0xFF);
        if (byte >= 0x20 && byte < 0x7F) tag += static_cast<char>(byte);
    }
    consumed = 1 + examined;
    return !tag.empty();
}

bool Font::IsShowableChar(uint16_t code, Font* font) {
    switch (code) {
        case markup::kTab:
        case markup::kLineFeed:
        case markup::kVerticalBar:
        case markup::kPound:
        case markup::kYen:
            return false;
        case markup::kMiddleDot:
            return true;
        default:
            break;
    }
    if (!font) return false;
    const FontGlyph* glyph = font->GetGlyph(code);
    return glyph && !glyph->Hidden;
}

// ---- measuring ----

bool Font::LayOutForMeasure(const std::u16string& text, const math::Vec2& box, const math::Vec2& position,
                            int32_t flags, int32_t& lineCount) {
    if (text.empty()) return false;
    const math::Vec2 pixels = MeasureBoxPixels(box);
    GlyphBuffers& buffers = SharedBuffers();
    FontGlyph** glyphs = buffers.Glyphs(text.size());
    int32_t glyphCount = 0;
    BuildLines(buffers.Lines(), this, text, ClampToInt(pixels.x), ClampToInt(pixels.y), glyphs, lineCount, glyphCount);
    RenderGlyphData(position, box, 0xFFFFFFFF, buffers.Lines(), glyphs, lineCount, glyphCount, flags, false);
    return true;
}

void Font::MeasureW(const std::u16string& text, const math::Vec2& box, math::Vec2& position, math::Vec2& size,
                    int32_t flags, int32_t* lineCount) {
    int32_t lines = 0;
    if (!LayOutForMeasure(text, box, position, flags, lines)) return;
    position = PixelsToScreen(m_inkMin);
    size = PixelsToScreen((m_inkMax - m_inkMin + math::Vec2(1.0f, 1.0f)) * m_scale);
    if (lineCount) *lineCount = lines;
}

void Font::MeasureEndW(const std::u16string& text, const math::Vec2& box, math::Vec2& position, math::Vec2& end,
                       int32_t flags, int32_t* lineCount) {
    int32_t lines = 0;
    if (!LayOutForMeasure(text, box, position, flags, lines)) return;
    position = PixelsToScreen(m_inkMin);
    // A layout that failed has no last line: its end is the origin.
    const Line last = lines > 0 ? SharedBuffers().Lines()[lines - 1] : Line{};
    end = PixelsToScreen(math::Vec2(last.Width + last.X + 1.0f, last.Y + 1.0f) * m_scale);
    if (lineCount) *lineCount = lines;
}

void Font::GetCharPosition(const std::u16string& text, int32_t index, const math::Vec2& box, math::Vec2& position,
                           math::Vec2& caret, int32_t flags, int32_t* lineCount) {
    if (text.empty()) return;
    const int32_t length = static_cast<int32_t>(text.size());
    index = std::clamp(index, 0, length);
    const math::Vec2 pixels = MeasureBoxPixels(box);
    GlyphBuffers& buffers = SharedBuffers();
    Line* lines = buffers.Lines();
    // Lays out a piece of the text alone; the number of lines.
    auto layOutPiece = [&](const std::u16string& piece) {
        int32_t count = 0;
        int32_t glyphCount = 0;
        BuildLines(lines, this, piece, ClampToInt(pixels.x), ClampToInt(pixels.y), buffers.Glyphs(piece.size()), count,
                   glyphCount);
        return count;
    };

    // Which line the character lands on: lay out the text up to the end of its word.
    const size_t space = text.find(u' ', static_cast<size_t>(index));
    const int32_t wordEnd = space == std::u16string::npos ? length : static_cast<int32_t>(space);
    int32_t line = 0;
    float offset = 0.0f;
    if (wordEnd >= 1) {
        const int32_t count = layOutPiece(text.substr(0, static_cast<size_t>(wordEnd)));
        for (int32_t k = 0; k < count; ++k)
            if (lines[k].From <= index) line = k;
        const int32_t from = count > 0 ? lines[line].From : 0;
        if (from < index) {
            // The width of the line's part before the character.
            const int32_t partLines =
                layOutPiece(text.substr(static_cast<size_t>(from), static_cast<size_t>(index - from)));
            offset = partLines > 0 ? lines[partLines - 1].Width : 0.0f;
        }
    }

    const math::Vec2 origin = position;
    int32_t count = 0;
    LayOutForMeasure(text, box, origin, flags, count);
    position = PixelsToScreen(m_inkMin);
    if (count > 0) {
        const Line& placed = lines[std::min(line, count - 1)];
        caret = PixelsToScreen(math::Vec2(placed.X + offset, placed.Y) * m_scale);
    } else {
        caret = origin;
    }
    if (lineCount) *lineCount = count;
}

void Font::DrawLaidOutW(TextLayout& layout, const std::u16string& text, const math::Vec2& position,
                        const math::Vec2& box, int32_t flags, uint32_t colour) {
    if (box.x <= 0.00001f || text.empty()) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const int32_t width = static_cast<int32_t>(box.x * screen.width);
    const void* rule = lang::Rules::Instance().GetRule();
    const bool holds = layout.m_font == m_serial && layout.m_generation == m_layoutGeneration + m_glyphs.GetGeneration() &&
                       layout.m_rule == rule && layout.m_scale == m_scale && layout.m_width == width &&
                       layout.m_text == text;
    // A layout is only ever made of a text without inline tags: one that holds spares the scan.
    if (!holds && HasInlineTag(text)) {
        DrawW(text, position, box, flags, colour);
        return;
    }
    if (holds) {
        TouchGlyphs(layout.m_glyphs.data(), static_cast<int32_t>(layout.m_glyphs.size()));
    } else {
        layout.m_glyphs.assign(text.size(), nullptr);
        layout.m_lines.assign(kMaxLines, Line{});
        BuildLines(layout.m_lines.data(), this, text, width, static_cast<int32_t>(box.y * screen.height),
                   layout.m_glyphs.data(), layout.m_lineCount, layout.m_glyphCount);
        layout.m_lines.resize(static_cast<size_t>(std::max(layout.m_lineCount, 1)));
        // The look-ups above may have added records: the layout holds from the table as it is now.
        layout.m_font = m_serial;
        layout.m_generation = m_layoutGeneration + m_glyphs.GetGeneration();
        layout.m_rule = rule;
        layout.m_scale = m_scale;
        layout.m_width = width;
        layout.m_text = text;
        ++layout.m_builds;
    }
    RenderGlyphData(position, box, colour, layout.m_lines.data(), layout.m_glyphs.data(), layout.m_lineCount,
                    layout.m_glyphCount, flags, true);
}

}  // namespace fonts
