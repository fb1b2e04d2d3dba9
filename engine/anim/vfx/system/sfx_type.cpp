/*
 * Holds the state shared by the effect kinds: row, placement, delay and the started and done
 * flags. A delay is running while its remaining time is zero or more; a negative value means none,
 * and TickDelay and Advance both test it that way. TickDelay only counts and leaves Start to its
 * caller, while Advance counts and calls Start itself.
 */
#include "engine/anim/vfx/system/sfx_type.h"

#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/audio/manager/audio_manager.h"

namespace vfx {

namespace {

// Hashed once, on first use; layers are compared by hash, so "ui" is the "UI" layer.
const names::HashedName& LayerBG() {
    static const names::HashedName name("BG");
    return name;
}
const names::HashedName& LayerBack() {
    static const names::HashedName name("BACK");
    return name;
}
const names::HashedName& LayerUI() {
    static const names::HashedName name("UI");
    return name;
}
const names::HashedName& LayerCustom(int which) {
    // The argument indexes this table directly, so it must be 0, 1 or 2.
    static const names::HashedName names[] = {names::HashedName("CUSTOM"), names::HashedName("CUSTOM_ABOVE"), names::HashedName("CUSTOM_BELOW")};
    return names[which];
}

}  // namespace

SFXType::SFXType(const VFXSystemInfo* info, float scale) : m_info(info), m_scale(scale) {
    m_delay.m_remaining = -1.0f;
    if (!m_info) m_done = true;
}

void SFXType::Start() {
    m_started = true;
    // Without an audio manager there is no sound map to play from; none is made here.
    if (m_info && audio::AudioManager::Exists()) audio::AudioManager::Instance().PlaySound(m_info->sound, false);
}

void SFXType::SetPosition(const math::Vec2& position, const math::Vec2& anchor) {
    m_position = position;
    m_anchor = anchor;
}

void SFXType::SetDelay(float seconds) {
    m_delay.m_duration = m_delay.m_remaining = seconds;
    // Zero would still count as running, so it becomes -1; a delay of 0.5 stays 0.5 in both
    // fields.
    if (seconds == 0.0f) m_delay.m_remaining = -1.0f;
}

bool SFXType::TickDelay(float dt) {
    m_delay.Tick(dt);
    return m_delay.m_remaining < 0.0f;
}

void SFXType::Advance(float dt) {
    if (m_delay.m_remaining < 0.0f || m_started) {
        Update(dt);
        return;
    }
    m_delay.Tick(dt);
    // The call that starts the effect does not update it; its first Update comes with the next
    // call.
    if (m_delay.m_remaining < 0.0f) Start();
}

bool SFXType::IsBGLayer() const { return m_info && m_info->layer == LayerBG(); }
bool SFXType::IsBackLayer() const { return m_info && m_info->layer == LayerBack(); }
bool SFXType::IsUILayer() const { return m_info && m_info->layer == LayerUI(); }

bool SFXType::IsCustomLayer() const {
    if (!m_info) return false;
    for (int which = 0; which < 3; ++which)
        if (m_info->layer == LayerCustom(which)) return true;
    return false;
}

}  // namespace vfx
