/*
 * Draws a skeletal figure in two stages, first into a render target and later as one textured
 * quad. PreRender poses and draws the figure, then keeps its box together with the origin and
 * scale used; Render reads those captured values, so a PreRender has to come first for the quad to
 * show the current pose. The target pointer ties the methods together: the constructor, Renew and
 * becoming visible take a target, while Reset, hiding and the destructor return it. With no target
 * held, Render falls back to the base class's direct drawing.
 */
#include "engine/cutscene/video/video_vis_alpha_biped.h"

#include <cmath>

#include "engine/anim/bones/biped_instance.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/cutscene/video/vid_obj.h"
#include "engine/cutscene/video/video.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"

namespace cutscene {

void VideoVisAlphaBiped::Register(VideoVisFactory& factory) {
    factory.Register("alpha_biped", [](VidObjBase* owner) -> std::unique_ptr<VideoVisBase> {
        return std::make_unique<VideoVisAlphaBiped>(owner);
    });
}

VideoVisAlphaBiped::VideoVisAlphaBiped(VidObjBase* owner) : VideoVisBiped(owner) { TakeTarget(); }

VideoVisAlphaBiped::~VideoVisAlphaBiped() { GiveTargetBack(); }

uint32_t VideoVisAlphaBiped::TargetSideFor(uint32_t pixels) {
    // For example, 1000 gives 1024, 1024 stays 1024, and 0 or 1 gives 2. The second loop condition
    // stops at the highest bit, since one more shift would turn the side into 0 and the loop would
    // never end.
    uint32_t side = 2;
    while (side < pixels && side < 0x80000000u) side <<= 1;
    return side;
}

void VideoVisAlphaBiped::TakeTarget() {
    // A held target is kept, so repeated calls cannot take a second one and lose the first.
    if (m_target) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const uint32_t width = TargetSideFor(static_cast<uint32_t>(std::ceil(screen.width)));
    const uint32_t height = TargetSideFor(static_cast<uint32_t>(std::ceil(screen.height)));
    m_target = graphics::GetRenderCache(width, height, 32, __FILE__, "cutscene::VideoVisAlphaBiped::Renew", __LINE__);
}

void VideoVisAlphaBiped::GiveTargetBack() {
    if (!m_target) return;
    graphics::ReleaseRenderCache(m_target);
    // Clearing the pointer makes a second call harmless, as when the destructor follows a Reset,
    // and sends Render down its direct path.
    m_target = nullptr;
}

void VideoVisAlphaBiped::SetSource(const std::string& name) { LoadFigure(name); }

bool VideoVisAlphaBiped::PreRender(float dt) {
    (void)dt;
    // BeginRender is tested last, so it is called only when there is a figure to draw, and each
    // success reaches the EndRender below.
    if (!m_target || !GetFigure().GetAnimation() || !m_target->BeginRender()) return true;
    const Video* scene = GetScene();
    const math::Vec2 origin = scene ? scene->GetRenderPosition() : math::Vec2(0.0f, 0.0f);
    const float scale = scene ? scene->GetRenderScale() : 1.0f;
    m_target->Clear(0);
    // The box is written straight into the captured fields; origin and scale are stored below so
    // that Render can tell whether it is asked for the same view.
    DrawFigure(origin, scale, m_owner ? m_owner->GetColor() : 0xFFFFFFFFu, m_capturedMin, m_capturedMax);
    m_target->EndRender();
    m_capturedOrigin = origin;
    m_capturedScale = scale;
    return true;
}

void VideoVisAlphaBiped::Render(const math::Vec2& origin, float scale) {
    if (!m_target) {
        VideoVisBiped::Render(origin, scale);
        return;
    }
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!renderer) return;
    math::Vec2 min = m_capturedMin;
    math::Vec2 max = m_capturedMax;
    const bool moved = origin.x != m_capturedOrigin.x || origin.y != m_capturedOrigin.y;
    if (moved || std::fabs(scale - m_capturedScale) > kScaleTolerance) {
        // The fallback to 1 avoids dividing by a captured scale of zero.
        const float ratio = m_capturedScale > 0.0f ? scale / m_capturedScale : 1.0f;
        min = (min - origin + m_capturedOrigin) * ratio;
        max = (max - origin + m_capturedOrigin) * ratio;
    }
    // The target holds the screen at its own top-left corner, so the captured box's corners
    // are its texture coordinates in units of the target's size.
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // The screen fills only part of a larger target: a screen 800 wide in a target 1024 wide gives
    // 0.78125, so a captured x of 0.5 becomes 0.390625.
    const math::Vec2 toTarget(screen.width / static_cast<float>(m_target->GetWidth()),
                              screen.height / static_cast<float>(m_target->GetHeight()));
    const math::Vec2 uv0 =
        m_target->GetScaledUV(math::Vec2(m_capturedMin.x * toTarget.x, m_capturedMin.y * toTarget.y));
    const math::Vec2 uv1 =
        m_target->GetScaledUV(math::Vec2(m_capturedMax.x * toTarget.x, m_capturedMax.y * toTarget.y));

    const bool additive = m_owner && m_owner->IsAdditive();
    const uint32_t colour = m_owner ? m_owner->GetColor() : 0xFFFFFFFFu;
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();
    const uint32_t count = BuildQuad(min, max - min, uv0, uv1, colour, vertices);
    m_target->Bind(0);
    if (additive) renderer->SetAdditiveBlend(true);
    renderer->DrawVertex2D(vertices, count, graphics::kPrimitiveTriangleList);
    // Blending is renderer state, so it is switched off again before anything else draws.
    if (additive) renderer->SetAdditiveBlend(false);
    // Replaces the box that DrawFigure recorded during PreRender with the one just drawn.
    SetDrawnBox(min, max);
}

void VideoVisAlphaBiped::Reset() {
    GiveTargetBack();
    VideoVisBiped::Reset();
}

void VideoVisAlphaBiped::Renew() { TakeTarget(); }

void VideoVisAlphaBiped::OnVisibilityChanged(bool visible) {
    if (visible) {
        Renew();
    } else {
        Reset();
    }
}

}  // namespace cutscene
