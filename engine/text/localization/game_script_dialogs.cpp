// The level file dialogs of GameScript and the switches out of fullscreen and back around
// them.
#include <cstdint>
#include <string>

#include "engine/core/save/game_rms.h"
#include "engine/graphics/window/window_handler.h"
#include "engine/text/localization/game_script.h"

namespace lang {

namespace {

// Lets DialogHooks() always return a reference, so its callers test only the window handler for
// null. It is never deleted and so remains valid during exit.
lang::LevelDialogHooks& NoApplication() {
    static lang::LevelDialogHooks& hooks = *new lang::LevelDialogHooks();
    return hooks;
}

// Without a save store the display still switches; only the setting is not kept.
void StoreFullscreen(bool on) {
    if (save::GameRMS* store = save::GameRMS::Instance()) store->SetFullscreen(on);
}

}  // namespace

// The hooks are not owned and must stay alive until they are replaced or set to null.
void GameScript::SetLevelDialogHooks(lang::LevelDialogHooks* hooks) { m_dialogHooks = hooks; }

lang::LevelDialogHooks& GameScript::DialogHooks() { return m_dialogHooks ? *m_dialogHooks : NoApplication(); }

std::string GameScript::SaveLevelDialog(const std::string& defaultExtension, const std::string& title,
                                        const std::string& folder) {
    lang::LevelFileDialog dialog;
    dialog.save = true;
    // Only a default: RunLevelDialog replaces it when the caller passes a title.
    dialog.title = "Save Level";
    dialog.filters = {{"All Files (*.*)", "*.*"}};
    return RunLevelDialog(dialog, defaultExtension, title, folder);
}

std::string GameScript::LoadLevelDialog(const std::string& defaultExtension, const std::string& title,
                                        const std::string& folder) {
    lang::LevelFileDialog dialog;
    dialog.title = "Load Level";
    dialog.filters = {
        {"All Files (*.*)", "*.*"}, {"Lua Files", "*.lua"}, {"Particles", "*.p2d;"}, {"Images", "*.dds;*.png;*.jpg"}};
    return RunLevelDialog(dialog, defaultExtension, title, folder);
}

std::string GameScript::RunLevelDialog(lang::LevelFileDialog dialog, const std::string& defaultExtension,
                                       const std::string& title, const std::string& folder) {
    dialog.defaultExtension = defaultExtension.empty() ? "Title" : defaultExtension;
    if (!title.empty()) dialog.title = title;
    dialog.folder = folder.empty() ? "." : folder;
    // Fullscreen comes back only when it was left: when the desktop was too small the game
    // never left it, and switching again would only reset the display for nothing.
    const bool left = IsFullscreen() && LeaveFullscreen();
    // Runs whether or not fullscreen was left, so a refused switch does not cancel the request.
    const std::string chosen = DialogHooks().RunFileDialog(dialog);
    // A cancelled dialog takes this way too, so the display is back before the caller sees the
    // answer.
    if (left) RestoreFullscreen();
    return chosen;
}

bool GameScript::IsFullscreen() {
    const graphics::WindowHandler* handler = DialogHooks().GetWindowHandler();
    // No handler counts as windowed, which keeps RunLevelDialog from trying to leave fullscreen.
    return handler && handler->IsFullscreen();
}

bool GameScript::LeaveFullscreen() {
    lang::LevelDialogHooks& hooks = DialogHooks();
    graphics::WindowHandler* handler = hooks.GetWindowHandler();
    if (!handler) return false;
    int32_t desktopWidth = 0, desktopHeight = 0, depth = 0;
    handler->GetResolution(desktopWidth, desktopHeight, depth);
    uint32_t frameWidth = 0, frameHeight = 0;
    handler->GetFrameSize(frameWidth, frameHeight);
    // Summed in 64 bits because the frame size is unsigned: mixed with int32 values, the sum and
    // the comparison below would turn unsigned. A base of 1024x768 with a 16x39 frame needs
    // 1040x807, so a 1024x768 desktop is refused, while one of exactly 1040x807 is enough.
    const int64_t neededWidth = int64_t{handler->GetBaseWidth()} + frameWidth;
    const int64_t neededHeight = int64_t{handler->GetBaseHeight()} + frameHeight;
    if (desktopWidth < neededWidth || desktopHeight < neededHeight) {
        hooks.StartPrompt(u"RESOLUTION_TOO_SMALL", u"RESOLUTION_TOO_SMALL_TXT", u"OK_TXT");
        return false;
    }
    handler->SwitchToWindowed(handler->GetBaseWidth(), handler->GetBaseHeight());
    // Stored only after the switch, so a refusal above leaves the saved setting alone.
    StoreFullscreen(false);
    return true;
}

bool GameScript::RestoreFullscreen() {
    graphics::WindowHandler* handler = DialogHooks().GetWindowHandler();
    if (!handler) return false;
    // The handler's switch reads the flag while it places the game area.
    handler->SetFullscreenFlag(true);
    handler->SwitchToFullscreen();
    // Undoes the false that LeaveFullscreen stored; otherwise opening a level would change the
    // saved display mode.
    StoreFullscreen(true);
    return true;
}

}  // namespace lang
