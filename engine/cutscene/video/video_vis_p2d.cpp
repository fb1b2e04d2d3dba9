/*
 * Runs a particle system borrowed from the shared cache. SetSource swaps the borrowed system,
 * Update tints, moves and emits, and Render only draws what Update left. The raw pointer marks the
 * loan: it is null when nothing is held, and each system taken is released once, on a change of
 * source or on destruction.
 */
#include "engine/cutscene/video/video_vis_p2d.h"

#include "engine/anim/part2d/part2d.h"
#include "engine/anim/part2d/part2d_cache.h"
#include "engine/core/math/colour.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video_vis_owner_box.h"

namespace cutscene {

void VideoVisP2D::Register(VideoVisFactory& factory) {
    factory.Register("p2d", [](VidObjBase* owner) -> std::unique_ptr<VideoVisBase> {
        return std::make_unique<VideoVisP2D>(owner);
    });
}

VideoVisP2D::VideoVisP2D(VidObjBase* owner) : VideoVisBase(owner) {}

VideoVisP2D::~VideoVisP2D() { GiveSystemBack(); }

void VideoVisP2D::GiveSystemBack() {
    if (m_system) part2d::Part2DCache::Instance().Release(m_system);
    m_system = nullptr;
}

void VideoVisP2D::SetSource(const std::string& name) {
    VideoVisBase::SetSource(name);
    GiveSystemBack();
    // The remembered tint must match the fresh system; keeping the old one would make Update skip
    // an owner colour that equals it, leaving the new system untinted.
    m_tint = kWhite;
    if (!name.empty()) m_system = part2d::Part2DCache::Instance().Acquire(name);
}

void VideoVisP2D::Render(const math::Vec2& origin, float scale) {
    if (m_system) m_system->Render(origin, scale);
}

void VideoVisP2D::RenderDebug(const math::Vec2& origin, float scale) { (void)origin, (void)scale; }

bool VideoVisP2D::Update(float dt) {
    // Without a system there is nothing to wait for, so the visual counts as finished.
    if (!m_system) return true;
    // The tint rebuilds every group's colour table: only a changed colour is passed on.
    if (m_owner && m_owner->GetColor() != m_tint) {
        m_tint = m_owner->GetColor();
        m_system->SetTint(ColorToVec4(m_tint));
    }
    // Runs even for a hidden owner, so particles already emitted can finish their lives.
    m_system->Update(dt);
    if (m_owner && m_owner->IsVisible()) {
        const math::Vec2 size = m_owner->GetSize();
        const math::Vec2 scale = m_owner->GetScreenScale();
        const math::Vec2 start = m_owner->GetScreenPos() - size * 0.5f;
        const math::Vec2 extent(size.x * scale.x, size.y * scale.y);
        m_system->Emit(dt, start, extent, true);
        SetDrawnBox(start, start + extent);
    }
    // Asked after Emit, so particles born in this step keep the visual unfinished.
    return !m_system->HasLiveParticles();
}

void VideoVisP2D::Renew() {
    if (m_system) m_system->Reset();
}

bool VideoVisP2D::HitTest(const math::Vec2& point) { return OwnerBoxHolds(m_owner, point); }

}  // namespace cutscene
