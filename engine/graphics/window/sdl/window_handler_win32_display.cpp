// WindowHandlerWin32: the desktop's mode, the client area and its normalised units, the
// letterbox, and the display switches with the rebuild that follows each.
#include <algorithm>
#include <utility>

#include "engine/core/containers/flag_scope.h"
#include "engine/core/log/logger.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/app_hooks.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/graphics/window/sdl/window_app_hooks.h"
#include "engine/graphics/window/sdl/window_handler_win32.h"
#include "engine/graphics/window/window_resolution.h"
#include "platform/window/desktop.h"
#include "platform/window/present_fit.h"
#include "platform/window/window.h"

namespace graphics {

namespace {

// The longer side of the desktop has to exceed this for DetectWidescreenMode to report a wide
// screen, so a side of exactly 800 still counts as regular.
constexpr int32_t kSmallScreenDesktopLimit = 800;

// The normalised coordinate with the letterbox bar of `offset` logical pixels (drawn at
// `scale`) taken out of a client length of `length` pixels.
float WithoutBars(float normalised, int32_t offset, float scale, float length) {
    // A zero offset leaves the value untouched, and the length test keeps the division below from
    // running on an empty window.
    if (offset == 0 || length <= 0.0f) return normalised;
    // A bar of 60 pixels at scale 1 in a length of 1200 gives bar 0.05 and span 0.9, so 0.05 maps
    // to 0, 0.5 stays 0.5 and 0.95 maps to 1.
    const float bar = static_cast<float>(offset) * scale / length;
    const float span = 1.0f - 2.0f * bar;
    // Bars covering the whole window leave no game area to map to.
    if (span <= 0.0f) return normalised;
    // Points over a bar come out below 0 or above 1. They are not clamped here, because
    // OnMouseMove tells inside from outside by exactly that.
    return (normalised - bar) / span;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The desktop's mode.

bool WindowHandlerWin32::GetCurrentDisplayMode(int32_t& width, int32_t& height, int32_t& depth) {
    platform::DisplayMode mode;
    // On failure the outputs keep what the caller put in them, which is why callers that ignore
    // the result start from zeros.
    if (!m_video || !m_video->GetCurrentDisplayMode(0, mode)) return false;
    width = mode.width;
    height = mode.height;
    depth = mode.bitsPerPixel;
    return true;
}

// Records the desktop's size, depth and orientation as the baseline that RestoreResolution goes
// back to, then judges the aspect. If the mode cannot be read, the zeros count as landscape and
// regular.
bool WindowHandlerWin32::DetectWidescreenMode() {
    int32_t width = 0, height = 0, depth = 0;
    GetCurrentDisplayMode(width, height, depth);
    // Clamped first, since a negative size would turn into a huge unsigned one.
    m_state.desktopWidth = static_cast<uint32_t>(std::max(width, 0));
    m_state.desktopHeight = static_cast<uint32_t>(std::max(height, 0));
    m_desktopDepth = depth;
    LOG_INIT << "Using base system resolution: " << width << " x " << height << " x " << depth;
    // Both flags start equal. OnDisplayChanged later moves only portraitNow, so a difference
    // between them means the desktop has been turned since this call.
    m_state.portraitNow = m_state.portraitAtStart = width < height;
    bool wide = false;
    if (m_state.portraitNow) {
        LOG_INIT << "Portrait mode Detected !";
        // The ratio is taken long side over short in either orientation, so 1080 x 1920 is judged
        // as 1.78 just like 1920 x 1080. The test for a positive divisor must stay in front of the
        // division.
        wide = width > 0 && IsWideAspect(static_cast<float>(height) / static_cast<float>(width)) &&
               height > kSmallScreenDesktopLimit;
    } else {
        wide = height > 0 && IsWideAspect(static_cast<float>(width) / static_cast<float>(height)) &&
               width > kSmallScreenDesktopLimit;
    }
    LOG_INIT << (wide ? "Wide screen Detected !" : "Regular screen Detected !");
    return wide;
}

// Does not switch the desktop's mode: it succeeds when the current mode already has the requested
// size and otherwise logs the refusal and returns false. The depth only appears in the log and
// takes no part in the comparison.
bool WindowHandlerWin32::SetResolution(int32_t width, int32_t height, int32_t depth) {
    int32_t screenWidth = 0, screenHeight = 0, screenDepth = 0;
    GetCurrentDisplayMode(screenWidth, screenHeight, screenDepth);
    // The request is turned to the desktop's present orientation first, so 1920 x 1080 asked of a
    // 1080 x 1920 desktop becomes 1080 x 1920 and matches.
    if ((width < height) != (screenWidth < screenHeight)) std::swap(width, height);
    if (width == screenWidth && height == screenHeight) return true;
    LOG_WARNING << "DISP_CHANGE_BADMODE";
    LOG_WARNING << "Failed to change desktop resolution to " << width << " x " << height << " x " << depth;
    return false;
}

bool WindowHandlerWin32::RestoreResolution() {
    int32_t width = static_cast<int32_t>(m_state.desktopWidth);
    int32_t height = static_cast<int32_t>(m_state.desktopHeight);
    // The stored size belongs to the orientation at detection, so its sides are exchanged if the
    // desktop has been turned since.
    if (m_state.portraitNow != m_state.portraitAtStart) std::swap(width, height);
    return SetResolution(width, height, m_desktopDepth);
}

// Replaces a requested size that the desktop cannot hold and returns true; otherwise returns false
// with width and height unchanged. If IsWideAspect accepts 1.78, 1280 x 720 on a 1024 x 600
// desktop becomes 1024 x 600, with content scales of 0.8 and about 0.83.
bool WindowHandlerWin32::FitSmallScreen(int32_t& width, int32_t& height, int32_t desktopWidth,
                                        int32_t desktopHeight) {
    // Each of these values is a divisor further down.
    if (width <= 0 || height <= 0 || desktopWidth == 0 || desktopHeight == 0) return false;
    // One side that is too long is enough to go on; both must fit for the request to stand.
    if (desktopWidth >= width && desktopHeight >= height) return false;
    // Kept aside because width and height are overwritten before the content scale is worked out
    // from the request.
    const float requestedWidth = static_cast<float>(width);
    const float requestedHeight = static_cast<float>(height);
    width = IsWideAspect(requestedWidth / requestedHeight) ? 1024 : 800;
    // A desktop of 600 lines or more gets 600, a lower one its own height, so 576 stays 576.
    height = desktopHeight > 599 ? 600 : desktopHeight;
    // Figures are authored for the requested screen; they shrink with it.
    SetContentScale(static_cast<float>(width) / requestedWidth, static_cast<float>(height) / requestedHeight);
    // These ratios are against the desktop, not the request: a width of 1024 on a desktop 800 wide
    // gives 1.28.
    m_smallScreenScaleX = static_cast<float>(width) / static_cast<float>(desktopWidth);
    m_smallScreenScaleY = static_cast<float>(height) / static_cast<float>(desktopHeight);
    return true;
}

// ---------------------------------------------------------------------------------------
// The client area.

void WindowHandlerWin32::RefreshClientRect() {
    // Without a window of its own the handler keeps the last rectangle.
    if (!m_ownWindow) return;
    platform::ScreenRect bounds;
    // Fullscreen takes the bounds of the display the window is on. If they cannot be read, the
    // window's own position and client size serve instead.
    if (m_state.fullscreen && m_ownWindow->GetDisplayBounds(m_ownWindow->GetDisplayIndex(), bounds)) {
        m_clientLeft = bounds.x;
        m_clientTop = bounds.y;
        m_clientRight = bounds.x + bounds.width;
        m_clientBottom = bounds.y + bounds.height;
    } else {
        int32_t x = 0, y = 0, width = 0, height = 0;
        m_ownWindow->GetPosition(x, y);
        m_ownWindow->GetClientSize(width, height);
        m_clientLeft = x;
        m_clientTop = y;
        m_clientRight = x + width;
        m_clientBottom = y + height;
    }
    m_windowX = m_clientLeft;
    m_windowY = m_clientTop;
}

// Maps client pixels to game units in two steps: first over the rectangle the back buffer is shown
// in, then with the letterbox bars taken out. With that rectangle starting at 100 and 800 wide, x
// = 500 gives 0.5 before the bars. Results may lie outside 0 to 1.
void WindowHandlerWin32::ClientToNormalized(int32_t x, int32_t y, float& normalisedX, float& normalisedY) {
    RefreshClientRect();
    // Over the part of the window the back buffer shows in (the bands beside it map outside).
    const platform::PresentRect shown = platform::FitPresentRect(
        static_cast<int32_t>(m_state.backBufferWidth), static_cast<int32_t>(m_state.backBufferHeight),
        m_clientRight - m_clientLeft, m_clientBottom - m_clientTop);
    const float width = static_cast<float>(shown.width);
    const float height = static_cast<float>(shown.height);
    // An empty rectangle yields 0 instead of a division by zero.
    normalisedX = width > 0.0f ? static_cast<float>(x - shown.x) / width : 0.0f;
    normalisedY = height > 0.0f ? static_cast<float>(y - shown.y) / height : 0.0f;
    const Graphics* renderer = Graphics::Instance();
    if (!renderer) return;
    const float scale = renderer->GetDrawScale();
    normalisedX = WithoutBars(normalisedX, renderer->GetLetterboxOffsetX(), scale, width);
    normalisedY = WithoutBars(normalisedY, renderer->GetLetterboxOffsetY(), scale, height);
}

// Reports the game area as fractions of the back buffer. Only negative offsets count here: -60 in
// a width of 1200 gives left 0.05 and right 0.95, while a positive offset or no renderer gives the
// full 0 to 1.
void WindowHandlerWin32::GetLetterbox(float& left, float& top, float& right, float& bottom) {
    const Graphics* renderer = Graphics::Instance();
    const int32_t offsetX = renderer ? renderer->GetLetterboxOffsetX() : 0;
    const int32_t offsetY = renderer ? renderer->GetLetterboxOffsetY() : 0;
    const float width = static_cast<float>(m_state.backBufferWidth);
    const float height = static_cast<float>(m_state.backBufferHeight);
    left = offsetX < 0 && width > 0.0f ? static_cast<float>(-offsetX) / width : 0.0f;
    top = offsetY < 0 && height > 0.0f ? static_cast<float>(-offsetY) / height : 0.0f;
    right = 1.0f - left;
    bottom = 1.0f - top;
}

// Reports where the back buffer appears as fractions of the client area, using the same fit as
// ClientToNormalized so that the two agree. In a client 1000 wide, a picture at 100 that is 800
// wide gives 0.1 and 0.9.
void WindowHandlerWin32::GetShownArea(float& left, float& top, float& right, float& bottom) {
    RefreshClientRect();
    const int32_t width = m_clientRight - m_clientLeft;
    const int32_t height = m_clientBottom - m_clientTop;
    // Set before the size test, so an empty client area reports the whole range.
    left = top = 0.0f;
    right = bottom = 1.0f;
    if (width <= 0 || height <= 0) return;
    const platform::PresentRect shown = platform::FitPresentRect(
        static_cast<int32_t>(m_state.backBufferWidth), static_cast<int32_t>(m_state.backBufferHeight), width, height);
    left = static_cast<float>(shown.x) / static_cast<float>(width);
    top = static_cast<float>(shown.y) / static_cast<float>(height);
    right = static_cast<float>(shown.x + shown.width) / static_cast<float>(width);
    bottom = static_cast<float>(shown.y + shown.height) / static_cast<float>(height);
}

// In fullscreen the area counts as active wherever the pointer is.
bool WindowHandlerWin32::IsGameAreaActive() const { return m_mouseInside || m_state.fullscreen; }

// Adds this window's own obstacles to the base class's: a pending turn, a running size or move
// drag, a rebuild in progress and a pending resolution restore.
bool WindowHandlerWin32::CanChangeMode() {
    return WindowHandler::CanChangeMode() && !m_orientationUpdatePending && !m_sizeMoveRunning &&
           !m_modeSwitchGuard && !m_restorePending;
}

// ---------------------------------------------------------------------------------------
// Switches and the rebuild.

void WindowHandlerWin32::ResetDisplay() {
    WindowAppHooks& app = WindowAppHooks::Get();
    // Font textures are released even when there is no renderer to reset.
    app.ReleaseFontTextures();
    Graphics* renderer = Graphics::Instance();
    if (!renderer) return;
    // The renderer and then the application hear of the loss before the reset. The notices after
    // it run the other way round, with the fonts reloaded before the renderer's own restore.
    renderer->OnDeviceLost();
    app.OnDisplayLost();
    // Size and mode are read from m_state, so callers must have stored the new values before they
    // rebuild. The restore steps below run only after a successful reset.
    if (!renderer->ResetWindow(m_state.backBufferWidth, m_state.backBufferHeight, m_state.fullscreen)) return;
    app.OnDisplayRestored();
    app.ReloadFonts();
    renderer->OnDeviceRestored();
}

void WindowHandlerWin32::RebuildWindow() {
    // While this is set, CanChangeMode refuses another switch and OnLooseFocus returns before it
    // can minimise the window being rebuilt.
    num::FlagScope guard(m_modeSwitchGuard, true);
    if (m_ownWindow) m_ownWindow->Hide();
    ResetDisplay();
    if (m_ownWindow) m_ownWindow->Show();
}

void WindowHandlerWin32::SwitchToFullscreen() {
    if (Graphics* renderer = Graphics::Instance()) {
        uint32_t width = m_state.backBufferWidth;
        uint32_t height = m_state.backBufferHeight;
        // The wide choice takes precedence over 4:3; with neither, the back buffer keeps its
        // present size.
        if (m_state.wideScreenChoice) {
            renderer->GetBestWideScreenRes(width, height, PrefersBackBufferMode());
        } else if (m_state.fourThreeChoice) {
            renderer->GetBest43ScreenRes(width, height, PrefersBackBufferMode());
        }
        m_state.backBufferWidth = width;
        m_state.backBufferHeight = height;
        GraphicsAppHooks::Get().RefreshPixelOffsets(*renderer, m_state.fullscreen);
    }
    // Must be set before the rebuild, because ResetDisplay passes this flag to the renderer.
    m_state.fullscreen = true;
    RebuildWindow();
}

// The size comes from the first source that applies: the forced size, then the base size times the
// scale, then the arguments. A base of 1024 x 768 at scale 1.5 gives 1536 x 1152; fractions are
// cut off.
void WindowHandlerWin32::SwitchToWindowed(int32_t width, int32_t height) {
    if (m_forcedWidth != 0 && m_forcedHeight != 0) {
        width = m_forcedWidth;
        height = m_forcedHeight;
    } else if (HasNonUnitScale()) {
        width = static_cast<int32_t>(static_cast<float>(GetBaseWidth()) * m_state.scaleX);
        height = static_cast<int32_t>(static_cast<float>(GetBaseHeight()) * m_state.scaleY);
    }
    Graphics* renderer = Graphics::Instance();
    if (renderer) renderer->SetLetterboxOffset(0, 0);
    SetWindowSize(width, height);
    // Sizes that are not positive never reach the unsigned conversion.
    if (renderer && width > 0 && height > 0) {
        renderer->SetResolution(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    }
    m_state.fullscreen = false;
    RebuildWindow();
}

// In fullscreen only the choice is recorded and the window is left alone. In a window a real
// change alters the border and then rebuilds at the current size through SwitchToWindowed.
void WindowHandlerWin32::SwitchBorderlessWindow(bool on) {
    if (m_state.fullscreen) {
        m_state.borderless = on;
        return;
    }
    if (on == m_state.borderless) return;
    m_state.borderless = on;
    if (m_ownWindow) m_ownWindow->SetBordered(!on);
    SwitchToWindowed(GetWindowWidth(), GetWindowHeight());
}

void WindowHandlerWin32::UpdateWindowOrientation() {
    LOG_COMMENT << "Updating window orientation...";
    // Cleared before the early returns, so each request is handled once, even during shutdown.
    m_orientationUpdatePending = false;
    WindowAppHooks& app = WindowAppHooks::Get();
    if (m_quit || app.IsShuttingDown()) return;
    if (m_state.fullscreen) {
        app.ToggleFullscreenQuietly();
        return;
    }
    const int32_t width = GetWindowWidth();
    const int32_t height = GetWindowHeight();
    // The longer side is passed as the width whichever way the desktop was turned: 768 x 1024
    // becomes 1024 x 768.
    SwitchToWindowed(std::max(width, height), std::min(width, height));
}

}  // namespace graphics
