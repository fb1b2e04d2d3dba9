/*
 * Asks yes/no questions for a nested editor through the shared popup, with one static pointer
 * naming the editor whose answer is awaited, so that an answer for any other editor is ignored.
 */
#include "engine/editor/editor_plugin.h"

#include "engine/core/strings/unicode.h"
#include "engine/gameflow/popup/ui_popup_manager.h"

namespace editor {

EditorPlugin* EditorPlugin::s_Asking = nullptr;

EditorPlugin::~EditorPlugin() {
    // Closes the popup with its editor, since its handlers hold a raw pointer to it.
    if (s_Asking == this) {
        s_Asking = nullptr;
        gameflow::UIPopupManager::Instance().ClosePopup(gameflow::UIPopupManager::kYesNoPopup, 0, 0, true);
    }
}

bool EditorPlugin::AskYesNo(const std::string& message, AnswerCallback onYes) {
    gameflow::UIPopupManager::YesNoCopyRequest request;
    request.message = util::Utf8ToWide(message);
    request.yesHandler = {&EditorPlugin::OnAnswer, this};
    request.noHandler = {&EditorPlugin::OnNoAnswer, this};
    request.yesText = gameflow::UIPopupManager::kYesText;
    request.noText = gameflow::UIPopupManager::kNoText;
    request.popupName = gameflow::UIPopupManager::kYesNoPopup;
    m_OnYes = onYes;
    const bool open = gameflow::UIPopupManager::Instance().StartYesNoCopy(request) != nullptr;
    if (open) s_Asking = this;
    return open;
}

bool EditorPlugin::OnAnswer(void* self, int32_t, ui::UIWidget*) {
    // The pointer is compared before it is cast or used, so a stale one is never dereferenced.
    if (self != s_Asking) return true;
    // Cleared before the callback, which may therefore ask a new question.
    s_Asking = nullptr;
    auto& editor = *static_cast<EditorPlugin*>(self);
    if (editor.m_OnYes) editor.m_OnYes(editor);
    return true;
}

bool EditorPlugin::OnNoAnswer(void* self, int32_t, ui::UIWidget*) {
    if (self == s_Asking) s_Asking = nullptr;
    return true;
}

}  // namespace editor
