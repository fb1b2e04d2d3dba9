#include "engine/editor/editor_plugin.h"

#include "engine/core/strings/unicode.h"
#include "engine/gameflow/popup/ui_popup_manager.h"

namespace editor {

bool EditorPlugin::AskYesNo(const std::string& message, AnswerCallback callback) {
    gameflow::UIPopupManager::YesNoCopyRequest request;
    request.message = util::Utf8ToWide(message);
    request.yesHandler = {callback, this};
    request.yesText = gameflow::UIPopupManager::kYesText;
    request.noText = gameflow::UIPopupManager::kNoText;
    request.popupName = gameflow::UIPopupManager::kYesNoPopup;
    return gameflow::UIPopupManager::Instance().StartYesNoCopy(request) != nullptr;
}

}  // namespace editor
