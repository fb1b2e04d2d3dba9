/*
 * Shows a cutscene video object through one vertex animation instance that lives as long as the
 * visual. Both render paths stop without animation data, then run Place to copy the owner's state
 * and Draw to render and report the box. The clock is moved separately, by Update,
 * RestartAnimation or SetAnimTime.
 */
#include "engine/cutscene/video/video_vis_vanim.h"

#include "engine/anim/bones/vanim_instance.h"
#include "engine/cutscene/video/vid_obj.h"

namespace cutscene {

void VideoVisVAnim::Register(VideoVisFactory& factory) {
    factory.Register("vanim", [](VidObjBase* owner) -> std::unique_ptr<VideoVisBase> {
        return std::make_unique<VideoVisVAnim>(owner);
    });
}

VideoVisVAnim::VideoVisVAnim(VidObjBase* owner)
    : VideoVisBase(owner), m_animation(std::make_unique<bones::VAnimInstance>()) {}

// Defined here because the header only forward-declares VAnimInstance, and unique_ptr needs the
// full type to delete it.
VideoVisVAnim::~VideoVisVAnim() = default;

void VideoVisVAnim::SetSource(const std::string& name) {
    VideoVisBase::SetSource(name);
    m_animation->SetAnimation(name);
}

void VideoVisVAnim::Place(bool negateFlippedRotation) {
    if (!m_owner) return;
    const bool flipped = IsDrawnFlipped();
    m_animation->SetColor(m_owner->GetColor());
    m_animation->SetAdditive(m_owner->IsAdditive());
    m_animation->SetPosition(m_owner->GetScreenPos());
    m_animation->SetScale(m_owner->GetScreenScale());
    m_animation->SetXFacing(flipped);
    const float rotation = m_owner->GetRotation();
    // With the owner flipped and turned by 30, Render passes 30 and RenderDebug passes -30;
    // unflipped, both pass 30.
    m_animation->SetRotation(negateFlippedRotation && flipped ? -rotation : rotation);
}

void VideoVisVAnim::Draw(const math::Vec2& origin, float scale) {
    m_animation->Render(origin, scale);
    math::Vec2 min, max;
    m_animation->GetRenderBounds(min, max);
    // Bounds with min above max on either axis are not stored, so the box set by an earlier draw
    // stays.
    if (min.x <= max.x && min.y <= max.y) SetDrawnBox(min, max);
}

void VideoVisVAnim::Render(const math::Vec2& origin, float scale) {
    if (!m_animation->GetAnimation()) return;
    Place(false);
    Draw(origin, scale);
}

void VideoVisVAnim::RenderDebug(const math::Vec2& origin, float scale) {
    if (!m_animation->GetAnimation()) return;
    Place(true);
    Draw(origin, scale);
    m_animation->RenderDebug(origin, scale);
}

bool VideoVisVAnim::Update(float dt) {
    // The clock stands still while the owner is not animating; the result is false either way.
    if (IsOwnerAnimating()) m_animation->Update(dt);
    return false;
}

void VideoVisVAnim::RestartAnimation() { m_animation->SetTime(0.0f); }

void VideoVisVAnim::ReleaseResources() { m_animation->UnloadSprites(); }

// The player counts its clock in seconds (its frames are frameTime apart), so the scene time
// is the animation time as it stands.
void VideoVisVAnim::SetAnimTime(float seconds) {
    if (m_animation->GetAnimation()) m_animation->SetTime(seconds);
}

bool VideoVisVAnim::HitTest(const math::Vec2& point) { return m_animation->HitTestObject(point) != nullptr; }

bool VideoVisVAnim::CanHitTest() const { return m_animation->GetAnimation() != nullptr; }

}  // namespace cutscene
