// UIState: drawing a frame, straight to the window or through the screen scaler's target.
#include <cmath>

#include "engine/core/math/screen_metrics.h"
#include "engine/core/time/clock.h"
#include "engine/core/time/profiler.h"
#include "engine/gameflow/cursor/window_cursor.h"
#include "engine/gameflow/flow/flow_app_hooks.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/gameflow/screen/screen_scale.h"
#include "engine/graphics/camera/fb_camera.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/input/mouse.h"
#include "engine/ui/manager/ui_manager.h"

namespace gameflow {

namespace {

const math::Vec2 kOrigin(0.0f, 0.0f);
const math::Vec2 kFpsPosition(0.01f, 0.9f);
const math::Vec2 kMousePosition(0.0f, 0.6f);
constexpr uint32_t kMouseCircleColour = 0xFFFF0000;
// The mouse marker's radius in screen pixels; the debug circle's radius is measured in
// screen heights and stretched across by the aspect, so the marker stays round.
constexpr float kMouseCirclePixels = 2.0f;

// The game's cameras frame a whole scene and present it; any other camera leaves the
// presenting to the renderer.
void PresentCamera(camera::AbstractCamera& camera) {
    if (auto* frame = dynamic_cast<camera::FbCamera*>(&camera)) {
        // The early return keeps a frame from being presented twice, once by its camera and once
        // by the renderer.
        frame->Present();
        return;
    }
    if (graphics::Graphics* graphics = graphics::Graphics::Instance()) graphics->Present();
}

void NotifyFrameRendered() {
    if (graphics::WindowHandler* handler = graphics::WindowHandler::Instance()) handler->OnFrameRendered(0);
}

// Switches bilinear filtering on for the UI and puts the caller's setting back at the end.
class BilinearScope {
public:
    // The old setting is read in the initialiser list, before the body switches filtering on; read
    // any later, it would be true and the caller's choice would be lost.
    explicit BilinearScope(graphics::Graphics& graphics) : m_graphics(graphics), m_previous(graphics.GetBilinearFiltering()) {
        graphics.SetBilinearFiltering(true);
    }
    ~BilinearScope() { m_graphics.SetBilinearFiltering(m_previous); }
    // A copy would restore the setting a second time, at the end of its own life, so copying is
    // ruled out.
    BilinearScope(const BilinearScope&) = delete;
    BilinearScope& operator=(const BilinearScope&) = delete;

private:
    graphics::Graphics& m_graphics;
    bool m_previous;
};

}  // namespace

// Chooses one of three ways to draw: an open screenshot tool replaces the whole frame, a missing
// scaler target means drawing straight to the window, and otherwise the frame goes through the
// target. False means that the chosen path gave up before presenting.
bool UIState::Render() {
    if (m_screenshotTool) return RenderTool();
    if (!ScreenScale::Instance().HasTarget()) return RenderDirect();
    return RenderScaled();
}

void UIState::RenderContent(bool drawUI, bool drawAbove) { RenderScene(kOrigin, 1.0f, drawUI, drawAbove); }

// Draws the layers alone: no camera is begun and nothing is presented, so the caller has to
// provide the frame around it. Scene and UI get the same offset and scale and stay aligned;
// RenderAbove takes only the scale and relies on the offset set before Render. m_inRender is true
// for the length of this method.
void UIState::RenderScene(const math::Vec2& offset, float scale, bool drawUI, bool drawAbove) {
    m_inRender = true;
    if (!m_sceneOff) {
        m_scene->SetOffset(offset);
        m_scene->Render(scale);
    }
    RenderBelowUI();
    if (drawUI) UI().Render(offset, scale);
    if (drawAbove) {
        if (!m_sceneOff) m_scene->RenderAbove(scale);
        RenderAboveUI();
    }
    m_inRender = false;
}

bool UIState::RenderTool() {
    camera::AbstractCamera* camera = GetDrawCamera();
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    // Begin is tried last, once camera and renderer are known to exist. When it fails, neither End
    // nor Present is called.
    if (!camera || !graphics || !camera->Begin(true)) return false;
    graphics->ResetRenderStates();
    m_screenshotTool->Render();
    camera->End();
    PresentCamera(*camera);
    return true;
}

// Draws from back to front between the camera's Begin and End, so the order of the calls decides
// what covers what. Moving a call changes the picture even when its own code stays the same.
bool UIState::RenderDirect() {
    camera::AbstractCamera* camera = GetDrawCamera();
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!camera || !graphics || !camera->Begin(true)) return false;
    graphics->ResetRenderStates();
    if (!m_sceneOff) {
        m_scene->SetOffset(kOrigin);
        m_scene->Render(1.0f);
    }
    RenderBelowUI();
    {
        // Filtering starts here, so the scene and the layer below the UI were drawn with the
        // caller's setting.
        BilinearScope filtering(*graphics);
        UI().Render(kOrigin, 1.0f);
        if (!m_sceneOff) m_scene->RenderAbove(1.0f);
        RenderAboveUI();
        UIStateHooks& hooks = UIStateHooks::Get();
        hooks.RenderAppDialog();
        ++m_framesDrawn;
        RenderDebugOverlays();
        // The fade is drawn after the UI, the application's dialog and the debug overlays, but
        // before the popup animations and the console, which are therefore not dimmed by it.
        if (m_fadeOverlay) {
            const FadeSettings fade = GetFadeSettings();
            m_fadeOverlay->Render(fade.first, fade.second, GetFadeTime());
        }
        hooks.RenderPopupAnimations();
        hooks.RenderConsole();
        // Runs after the other drawing in this block, while filtering is still on, so that text
        // cached by any of those calls is included.
        fonts::FontManager::Instance().RenderCache();
    }
    FlowAppHooks::Get().FlushDebugDraw();
    RenderTransitionOnTop();
    NotifyFrameRendered();
    // The cursor comes after the transition so that a running transition does not cover it.
    WindowCursor::Instance().Render();
    camera->End();
    PresentCamera(*camera);
    return true;
}

bool UIState::RenderScaled() {
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return false;
    ScreenScale& scaler = ScreenScale::Instance();
    {
        // Here the scope spans the scene as well, unlike in RenderDirect. It closes before
        // DrawToScreen, so the finished target is drawn to the window with the caller's setting.
        BilinearScope filtering(*graphics);
        if (scaler.BeginTarget()) {
            graphics->ResetRenderStates();
            if (!m_sceneOff) {
                m_scene->SetOffset(kOrigin);
                m_scene->Render(1.0f);
            }
            RenderBelowUI();
            UI().Render(kOrigin, 1.0f);
            if (!m_sceneOff) m_scene->RenderAbove(1.0f);
            RenderAboveUI();
            RenderDebugOverlays();
            fonts::FontManager::Instance().RenderCache();
        }
    }
    // Asked separately because BeginTarget may have failed: EndTarget is called only while the
    // target is being drawn to. The debug shapes are flushed first so that they land in the target
    // with the rest.
    if (scaler.IsDrawing()) {
        FlowAppHooks::Get().FlushDebugDraw();
        scaler.EndTarget();
    }
    camera::AbstractCamera* camera = GetDrawCamera();
    // The window's camera is begun only after the target is closed. If this fails, the content has
    // been drawn but the frame is neither counted nor presented.
    if (!camera || !camera->Begin(true)) return false;
    graphics->ResetRenderStates();
    scaler.DrawToScreen();
    ++m_framesDrawn;
    // Drawn after the target has been put on the window, so the transition itself does not pass
    // through the scaler.
    RenderTransitionOnTop();
    NotifyFrameRendered();
    camera->End();
    PresentCamera(*camera);
    return true;
}

void UIState::RenderTransitionOnTop() {
    if (!m_transitionsOnTop) return;
    TransitionRunner* transitions = GameFlowManager::Instance().GetTransitionRunner();
    if (transitions && transitions->IsActive()) transitions->Render();
}

void UIState::RenderDebugOverlays() {
    fonts::FontManager& fonts = fonts::FontManager::Instance();
    if (m_showFps) fonts.Printf(kFpsPosition, "FPS: %.1f", GameFlowManager::Instance().GetClock().GetFps());
    if (m_showMouse) {
        const math::Vec2 mouse = input::Mouse::GetInstance().GetPosition();
        const math::ScreenMetrics& screen = math::GetScreenMetrics();
        // The mouse position is normalised, so the pixel radius is turned into a share of the
        // height: at 720 pixels, 2 becomes about 0.0028. The text below goes the other way, where
        // x 0.5 on a width of 1280 prints as 640.
        dd::Manager::Instance().AddCircle2D(mouse, kMouseCirclePixels * screen.invHeight, kMouseCircleColour);
        fonts.Printf(kMousePosition, "Mouse: %3.2f,%3.2f (%d,%d)", mouse.x, mouse.y,
                     static_cast<int>(std::lround(mouse.x * screen.width)),
                     static_cast<int>(std::lround(mouse.y * screen.height)));
    }
    if (m_showProfiler) {
        // Report text is passed as an argument to "%s", so a percent sign in a profile name is
        // printed and not read as a format.
        for (const util::ProfileReportLine& line : util::Profiler::Instance().BuildReport())
            fonts.Printf(line.position, "%s", line.text.c_str());
    }
}

}  // namespace gameflow
