#pragma once
// ui::UIMultiLine: a text wrapped into lines inside the widget's box (its size minus twice
// its "BorderSize") with its font, drawn in the widget's colour. The text is looked up as a
// string key first; a text that is no key shows as written. RefreshText lays it out again
// in the current language.
//
// The layout keeps at most kMaxGlyphs characters and kMaxLines lines: a longer text is cut
// at the tables' ends (and a character pair is never split), never written past them.

#include <array>
#include <cstdint>
#include <string>

#include "engine/text/fonts/font.h"
#include "engine/ui/widget/widget.h"

namespace ui {

class UIMultiLine : public UIWidget {
public:
    static constexpr int32_t kMaxGlyphs = 1024;
    static constexpr int32_t kMaxLines = fonts::Font::kMaxLines;

    UIMultiLine(UIWidget* parent, const std::string& name);

    // The process-wide east-asian flag the language set-up keeps up to date (false at
    // first).
    static void SetEastAsian(bool on) { s_EastAsian = on; }
    static bool IsEastAsian() { return s_EastAsian; }

    // The text as given (a key or the text itself) and the text laid out.
    const std::u16string& GetRawText() const { return m_rawText; }
    const std::u16string& GetShownText() const { return m_shownText; }
    int32_t GetLineCount() const { return m_lineCount; }
    int32_t GetGlyphCount() const { return m_glyphCount; }
    const fonts::Font::Line& GetLine(int32_t index) const { return m_lines[index]; }

    // UIWidget.
    using UIWidget::SetText;
    // Stores the raw text, translates it and lays it out.
    void SetText(const std::u16string& text) override;
    void RefreshText() override;
    // The glyph table points into the font: a font looked up again means a new layout.
    void RefreshFont() override;
    bool Render(bool force) override;
    UIWidget* Clone() override;

private:
    // The box the lines fill, in screen units: the size less the border on both sides.
    math::Vec2 TextBox() const;
    void Layout();

    static bool s_EastAsian;

    std::u16string m_rawText;
    std::u16string m_shownText;
    std::array<fonts::FontGlyph*, kMaxGlyphs> m_glyphs{};
    std::array<fonts::Font::Line, kMaxLines> m_lines{};
    int32_t m_lineCount = 0;
    int32_t m_glyphCount = 0;
    // The font and box of the last layout: a layout of another is stale.
    fonts::Font* m_layoutFont = nullptr;
    math::Vec2 m_layoutBox;
};

}  // namespace ui
