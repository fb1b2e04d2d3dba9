/*
 * Lets the game draw its logical screen into an off-screen target, then stretches that picture
 * over the window. Init takes the target and publishes the logical size; after that a frame goes
 * through BeginTarget, the game's drawing, EndTarget and DrawToScreen, with m_drawing keeping the
 * steps from overlapping. The renderer's resolution is shared state: it is the logical size while
 * the game draws and the window size only inside DrawToScreen. OnDeviceLost gives the target up
 * and OnDeviceReset runs Init again with the stored sizes.
 */
#include "engine/gameflow/screen/screen_scale.h"

#include "engine/gameflow/screen/logical_screen_size.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/graphics/window/window_handler.h"

namespace gameflow {

namespace {

constexpr uint32_t kTargetBitsPerPixel = 32;
// Transparent white: what shows where the frame draws nothing.
constexpr uint32_t kTargetClearColour = 0x00FFFFFF;
constexpr uint32_t kScaleWhite = 0xFFFFFFFF;

}  // namespace

// ---------------------------------------------------------------------------------------
// ScreenScaleCamera

ScreenScaleCamera::ScreenScaleCamera()
    : AbstractCamera(math::Vec3(0.0f, 0.0f, 0.0f), math::Vec3(0.0f, 0.0f, 1.0f), math::Vec3(0.0f, 1.0f, 0.0f), 60.0f,
                     1.0f, math::Vec2(1.0f, 5000.0f)) {}

// Sends the view and projection to the renderer, and the viewport only if one is set. Without a
// renderer it still answers true.
bool ScreenScaleCamera::Begin(bool clear) {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!renderer) return true;
    renderer->SetTransform(graphics::kTransformView, m_view);
    renderer->SetTransform(graphics::kTransformProjection, m_projection);
    if (m_viewport) renderer->SetViewport(*m_viewport);
    return true;
}

bool ScreenScaleCamera::End() { return true; }

// ---------------------------------------------------------------------------------------
// ScreenScale

ScreenScale& ScreenScale::Instance() {
    static ScreenScale& scale = *new ScreenScale();
    return scale;
}

ScreenScale::ScreenScale() { DisplayResetHooks::Instance().Add(this); }

ScreenScale::~ScreenScale() { Release(); }

// Gives the smallest power of two that is at least the size, and never less than 2: 768 becomes
// 1024, 1024 stays, 1366 becomes 2048. Growth stops at 2 to the power of 30, since one more
// doubling would overflow int32_t.
int32_t ScreenScale::TargetSide(int32_t size) {
    int32_t side = 2;
    while (side < size && side < (1 << 30)) side *= 2;
    return side;
}

void ScreenScale::Init(int32_t windowWidth, int32_t windowHeight, int32_t logicalWidth, int32_t logicalHeight) {
    // A second Init must not leave the first target taken from the pool for good.
    Release();
    // The sizes are kept as members because OnDeviceReset passes them to Init again.
    m_windowWidth = windowWidth;
    m_windowHeight = windowHeight;
    m_logicalWidth = logicalWidth;
    m_logicalHeight = logicalHeight;
    m_targetWidth = TargetSide(logicalWidth);
    m_targetHeight = TargetSide(logicalHeight);
    m_target = graphics::GetRenderCache(static_cast<uint32_t>(m_targetWidth), static_cast<uint32_t>(m_targetHeight),
                              kTargetBitsPerPixel, "screenscale.cpp", "gameflow::ScreenScale::Init", __LINE__);
    // The game draws into the target as into the window, stencilled drawing included.
    if (m_target) m_target->SetDepthStencil(true);
    if (graphics::Graphics* renderer = graphics::Graphics::Instance()) {
        renderer->SetResolution(static_cast<uint32_t>(logicalWidth), static_cast<uint32_t>(logicalHeight));
    }
    // The sizes are published even when no target was obtained; BeginTarget and DrawToScreen then
    // return early.
    SetLogicalScreenSize(math::Vec2(static_cast<float>(logicalWidth), static_cast<float>(logicalHeight)));
    SetLayoutReferenceSize(GetLogicalScreenSize());
}

void ScreenScale::Release() {
    if (!m_target) return;
    // Rendering has to end while m_target is still set, because EndTarget calls EndRender through
    // it.
    if (m_drawing) EndTarget();
    graphics::ReleaseRenderCache(m_target);
    m_target = nullptr;
}

bool ScreenScale::BeginTarget() {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    // A second call before EndTarget is refused, as is one without a target or renderer.
    if (m_drawing || !m_target || !renderer) return false;
    renderer->SetResolution(static_cast<uint32_t>(m_logicalWidth), static_cast<uint32_t>(m_logicalHeight));
    // On failure m_drawing stays false, so a following EndTarget does nothing, but the logical
    // resolution set above remains.
    if (!m_target->BeginRender()) return false;
    // Only the top left part of the target is drawn into: a 1366 x 768 screen uses that much of a
    // 2048 x 1024 target.
    m_camera.SetViewport(static_cast<uint32_t>(m_logicalWidth), static_cast<uint32_t>(m_logicalHeight), 0, 0, 0.0f,
                         1.0f);
    m_camera.Begin(false);
    m_target->Clear(kTargetClearColour);
    m_drawing = true;
    return true;
}

void ScreenScale::EndTarget() {
    if (!m_drawing) return;
    if (m_target) m_target->EndRender();
    m_drawing = false;
}

void ScreenScale::GetScreenViewport(uint32_t& width, uint32_t& height) const {
    width = static_cast<uint32_t>(m_windowWidth);
    height = static_cast<uint32_t>(m_windowHeight);
    // The stretched frame sits between the letterbox bars, which lie outside the stored
    // window size once the back buffer is larger (fullscreen, a wider window): the whole
    // back buffer is the viewport then.
    const graphics::WindowHandler* handler = graphics::WindowHandler::Instance();
    if (!handler) return;
    const graphics::WindowState& state = handler->GetState();
    if (state.backBufferWidth > 0 && state.backBufferHeight > 0) {
        width = state.backBufferWidth;
        height = state.backBufferHeight;
    }
}

void ScreenScale::DrawToScreen() {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    // Refused between BeginTarget and EndTarget, since a texture cannot be reliably read while it
    // is being rendered to.
    if (m_drawing || !m_target || !renderer) return;
    renderer->SetResolution(static_cast<uint32_t>(m_windowWidth), static_cast<uint32_t>(m_windowHeight));
    uint32_t viewportWidth = 0, viewportHeight = 0;
    GetScreenViewport(viewportWidth, viewportHeight);
    m_camera.SetViewport(viewportWidth, viewportHeight, 0, 0, 0.0f, 1.0f);
    m_camera.Begin(false);

    // Both settings are read before ResetRenderStates and the changes below, so that the caller's
    // values are the ones put back.
    const bool filtering = renderer->GetBilinearFiltering();
    const bool snapping = IsPixelSnapping();
    renderer->ResetRenderStates();
    SetPixelSnapping(false);
    // The share of the target that holds the picture: 1366 x 768 in 2048 x 1024 gives about 0.667
    // and 0.75. Without it the unused border would be stretched onto the screen too.
    m_uvScale = math::Vec2(static_cast<float>(m_logicalWidth) / static_cast<float>(m_targetWidth),
                           static_cast<float>(m_logicalHeight) / static_cast<float>(m_targetHeight));
    m_target->Bind(0);
    // A larger target from the pool, or a frame drawn at a reduced scale, covers less of
    // the texture: the target scales the coordinates to the part in use.
    graphics::Vertex2D quad[6];
    const uint32_t count = BuildQuad(math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), math::Vec2(0.0f, 0.0f),
                                     m_target->GetScaledUV(m_uvScale), kScaleWhite, quad);
    // Bilinear filtering blends neighbouring pixels, which smooths the picture when it is drawn
    // larger or smaller than it is.
    renderer->SetBilinearFiltering(true);
    renderer->DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
    renderer->SetBilinearFiltering(filtering);
    SetPixelSnapping(snapping);

    // Returns the renderer and the camera to logical pixels, undoing the window values set at the
    // top.
    renderer->SetResolution(static_cast<uint32_t>(m_logicalWidth), static_cast<uint32_t>(m_logicalHeight));
    m_camera.SetViewport(static_cast<uint32_t>(m_logicalWidth), static_cast<uint32_t>(m_logicalHeight), 0, 0, 0.0f,
                         1.0f);
}

bool ScreenScale::OnDeviceLost() {
    if (m_target) {
        // Set only when there was a target, so a reset does not create one for a scaler that had
        // none.
        m_lost = true;
        Release();
    }
    return true;
}

bool ScreenScale::OnDeviceReset() {
    if (m_lost) {
        m_lost = false;
        // Besides taking a new target, this sets the logical screen size and the layout reference
        // again, replacing values set by others since the last Init.
        Init(m_windowWidth, m_windowHeight, m_logicalWidth, m_logicalHeight);
    }
    return true;
}

}  // namespace gameflow
