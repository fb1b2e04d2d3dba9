// WindowHandlerWin32: the event pump and the window procedure, focus, frame pacing, the
// session and power messages.
#include <algorithm>

#include "engine/core/log/logger.h"
#include "engine/core/time/clock.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/graphics/window/sdl/window_app_hooks.h"
#include "engine/graphics/window/sdl/window_handler_win32.h"
#include "engine/graphics/window/window_input.h"
#include "platform/window/virtual_key_codes.h"
#include "platform/window/window.h"

namespace graphics {

namespace {

constexpr uint32_t kVkReturn = platform::vk::kReturn;
constexpr uint32_t kVkAlt = platform::vk::kAlt;
constexpr uint32_t kVkF4 = platform::vk::kF4;
constexpr uint32_t kVkF10 = platform::vk::kF10;
// One notch of the wheel in the units the mouse state is given.
constexpr int32_t kWheelDelta = 120;
// Buttons are numbered 0 to 2, and each owns the bit 1 << button in m_heldButtons.
constexpr int32_t kButtonCount = 3;

constexpr uint32_t kFocusedFrameSleep = 1;     // ms
// Limits an unfocused game that pauses when inactive to about ten frames a second.
constexpr uint32_t kUnfocusedFrameSleep = 100;  // ms
// Counted from the unlock to the first attempt; the longer delay below separates the later ones.
constexpr float kFirstRestoreDelay = 0.1f;     // seconds
constexpr float kRestoreRetryDelay = 0.3f;     // seconds
// RunRestoreCountdown raises its count before testing for more than this, so if none succeeds the
// sixth attempt is the last.
constexpr int32_t kMaxRestoreTries = 5;

// Keys that the window system treats as its own: everything typed while Alt is held
// (without Ctrl, which makes Alt a character shift), Alt itself, and F10.
bool IsSystemKey(const platform::WindowEvent& event) {
    // These two are recognised by their code alone, whatever the modifier flags of the event say.
    if (event.virtualKey == kVkF10 || event.virtualKey == kVkAlt) return true;
    return event.altDown && !event.ctrlDown;
}

// The input that ends the wait after the monitor was switched off.
bool IsWakingInput(const platform::WindowEvent& event) {
    switch (event.kind) {
        case platform::WindowEventKind::KeyDown:
        case platform::WindowEventKind::MouseMove:
        case platform::WindowEventKind::MouseWheel: return true;
        // A press of button 1 does not wake, and neither does any release.
        case platform::WindowEventKind::MouseButtonDown: return event.button == 0 || event.button == 2;
        default: return false;
    }
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

// ---------------------------------------------------------------------------------------
// The pump.

bool WindowHandlerWin32::Tick(float dt) {
    // Each tick drains the events, then follows the focus, then does at most one piece of deferred
    // work. The result is true on every path.
    if (!m_ownWindow) return true;
    PumpEvents();
    // An event just handled may have ended the game, and then nothing further should touch the
    // window.
    if (m_quit) return true;
    // A focus change uses up the tick; a pending turn or restore waits for the next one, and the
    // countdown does not advance.
    if (TrackFocus()) return true;
    // The turn goes first, and the restore countdown stands still until it is done.
    if (m_orientationUpdatePending) {
        UpdateWindowOrientation();
    } else if (m_restorePending) {
        RunRestoreCountdown(dt);
    }
    return true;
}

// Empties the queue even after a quit. The window is used without a test, so the caller must have
// made sure it exists, as Tick does.
void WindowHandlerWin32::PumpEvents() {
    platform::WindowEvent event;
    // Events that arrive after the window went are dropped.
    while (m_ownWindow->PollEvent(event)) {
        if (!m_quit) HandleEvent(event);
    }
}

// Compares the focus polled now with the stored one and reports whether it changed. The window's
// state decides here, not the FocusGained and FocusLost events.
bool WindowHandlerWin32::TrackFocus() {
    const bool previous = m_state.hasFocus;
    m_state.minimised = m_ownWindow->IsMinimised();
    // A locked or sleeping session counts as unfocused whatever the window says. Once m_suspended
    // is cleared, the regained focus is noticed here.
    m_state.hasFocus = !m_state.minimised && !m_suspended && m_ownWindow->HasInputFocus();
    if (m_state.hasFocus && !previous) {
        LOG_COMMENT << "GAIN_FOCUS in WindowHandlerWin32::Tick";
        OnGainFocus();
        return true;
    }
    if (!m_state.hasFocus && previous) {
        LOG_COMMENT << "LOST_FOCUS in WindowHandlerWin32::Tick";
        OnLooseFocus();
        return true;
    }
    return false;
}

// Repeats the attempt to restore the resolution after an unlock, until one succeeds or the tries
// run out.
void WindowHandlerWin32::RunRestoreCountdown(float dt) {
    m_restoreCountdown -= dt;
    if (m_restoreCountdown >= 0.0f) return;
    LOG_COMMENT << "HasFocus = " << (m_state.hasFocus ? 1 : 0);
    ++m_restoreTries;
    LOG_COMMENT << "Try to restore resolution after sleep/lock #" << m_restoreTries;
    // The restoring is done inside OnLooseFocus, which stores its outcome in m_restored; that is
    // why it is called here without a new focus loss.
    OnLooseFocus();
    if (m_restored || m_restoreTries > kMaxRestoreTries) {
        m_restorePending = false;
    } else {
        m_restoreCountdown = kRestoreRetryDelay;
    }
}

// ---------------------------------------------------------------------------------------
// The window procedure.

void WindowHandlerWin32::HandleEvent(const platform::WindowEvent& event) {
    using Kind = platform::WindowEventKind;
    // Runs before the event is dispatched. OnGainFocus sets hasFocus, so the key or button that
    // wakes the game is also delivered to it as input.
    if (m_wakeOnInput && IsWakingInput(event)) OnGainFocus();
    switch (event.kind) {
        case Kind::CloseRequest: OnCloseRequest(); break;
        // The system ends the program: no question is asked.
        case Kind::QuitRequest: Quit(0, 0); break;
        // Nothing can be shown any more: the game ends the usual way, saving as it goes.
        case Kind::DisplayLost:
            LOG_ERROR << "The connection to the display was lost; the game ends";
            Quit(0, 0);
            break;
        case Kind::Minimised: m_state.minimised = true; break;
        case Kind::Restored: m_state.minimised = false; break;
        case Kind::Resized:
            // An empty size is ignored and the last client size stays in force.
            if (event.x > 0 && event.y > 0) {
                SetWindowClientSize(static_cast<uint32_t>(event.x), static_cast<uint32_t>(event.y));
            }
            break;
        case Kind::DisplayChanged: OnDisplayChanged(); break;
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const bool down = event.kind == Kind::KeyDown;
            // Alt+A goes to OnSystemKey, while Ctrl+Alt+A goes to OnKey as ordinary typing.
            if (IsSystemKey(event)) {
                OnSystemKey(event, down);
            } else {
                OnKey(event, down);
            }
            break;
        }
        case Kind::Text: OnText(event.text); break;
        case Kind::MouseMove: OnMouseMove(event.x, event.y); break;
        case Kind::MouseButtonDown:
        case Kind::MouseButtonUp:
            // Focus is tested here for buttons and the wheel, whereas keys and text test it in
            // their handlers. Moves are followed without focus.
            if (m_state.hasFocus) OnMouseButton(event.button, event.kind == Kind::MouseButtonDown);
            break;
        case Kind::MouseWheel:
            // A wheel value of 2 is passed on as 240.
            if (m_state.hasFocus) WindowInputSink::Get().OnMouseWheel(event.wheel * kWheelDelta);
            break;
        case Kind::MouseLeave: OnMouseLeft(); break;
        case Kind::FocusLost:
            // The capture goes with the focus.
            if (m_heldButtons != 0) ReleaseHeldButtons();
            break;
        case Kind::FileDropped: OnFileDropped(event.file); break;
        case Kind::MouseEnter:
        case Kind::FocusGained:
            // The next move raises the enter; focus is followed after the pump.
            break;
    }
}

void WindowHandlerWin32::OnKey(const platform::WindowEvent& event, bool down) {
    // Presses and releases are both dropped without focus.
    if (!m_state.hasFocus) return;
    WindowInputSink& input = WindowInputSink::Get();
    if (down) {
        input.OnKeyDown(event.virtualKey);
    } else {
        input.OnKeyUp(event.virtualKey);
    }
}

// Handles presses of Alt+Enter, F10 and Alt+F4. Any other press that gets here, such as Alt+A, is
// swallowed, though its release is still forwarded while focused.
void WindowHandlerWin32::OnSystemKey(const platform::WindowEvent& event, bool down) {
    WindowInputSink& input = WindowInputSink::Get();
    if (!down) {
        // Every release reaches the keyboard, so that a key that went down before Alt did
        // is not left held; a key the keyboard does not hold changes nothing.
        if (m_state.hasFocus) input.OnKeyUp(event.virtualKey);
        return;
    }
    // Alt alone opens no system menu.
    if (event.virtualKey == kVkAlt) return;
    if (event.virtualKey == kVkReturn && event.altDown) {
        // A held Alt+Enter would switch the display back and forth.
        if (!event.repeat) WindowAppHooks::Get().OnFullscreenKey();
        return;
    }
    if (event.virtualKey == kVkF10) {
        // F10 reaches the game as an ordinary key press.
        if (m_state.hasFocus) input.OnKeyDown(kVkF10);
        return;
    }
    // Takes the same path as the window's close request, including the question if one is due.
    if (event.virtualKey == kVkF4 && event.altDown && m_state.hasFocus) OnCloseRequest();
}

void WindowHandlerWin32::OnText(const std::u16string& text) {
    if (!m_state.hasFocus) return;
    WindowInputSink& input = WindowInputSink::Get();
    // Text is forwarded in UTF-16 units, so a character outside the basic plane arrives as two
    // calls.
    for (char16_t unit : text) input.OnChar(unit);
}

void WindowHandlerWin32::OnMouseMove(int32_t x, int32_t y) {
    m_rawMouseX = x;
    m_rawMouseY = y;
    float nx = 0.0f, ny = 0.0f;
    ClientToNormalized(x, y, nx, ny);
    const bool wasInside = m_mouseInside;
    // Tested on the unclamped values, since after clamping every point would look inside. Both
    // edges count as inside.
    m_mouseInside = nx >= 0.0f && nx <= 1.0f && ny >= 0.0f && ny <= 1.0f;
    m_mouseX = Clamp01(nx);
    m_mouseY = Clamp01(ny);
    WindowInputSink& input = WindowInputSink::Get();
    // The position is sent before any enter or leave. A move to nx = 1.2 reports 1.0 and then, if
    // the pointer was inside, the leave.
    input.OnMouseMove(math::Vec2(m_mouseX, m_mouseY));
    if (m_mouseInside && !wasInside) {
        input.OnMouseEnter();
    } else if (!m_mouseInside && wasInside) {
        input.OnMouseLeave();
    }
}

void WindowHandlerWin32::OnMouseLeft() {
    const bool wasInside = m_mouseInside;
    m_mouseInside = false;
    // A move onto the bars may already have sent the leave, so it is sent only if the pointer was
    // still inside.
    if (wasInside) WindowInputSink::Get().OnMouseLeave();
}

void WindowHandlerWin32::OnMouseButton(int32_t button, bool pressed) {
    // The range test also keeps the shift below valid.
    if (!m_ownWindow || button < 0 || button >= kButtonCount) return;
    const uint32_t bit = 1u << button;
    const uint32_t heldBefore = m_heldButtons;
    WindowInputSink& input = WindowInputSink::Get();
    if (pressed) {
        m_heldButtons |= bit;
        // The first button down takes the capture and the last one up gives it back. With 0 and
        // then 2 pressed the mask goes 1, 5, and releasing 0 leaves 4, so the capture stays.
        if (heldBefore == 0) m_ownWindow->CaptureMouse(true);
        input.OnMousePress(button);
        return;
    }
    m_heldButtons &= ~bit;
    // Forwarded even if the button was not marked as held; the capture is then left as it is.
    input.OnMouseRelease(button);
    if (heldBefore != 0 && m_heldButtons == 0) m_ownWindow->CaptureMouse(false);
}

void WindowHandlerWin32::ReleaseHeldButtons() {
    const uint32_t held = m_heldButtons;
    // Cleared before the sink is called, so anything that reads the mask during those calls
    // already sees no button held.
    m_heldButtons = 0;
    WindowInputSink& input = WindowInputSink::Get();
    for (int32_t button = 0; button < kButtonCount; ++button) {
        if (held & (1u << button)) input.OnMouseRelease(button);
    }
    if (m_ownWindow) m_ownWindow->CaptureMouse(false);
}

// Posts the request as an event instead of acting on it, so that it goes through the pump to
// OnCloseRequest like any other close. Returns false without a window, otherwise the result of the
// post.
bool WindowHandlerWin32::RequestClose() {
    if (!m_window) return false;
    platform::WindowEvent event;
    event.kind = platform::WindowEventKind::CloseRequest;
    return m_window->PostEvent(event);
}

void WindowHandlerWin32::OnCloseRequest() {
    if (ConfirmsClose()) {
        // Quit runs from the callback, which holds this handler by plain pointer, so the handler
        // must outlive the question. If AskYesNo returns false, the window is destroyed directly.
        if (!WindowAppHooks::Get().AskYesNo(GetQuitTextKey(), [this]() { Quit(0, 0); })) DestroyWindow();
        return;
    }
    Quit(0, 0);
}

void WindowHandlerWin32::OnDisplayChanged() {
    int32_t width = 0, height = 0, depth = 0;
    if (!GetCurrentDisplayMode(width, height, depth)) return;
    const bool portrait = width < height;
    // Only a change between portrait and landscape matters; a new size in the same orientation is
    // ignored, and a square desktop counts as landscape.
    if (portrait == m_state.portraitNow) return;
    m_state.portraitNow = portrait;
    LOG_COMMENT << "Orientation has changed!!";
    // Only noted here: the rebuild is left to Tick, after the queue has been drained.
    m_orientationUpdatePending = true;
}

// ---------------------------------------------------------------------------------------
// Focus and pacing.

void WindowHandlerWin32::PauseAudioForState() {
    // The application decides whether a loss of focus silences the game, and may decide
    // differently for fullscreen.
    if (!WindowAppHooks::Get().PauseOnFocusLoss(m_state.fullscreen)) return;
    WindowAppHooks::Get().PauseAudio();
}

void WindowHandlerWin32::ResumeAudioForState() {
    WindowAppHooks& app = WindowAppHooks::Get();
    if (app.IsAudioPaused() && app.ResumeAudioOnFocus()) app.ResumeAudio();
}

// Reached from TrackFocus and also from HandleEvent when input ends the monitor-off wait.
bool WindowHandlerWin32::OnGainFocus() {
    LOG_WARNING << "GAINED FOCUS";
    WindowAppHooks& app = WindowAppHooks::Get();
    app.OnFocusGained(util::Clock::Instance().GetTime());
    ResumeAudioForState();
    app.OnStateResume();
    // Set here as well because the waking path does not go through TrackFocus.
    m_state.hasFocus = true;
    m_wakeOnInput = false;
    if (m_state.fullscreen) {
        // Non-zero only if OnLooseFocus noted the mode before restoring the desktop's. Both values
        // are cleared below, so they serve one return at most.
        if (m_savedScreenWidth != 0 && m_savedScreenHeight != 0) {
            SetResolution(m_savedScreenWidth, m_savedScreenHeight, m_desktopDepth);
        }
        Restore();
        Graphics* renderer = Graphics::Instance();
        if (renderer && !renderer->IsDeviceReady()) {
            LOG_COMMENT << "Device is no longer valid after regaining focus... reset will occur later";
        }
    }
    m_savedScreenWidth = 0;
    m_savedScreenHeight = 0;
    return true;
}

// Pauses the game and, in fullscreen, gets the window out of the way. It leaves hasFocus alone:
// callers other than TrackFocus that mean a real loss must clear it themselves.
bool WindowHandlerWin32::OnLooseFocus() {
    PauseAudioForState();
    WindowAppHooks::Get().OnStatePause();
    // A loss during our own rebuild or the renderer's window work still pauses the game, but must
    // not minimise the window.
    if (m_modeSwitchGuard) return true;
    Graphics* renderer = Graphics::Instance();
    if (renderer && (renderer->IsInitializingWindow() || renderer->IsResettingWindow())) return true;
    if (m_state.wideScreenChoice) {
        if (!m_state.fullscreen) return true;
        if (!m_state.nativeFullscreen && m_resolutionChanged && !m_suspended) {
            LOG_COMMENT << "Resolution was changed. Restoring...";
            int32_t depth = 0;
            // The game's mode is noted before the desktop's is restored, so that OnGainFocus can
            // ask for it again.
            GetCurrentDisplayMode(m_savedScreenWidth, m_savedScreenHeight, depth);
            Minimize();
            m_restored = RestoreResolution();
            return true;
        }
    }
    // While the session is locked or asleep the window is not minimised.
    if (m_state.fullscreen && !m_suspended) Minimize();
    return true;
}

bool WindowHandlerWin32::PaceFrame() {
    // Losing focus slows the loop only if the application wants to pause when inactive.
    const bool unfocused = !m_state.hasFocus && WindowAppHooks::Get().PauseWhenInactive();
    // Set only for the duration of the sleep.
    m_state.pacing = true;
    Sleep(unfocused ? kUnfocusedFrameSleep : kFocusedFrameSleep);
    m_state.pacing = false;
    m_idle = unfocused;
    m_state.idlingUnfocused = unfocused;
    return true;
}

void WindowHandlerWin32::OnWindowSizeMoveStart() {
    PauseAudioForState();
    // Blocks CanChangeMode until the drag ends.
    m_sizeMoveRunning = true;
    LOG_COMMENT << "Entersizemove started...";
}

void WindowHandlerWin32::OnWindowSizeMoveEnd() {
    ResumeAudioForState();
    m_sizeMoveRunning = false;
    LOG_COMMENT << "... Entersizemove ended";
}

// ---------------------------------------------------------------------------------------
// Session and power.

void WindowHandlerWin32::OnSessionLock() {
    LOG_WARNING << "WTS_SESSION_LOCK";
    // Set before OnLooseFocus is called, which then pauses the game but neither minimises the
    // window nor restores the resolution.
    m_suspended = true;
    // Read before hasFocus is cleared below: it is true only for a fullscreen game that had
    // already lost focus before the lock without its resolution being restored.
    m_restoreLater = !m_state.hasFocus && m_state.fullscreen && !m_restored;
    if (m_restoreLater) LOG_WARNING << "Lost focus before lock, try to restore resolution later";
    if (m_state.hasFocus) {
        LOG_WARNING << "LOST_FOCUS due to WTS_SESSION_LOCK";
        OnLooseFocus();
        // Cleared by hand so that TrackFocus does not see the same loss again on the next tick.
        m_state.hasFocus = false;
    }
}

// Starts a fresh series of restore attempts if the lock asked for one. Tick runs them, the first
// after 0.1 seconds.
void WindowHandlerWin32::OnSessionUnlock() {
    m_suspended = false;
    LOG_WARNING << "WTS_SESSION_UNLOCK";
    m_restoreTries = 0;
    m_restoreCountdown = kFirstRestoreDelay;
    m_restorePending = m_restoreLater;
    if (m_restorePending) LOG_WARNING << "Try to restore resolution now";
}

void WindowHandlerWin32::OnPowerSuspend() {
    // As with the lock, this comes before OnLooseFocus so that the window is left alone, but no
    // later restore is arranged here.
    m_suspended = true;
    if (m_state.hasFocus) {
        LOG_WARNING << "LOST_FOCUS from PBT_APMSUSPEND";
        OnLooseFocus();
        m_state.hasFocus = false;
    }
    LOG_WARNING << "SLEEP MODE START";
}

void WindowHandlerWin32::OnPowerResume() {
    // Nothing is resumed here; the next TrackFocus finds the focus back and calls OnGainFocus.
    m_suspended = false;
    LOG_WARNING << "SLEEP MODE END";
}

void WindowHandlerWin32::OnMonitorPowerOff() {
    // Applies only to a focused game in a window; fullscreen is left as it is.
    if (m_state.fullscreen || !m_state.hasFocus) return;
    LOG_WARNING << "SCREENSAVER\\SLEEP STARTS. LOST_FOCUS";
    OnLooseFocus();
    m_state.hasFocus = false;
    // Lets HandleEvent treat the next key press, move, wheel turn or press of button 0 or 2 as the
    // return of focus. OnGainFocus clears it.
    m_wakeOnInput = true;
}

}  // namespace graphics
