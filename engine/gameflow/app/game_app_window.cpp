// The window mode at start-up: windowed, 4:3 or fullscreen, forced and scaled sizes, the
// renderer's window, and the margins that centre the game area.

#include "engine/core/log/logger.h"
#include "engine/gameflow/app/game_app.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/localization/strman.h"

namespace gameflow {

namespace {

// Width to height outside [0.7, 1.5].
bool IsWide(int32_t width, int32_t height) {
    // Answered before the division: 0 by 0 would give NaN, which fails both comparisons below and
    // would count as not wide.
    if (height == 0) return true;
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    // 1280x720 gives 1.78 and is wide, 1024x768 gives 1.33 and is not. Tall shapes count too:
    // 720x1280 gives 0.56.
    return ratio > 1.5f || ratio < 0.7f;
}

}  // namespace

// True when the size and its frame fit the desktop, and also when they do not but the game accepts
// any window size. In that second case switchedTo43 tells the caller that a 4:3 window of the same
// height would fit; true without it can mean that neither fits.
bool GameApp::CanSupportWindowedMode(int32_t width, int32_t height, int32_t desktopWidth, int32_t desktopHeight,
                                     bool& switchedTo43) const {
    switchedTo43 = false;
    uint32_t frameWidth = 0;
    uint32_t frameHeight = 0;
    // The frame counts as 0 by 0 unless the game asks for it to be included.
    if (CountsWindowFrame() && m_windowHandler) m_windowHandler->GetFrameSize(frameWidth, frameHeight);
    const int32_t fw = static_cast<int32_t>(frameWidth);
    const int32_t fh = static_cast<int32_t>(frameHeight);
    if (width + fw <= desktopWidth && height + fh <= desktopHeight) return true;
    if (!AcceptsAnyWindowSize()) {
        LOG_WARNING << " Cannot support windowed mode:"
                    << " Width = " << width << " X =  " << fw << " Height = " << height << " Y = " << fh
                    << " ScreenWidth = " << desktopWidth << " ScreenHeight = " << desktopHeight;
        return false;
    }
    const int32_t width43 = static_cast<int32_t>(static_cast<float>(height) * 1.3333334f);
    // On a 1024x768 desktop without a frame, 1280x720 is too wide, but its 4:3 width of 960 fits,
    // so the switch is offered. A portrait size counts as wide as well, yet does not get through:
    // 4:3 makes it wider (720x1280 would need 1706), and the height is unchanged.
    if (IsWide(width, height) && width43 + fw <= desktopWidth && height + fh <= desktopHeight) {
        LOG_WARNING << " Cannot support widescreen windowed mode, but can switch to 4x3:"
                    << " Width = " << width << " X =  " << fw << " Height = " << height << " Y = " << fh
                    << " ScreenWidth = " << desktopWidth << " ScreenHeight = " << desktopHeight
                    << " NewWidth = " << width43;
        switchedTo43 = true;
    }
    return true;
}

// The plan passes through three steps: the mode, then the size for that mode, then the renderer's
// window. Each step may change m_fullscreen, so their order must hold. Needs both the window
// handler and a renderer instance.
bool GameApp::SetupWindow() {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (!m_windowHandler || !renderer) return false;
    graphics::WindowHandler& handler = *m_windowHandler;
    WindowPlan plan;
    plan.width = handler.GetWindowWidth();
    plan.height = handler.GetWindowHeight();
    int32_t depth = 0;
    handler.GetResolution(plan.desktopWidth, plan.desktopHeight, depth);
    LOG_COMMENT << "Setting up window";

    if (!ChooseDisplayMode(plan, *renderer)) return false;
    SizeWindow(plan, *renderer);
    if (!StartRendererWindow(plan, *renderer)) return false;
    renderer->RegisterImageFormats();
    // Passed on only now because StartRendererWindow may have dropped from fullscreen to a window.
    handler.SetFullscreenFlag(m_fullscreen);
    return true;
}

// Answers whether a window is possible and, when that takes the 4:3 shape, narrows the plan and
// the back buffer to it. The height is kept.
bool GameApp::FitWindowToDesktop(WindowPlan& plan) {
    bool switched = false;
    const bool fits = CanSupportWindowedMode(plan.width, plan.height, plan.desktopWidth, plan.desktopHeight, switched);
    if (fits && switched) {
        LOG_WARNING << "Computer unable to support 16x9 windowed mode, resolution too low! Changing to 4x3";
        plan.width = static_cast<int32_t>(static_cast<double>(plan.height) * 1.3333333);
        m_windowHandler->GetState().backBufferWidth = static_cast<uint32_t>(plan.width);
    }
    return fits;
}

// The rules are applied in order, later ones overriding earlier ones: forced fullscreen, a window
// that does not fit, a game that forbids fullscreen, and last a portrait desktop the renderer
// cannot fill. The answer is false only in that last case, when no window fits either.
bool GameApp::ChooseDisplayMode(WindowPlan& plan, graphics::Graphics& renderer) {
    if (ForcesFullscreen()) m_fullscreen = true;
    if (!m_fullscreen) {
        LOG_COMMENT << "Setting up windowed mode";
        if (!FitWindowToDesktop(plan)) {
            LOG_WARNING << "Computer unable to support windowed mode, resolution too low! Changing to fullscreen";
            m_fullscreen = true;
            // Records that the window has already failed to fit, which the portrait case below
            // relies on. It stays unset where fullscreen is forbidden, since the mode then goes
            // back to windowed.
            m_fellBackToFullscreen = AllowsFullscreen();
        }
    }
    if (!AllowsFullscreen()) m_fullscreen = false;

    // A portrait desktop the renderer cannot fill takes a window, when one fits.
    if (plan.desktopWidth >= plan.desktopHeight || renderer.SupportsPortraitMode()) return true;
    m_forcedWindowed = true;
    m_fullscreen = false;
    // A window that failed above is not measured again. If the mode was fullscreen from the start,
    // the window has not been tried yet, so it is measured here.
    if (!m_fellBackToFullscreen && !FitWindowToDesktop(plan)) m_fellBackToFullscreen = true;
    if (!m_fellBackToFullscreen) return true;
    LOG_ERROR << "Resolution is too small to support portrait mode in both fullscreen and windowed modes";
    m_windowHandler->ShowMessageBox(u"", lang::StrMan::Instance().Get("PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT", u""));
    return false;
}

// Settles the final size. A forced size from the window handler comes first, then one from the
// configuration, and both switch fullscreen off; the window scale applies only in windowed mode
// without a forced size.
void GameApp::SizeWindow(WindowPlan& plan, graphics::Graphics& renderer) {
    graphics::WindowHandler& handler = *m_windowHandler;
    if (m_fullscreen) {
        uint32_t bestWidth = static_cast<uint32_t>(plan.width);
        uint32_t bestHeight = static_cast<uint32_t>(plan.height);
        // A wide desktop asks for the best wide resolution. On any other desktop a wide plan is
        // replaced by the best 4:3 one, and a plan that is not wide keeps its size.
        if (handler.IsWideDesktop()) {
            renderer.GetBestWideScreenRes(bestWidth, bestHeight, true);
        } else if (IsWide(plan.width, plan.height)) {
            renderer.GetBest43ScreenRes(bestWidth, bestHeight, true);
        }
        plan.width = static_cast<int32_t>(bestWidth);
        plan.height = static_cast<int32_t>(bestHeight);
    }
    RefreshPixelOffsets(m_fullscreen);

    if (handler.GetForcedWidth() != 0 && handler.GetForcedHeight() != 0) {
        m_fullscreen = false;
        plan.width = handler.GetForcedWidth();
        plan.height = handler.GetForcedHeight();
    } else if (GetConfigInt("ForceWidth", 0) > 0 && GetConfigInt("ForceHeight", 0) > 0) {
        m_fullscreen = false;
        // Kept in the handler as well, so a later pass finds it there and takes the branch above.
        handler.SetForcedSize(GetConfigInt("ForceWidth", 0), GetConfigInt("ForceHeight", 0));
        plan.width = handler.GetForcedWidth();
        plan.height = handler.GetForcedHeight();
    } else if (!m_fullscreen && handler.HasNonUnitScale()) {
        // Computed from the base size, not the planned one, so repeated passes do not multiply the
        // scale: a base of 1024x768 at 1.5 gives 1536x1152 each time.
        const graphics::WindowState& state = handler.GetState();
        plan.width = static_cast<int32_t>(static_cast<float>(handler.GetBaseWidth()) * state.scaleX);
        plan.height = static_cast<int32_t>(static_cast<float>(handler.GetBaseHeight()) * state.scaleY);
    }
}

// Makes one attempt in the chosen mode and, if that was fullscreen, a second one in a window. A
// windowed start that fails is not repeated.
bool GameApp::StartRendererWindow(WindowPlan& plan, graphics::Graphics& renderer) {
    graphics::WindowHandler& handler = *m_windowHandler;
    graphics::WindowState& state = handler.GetState();
    // Captures by reference, so the second call sees the changed plan and m_fullscreen, and the
    // window state matches what the renderer is asked for.
    auto startWindow = [&]() {
        state.backBufferWidth = static_cast<uint32_t>(plan.width);
        state.backBufferHeight = static_cast<uint32_t>(plan.height);
        state.fullscreen = m_fullscreen;
        return renderer.InitWindow(static_cast<uint32_t>(plan.width), static_cast<uint32_t>(plan.height), m_fullscreen,
                                   false);
    };
    bool started = startWindow();
    if (!started && m_fullscreen) {
        LOG_ERROR << "**** UNABLE TO START FULLSCREEN ****";
        LOG_ERROR << "**** Forcing windowed mode ****";
        m_fullscreen = false;
        // Undoes what belonged to fullscreen before the second attempt: the changed desktop
        // resolution, the margins and the fullscreen size. The window starts from the base size
        // without offsets.
        if (handler.HasChangedResolution()) handler.RestoreResolution();
        renderer.SetLetterboxOffset(0, 0);
        graphics::SetPixelOffsets(0, 0);
        plan.width = handler.GetBaseWidth();
        plan.height = handler.GetBaseHeight();
        started = startWindow();
    }
    if (started) return true;
    LOG_ERROR << "Failed again. I'm giving up";
    // Written out before the message box, so that the log is complete even if the program is ended
    // while the box is open.
    util::Logger::Instance().Flush();
    handler.ShowMessageBox(u"Unable to init graphics",
                           u"We had a problem initializing the graphics system. It looks like we won't be able "
                           u"to start the game. ");
    return false;
}

// Stores the mode even when the renderer is not ready to work out offsets yet; without a window
// handler nothing changes, not even the mode.
void GameApp::RefreshPixelOffsets(bool fullscreen) {
    if (!m_windowHandler) return;
    m_fullscreen = fullscreen;
    // Before the renderer knows its screen size, its own window start-up does this.
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    if (renderer && renderer->GetScreenWidth() > 0) m_graphicsHooks.RefreshPixelOffsets(*renderer, fullscreen);
}

}  // namespace gameflow
