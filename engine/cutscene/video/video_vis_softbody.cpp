/*
 * Shows a simulated soft body loaded from a definition. The body exists only after a successful
 * load, and the drawing, update and hit-test methods check HasBody before using it. Owner state is
 * not pushed when it changes; Place copies it into the body just before each drawing, while Update
 * only advances the simulation.
 */
#include "engine/cutscene/video/video_vis_softbody.h"

#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "engine/core/log/logger.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/graphics/debugdraw/dd_manager.h"

namespace cutscene {

void VideoVisSoftbody::Register(VideoVisFactory& factory) {
    factory.Register("softbody", [](VidObjBase* owner) -> std::unique_ptr<VideoVisBase> {
        return std::make_unique<VideoVisSoftbody>(owner);
    });
}

VideoVisSoftbody::VideoVisSoftbody(VidObjBase* owner) : VideoVisBase(owner) {}

// Defined here because deleting the body needs the complete SFXSoftbody type.
VideoVisSoftbody::~VideoVisSoftbody() = default;

bool VideoVisSoftbody::HasBody() const { return m_body && m_body->IsLoaded(); }

void VideoVisSoftbody::SetSource(const std::string& name) {
    VideoVisBase::SetSource(name);
    // The old body goes first, so an empty name or a failed load leaves no body rather than the
    // previous one.
    m_body.reset();
    if (name.empty()) return;
    m_body = std::make_unique<vfx::SFXSoftbody>(true);
    if (!m_body->Load(name, true)) {
        LOG_WARNING << "Video soft body: the definition \"" << name << "\" did not load";
        m_body.reset();
        return;
    }
    if (m_owner) m_owner->SetSize(m_body->GetSize());
}

// Needs a body, which both callers check first. Without an owner the body keeps its last
// placement.
void VideoVisSoftbody::Place() {
    if (!m_owner) return;
    const float scale = m_owner->GetScreenScale().x;
    m_body->SetColour(m_owner->GetColor());
    m_body->SetAdditive(m_owner->IsAdditive());
    m_body->SetFlipped(IsDrawnFlipped());
    m_body->SetPosition(m_owner->GetScreenPos());
    // The horizontal scale is used on both axes, so the body keeps its proportions.
    m_body->SetScale(math::Vec2(scale, scale));
}

void VideoVisSoftbody::Render(const math::Vec2& origin, float scale) {
    if (!HasBody()) return;
    Place();
    m_body->Render(origin, scale);
    math::Vec2 min, max;
    m_body->GetScreenBounds(min, max);
    // Converts the bounds to the drawn view: with origin 0.1 and scale 2, an edge at 0.4 lands at
    // 0.6.
    SetDrawnBox((min - origin) * scale, (max - origin) * scale);
}

void VideoVisSoftbody::RenderDebug(const math::Vec2& origin, float scale) {
    if (!HasBody()) return;
    Place();
    const math::Vec2 pivot = m_body->GetPivot();
    const float screenScale = m_owner ? m_owner->GetScreenScale().x : 1.0f;
    dd::Manager::Instance().AddBox2D(pivot, pivot + m_body->GetSize() * screenScale, kDebugBoxColour);
    m_body->RenderDebug(origin, scale);
}

bool VideoVisSoftbody::Update(float dt) {
    if (HasBody() && IsOwnerAnimating()) m_body->Update(dt);
    return false;
}

void VideoVisSoftbody::ReleaseResources() {
    if (m_body) m_body->GetSprite().UnloadImage();
}

bool VideoVisSoftbody::HitTest(const math::Vec2& point) { return HasBody() && m_body->HitTest(point); }

bool VideoVisSoftbody::CanHitTest() const { return HasBody(); }

}  // namespace cutscene
