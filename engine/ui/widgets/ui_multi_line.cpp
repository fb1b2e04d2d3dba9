/*
 * Keeps a text in two forms, as given and as looked up, and turns the second into line and glyph
 * tables. SetText fills both and calls Layout; Render draws from the tables and calls Layout again
 * when the font or box has changed since.
 */
#include "engine/ui/widgets/ui_multi_line.h"

#include <algorithm>

#include "engine/core/math/screen_metrics.h"
#include "engine/text/localization/strman.h"

namespace ui {

namespace {

// The text cut to at most `limit` UTF-16 units, never between the two halves of a pair.
std::u16string CutText(const std::u16string& text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    // If the last unit kept is the first half of a pair, it goes too: a limit of 1024 then keeps
    // 1023 units.
    const char16_t last = text[end - 1];
    if (last >= 0xD800 && last <= 0xDBFF) --end;
    return text.substr(0, end);
}

}  // namespace

bool UIMultiLine::s_EastAsian = false;

UIMultiLine::UIMultiLine(UIWidget* parent, const std::string& name) : UIWidget(parent, name) {
    m_kind = kKindMultiLine;
}

void UIMultiLine::SetText(const std::u16string& text) {
    m_rawText = text;
    m_shownText = lang::StrMan::Instance().GetW(text, u"");
    // An empty lookup result counts as no translation, so the text itself is shown.
    if (m_shownText.empty()) m_shownText = text;
    Layout();
}

math::Vec2 UIMultiLine::TextBox() const { return m_size - m_text.GetBorder() * 2.0f; }

void UIMultiLine::Layout() {
    // Cleared first, so that without a font no stale glyphs remain counted.
    m_lineCount = 0;
    m_glyphCount = 0;
    m_layoutFont = m_text.GetFont();
    m_layoutBox = TextBox();
    if (!m_layoutFont) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const math::Vec2 box = m_layoutBox;
    const auto width = static_cast<int32_t>(box.x * screen.width);
    const auto height = static_cast<int32_t>(box.y * screen.height);
    const std::u16string text = CutText(m_shownText, kMaxGlyphs);
    fonts::Font::BuildLines(m_lines.data(), m_layoutFont, text, width, height, m_glyphs.data(), m_lineCount, m_glyphCount);
    // Render passes these counts on with the tables, so they must stay within the table sizes.
    m_lineCount = std::clamp(m_lineCount, 0, kMaxLines);
    m_glyphCount = std::clamp(m_glyphCount, 0, kMaxGlyphs);
}

void UIMultiLine::RefreshText() {
    // Starts from the raw text, since the shown one may already be a translation and no longer a
    // key.
    SetText(m_rawText);
    for (const auto& entry : m_children)
        if (entry.value) entry.value->RefreshText();
}

void UIMultiLine::RefreshFont() {
    UIWidget::RefreshFont();
    Layout();
}

bool UIMultiLine::Render(bool force) {
    if (!UIWidget::Render(force)) return false;
    fonts::Font* font = m_text.GetFont();
    if (!font) return false;
    const math::Vec2 box = TextBox();
    // Catches size and border changes, which do not call Layout themselves.
    if (font != m_layoutFont || box.x != m_layoutBox.x || box.y != m_layoutBox.y) Layout();
    const math::Vec2 position = ToRenderSpace(m_pos + m_text.GetBorder());
    // The render scale is applied only here, so scaling does not change the line breaks.
    font->RenderGlyphData(position, box * m_renderScale, m_colour, m_lines.data(), m_glyphs.data(),
                          m_lineCount, m_glyphCount, 0, true);
    font->FinishDraw();
    return true;
}

UIWidget* UIMultiLine::Clone() {
    auto* clone = new UIMultiLine(m_parent, NextCloneName());
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    // Comes after the field copy because the layout reads size, border and font; it fills the
    // clone's own tables.
    clone->SetText(m_rawText);
    return clone;
}

}  // namespace ui
