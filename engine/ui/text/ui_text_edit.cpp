// Text boxes: typing, editing keys, the clipboard and fitting the text to its box.

#include <algorithm>

#include "engine/core/math/screen_metrics.h"
#include "engine/core/strings/unicode.h"
#include "engine/text/fonts/font.h"
#include "engine/ui/input/clipboard.h"
#include "engine/ui/input/modifier_keys.h"
#include "engine/ui/text/ui_text.h"
#include "engine/ui/text/ui_text_owner.h"
#include "engine/ui/text/ui_text_services.h"
#include "platform/window/virtual_key_codes.h"

namespace ui {

namespace {

namespace vk = platform::vk;

constexpr const char* kKeySound = "textbox_new_text";

// A single-line text must stay narrower than this share of its box.
constexpr float kSingleLineFill = 0.97f;

// Signed, so that it can be compared and clamped together with the int32_t selection indices.
int32_t Length(const std::u16string& text) { return static_cast<int32_t>(text.size()); }

}  // namespace

// Switching on also makes the text editable and turns on the word filter; switching off leaves
// both as they are.
void UIText::SetMultiline(bool multiline) {
    m_multiline = multiline;
    if (multiline) {
        m_editable = true;
        m_wordFilter = true;
    }
}

void UIText::OnChar(char16_t character) {
    if (m_inputFilter && !m_inputFilter(character)) return;
    if (m_requireGlyph && !(m_font && fonts::Font::IsShowableChar(character, m_font))) return;

    m_lastChar = character;
    // Removed before the length test, so that typing over a selection works in a full box: 10 of
    // 10 characters with 3 selected drop to 7, and the insert makes 8.
    if (m_selStart != m_selEnd) RemoveRange(m_selStart, m_selEnd);

    if (Length(m_text) < m_maxInput) {
        const int32_t caret = std::clamp(m_selStart, 0, Length(m_text));
        std::u16string text = m_text;
        text.insert(text.begin() + caret, character);
        const int32_t typedLength = Length(text);
        m_text = text;
        RebuildDisplayText();
        SetText(text);
        int32_t position = caret + 1;
        // Typing into "abc" at 1 expects 4 characters and the caret at 2. If SetText or the trim
        // left another length, that index may no longer fit, so the caret goes to the end.
        if (TrimToFit() || Length(m_text) != typedLength) position = Length(m_text);
        m_selStart = position;
        m_selEnd = position;
        UpdateCaret();
    }
    if (m_owner) m_owner->TextOwnerFireEvent(kTextEventCharInput);
}

// Returns whether the key was used up. Keys that fall to the default case answer false and raise
// no input event; typed characters are OnChar's part.
bool UIText::OnKeyDown(uint32_t key) {
    const UITextServices& services = GetUITextServices();
    if (services.isConsoleOpen && services.isConsoleOpen()) return false;
    if (key != vk::kShift && key != vk::kControl && services.playSound) services.playSound(kKeySound);

    m_selStart = std::clamp(m_selStart, 0, kMaxIndex);
    m_selEnd = std::clamp(m_selEnd, 0, kMaxIndex);
    const int32_t length = Length(m_text);
    switch (key) {
        case vk::kBackspace:
            EraseBeforeCaret(length);
            break;
        case vk::kReturn:
            // Leaves without the input event, and counts as handled even when running movers hold
            // back the enter event.
            if (m_owner && !m_owner->TextOwnerHasRunningMovers()) m_owner->TextOwnerFireEvent(kTextEventEnter);
            return true;
        case vk::kEnd:
            SetSelection(length, length);
            break;
        case vk::kHome:
            SetSelection(0, 0);
            break;
        case vk::kLeft:
            MoveCaretLeft();
            break;
        case vk::kRight:
            MoveCaretRight(length);
            break;
        case vk::kUp:
            MoveCaretUp();
            break;
        case vk::kDown:
            MoveCaretDown();
            break;
        case vk::kInsert:
            ClipboardKey();
            break;
        case vk::kDelete:
            EraseAtCaret(length);
            break;
        default:
            return false;
    }
    UpdateCaret();
    // Raised even when the key changed nothing, such as Left at index 0.
    if (m_owner) m_owner->TextOwnerFireEvent(kTextEventInput);
    return true;
}

// With "abcd" and the caret at 2 this erases index 1, leaving "acd" and the caret at 1. A
// selection is removed instead. OnKeyDown has already raised the indices to at least 0, so caret -
// 1 cannot fall below 0.
void UIText::EraseBeforeCaret(int32_t length) {
    if (m_text.empty()) return;
    if (m_selStart != m_selEnd || m_selStart == 0) {
        RemoveRange(m_selStart, m_selEnd);
        return;
    }
    const int32_t caret = std::min(m_selStart, length);
    m_text.erase(static_cast<size_t>(caret - 1), 1);
    RebuildDisplayText();
    SetText(std::u16string(m_text));
    SetSelection(caret - 1, caret - 1);
}

void UIText::EraseAtCaret(int32_t length) {
    if (m_text.empty()) return;
    if (m_selStart != m_selEnd) {
        RemoveRange(m_selStart, m_selEnd);
    } else if (m_selStart < length) {
        RemoveRange(m_selStart, m_selStart + 1);
    }
}

// A selection collapses onto its start without a further step; MoveCaretRight does the same onto
// its end.
void UIText::MoveCaretLeft() {
    if (m_selStart < m_selEnd)
        SetSelection(m_selStart, m_selStart);
    else if (m_selStart > 0)
        SetSelection(m_selStart - 1, m_selStart - 1);
}

void UIText::MoveCaretRight(int32_t length) {
    if (m_selStart < m_selEnd)
        SetSelection(m_selEnd, m_selEnd);
    else if (m_selStart < length)
        SetSelection(m_selStart + 1, m_selStart + 1);
}

// Aims half a line height above the caret's top, the middle of the line above, and lets
// GetCharIndexAt pick the boundary at the same x.
void UIText::MoveCaretUp() {
    // Only when a line lies above the caret's (half a pixel allows for rounding).
    if (!m_text.empty() && m_caretSize.y <= m_caretOffset.y + 0.5f * math::GetScreenMetrics().invHeight)
        PlaceCaretFromPoint(TextOrigin() + m_caretOffset - math::Vec2(0.0f, m_caretSize.y * 0.5f));
}

// One and a half heights below the caret's top is the middle of the next line.
void UIText::MoveCaretDown() {
    if (!m_text.empty()) PlaceCaretFromPoint(TextOrigin() + m_caretOffset + math::Vec2(0.0f, m_caretSize.y * 1.5f));
}

void UIText::ClipboardKey() {
    if (input::IsShiftDown()) {
        PasteClipboard();
    } else if (input::IsCtrlDown()) {
        CopyToClipboard();
    }
}

// Erases from up to but not including to, then collapses the selection to from, even when the
// clamped range is empty. Removing 2 to 5 from "abcdefg" leaves "abfg" with the caret at 2.
void UIText::RemoveRange(int32_t from, int32_t to) {
    const int32_t length = Length(m_text);
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    if (to > from) {
        m_text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
        RebuildDisplayText();
        SetText(std::u16string(m_text));
    }
    SetSelection(from, from);
    UpdateCaret();
}

void UIText::PlaceCaretFromPoint(const math::Vec2& point) {
    const int32_t index = GetCharIndexAt(point) - 1;
    SetSelection(index, index);
}

void UIText::PasteClipboard() {
    // The clipboard hands over UTF-8; the text is UTF-16.
    std::string pasted;
    if (input::GetClipboardText(pasted)) {
        m_text += util::Utf8ToWide(pasted);
        RebuildDisplayText();
    }
    SetText(std::u16string(m_text));
    TrimToFit();
}

void UIText::CopyToClipboard() const {
    // A password box keeps its text off the clipboard.
    if (m_password) return;
    const int32_t length = Length(m_text);
    const int32_t from = std::clamp(m_selStart, 0, length);
    const int32_t to = std::clamp(m_selEnd, from, length);
    input::SetClipboardText(from != to ? m_text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from))
                                       : m_text);
}

// Drops characters from the end until FitsArea agrees or no text is left. The result tells OnChar
// to move the caret to the end.
bool UIText::TrimToFit() {
    bool removed = false;
    while (!m_text.empty() && !FitsArea()) {
        m_text.pop_back();
        // FitsArea measures the display text, so it has to shrink in step, or the loop would eat
        // the whole of m_text.
        if (!m_displayText.empty()) m_displayText.pop_back();
        removed = true;
        UpdateCaret();
    }
    // The source follows, so that a later refresh does not bring the characters back.
    if (removed) m_source = m_text;
    return removed;
}

bool UIText::FitsArea() {
    if (!m_font || m_displayText.empty()) return true;
    m_font->SetScale(m_fontScale);
    math::Vec2 position = TextOrigin();
    math::Vec2 size;
    int32_t lines = 0;
    // Wrapping is asked for even in a single-line box, so that a text too wide for it shows up as
    // more than one line.
    m_font->MeasureW(m_displayText, m_areaSize, position, size, fonts::kFontWrap, &lines);
    // Back to 1, as UpdateCaret measures with the same font and applies m_fontScale itself.
    m_font->SetScale(1.0f);
    if (m_multiline) return lines == 1 || m_areaSize.y - m_border.y >= size.y;
    // In a box 0.2 wide with a border of 0.01 the text must stay below 0.97 * 0.2 - 2 * 0.01 =
    // 0.174.
    return lines == 1 && kSingleLineFill * m_areaSize.x - 2.0f * m_border.x > size.x;
}

// Spaces and punctuation fall through to the last test and fail it, and a digit is refused while
// Shift is down.
bool UIText::NameCharFilter(char16_t character) {
    if (character > 255) return false;
    if (character >= u'0' && character <= u'9') return !input::IsShiftDown();
    if ((character >= u'A' && character <= u'Z') || (character >= u'a' && character <= u'z')) return true;
    // The letters of Latin-1: U+00C0 to U+00FF but the multiplication and division signs.
    return character >= 0xC0 && character != 0xD7 && character != 0xF7;
}

}  // namespace ui
