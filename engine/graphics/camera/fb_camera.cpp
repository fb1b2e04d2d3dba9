/*
 * Brackets a frame over the whole logical screen: Begin opens the scene and hands over the base
 * class's state, End closes it and Present follows, each fetching the renderer anew.
 */
#include "engine/graphics/camera/fb_camera.h"

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/graphics.h"

namespace camera {

FbCamera::FbCamera(const math::Vec3& eye, const math::Vec3& target, const math::Vec3& up, const math::Vec2& nearFar,
                   float fov, float aspect)
    : AbstractCamera(eye, target, up, fov, aspect, nearFar) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    m_width = static_cast<uint32_t>(screen.width);
    m_height = static_cast<uint32_t>(screen.height);
    // Replaces the aspect the base constructor stored. Both sizes become floats before dividing:
    // 800 by 600 gives 1.333, where integer division would give 1.
    SetProjection(nearFar, fov, static_cast<float>(m_width) / static_cast<float>(m_height));
}

bool FbCamera::Begin(bool clear) {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics || !graphics->BeginScene()) return false;
    graphics->SetTransform(graphics::kTransformView, m_view);
    graphics->SetTransform(graphics::kTransformProjection, m_projection);
    if (m_viewport) graphics->SetViewport(*m_viewport);
    // Called even when clear is false, with all three flags then false.
    graphics->Clear(m_clearColour, 1.0f, 0, clear, clear, clear);
    return true;
}

bool FbCamera::End() {
    if (graphics::Graphics* graphics = graphics::Graphics::Instance()) graphics->EndScene();
    return true;
}

void FbCamera::Present() {
    if (graphics::Graphics* graphics = graphics::Graphics::Instance()) graphics->Present();
}

}  // namespace camera
