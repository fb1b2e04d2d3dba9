// The caret and the selection of text boxes: where they lie, which boundary a point picks,
// and how the caret is drawn.

#include <algorithm>
#include <cmath>

#include "engine/core/math/screen_metrics.h"
#include "engine/core/time/clock.h"
#include "engine/text/fonts/font.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/text/text_layout_probe.h"
#include "engine/ui/text/ui_text.h"

namespace ui {

namespace {

// The caret bar is this many pixels wide; its image draws the visible line in its middle.
constexpr float kCaretWidthPixels = 10.0f;
constexpr const char* kCaretImage = "ui_img/cursor.png";
constexpr const char* kCaretFallbackImage = "framework/blue.png";

}  // namespace

// Works out the caret's offset and size, and one rectangle per line for a selection that crosses
// lines. Offsets are relative to TextOrigin(), so DrawCaret can add the origin of the moment.
void UIText::UpdateCaret() {
    const int32_t length = static_cast<int32_t>(m_displayText.size());
    // The start is brought into range first, since it is the lower bound for the end. This runs
    // even for a text that is not editable, so the indices stay within the display text.
    m_selStart = std::clamp(m_selStart, 0, length);
    m_selEnd = std::clamp(m_selEnd, m_selStart, length);
    if (!m_editable || !m_font) return;
    // The layout is skipped while the pair is unchanged. A change of text, font or area alone does
    // not get past this line.
    if (m_selStart == m_cachedStart && m_selEnd == m_cachedEnd) return;

    const math::Vec2 origin = TextOrigin();
    const int32_t flags = AlignmentFlags();
    m_selectionRects.clear();

    if (m_displayText.empty()) {
        // An empty box: the caret is as high as a space, where a space would be drawn.
        math::Vec2 position = origin;
        math::Vec2 size;
        m_font->MeasureW(u" ", m_areaSize, position, size, flags, nullptr);
        m_caretOffset = position - origin;
        m_caretSize = math::Vec2(kCaretWidthPixels * math::GetScreenMetrics().invWidth, size.y);
        if (m_hJust == kHJustCentre) m_caretOffset.x -= m_caretSize.x / 2.0f;
    } else {
        const TextLayoutProbe probe(*m_font, m_displayText, origin, m_areaSize, flags);
        const int32_t startLine = probe.LineOfIndex(m_selStart);
        const math::Vec2 start(probe.BoundaryX(startLine, m_selStart), probe.Lines()[startLine].y);
        m_caretOffset = start - origin;

        if (m_selStart == m_selEnd) {
            const math::ScreenMetrics& screen = math::GetScreenMetrics();
            m_caretSize = math::Vec2(kCaretWidthPixels * screen.invWidth, probe.LineHeight());
            if (m_hJust == kHJustCentre) m_caretOffset.x -= m_caretSize.x / 2.0f;
            // A glyph that reaches left of its pen position would cover the bar.
            int32_t postSpacing = 0;
            int32_t preSpacing = 0;
            // At the end of the text there is no glyph to the right to ask about. A preSpacing of
            // -4 moves the bar 2 pixels to the right.
            if (m_selStart < length &&
                m_font->GetGlyphSpacing(static_cast<uint16_t>(m_displayText[m_selStart]), &postSpacing, &preSpacing) &&
                preSpacing < 0)
                m_caretOffset.x += static_cast<float>(-preSpacing) / 2.0f * screen.invWidth;
        } else {
            const int32_t endLine = probe.LineOfIndex(m_selEnd);
            const float endX = probe.BoundaryX(endLine, m_selEnd);
            // The width counts when both ends lie on one line; across lines DrawCaret takes the
            // widths from m_selectionRects and just the height from here.
            m_caretSize = math::Vec2(endX - start.x, probe.LineHeight());
            if (endLine != startLine) {
                for (int32_t line = startLine; line <= endLine; ++line) {
                    const TextLayoutProbe::LineSpan& span = probe.Lines()[line];
                    const float left = line == startLine ? start.x : span.x;
                    const float right = line == endLine ? endX : span.x + span.width;
                    m_selectionRects.push_back({left - origin.x, span.y - origin.y, right - left});
                }
            }
        }
    }

    m_caretScaledOffset = m_fontScale != 1.0f ? m_caretOffset * m_fontScale : m_caretOffset;
    m_cachedStart = m_selStart;
    m_cachedEnd = m_selEnd;
}

// Answers the picked boundary plus one: 1 is before the first character and length + 1 after the
// last, so callers subtract one. Without a font or text it answers length + 1.
int32_t UIText::GetCharIndexAt(const math::Vec2& point) {
    const int32_t length = static_cast<int32_t>(m_displayText.size());
    if (!m_font || m_displayText.empty()) return length + 1;

    math::Vec2 local = point;
    if (std::fabs(m_rotation) > 0.00001f) {
        // Turned in pixels, so that the turn is round on a screen that is not square.
        const math::ScreenMetrics& screen = math::GetScreenMetrics();
        const math::Vec2 centre = m_areaPosition + m_areaSize / 2.0f;
        math::Vec2 turned((point.x - centre.x) * screen.width, (point.y - centre.y) * screen.height);
        // Turning back by the block's own angle brings the point into the unrotated layout that
        // the probe describes.
        turned.Rotate(-m_rotation);
        local = math::Vec2(centre.x + turned.x * screen.invWidth, centre.y + turned.y * screen.invHeight);
    }

    const TextLayoutProbe probe(*m_font, m_displayText, TextOrigin(), m_areaSize, AlignmentFlags());
    if (probe.Lines().empty()) return length + 1;
    const int32_t line = probe.LineAtY(local.y);
    const TextLayoutProbe::LineSpan& span = probe.Lines()[line];
    if (line == 0 && local.x < span.x) return 1;

    float left = probe.BoundaryX(line, span.from);
    // With character 2 lying between x 30 and 40, prefix is 3 when its right edge is tested: a
    // point at 37 answers 4, which is boundary 3, and one at 32 answers 3, boundary 2.
    for (int32_t prefix = span.from + 1; prefix <= span.to; ++prefix) {
        const float right = probe.BoundaryX(line, prefix);
        if (right > local.x) return local.x > (left + right) / 2.0f ? prefix + 1 : prefix;
        left = right;
    }
    // Past the end of its line: after the line's last character.
    return std::min(span.to, length) + 1;
}

void UIText::PlaceCaretAt(const math::Vec2& point) {
    const int32_t index = GetCharIndexAt(point) - 1;
    m_selStart = index;
    m_selEnd = index;
    UpdateCaret();
}

// The points may come in either order, as when a drag runs leftwards. Without the swap,
// UpdateCaret would clamp an end before the start into an empty selection.
void UIText::SelectBetween(const math::Vec2& a, const math::Vec2& b) {
    int32_t start = GetCharIndexAt(a) - 1;
    int32_t end = GetCharIndexAt(b) - 1;
    if (end < start) std::swap(start, end);
    m_selStart = std::max(start, 0);
    m_selEnd = std::clamp(end, 0, static_cast<int32_t>(m_text.size()));
    UpdateCaret();
}

void UIText::SelectAll() {
    m_selStart = 0;
    m_selEnd = static_cast<int32_t>(m_text.size());
    UpdateCaret();
}

void UIText::DrawCaret(const math::Vec2& offset, float scale) {
    // Blinks at 1 Hz: hidden in the second half of every second.
    if (static_cast<int64_t>(util::Clock::Instance().GetTimeDouble() * 2.0) % 2 != 0) return;

    if (!m_caretImage) {
        m_caretImage = std::make_unique<UISprite>();
        m_caretImage->SetImageUV(kCaretImage, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
        if (!m_caretImage->GetImage())
            m_caretImage->SetImageUV(kCaretFallbackImage, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false);
    }
    UISprite& image = *m_caretImage;
    const math::Vec2 origin = TextOrigin();
    const bool rotated = std::fabs(m_rotation) > 0.00001f;
    // The middle of the text area, put through the same offset and scale as the caret;
    // GetCharIndexAt turns its point about the same middle.
    const math::Vec2 pivot = (m_areaPosition + m_areaSize / 2.0f - offset) * scale;
    auto draw = [&]() {
        if (rotated)
            image.DrawRotatedAbout(pivot);
        else
            image.Draw();
    };

    image.SetRect((origin + m_caretOffset - offset) * scale, m_caretSize * scale, m_rotation, 0xFFFFFFFF);
    // The rectangles take the place of the single bar. Just position and size change per line,
    // while angle and colour stay as SetRect gave them.
    if (!m_selectionRects.empty()) {
        const float height = m_caretSize.y * scale * m_fontScale;
        for (const SelectionRect& rect : m_selectionRects) {
            image.SetPosition((origin + math::Vec2(rect.x, rect.y) - offset) * scale);
            image.SetDrawSize(math::Vec2(rect.width * scale, height));
            draw();
        }
        return;
    }
    if (m_fontScale != 1.0f) {
        image.SetPosition((origin + m_caretScaledOffset - offset) * scale);
        image.SetDrawSize(m_caretSize * scale * m_fontScale);
    }
    draw();
}

}  // namespace ui
