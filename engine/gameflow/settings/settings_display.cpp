// The display-mode switch with its safety checks, the borderless switch, and quitting.

#include <cstdint>

#include "engine/core/log/logger.h"
#include "engine/core/save/game_rms.h"
#include "engine/core/save/save_point.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/flow/transition_runner.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/gameflow/settings/game_settings.h"
#include "engine/gameflow/settings/settings_app_hooks.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/ui/input/modifier_keys.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget.h"

namespace gameflow {

namespace {

constexpr const char16_t* kTooSmallText = u"RESOLUTION_TOO_SMALL_TXT";
constexpr const char16_t* kPortraitText = u"PORTRAIT_MODE_IS_NOT_SUPPORTED_TXT";

bool IsCheckBox(const ui::UIWidget* widget) { return widget && widget->GetKind() == ui::kKindCheckBox; }

// Without a save store this does nothing. It only sets the stored flag: ToggleFullScreen calls
// SaveProgress after it, while the two refusal paths do not.
void StoreFullscreen(bool on) {
    if (save::GameRMS* store = save::GameRMS::Instance()) store->SetFullscreen(on);
}

// The renderer exists, its device is usable and no reset or window start is under way.
bool IsRendererSettled() {
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    return renderer && renderer->IsDeviceReady() && !renderer->NeedsDeviceRecreate() &&
           !renderer->IsResettingWindow() && !renderer->IsInitializingWindow();
}

}  // namespace

bool GameSettings::CanToggleFullScreen() {
    SettingsAppHooks& app = SettingsAppHooks::Get();
    if (!app.HasApplication()) return false;
    const graphics::WindowHandler* handler = graphics::WindowHandler::Instance();
    if (!handler) return false;
    // Leaving fullscreen passes whatever the forced size is. Entering it needs at least one forced
    // dimension to be 0: a forced 1024x768 refuses, 1024x0 allows.
    return app.IsFullscreen() || handler->GetForcedWidth() == 0 || handler->GetForcedHeight() == 0;
}

bool GameSettings::IsFullScreenKeyAllowed() {
    // Has to come first: a true result also proves that the window handler exists, which is why
    // the pointer below is used without a null check.
    if (!CanToggleFullScreen()) return false;
    SettingsAppHooks& app = SettingsAppHooks::Get();
    graphics::WindowHandler* handler = graphics::WindowHandler::Instance();
    if (app.IsQuitting() || !handler->AllowsModeSwitch() || !handler->CanChangeMode()) return false;
    if (app.IsStartingUp() || !IsRendererSettled()) return false;
    const GameFlowManager& flow = GameFlowManager::Instance();
    const TransitionRunner* transitions = flow.GetTransitionRunner();
    if (transitions && transitions->IsActive()) return false;
    const GameState* state = flow.GetCurrent();
    // With no current game state there is nothing to object, so the switch is allowed.
    return !state || state->AllowsDisplayModeSwitch();
}

// Each direction has its own gate, and a refusing gate leaves the mode alone and puts the check
// box and the stored flag back. Only after the gate passes do the application flag, the window,
// the store and the layout change, in that order.
void GameSettings::ToggleFullScreen(ui::UIWidget* checkBox, bool showMessages) {
    graphics::WindowHandler* handler = graphics::WindowHandler::Instance();
    if (!handler) return;
    SettingsAppHooks& app = SettingsAppHooks::Get();
    // Read once before anything changes: SetFullscreen below may flip the application's flag, and
    // the later steps still need the old direction.
    const bool leaving = app.IsFullscreen();
    // More than a test: on success it has already set the window size that SwitchToWindowed reads
    // back below.
    if (leaving && !FitWindowToDesktop()) {
        LOG_WARNING << "Computer unable to support windowed mode, resolution too low! Changing to fullscreen";
        KeepFullScreen(checkBox, showMessages);
        return;
    }
    if (!leaving && !CanEnterFullScreen(checkBox, showMessages)) return;

    app.SetFullscreen(!leaving);
    if (leaving) {
        handler->SwitchToWindowed(handler->GetWindowWidth(), handler->GetWindowHeight());
    } else {
        handler->SetFullscreenFlag(true);
        handler->SwitchToFullscreen();
    }
    StoreFullscreen(!leaving);
    save::SaveProgress(save::GameRMS::Instance(), save::SavePoint::kSettings);
    app.RefreshPixelOffsets();
    GetPopupManager().GetUIManager().LayoutPanel(nullptr, true);
    // Fired after the mode, the store and the layout have been updated, so listeners see the
    // finished switch.
    m_changeEvent.Fire(this);
    app.RefreshSettingsPanel();
}

// On false the handler's window size is left untouched. The handler is dereferenced unchecked, so
// the caller must have tested it, as ToggleFullScreen does.
bool GameSettings::FitWindowToDesktop() {
    graphics::WindowHandler& handler = *graphics::WindowHandler::Instance();
    SettingsAppHooks& app = SettingsAppHooks::Get();
    int32_t desktopWidth = 0, desktopHeight = 0, depth = 0;
    handler.GetResolution(desktopWidth, desktopHeight, depth);
    int32_t width = handler.GetBaseWidth();
    const int32_t height = handler.GetBaseHeight();
    // A quiet re-run, a game that never runs fullscreen and a cheat with Ctrl held take the
    // window as it is.
    const bool check = !m_quietToggle && app.AllowsFullscreen() && !(app.CheatsAllowed() && input::IsCtrlDown());
    if (check) {
        bool fallback43 = false;
        if (!app.CanSupportWindowedMode(width, height, desktopWidth, desktopHeight, fallback43)) return false;
        // Only the width gives way. The factor lies just above 4/3, so the truncating cast does
        // not lose a pixel: a height of 768 gives 1024, and 600 gives 800.
        if (fallback43) width = static_cast<int32_t>(static_cast<float>(height) * 1.3333334f);
    }
    handler.SetWindowSize(width, height);
    return true;
}

// Reached while the application is still fullscreen, so the box is ticked again and the stored
// flag set to true to match the mode that stays.
void GameSettings::KeepFullScreen(ui::UIWidget* checkBox, bool showMessages) {
    if (showMessages) {
        UIPopupManager& popups = GetPopupManager();
        if (AskBeforeWindowedFallback()) {
            // The answer comes later, through a callback holding a plain this pointer, so the
            // settings object must outlive the prompt.
            popups.AskYesNo(kTooSmallText, [this] { ToggleFullScreenQuietly(); });
        } else {
            popups.StartPrompt(u"", kTooSmallText, u"OK", nullptr, nullptr);
        }
    }
    if (IsCheckBox(checkBox)) SetupToggle(checkBox, true, true);
    StoreFullscreen(true);
}

// A missing renderer counts as one without portrait support, so a portrait game is then refused.
// On refusal the box is unticked and the stored flag cleared, as the game stays windowed.
bool GameSettings::CanEnterFullScreen(ui::UIWidget* checkBox, bool showMessages) {
    const graphics::WindowHandler& handler = *graphics::WindowHandler::Instance();
    graphics::Graphics* renderer = graphics::Graphics::Instance();
    const bool fillsPortrait = renderer && renderer->SupportsPortraitMode();
    if (fillsPortrait || !handler.GetState().portraitNow) return true;
    if (showMessages) GetPopupManager().StartPrompt(u"", kPortraitText, u"OK", nullptr, nullptr);
    if (IsCheckBox(checkBox)) SetupToggle(checkBox, true, false);
    StoreFullscreen(false);
    return false;
}

void GameSettings::ToggleFullScreenQuietly() {
    ui::UIWidget* checkBox = m_settingsPanel ? m_settingsPanel->FindChild("FULLSCREEN_ON") : nullptr;
    if (!checkBox) return;
    // The old value is put back rather than false, so a nested call does not end the outer one's
    // quiet mode. While the flag is set FitWindowToDesktop skips its size check, so the retry
    // cannot land in KeepFullScreen and ask again.
    const bool previous = m_quietToggle;
    m_quietToggle = true;
    ToggleFullScreen(checkBox, false);
    m_quietToggle = previous;
}

void GameSettings::ToggleBorderless(ui::UIWidget* widget) {
    graphics::WindowHandler* handler = graphics::WindowHandler::Instance();
    if (!handler) return;
    handler->SwitchBorderlessWindow(!handler->IsBorderless());
    // Reads the state back after the switch, so the box shows what the handler now reports rather
    // than what was requested.
    if (IsCheckBox(widget)) SetupToggle(widget, true, handler->IsBorderless());
}

void GameSettings::AskQuit() {
    const graphics::WindowHandler* handler = graphics::WindowHandler::Instance();
    if (!handler) return;
    GetPopupManager().AskYesNo(handler->GetQuitTextKey(), [this] { QuitGame(); });
}

}  // namespace gameflow
