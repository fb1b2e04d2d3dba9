/*
 * Plays one sprite as a cutscene element: SetAnimation loads and rewinds it, Tick advances it and
 * notes whether a cycle ended, and Render places it. GetAnimFrame reads the flag and frame that
 * the last Tick left.
 */
#include "engine/cutscene/character/cutscene_decal.h"

#include <algorithm>

#include "engine/ui/sprite/sprite_instance.h"

namespace cutscene {

CutsceneDecal::CutsceneDecal(Cutscene* owner) : CutsceneElement(owner, kDecal) {}

void CutsceneDecal::SetAnimation(const std::string& name) {
    m_sprite.SetImage(name);
    m_sprite.SetUV(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f));
    m_sprite.SetAnimTime(0.0f);
    m_cycleEnded = false;
}

bool CutsceneDecal::HasPicture() const {
    return m_sprite.GetImage() != nullptr || m_sprite.GetSpriteInstance() != nullptr;
}

void CutsceneDecal::Tick(float dt) {
    // UISprite::Tick answers false exactly when a multi-frame cycle completed.
    m_cycleEnded = !m_sprite.Tick(dt * m_speed) && m_sprite.GetSpriteInstance() != nullptr;
    if (m_cycleEnded) OnAnimationFinished();
    m_currentFrame = m_sprite.GetFrame();
}

int32_t CutsceneDecal::GetAnimFrameCount() const {
    const ui::SpriteInstance* animation = m_sprite.GetSpriteInstance();
    return animation ? std::max(1, animation->frameCount) : 1;
}

// The last frame is held back until the cycle ends: with 8 frames, sprite frame 7 still reports 6,
// and only the ending tick reports 7, where 7 + 1 equals the count. A single frame reports 0 of 1,
// so a wait ends at once.
int32_t CutsceneDecal::GetAnimFrame() const {
    const int32_t count = GetAnimFrameCount();
    if (m_cycleEnded || count == 1) return count - 1;
    return std::min(m_currentFrame, count - 2);
}

void CutsceneDecal::Render(const math::Vec2& origin, float zoom) {
    if (!HasPicture()) return;
    m_size = math::Vec2(0.0f, 0.0f);
    m_sprite.GetSize(m_size, 1.0f);
    m_sprite.SetDrawSize(m_size * (zoom * m_scale));
    m_sprite.SetPosition((m_position - origin) * zoom);
    m_sprite.Draw();
}

}  // namespace cutscene
