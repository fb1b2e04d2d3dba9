#pragma once
// ui::UIText: the text block every widget owns. It holds the text as set (the source),
// its localised form (the text) and the form drawn (the display text, masked for
// passwords); it looks the font up by name, measures and aligns the text inside the
// widget's area and draws it. An editable block is a text box: it takes typed characters,
// editing keys and the clipboard and keeps a caret or a selection (ui_text_edit.cpp,
// ui_text_caret.cpp).
//
// Units: positions and sizes are screen units (0 to 1 across the logical screen, y down).
// Caret and selection indices count UTF-16 units of the text: index i is the boundary
// before character i.
//
// Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"

namespace fonts {
class Font;
class TextLayout;
}  // namespace fonts

namespace ui {

class UISprite;
class UITextAnimation;
class UITextOwner;

class UIText {
public:
    // Accepts or refuses a typed character.
    using InputFilter = std::function<bool(char16_t character)>;

    // Alignment values, as the panel keywords name them.
    enum HJust : int32_t { kHJustCentre = 0, kHJustLeft = 1, kHJustRight = 2 };
    enum VJust : int32_t { kVJustCentre = 0, kVJustTop = 1, kVJustBottom = 2 };

    // One line of a selection that spans several lines: its left edge and top, and width.
    struct SelectionRect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
    };

    static constexpr int32_t kDefaultMaxInput = 256;
    // Caret indices are held within this while keys are handled.
    static constexpr int32_t kMaxIndex = 1024;

    UIText();
    ~UIText();
    UIText(const UIText&) = delete;
    UIText& operator=(const UIText&) = delete;

    // ---- text ----

    // SetSource, then Refresh. An editable text puts its caret at the end.
    void SetText(const std::u16string& text);
    // Appends the text (its translation when Localize is on and it has one) and sets the
    // whole text again.
    void AppendText(const std::u16string& text);
    // The source := the word filter's output for the text while the word filter is on,
    // else the text. finalText tells the filter that typing has ended (its last word is
    // then filtered too).
    void SetSource(const std::u16string& text, bool finalText = false);
    // Looks the font up again, translates the source (not for editable text), rebuilds the
    // display text, measures it and aligns it. Runs after a language change.
    void Refresh();

    // ---- font and layout ----

    // The font of that name, else the font manager's default font.
    void SetFont(const std::string& name);
    // Ignored unless positive.
    void SetFontScale(float scale);
    // The widget's rectangle: the text area is it less twice the border on each axis.
    void SetRect(const math::Vec2& position, const math::Vec2& size);
    // Places the measured text in the area by the alignment.
    void Align();
    // The owner's hit test, else whether the point lies in the measured text (edges in).
    bool HitTest(const math::Vec2& point) const;
    // Draws the text moved by -offset and scaled by scale, then the caret of a focused
    // text box. False when nothing could be drawn (no font, or nothing to show).
    bool Render(const math::Vec2& offset, float scale);

    // The keyword tables of "HJust" and "VJust", case ignored; other keywords give 0.
    static int32_t ParseHJust(const std::string& keyword);
    static int32_t ParseVJust(const std::string& keyword);
    static const char* GetHJustName(int32_t value);
    static const char* GetVJustName(int32_t value);

    // ---- font animations ----

    // name is kind "[" parameter "]"; null for an unknown kind. The first queued animation
    // starts at once; later ones wait for those before them.
    UITextAnimation* AddFontAnimation(const std::string& name);
    // The queued animation of that name (case ignored), or null.
    UITextAnimation* FindFontAnimation(const std::string& name) const;
    // Advances the first queued animation; a finished one gives way to the next.
    void TickFontAnimations(float dt);
    void ClearFontAnimations();
    // True while some queued animation is not complete.
    bool HasPendingFontAnimation() const;

    // ---- editing (ui_text_edit.cpp) ----

    // True also makes the text editable and word-filtered.
    void SetMultiline(bool multiline);
    // A typed character. Raises "char_input" on the owner, even when the text is full.
    void OnChar(char16_t character);
    // An editing key (Windows virtual-key code). True when the key was handled.
    bool OnKeyDown(uint32_t key);
    void PlaceCaretAt(const math::Vec2& point);
    void SelectBetween(const math::Vec2& a, const math::Vec2& b);
    void SelectAll();
    // The 1-based boundary nearest the point: 1 left of the text, length + 1 past it.
    int32_t GetCharIndexAt(const math::Vec2& point);
    // Recomputes the caret or selection geometry when the indices changed.
    void UpdateCaret();
    // Removes characters from the end until the text fits its area. True when it removed
    // any.
    bool TrimToFit();
    // The input filter of name boxes: letters of Latin-1, and digits while Shift is up.
    static bool NameCharFilter(char16_t character);

    // ---- settings ----

    void SetBorder(const math::Vec2& border) { m_border = border; }
    void SetHJust(int32_t value) { m_hJust = value; }
    void SetVJust(int32_t value) { m_vJust = value; }
    void SetLocalize(bool on) { m_localize = on; }
    void SetEditable(bool on) { m_editable = on; }
    void SetWordFilter(bool on) { m_wordFilter = on; }
    void SetUnderline(bool on) { m_underline = on; }
    void SetPassword(bool on) { m_password = on; }
    void SetPixelSnap(bool on) { m_pixelSnap = on; }
    void SetRequireGlyph(bool on) { m_requireGlyph = on; }
    // Values below 1 are ignored.
    void SetMaxInput(int32_t count);
    // ARGB.
    void SetColor(uint32_t colour) { m_color = colour; }
    void SetRotation(float degrees) { m_rotation = degrees; }
    void SetOwner(UITextOwner* owner) { m_owner = owner; }
    void SetInputFilter(InputFilter filter) { m_inputFilter = std::move(filter); }
    // Moves the caret (or selects) without geometry; UpdateCaret makes it visible.
    void SetSelection(int32_t start, int32_t end);

    // ---- state ----

    const std::u16string& GetText() const { return m_text; }
    const std::u16string& GetSource() const { return m_source; }
    const std::u16string& GetDisplayText() const { return m_displayText; }
    const std::string& GetFontName() const { return m_fontName; }
    fonts::Font* GetFont() const { return m_font; }
    float GetFontScale() const { return m_fontScale; }
    float GetInvFontScale() const { return m_invFontScale; }
    float GetRotation() const { return m_rotation; }
    uint32_t GetColor() const { return m_color; }
    const math::Vec2& GetBorder() const { return m_border; }
    int32_t GetHJust() const { return m_hJust; }
    int32_t GetVJust() const { return m_vJust; }
    const math::Vec2& GetAreaPosition() const { return m_areaPosition; }
    const math::Vec2& GetAreaSize() const { return m_areaSize; }
    // Where the aligned text lies, as measured.
    const math::Vec2& GetMeasuredPosition() const { return m_measuredPosition; }
    const math::Vec2& GetMeasuredSize() const { return m_measuredSize; }
    // The bounds of the ink of the last draw, scaled as it was drawn: top-left and
    // bottom-right.
    const math::Vec2& GetDrawnMin() const { return m_drawnMin; }
    const math::Vec2& GetDrawnMax() const { return m_drawnMax; }
    bool IsLocalize() const { return m_localize; }
    bool IsEditable() const { return m_editable; }
    bool IsMultiline() const { return m_multiline; }
    bool IsWordFilter() const { return m_wordFilter; }
    bool IsUnderline() const { return m_underline; }
    bool IsPassword() const { return m_password; }
    bool IsPixelSnap() const { return m_pixelSnap; }
    bool IsRequireGlyph() const { return m_requireGlyph; }
    // The measured text is taller than about two lines.
    bool IsMoreThanOneLine() const { return m_moreThanOneLine; }
    int32_t GetMaxInput() const { return m_maxInput; }
    char16_t GetLastChar() const { return m_lastChar; }
    UITextOwner* GetOwner() const { return m_owner; }
    int32_t GetSelectionStart() const { return m_selStart; }
    int32_t GetSelectionEnd() const { return m_selEnd; }
    bool HasSelection() const { return m_selStart != m_selEnd; }
    // The caret bar or the one-line selection: size, and offset from the text origin (the
    // area's position plus the border), at font scale 1 and scaled by the font scale.
    const math::Vec2& GetCaretSize() const { return m_caretSize; }
    const math::Vec2& GetCaretOffset() const { return m_caretOffset; }
    const math::Vec2& GetCaretScaledOffset() const { return m_caretScaledOffset; }
    // One entry per line of a selection over several lines; empty otherwise.
    const std::vector<SelectionRect>& GetSelectionRects() const { return m_selectionRects; }
    size_t GetFontAnimationCount() const { return m_animations.size(); }

private:
    struct QueuedAnimation {
        std::string name;
        std::unique_ptr<UITextAnimation> animation;
    };

    // The display text from the text: masked for passwords.
    void RebuildDisplayText();
    // The font flags of the alignment (the box-drawing flags).
    int32_t AlignmentFlags() const;
    // The text's origin: the area's position plus the border.
    math::Vec2 TextOrigin() const;
    void ForgetCaretCache();
    void DrawCaret(const math::Vec2& offset, float scale);

    // Editing pieces (ui_text_edit.cpp).
    void RemoveRange(int32_t from, int32_t to);
    // The editing keys of OnKeyDown; length is the text's length when the key came.
    void EraseBeforeCaret(int32_t length);
    void EraseAtCaret(int32_t length);
    void MoveCaretLeft();
    void MoveCaretRight(int32_t length);
    // To the line above or below, through the point half a line past the caret's.
    void MoveCaretUp();
    void MoveCaretDown();
    // Shift+Insert pastes, Ctrl+Insert copies.
    void ClipboardKey();
    void PasteClipboard();
    void CopyToClipboard() const;
    void PlaceCaretFromPoint(const math::Vec2& point);
    // Whether the text fits its area (TrimToFit's rule).
    bool FitsArea();

    math::Vec2 m_measuredPosition;
    math::Vec2 m_measuredSize;
    math::Vec2 m_border{0.005f, 0.005f};
    int32_t m_vJust = kVJustCentre;
    int32_t m_hJust = kHJustCentre;
    math::Vec2 m_areaPosition;
    math::Vec2 m_areaSize;
    math::Vec2 m_drawnMin;
    math::Vec2 m_drawnMax;
    std::u16string m_text;
    std::u16string m_source;
    std::u16string m_displayText;
    char16_t m_lastChar = 0;
    std::string m_fontName;
    fonts::Font* m_font = nullptr;
    // The display text as the font last laid it out, kept between draws (made at the first).
    std::unique_ptr<fonts::TextLayout> m_layout;
    uint32_t m_color = 0xFFFFFFFF;
    float m_fontScale = 1.0f;
    float m_invFontScale = 1.0f;
    float m_rotation = 0.0f;
    int32_t m_selStart = 0;
    int32_t m_selEnd = 0;
    int32_t m_cachedStart = -1;
    int32_t m_cachedEnd = -1;
    int32_t m_maxInput = kDefaultMaxInput;
    math::Vec2 m_caretSize;
    math::Vec2 m_caretOffset;
    math::Vec2 m_caretScaledOffset;
    std::unique_ptr<UISprite> m_caretImage;
    bool m_localize = true;
    bool m_editable = false;
    bool m_multiline = false;
    bool m_wordFilter = false;
    bool m_underline = false;
    bool m_moreThanOneLine = false;
    bool m_password = false;
    bool m_pixelSnap = true;
    bool m_requireGlyph = false;
    UITextOwner* m_owner = nullptr;
    InputFilter m_inputFilter;
    std::deque<QueuedAnimation> m_animations;
    std::vector<SelectionRect> m_selectionRects;
};

}  // namespace ui
