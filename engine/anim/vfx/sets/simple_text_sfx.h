#pragma once
// Floating texts in one font: entries that rise and fade over their time. An entry made
// active with the waiting flag stays hidden, its timer standing still, while it would
// overlap another shown entry. The font is looked up by name in the font registry; without
// it nothing is drawn. Filling entries is left to whoever adds texts (the effect system adds
// none).
//
// Positions and sizes are screen units; times are seconds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/vfx/sets/sfx_set.h"
#include "engine/core/math/counter.h"

namespace fonts { class Font; }

namespace vfx {

class SimpleTextSFX : public SFXSet {
public:
    struct Entry {
        std::u16string text;
        math::Vec2 position{0.0f, 0.0f};
        math::Vec2 size{0.0f, 0.0f};
        math::Counter timer;  // fade-in + hold + text time
        bool active = false;
        bool waiting = false;
        uint32_t colour = 0xFFFFFFFFu;  // ARGB
    };

    SimpleTextSFX(VFXSystem* system, const std::string& fontName, float textTime, int32_t capacity, bool rise,
                  bool wait);
    ~SimpleTextSFX() override;

    void Render(const math::Vec2& offset, float scale) override;
    // Advances the timers of the shown entries; an entry whose time ran out goes.
    void Tick(float dt) override;

    // Looks the font up again by its name (after the fonts were rebuilt).
    void RefreshFont();
    // Drops every entry and looks the font up again: the old font may be gone.
    void Clear();

    // Where the entry is drawn: risen by its progress and, when centred, around its middle.
    math::Vec2 GetDrawPos(const Entry& entry, float scale) const;
    // True when the entry's rectangle overlaps that of another active entry that is not
    // waiting.
    bool IsBlocked(const Entry& entry, float scale) const;

    const std::string& GetFontName() const { return m_fontName; }
    fonts::Font* GetFont() const { return m_font; }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetActiveCount() const { return m_activeCount; }
    float GetRiseSpeed() const { return m_riseSpeed; }
    void SetRiseSpeed(float speed) { m_riseSpeed = speed; }
    float GetTextTime() const { return m_textTime; }
    bool IsRising() const { return m_rise; }
    bool IsWaiting() const { return m_wait; }

protected:
    // The alpha (0 to 1) of an entry at its current time.
    float GetAlpha(const Entry& entry) const;

    VFXSystem* m_owner;
    int32_t m_capacity;
    int32_t m_activeCount = 0;
    std::vector<Entry> m_entries;
    std::string m_fontName;
    fonts::Font* m_font = nullptr;    // owned by the font registry
    float m_riseSpeed = 0.1f;  // screen units over the whole time
    bool m_rise;
    bool m_fade = true;
    bool m_centre = true;
    bool m_wait;
    float m_textTime;
    float m_holdTime = 0.0f;
    float m_fadeInTime = 0.0f;
    // 0: fade over the whole time; 1: fade in, hold, then fade out over the text time.
    int32_t m_mode = 0;
};

}  // namespace vfx
