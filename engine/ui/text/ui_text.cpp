/*
 * Carries a text from its source to the screen: SetSource filters it, Refresh translates, masks,
 * measures and aligns it, and Render draws the display text with the caret on top. Changes to the
 * font scale or the rectangle do not measure again, so Refresh must follow them before the
 * measured size is right. The font comes from the font manager, so measuring and drawing set its
 * state and put it back afterwards. Queued animations play one at a time, the front one being
 * applied while drawing.
 */
#include "engine/ui/text/ui_text.h"

#include <algorithm>
#include <utility>

#include "engine/core/math/screen_metrics.h"
#include "engine/core/strings/string_util.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/text/fonts/text_layout.h"
#include "engine/text/localization/strman.h"
#include "engine/text/localization/swear.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "engine/ui/text/ui_text_animation.h"
#include "engine/ui/text/ui_text_owner.h"
#include "engine/ui/text/ui_text_services.h"

namespace ui {

namespace {

// The box-drawing flags the text block always passes, and those of each alignment.
constexpr int32_t kBaseDrawFlags = 0x440;
// Both tables are indexed by the HJust and VJust values, so their order must match those enums.
constexpr int32_t kHFlags[] = {0x04, 0x02, 0x08};  // centre, left, right
constexpr int32_t kVFlags[] = {0x10, 0x01, 0x20};  // centre, top, bottom

// A measured height above this many lines counts as more than one line.
constexpr float kMultiLineFactor = 1.9f;

// ParseKeyword returns the position in these tables as the alignment value, so the order must
// match the enums here too.
constexpr const char* kHJustNames[] = {"center", "left", "right"};
constexpr const char* kVJustNames[] = {"center", "top", "bottom"};

int32_t ParseKeyword(const std::string& keyword, const char* const (&names)[3]) {
    const std::string lower = util::ToLower(keyword);
    for (int32_t i = 0; i < 3; ++i)
        if (lower == names[i]) return i;
    return 0;
}

// The setters store alignment values unchecked, so one outside 0 to 2 falls back to the centre
// entry here.
int32_t FlagOf(int32_t value, const int32_t (&flags)[3]) { return flags[(value >= 0 && value < 3) ? value : 0]; }

}  // namespace

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and destroying those needs the full types.
UIText::UIText() = default;
UIText::~UIText() = default;

// ---- text ----

void UIText::SetText(const std::u16string& text) {
    SetSource(text);
    Refresh();
    if (m_editable) {
        // For "abc" both ends become 4, the 1-based boundary past the last character; equal ends
        // mean there is no selection.
        const int32_t end = static_cast<int32_t>(m_text.size()) + 1;
        m_selStart = end;
        m_selEnd = end;
        UpdateCaret();
    }
}

void UIText::AppendText(const std::u16string& text) {
    std::u16string piece = text;
    if (m_localize) {
        const std::u16string translated = lang::StrMan::Instance().GetW(text, u"");
        if (!translated.empty()) piece = translated;
    }
    // Only the new piece was looked up above. The joined text then becomes the source, and Refresh
    // looks it up as a whole.
    m_text += piece;
    RebuildDisplayText();
    SetText(std::u16string(m_text));
}

void UIText::SetSource(const std::u16string& text, bool finalText) {
    if (m_wordFilter && !text.empty()) {
        std::u16string filtered;
        lang::Swear::Instance().Filter(text, filtered, finalText);
        m_source = std::move(filtered);
    } else {
        m_source = text;
    }
}

void UIText::Refresh() {
    // The font must be found first, since the measuring below uses it.
    SetFont(m_fontName);
    m_text = m_source;
    if (!m_source.empty() && !m_editable && m_localize) {
        std::u16string translated = lang::StrMan::Instance().GetW(m_source, u"");
        if (!translated.empty()) m_text = std::move(translated);
    }
    RebuildDisplayText();

    if (!m_displayText.empty() && m_font) {
        m_font->SetScale(m_fontScale);
        math::Vec2 position = TextOrigin();
        math::Vec2 size;
        m_font->MeasureW(m_displayText, m_areaSize, position, size, fonts::kFontWrap, nullptr);
        // With a line height of 0.02 at scale 1 the limit below is 0.038: a measured height of
        // 0.02 is one line and 0.04 is more.
        m_measuredSize = size;
        // The line height is compared at the scale the text was measured with.
        m_moreThanOneLine = m_font->GetHeightNormalised() * m_fontScale * kMultiLineFactor < size.y;
        m_font->SetScale(1.0f);
    } else if (m_displayText.empty()) {
        m_measuredSize = math::Vec2();
        m_moreThanOneLine = false;
    }
    Align();
}

// The mask has one X per UTF-16 unit, so an index into the text is also valid in the display text.
void UIText::RebuildDisplayText() {
    if (m_password)
        m_displayText.assign(m_text.size(), u'X');
    else
        m_displayText = m_text;
}

// ---- font and layout ----

void UIText::SetFont(const std::string& name) {
    m_fontName = name;
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    m_font = name.empty() ? nullptr : fonts.GetFont(name);
    // An empty or unknown name ends up here; Refresh and Render still check the font for null.
    if (!m_font) m_font = fonts.GetDefaultFont();
}

void UIText::SetFontScale(float scale) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(scale > 0.0f)) return;
    m_fontScale = scale;
    m_invFontScale = 1.0f / scale;
    ForgetCaretCache();
}

void UIText::SetRect(const math::Vec2& position, const math::Vec2& size) {
    m_areaPosition = position;
    // A widget 0.3 wide with a border of 0.005 leaves an area 0.29 wide.
    m_areaSize = size - m_border * 2.0f;
    ForgetCaretCache();
    Align();
}

// Sets only the measured position, which HitTest uses. Render does not read it: it hands the font
// the whole area with the alignment flags.
void UIText::Align() {
    const math::Vec2& a = m_areaPosition;
    const math::Vec2& s = m_areaSize;
    const math::Vec2& m = m_measuredSize;
    switch (m_hJust) {
        case kHJustLeft: m_measuredPosition.x = a.x + m_border.x; break;
        case kHJustRight: m_measuredPosition.x = a.x + s.x - m.x - m_border.x; break;
        default: m_measuredPosition.x = a.x + (s.x - m.x) / 2.0f; break;
    }
    switch (m_vJust) {
        case kVJustTop: m_measuredPosition.y = a.y + m_border.y; break;
        case kVJustBottom: m_measuredPosition.y = a.y + s.y - m.y - m_border.y; break;
        default: m_measuredPosition.y = a.y + (s.y - m.y) / 2.0f; break;
    }
}

bool UIText::HitTest(const math::Vec2& point) const {
    if (m_owner) return m_owner->TextOwnerHitTest(point);
    const math::Vec2 end = m_measuredPosition + m_measuredSize;
    return point.x >= m_measuredPosition.x && point.x <= end.x && point.y >= m_measuredPosition.y &&
           point.y <= end.y;
}

int32_t UIText::AlignmentFlags() const {
    // The bits do not overlap, so adding works like OR: left and top give 0x440 + 0x02 + 0x01 =
    // 0x443.
    return kBaseDrawFlags + FlagOf(m_hJust, kHFlags) + FlagOf(m_vJust, kVFlags);
}

math::Vec2 UIText::TextOrigin() const { return m_areaPosition + m_border; }

bool UIText::Render(const math::Vec2& offset, float scale) {
    // An empty editable text goes on, because its caret may still have to be drawn.
    if ((m_displayText.empty() && !m_editable) || !m_font) return false;

    if (!m_displayText.empty()) {
        m_font->SetUnderline(m_underline);
        m_font->SetScale(scale * m_fontScale);
        m_font->SetRotation(m_rotation);
        m_font->SetPixelSnap(m_pixelSnap);
        m_font->SetAnimation(m_animations.empty() ? nullptr : m_animations.front().animation.get());
        // The offset is taken off before scaling: an origin of 0.5 with offset 0.1 and scale 2
        // lands at 0.8.
        const math::Vec2 origin = (TextOrigin() - offset) * scale;
        if (!m_layout) m_layout = std::make_unique<fonts::TextLayout>();
        m_font->DrawLaidOutW(*m_layout, m_displayText, origin, m_areaSize * scale, AlignmentFlags(), m_color);
        // The font lays the ink out unscaled and scales the glyphs about the origin as it draws
        // them: the bounds on screen are the ink's, scaled the same way.
        const math::ScreenMetrics& screen = math::GetScreenMetrics();
        // Read before the scale is reset below. With the origin at 0.2, ink at 0.25 and a draw
        // scale of 2, the drawn bound is 0.3.
        const float drawScale = m_font->GetScale();
        const math::Vec2 inkMin(m_font->GetInkMin().x * screen.invWidth, m_font->GetInkMin().y * screen.invHeight);
        const math::Vec2 inkMax(m_font->GetInkMax().x * screen.invWidth, m_font->GetInkMax().y * screen.invHeight);
        m_drawnMin = origin + (inkMin - origin) * drawScale;
        m_drawnMax = origin + (inkMax - origin) * drawScale;
        m_font->FinishDraw();
        // Other texts may draw with the same font, so its state goes back to the defaults. The
        // animation belongs to this block and must not stay set in the font after it is deleted.
        m_font->SetUnderline(false);
        m_font->SetScale(1.0f);
        m_font->SetRotation(0.0f);
        m_font->SetPixelSnap(true);
        m_font->SetAnimation(nullptr);
    }

    if (m_editable) {
        const UITextServices& services = GetUITextServices();
        // The focus callback is optional; without it no caret is drawn.
        if (services.hasFocus && services.hasFocus(*this)) DrawCaret(offset, scale);
    }
    return true;
}

int32_t UIText::ParseHJust(const std::string& keyword) { return ParseKeyword(keyword, kHJustNames); }
int32_t UIText::ParseVJust(const std::string& keyword) { return ParseKeyword(keyword, kVJustNames); }
const char* UIText::GetHJustName(int32_t value) { return kHJustNames[(value >= 0 && value < 3) ? value : 0]; }
const char* UIText::GetVJustName(int32_t value) { return kVJustNames[(value >= 0 && value < 3) ? value : 0]; }

// ---- font animations ----

UITextAnimation* UIText::AddFontAnimation(const std::string& name) {
    const UITextAnimationFactory& factory = GetUITextAnimationFactory();
    if (!factory) return nullptr;
    // The parameter runs to the last "]": its own parameters carry brackets too.
    std::string kind;
    std::string parameter;
    util::SplitEnclosed(name, kind, parameter, '[', ']');
    std::unique_ptr<UITextAnimation> animation = factory(kind, parameter);
    if (!animation) return nullptr;
    // Only an animation entering an empty queue starts here; TickFontAnimations starts the others
    // when their turn comes.
    if (m_animations.empty()) {
        animation->SetText(m_text);
        animation->Start();
    }
    // The pointer stays valid until the animation finishes and is popped, or the queue is cleared.
    // The caller does not own it.
    UITextAnimation* added = animation.get();
    // The full name is kept, brackets included, so FindFontAnimation needs the same whole string.
    m_animations.push_back({name, std::move(animation)});
    return added;
}

UITextAnimation* UIText::FindFontAnimation(const std::string& name) const {
    const std::string wanted = util::ToLower(name);
    for (const QueuedAnimation& queued : m_animations)
        if (util::ToLower(queued.name) == wanted) return queued.animation.get();
    return nullptr;
}

void UIText::TickFontAnimations(float dt) {
    if (m_animations.empty()) return;
    UITextAnimation& first = *m_animations.front().animation;
    // The text is handed over on each tick, as it may have changed since the last one.
    first.SetText(m_text);
    first.Update(dt);
    if (!first.IsFinished()) return;
    // This deletes the finished animation. The next one starts below but gets its first Update on
    // the following tick.
    m_animations.pop_front();
    if (m_animations.empty()) return;
    UITextAnimation& next = *m_animations.front().animation;
    next.SetText(m_text);
    next.Start();
}

void UIText::ClearFontAnimations() { m_animations.clear(); }

bool UIText::HasPendingFontAnimation() const {
    // Asks IsComplete rather than IsFinished, which an animation may answer differently; an empty
    // queue gives false.
    return std::any_of(m_animations.begin(), m_animations.end(),
                       [](const QueuedAnimation& queued) { return !queued.animation->IsComplete(); });
}

// ---- settings ----

void UIText::SetMaxInput(int32_t count) {
    if (count >= 1) m_maxInput = count;
}

void UIText::SetSelection(int32_t start, int32_t end) {
    // Stored as given, with no clamping or ordering of the two ends.
    m_selStart = start;
    m_selEnd = end;
}

void UIText::ForgetCaretCache() {
    // -1 is also the initial value and marks the cached geometry as out of date, even when the
    // indices themselves have not moved.
    m_cachedStart = -1;
    m_cachedEnd = -1;
}

}  // namespace ui
