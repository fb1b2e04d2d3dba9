/*
 * Tells the player why a name was refused, in a narrow prompt with one button; NameRefusedPrompt
 * wraps this as a listener.
 */
#include "wvh/ui/popups/wvh_name_prompt.h"

#include "engine/gameflow/popup/ui_popup_manager.h"

namespace wvh {

// Reasons other than Used share the general message.
const char* NameRefusedMessage(WVHGameRMS::NameRefusal reason) {
    return reason == WVHGameRMS::NameRefusal::Used ? "TXT_DUPLICATE_NAME" : "TXT_ENTER_VALID_NAME";
}

void ShowNameRefusedPrompt(WVHGameRMS::NameRefusal reason, gameflow::UIPopupManager* popups) {
    // Null means the shared manager, fetched when the prompt is shown, not when the listener is
    // made.
    gameflow::UIPopupManager& shown = popups ? *popups : gameflow::UIPopupManager::Instance();
    shown.StartPromptNarrow("", NameRefusedMessage(reason), "OK_TXT", nullptr, nullptr);
}

WVHGameRMS::NameRefusedListener NameRefusedPrompt(gameflow::UIPopupManager* popups) {
    return [popups](WVHGameRMS::NameRefusal reason) { ShowNameRefusedPrompt(reason, popups); };
}

}  // namespace wvh
