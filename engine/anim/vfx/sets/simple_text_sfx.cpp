/*
 * Keeps a fixed number of text slots, runs the timers of the shown ones and draws them with rising
 * position and changing alpha. Tick retires entries whose time is up, while Render lets a waiting
 * entry appear once its place is free. Both do nothing while the active count is zero, so that
 * count must agree with the entries' active flags.
 */
#include "engine/anim/vfx/sets/simple_text_sfx.h"

#include <algorithm>

#include "engine/core/math/colour.h"
#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"

namespace vfx {

SimpleTextSFX::SimpleTextSFX(VFXSystem* system, const std::string& fontName, float textTime, int32_t capacity,
                             bool rise, bool wait)
    : SFXSet(system),
      m_owner(system),
      m_capacity(std::max(capacity, 0)),
      m_fontName(fontName),
      m_rise(rise),
      m_wait(wait),
      m_textTime(textTime) {
    m_entries.resize(static_cast<size_t>(m_capacity));
    for (Entry& entry : m_entries) entry.timer.Start(m_fadeInTime + m_holdTime + m_textTime);
    RefreshFont();
}

SimpleTextSFX::~SimpleTextSFX() = default;

void SimpleTextSFX::RefreshFont() { m_font = fonts::FontManager::Instance().GetFont(m_fontName); }

void SimpleTextSFX::Clear() {
    for (Entry& entry : m_entries) entry.active = false;
    m_activeCount = 0;
    RefreshFont();
}

void SimpleTextSFX::Tick(float dt) {
    if (m_activeCount <= 0) return;
    for (Entry& entry : m_entries) {
        if (!entry.active || entry.waiting) continue;
        entry.timer.Advance(dt);
        // An entry with exactly 0 left survives until the next tick that takes it below.
        if (entry.timer.m_remaining < 0.0f) {
            entry.active = false;
            --m_activeCount;
        }
    }
}

math::Vec2 SimpleTextSFX::GetDrawPos(const Entry& entry, float scale) const {
    math::Vec2 place = entry.position;
    // Smaller y is higher on the screen. With speed 0.1, progress 0.5 and scale 1 the text stands
    // 0.05 above its position.
    if (m_rise) place.y -= m_riseSpeed * entry.timer.GetProgress() * scale;
    if (m_centre) place -= entry.size * (0.5f * scale);
    return place;
}

bool SimpleTextSFX::IsBlocked(const Entry& entry, float scale) const {
    const math::Vec2 min = GetDrawPos(entry, scale);
    const math::Vec2 max = min + entry.size * scale;
    for (const Entry& other : m_entries) {
        // Waiting entries do not block; otherwise two overlapping ones would hold each other back
        // for good.
        if (&other == &entry || !other.active || other.waiting) continue;
        const math::Vec2 otherMin = GetDrawPos(other, scale);
        const math::Vec2 otherMax = otherMin + other.size * scale;
        // Strict comparisons let rectangles that merely touch stand side by side.
        if (min.x < otherMax.x && otherMin.x < max.x && min.y < otherMax.y && otherMin.y < max.y) return true;
    }
    return false;
}

float SimpleTextSFX::GetAlpha(const Entry& entry) const {
    const math::Counter& timer = entry.timer;
    if (m_mode == 1) {
        // In mode 1, with 0.5 s fade-in, 1 s hold and 2 s text time, the timer runs 3.5 s: alpha
        // is 0.5 after 0.25 s, 1 during the hold and 0.5 again with 1 s left.
        const float elapsed = timer.m_remaining < 0.0f ? timer.m_duration : timer.m_duration - timer.m_remaining;
        if (elapsed < m_fadeInTime) return elapsed / m_fadeInTime;
        if (elapsed < m_fadeInTime + m_holdTime) return 1.0f;
        return m_textTime > 0.0f ? timer.m_remaining / m_textTime : 1.0f;
    }
    return m_fade ? 1.0f - timer.GetProgress() : 1.0f;
}

void SimpleTextSFX::Render(const math::Vec2& offset, float scale) {
    if (!m_font || m_activeCount <= 0) return;
    for (Entry& entry : m_entries) {
        if (!entry.active) continue;
        if (entry.waiting) {
            if (IsBlocked(entry, scale)) continue;
            // Released while drawing, so the timer first advances in the next Tick, and this entry
            // already blocks waiting ones later in the list.
            entry.waiting = false;
        }
        const float alpha = std::clamp(GetAlpha(entry), 0.0f, 1.0f) * ColorAlphaF(entry.colour);
        const uint32_t colour = ColorWithAlpha(entry.colour, static_cast<uint32_t>(alpha * 255.0f));
        m_font->DrawW(entry.text, (GetDrawPos(entry, scale) - offset) * scale, math::Vec2(1.0f, 1.0f), 0, colour);
    }
}

}  // namespace vfx
