/*
 * Serves the level dialogs with the application's window handler, the popup manager's prompt and
 * the platform's file dialog. Nothing is kept between calls.
 */
#include "engine/gameflow/app/app_level_dialog_hooks.h"

#include "engine/gameflow/app/game_app.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "platform/window/file_dialog.h"

namespace gameflow {

graphics::WindowHandler* AppLevelDialogHooks::GetWindowHandler() { return m_app.GetWindowHandler(); }

void AppLevelDialogHooks::StartPrompt(const std::u16string& title, const std::u16string& message,
                                      const std::u16string& buttonText) {
    UIPopupManager::Instance().StartPrompt(title, message, buttonText, nullptr, nullptr);
}

std::string AppLevelDialogHooks::RunFileDialog(const lang::LevelFileDialog& dialog) {
    platform::FileDialogRequest request;
    // One flag selects the dialog's kind: Save when it is set, Open otherwise.
    request.mode = dialog.save ? platform::FileDialogRequest::Mode::Save : platform::FileDialogRequest::Mode::Open;
    request.title = dialog.title;
    request.folder = dialog.folder;
    request.defaultExtension = dialog.defaultExtension;
    // Filters keep their order, each a description with its patterns; an empty list adds none. The
    // dialog's result then goes back to the caller unchanged.
    for (const auto& [description, patterns] : dialog.filters) request.filters.push_back({description, patterns});
    return platform::RunFileDialog(request);
}

}  // namespace gameflow
