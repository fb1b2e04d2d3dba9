/*
 * Shows a skeletal animation by passing the owner's state to one figure object that lives as long
 * as the visual. LoadFigure selects the animation, and DrawFigure is the shared path that places,
 * draws and measures it for both normal and mask drawing. The drawing methods do nothing until an
 * animation is selected.
 */
#include "engine/cutscene/video/video_vis_biped.h"

#include "engine/anim/bones/biped_instance.h"
#include "engine/cutscene/video/vid_obj.h"

namespace cutscene {

void VideoVisBiped::Register(VideoVisFactory& factory) {
    factory.Register("biped", [](VidObjBase* owner) -> std::unique_ptr<VideoVisBase> {
        return std::make_unique<VideoVisBiped>(owner);
    });
}

VideoVisBiped::VideoVisBiped(VidObjBase* owner)
    : VideoVisBase(owner), m_figure(std::make_unique<bones::BipedInstance>()) {}

// Defined here, where BipedInstance is a complete type, because the unique_ptr must be able to
// delete it.
VideoVisBiped::~VideoVisBiped() = default;

void VideoVisBiped::LoadFigure(const std::string& name) {
    VideoVisBase::SetSource(name);
    // The old state is cleared before the new animation is selected, and the pictures are loaded
    // last because they depend on that selection.
    m_figure->Clear();
    m_figure->SetAnimation(name, true);
    m_figure->LoadSprites();
}

void VideoVisBiped::SetSource(const std::string& name) {
    LoadFigure(name);
    if (!m_owner || !m_figure->GetAnimation()) return;
    // The pictures have not been drawn yet, so the animation's stored bounds stand for the
    // pose.
    math::Vec2 min(0.0f, 0.0f);
    math::Vec2 max(0.0f, 0.0f);
    m_figure->GetAnimationBounds(min, max);
    m_owner->SetSize(max - min);
    const math::Vec2 at = m_owner->GetScreenPos();
    SetDrawnBox(at + min, at + max);
}

void VideoVisBiped::DrawFigure(const math::Vec2& origin, float scale, uint32_t colour, math::Vec2& min,
                               math::Vec2& max) {
    const math::Vec2 at = GetDrawPosition(origin, scale);
    m_figure->SetPosition(at);
    m_figure->SetScale(scale * (m_owner ? m_owner->GetScreenScale().x : 1.0f));
    m_figure->SetColor(colour);
    m_figure->SetFlipped(IsDrawnFlipped());
    m_figure->SetAdditive(m_owner && m_owner->IsAdditive());
    // The position already includes origin and scale, so a zero offset is passed; passing the
    // origin here would apply it twice.
    m_figure->Render(math::Vec2(0.0f, 0.0f));
    m_figure->CalcBounds(min, max);
    // The bounds are relative to the figure: at x 0.5, bounds from -0.1 to 0.2 become 0.4 to 0.7.
    min = at + min;
    max = at + max;
    SetDrawnBox(min, max);
}

void VideoVisBiped::Render(const math::Vec2& origin, float scale) {
    if (!m_figure->GetAnimation()) return;
    math::Vec2 min, max;
    DrawFigure(origin, scale, m_owner ? m_owner->GetColor() : 0xFFFFFFFFu, min, max);
}

void VideoVisBiped::RenderDebug(const math::Vec2& origin, float scale) {
    if (!IsMask() || !m_figure->GetAnimation()) return;
    math::Vec2 min, max;
    DrawFigure(origin, scale, kMaskDebugColour, min, max);
}

bool VideoVisBiped::Update(float dt) {
    if (IsOwnerAnimating()) m_figure->Update(dt);
    return false;
}

void VideoVisBiped::RestartAnimation() { m_figure->Rewind(); }

void VideoVisBiped::ReleaseResources() { m_figure->UnloadSprites(); }

// At a rate of 30, a scene time of 2 seconds becomes frame 60.
void VideoVisBiped::SetAnimTime(float seconds) { m_figure->SetTime(seconds * m_figure->GetRate()); }

bool VideoVisBiped::HitTest(const math::Vec2& point) { return m_figure->PickBone(point, 0.0f) != nullptr; }

bool VideoVisBiped::CanHitTest() const { return m_figure->GetAnimation() != nullptr; }

}  // namespace cutscene
