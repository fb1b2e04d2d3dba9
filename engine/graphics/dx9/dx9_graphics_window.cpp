// Dx9Graphics: first set-up of the device and the window, window modes, the draw scale,
// device loss and reset.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/containers/flag_scope.h"
#include "engine/core/log/logger.h"
#include "engine/core/res/res_man.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/window/app_hooks.h"
#include "engine/graphics/dx9/dx9_graphics.h"
#include "engine/graphics/images/alpha_mask_cache.h"
#include "engine/graphics/images/dynamic_image.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/graphics/targets/image_cache.h"
#include "engine/graphics/window/window_handler.h"
#include "platform/window/window.h"

namespace graphics {

namespace {

// Resets tried when the first scene of a new window cannot begin.
constexpr int kFirstSceneResets = 11;
// Cooperative-level tests that may fail in a row before a reset is tried anyway.
constexpr int32_t kCooperativeRetries = 3;
// Failed resets in a row after which the device is recreated instead.
constexpr int32_t kResetsBeforeRecreate = 3;

}  // namespace

// ---------------------------------------------------------------------------------------
// First set-up.

bool Dx9Graphics::InitWindow(uint32_t width, uint32_t height, bool fullscreen, bool reserved) {
    // The flag is held for the whole method. ResetWindow reads it to skip its mode switch, and
    // IsDeviceLost and CanDrawNow keep others from drawing until it is released.
    num::FlagScope initialising(m_initialisingWindow, true);
    m_inScene = false;
    LOG_COMMENT << "Starting window initialization for DX9";
    if (m_device) ReleaseDevice();
    if (!CreateDevice(width, height, fullscreen, reserved)) {
        LOG_COMMENT << "Failed to initalize device. Bombing out";
        return false;
    }
    // The loss flags may still describe the previous device, and ResetWindow would act on them by
    // testing or recreating the new one.
    m_deviceLost = m_lostWithDeviceLostCode = m_resetTrouble = false;
    ResetWindow(width, height, fullscreen);
    LOG_INIT << "Initialized image loading code!";
    RegisterImageFormats();
    // No pause for a fullscreen start: the window covers its display at the desktop's own
    // mode, so there is no mode switch to settle before the first scene.

    // The first scene clears the new back buffer to black; a device that refuses it is reset
    // until it takes one.
    auto firstScene = [this]() {
        if (!BeginScene()) return false;
        Clear(0x00000000, 1.0f, 0, true, false, false);
        // The clear may still sit in the batch, so it is flushed inside the scene. The scene is
        // then ended on the device directly, which is why m_inScene is put back by hand.
        FlushBatch();
        m_device->EndScene();
        m_inScene = false;
        return true;
    };
    if (!firstScene()) {
        // ResetWindow does not build the parameters while initialising, so they are built here for
        // the size and mode asked for before the resets use them.
        BuildPresentationParams(width, height, fullscreen);
        bool reset = false;
        // With 100 ms before each of the 11 attempts, a device that never recovers holds the start
        // up for a little over a second.
        for (int attempt = 0; attempt < kFirstSceneResets && !reset; ++attempt) {
            Sleep(100);
            LOG_INIT << "First BeginScene failed, try Resetting...";
            reset = m_device && gpu::Succeeded(m_device->Reset(m_presentParams));
        }
        if (!reset) {
            LOG_FATAL << "Failed to init after resetting device!";
            return false;
        }
        m_deviceLost = m_lostWithDeviceLostCode = m_resetTrouble = false;
        firstScene();
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Reset.

bool Dx9Graphics::ResetWindow(uint32_t width, uint32_t height, bool fullscreen) {
    // Queued geometry is thrown away and not drawn, since the device may be lost or about to be
    // replaced.
    DiscardBatch();
    num::FlagScope resetting(m_resettingWindow, true);
    m_inScene = false;
    const bool initialising = m_initialisingWindow;
    // The two flags have opposite senses, so being equal means a change: m_windowed true with
    // fullscreen true is a window asked to go fullscreen.
    const bool modeChange = initialising || m_windowed == fullscreen;
    if (modeChange && !initialising) LOG_COMMENT << "Resetting device with mode change, reset needed...";
    // Direct3D 9 refuses a reset while render targets of the default pool exist, so they go first.
    // GetLogicalTarget does not make them again while m_resettingWindow is set.
    ReleaseLogicalTargets();

    // A mode change skips this test because it recreates the device anyway. A false answer leaves
    // the loss flags set, so a later call can try again.
    if (!modeChange && m_lostWithDeviceLostCode && !ReacquireLostDevice(fullscreen)) return false;
    m_cooperativeRetries = 0;

    bool recreated = false;
    // The flag is raised by ResetDevice after three failures in a row; from then on a plain reset
    // is no longer relied on.
    if (m_resetTrouble) {
        if (!RecreateDevice(width, height, fullscreen)) {
            m_deviceLost = m_lostWithDeviceLostCode = m_resetTrouble;
            return false;
        }
        recreated = true;
        m_resetTrouble = false;
        Sleep(100);
    }

    bool switchedMode = false;
    if (!initialising) {
        // The old mode is saved before m_windowed is overwritten; the comparison below needs it.
        const bool wasWindowed = m_windowed;
        m_windowed = !fullscreen;
        BuildPresentationParams(width, height, fullscreen);
        if (wasWindowed == fullscreen) {
            // A switch between a window and fullscreen always recreates the device.
            LOG_COMMENT << "Recreating device to choose correct adapter...";
            switchedMode = true;
            if (!RecreateDevice(width, height, fullscreen)) {
                // Without a device nothing can be drawn: say so instead of answering success.
                m_deviceLost = true;
                return false;
            }
            recreated = true;
        }
    }
    // A device just recreated for a mode switch already has its parameters. One recreated because
    // of reset trouble still passes through here, and a successful reset then clears the failure
    // count.
    if (!switchedMode) ResetDevice();

    // At the first start the window is set up even if the reset failed, because InitWindow goes on
    // to try the first scene and further resets.
    if (!m_deviceLost || initialising) {
        UpdateDrawScale(width, height);
        SetupWindow(width, height, fullscreen, initialising);
        m_backBufferWidth = width;
        m_backBufferHeight = height;
        // Drawing uses logical units, so the resolution is set back to the logical size whatever
        // the size of the back buffer.
        SetResolution(Handler().GetState().logicalWidth, Handler().GetState().logicalHeight);
        // The streams' textures belonged to the old device; a plain reset does not take this step.
        if (recreated) TellVideoStreams(true);
    }
    // The flag is cleared before the hook and not at the end of the scope, so that code run by the
    // hook is not told that the device is lost and can have the logical targets made again.
    m_resettingWindow = false;
    Hooks().OnDeviceRecreated();
    return !m_deviceLost;
}

// The cooperative-level test of a device that was lost. False stops the reset for now.
bool Dx9Graphics::ReacquireLostDevice(bool fullscreen) {
    LOG_WARNING << "Device was lost, trying to reacquire...";
    const gpu::Result result = m_device ? m_device->CheckCooperativeLevel() : gpu::kInvalidCall;
    // This result means that the device is still unusable but may now be reset, which is what the
    // caller does next.
    if (result == gpu::kDeviceNotReset) {
        LOG_COMMENT << "\t\t... now trying to reset...";
        if (m_resetTrouble) {
            LOG_COMMENT << "\t\t... but have prev reset issues; try enabling vsync first...";
            // ResetWindow builds the presentation parameters after this method returns, so the
            // changed flag is in place by then.
            m_flags.verticalSync = true;
        }
        return true;
    }
    if (gpu::Succeeded(result)) return true;

    LOG_WARNING << "\t\tUnable to test cooperative level! [" << gpu::ResultName(result) << "]";
    m_lostWithDeviceLostCode = result == gpu::kDeviceLost;
    // Other errors than a lost device end the attempt without counting as a retry.
    if (result != gpu::kDeviceLost) return false;
    Sleep(100);
    ++m_cooperativeRetries;
    // The first two failed tests stop here, logged as 1/2 and 2/2; the third goes on to the
    // decision below.
    if (m_cooperativeRetries < kCooperativeRetries) {
        LOG_COMMENT << "\t\t... will retry testing cooperative level again [" << m_cooperativeRetries << "/"
                    << kCooperativeRetries - 1 << "]";
        return false;
    }
    const WindowState& window = Handler().GetState();
    // After the retries a reset is tried in spite of the failed test, except for fullscreen play
    // without focus or minimised. In that case the counter is not cleared, so the next failed test
    // comes straight back to this decision.
    return !(fullscreen && (!window.hasFocus || window.minimised));
}

// Resets the device with the presentation parameters and counts the failures.
void Dx9Graphics::ResetDevice() {
    // A missing device counts as a failed reset, so repeated calls without one also lead to
    // recreation.
    const gpu::Result result = m_device ? m_device->Reset(m_presentParams) : gpu::kInvalidCall;
    if (!gpu::Succeeded(result)) {
        LOG_WARNING << "Unable to reset 3D Device.. try again later [" << gpu::ResultName(result) << "]";
        m_lostWithDeviceLostCode = result == gpu::kDeviceLost;
        m_deviceLost = true;
        ++m_failedResets;
        // The third failure in a row raises the flag; the recreation itself happens in the next
        // ResetWindow.
        if (m_failedResets >= kResetsBeforeRecreate) m_resetTrouble = true;
        Sleep(100);
        return;
    }
    LOG_COMMENT << "\t\tDevice reset!";
    m_resetTrouble = false;
    m_failedResets = 0;
    // A successful reset does not yet prove that the device can be used, so the loss flags are
    // cleared after this second test has passed.
    const gpu::Result level = m_device->CheckCooperativeLevel();
    if (!gpu::Succeeded(level)) {
        LOG_WARNING << "\t\tUnable to test cooperative level! [" << gpu::ResultName(level) << "]";
        m_lostWithDeviceLostCode = level == gpu::kDeviceLost;
        Sleep(100);
        return;
    }
    m_deviceLost = false;
    m_lostWithDeviceLostCode = false;
}

bool Dx9Graphics::ReleaseDevice() {
    // The order matters: what was made by the device is let go first and the device itself last.
    DiscardBatch();
    ReleaseLogicalTargets();
    // Buffers and render targets belong to the device that made them.
    ReleaseBufferSets();
    if (m_renderCachePool) m_renderCachePool->ReleaseSurfaces();
    // The table holds plain pointers for the stages of this device, so it is emptied along with
    // it.
    m_boundImages.fill(nullptr);
    m_device.reset();
    m_inScene = false;
    return true;
}

bool Dx9Graphics::CheckDevice() {
    if (!IsDeviceReady()) return false;
    if (!m_device) return false;
    const gpu::Result result = m_device->CheckCooperativeLevel();
    if (gpu::Succeeded(result)) return true;
    // The loss is recorded here, so later calls to IsDeviceLost and CanDrawNow know of it without
    // asking the device.
    MarkLost(result);
    return false;
}

void Dx9Graphics::MarkLost(gpu::Result result) {
    m_deviceLost = true;
    m_lostWithDeviceLostCode = result == gpu::kDeviceLost;
}

bool Dx9Graphics::IsDeviceLost() {
    // This also answers true while a window is being initialised or reset, although the device
    // itself may be in order: callers should then wait as they would for a lost one.
    return m_deviceLost || m_resetTrouble || m_initialisingWindow || m_resettingWindow;
}

bool Dx9Graphics::CanDrawNow() {
    if (m_deviceLost || m_resetTrouble || m_initialisingWindow || m_resettingWindow) return false;
    const WindowState& window = Handler().GetState();
    // A window may be drawn to even without focus; fullscreen play needs the focus and must not be
    // minimised.
    return m_windowed || (window.hasFocus && !window.minimised);
}

void Dx9Graphics::OnDeviceLost() {
    DiscardBatch();
    if (m_device) {
        // The textures are unbound before they are released below, so the device does not keep one
        // in use.
        m_device->SetTexture(0, nullptr);
        m_device->SetTexture(1, nullptr);
    }
    Graphics::OnDeviceLost();
    // Hit masks in use are rebuilt by their users once the device is back; dynamic images
    // make their textures again in OnDeviceReset.
    AlphaMaskCache::Instance().MarkMasksDirty();
    DynamicImage::ReleaseAllTextures();
    ReleaseBufferSets();
    res::ResMan::Instance().FreeUnused(true);
}

void Dx9Graphics::TellVideoStreams(bool recreated) {
    const VideoStreamHooks& hooks = GetVideoStreamHooks();
    // Either hook may be unset, in which case the streams are left as they are.
    void (*tell)(TheoraStream*) = recreated ? hooks.recreateTexture : hooks.closeClip;
    if (!tell) return;
    for (TheoraStream* stream : m_videoStreams) tell(stream);
}

// ---------------------------------------------------------------------------------------
// The logical-size render targets.

void Dx9Graphics::CreateLogicalTargets() {
    // The logical size the last reset set; the screen metrics change while a scaled frame
    // is drawn to the window.
    const WindowState& state = Handler().GetState();
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // A logical size of 0 falls back to the screen metrics, separately for each side; if that
    // gives nothing either, the targets stay empty.
    const int32_t width = static_cast<int32_t>(state.logicalWidth > 0 ? state.logicalWidth : screen.width);
    const int32_t height = static_cast<int32_t>(state.logicalHeight > 0 ? state.logicalHeight : screen.height);
    if (!m_device || width <= 0 || height <= 0) return;
    gpu::TextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.levels = 1;
    desc.format = gpu::Format::A8R8G8B8;
    desc.usage = gpu::TextureUsage::RenderTarget;
    for (auto& target : m_logicalTargets) target = m_device->CreateTexture(desc);
}

void Dx9Graphics::ReleaseLogicalTargets() {
    for (auto& target : m_logicalTargets) target.reset();
}

gpu::Texture* Dx9Graphics::GetLogicalTarget(uint32_t index) {
    if (index >= m_logicalTargets.size()) return nullptr;
    // The first request makes the whole set, not just the one asked for. The answer can still be
    // null, during a reset or when the targets could not be made, so callers must test it.
    if (!m_logicalTargets[index] && !m_resettingWindow) CreateLogicalTargets();
    return m_logicalTargets[index].get();
}

// ---------------------------------------------------------------------------------------
// Draw scale and window set-up.

void Dx9Graphics::UpdateDrawScale(uint32_t backBufferWidth, uint32_t backBufferHeight) {
    const WindowState& window = Handler().GetState();
    // In fullscreen the back buffer size is set first, but the logical size on the next line is
    // the one that remains.
    if (!m_windowed) SetResolution(backBufferWidth, backBufferHeight);
    SetResolution(window.logicalWidth, window.logicalHeight);
    float scale = 1.0f;
    // The scale follows the heights: 1080 over a logical 720 gives 1.5, and 2160 would give 3 but
    // is held at 2. A back buffer taller than wide is not enlarged: 900 x 1600 over 720 would give
    // 2.2 and gets 1. Equal heights, or a logical height of 0, keep 1.
    if (window.logicalHeight != 0 && backBufferHeight != window.logicalHeight) {
        scale = static_cast<float>(backBufferHeight) * (1.0f / static_cast<float>(window.logicalHeight));
        if (backBufferWidth < backBufferHeight && scale > 1.0f) scale = 1.0f;
        scale = std::clamp(scale, 0.1f, 2.0f);
    }
    SetDrawScale(scale);
    // The hook is handed this object, so the new scale has to be set before it is called.
    Hooks().RefreshPixelOffsets(*this, window.fullscreen);
}

void Dx9Graphics::SetupWindow(uint32_t width, uint32_t height, bool fullscreen, bool initialising) {
    if (fullscreen) {
        SetupFullscreenWindow(width, height);
    } else {
        SetupWindowedWindow(width, height, initialising);
    }
    if (m_window) m_window->Show();
}

void Dx9Graphics::SetupFullscreenWindow(uint32_t width, uint32_t height) {
    LOG_COMMENT << "Setting up fullscreen parameters";
    WindowState& window = Handler().GetState();
    // The size worked out here serves the nativeFullscreen decision and the log; the window itself
    // is stretched over the desktop below.
    uint32_t cx = width;
    uint32_t cy = height;
    if (m_modes.HasExactMode()) {
        cx = m_modes.GetExactWidth();
        cy = m_modes.GetExactHeight();
        // A turned display swaps the sides, so a native 1920 x 1080 becomes 1080 x 1920 before it
        // is compared with the desktop size.
        if (window.portraitNow != window.portraitAtStart) {
            LOG_COMMENT << "Orientation changed, swapping native resolution";
            std::swap(cx, cy);
        }
        if (window.wideScreenChoice) window.nativeFullscreen = cx == window.desktopWidth && cy == window.desktopHeight;
        LOG_COMMENT << "Detected and using native fullscreen " << cx << " x " << cy << " res";
    } else if (window.wideScreenChoice && !window.nativeFullscreen) {
        GetBestWideScreenRes(cx, cy, false);
    } else if (!window.wideScreenChoice && window.fourThreeChoice) {
        GetBest43ScreenRes(cx, cy, false);
    } else {
        LOG_COMMENT << "No special-case fullscreen logic; using requested " << width << " x " << height
                    << " res directly";
    }

    platform::DisplayMode screen;
    // Without a window, display 0 is assumed and the desktop size stays at its default values.
    const int32_t display = m_window ? m_window->GetDisplayIndex() : 0;
    if (m_window) m_window->GetDesktopMode(display, screen);
    if (cx != 0 && cy != 0) {
        LOG_COMMENT << "Setting up fullscreen window: " << cx << " x " << cy;
    } else {
        cx = static_cast<uint32_t>(screen.width);
        cy = static_cast<uint32_t>(screen.height);
        LOG_WARNING << "Failed to set up fullscreen parameters... revert to current screen res " << cx << " x " << cy
                    << " !!!";
    }

    // Negative coordinates mark the position as unset, so the next switch to a window centres it
    // again.
    SetWindowPosition(-1, -1);
    if (m_window) {
        // The window covers its display at the desktop's own mode; the back buffer is
        // stretched onto it when presented.
        m_window->SetBordered(false);
        platform::ScreenRect bounds;
        // The window is moved to its display's corner before it goes fullscreen; if the bounds
        // cannot be read it stays where it is.
        if (m_window->GetDisplayBounds(display, bounds)) m_window->SetPosition(bounds.x, bounds.y);
        if (!m_window->IsFullscreen()) m_window->SetFullscreenDesktop(true);
    }

    const PixelOffsets& offsets = GetPixelOffsets();
    LOG_COMMENT << "After setting up fullscreen info:";
    LOG_COMMENT << "\tWidth:       " << cx << " (" << width << ")";
    LOG_COMMENT << "\tHeight:      " << cy << " (" << height << ")";
    LOG_COMMENT << "\tPx Offset X: " << offsets.x;
    LOG_COMMENT << "\tPx Offset Y: " << offsets.y;
    LOG_COMMENT << "\tScr Width:   " << screen.width;
    LOG_COMMENT << "\tScr Height:  " << screen.height;
}

void Dx9Graphics::SetupWindowedWindow(uint32_t width, uint32_t height, bool initialising) {
    LOG_COMMENT << "Setting up windowed parameters";
    const WindowHandler& handler = Handler();
    const WindowState& window = handler.GetState();
    uint32_t frameWidth = 0, frameHeight = 0;
    handler.GetFrameSize(frameWidth, frameHeight);
    const bool scaled = handler.HasNonUnitScale();
    // The outer size, then the client area that leaves inside the frame.
    uint32_t outerWidth = width + frameWidth;
    uint32_t outerHeight = height + frameHeight;
    if (scaled) {
        // The scale applies to the frame as well: a width of 800 with a 16 pixel frame at 1.5
        // gives 816 * 1.5 = 1224 outside, which leaves 1208 and not 1200 for the client area.
        outerWidth = static_cast<uint32_t>(static_cast<float>(outerWidth) * window.scaleX);
        outerHeight = static_cast<uint32_t>(static_cast<float>(outerHeight) * window.scaleY);
    }
    if (!m_window) return;

    // Fullscreen is left first, since the border, position and size that follow are meant for an
    // ordinary window.
    if (m_window->IsFullscreen()) m_window->SetFullscreenDesktop(false);
    m_window->SetBordered(!handler.IsBorderless());

    if (m_windowX < 0 || m_windowY < 0) {
        platform::ScreenRect desktop;
        m_window->GetDisplayBounds(m_window->GetDisplayIndex(), desktop);
        // The display's own offset is added: an outer width of 1224 on a 1920 wide display
        // starting at x = 1920 gives 1920 + 348 = 2268. The casts keep the subtraction signed,
        // because a window larger than the desktop would wrap around in unsigned numbers.
        const int32_t x = desktop.x + (desktop.width - static_cast<int32_t>(outerWidth)) / 2;
        const int32_t y = desktop.y + (desktop.height - static_cast<int32_t>(outerHeight)) / 2;
        SetWindowPosition(x, y);
        int32_t top = 0, left = 0, bottom = 0, right = 0;
        m_window->GetFrameSizes(top, left, bottom, right);
        // x and y are the corner of the frame, so its left and top sizes are added to place the
        // client area inside it.
        m_window->SetPosition(x + left, y + top);
    }
    // The result is signed because a small scale can leave less than the frame: 116 at 0.1 gives
    // 11, minus 16 is -5, and the size is then left unchanged.
    const int32_t clientWidth = static_cast<int32_t>(outerWidth) - static_cast<int32_t>(frameWidth);
    const int32_t clientHeight = static_cast<int32_t>(outerHeight) - static_cast<int32_t>(frameHeight);
    if (clientWidth > 0 && clientHeight > 0) m_window->SetClientSize(clientWidth, clientHeight);
}

}  // namespace graphics
