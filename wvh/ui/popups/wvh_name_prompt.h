#pragma once
// The prompt that tells the player why a new player's name was refused. The framework's save
// store only reports the refusal (WVHGameRMS::NameRefusal); this shows it on the popup
// manager's prompt with an OK button: "TXT_ENTER_VALID_NAME" for an empty, overlong or blank
// name, "TXT_DUPLICATE_NAME" for a name another player has. Main thread only.

#include "wvh/data/profile/wvh_game_rms.h"

namespace gameflow {
class UIPopupManager;
}  // namespace gameflow

namespace wvh {

// The prompt's message key for that reason.
const char* NameRefusedMessage(WVHGameRMS::NameRefusal reason);
// Opens the prompt on the popups; null popups mean the process's popup manager.
void ShowNameRefusedPrompt(WVHGameRMS::NameRefusal reason, gameflow::UIPopupManager* popups = nullptr);
// A listener for WVHGameRMS::SetNameRefusedListener that opens the prompt on the popups (null:
// the process's popup manager at the time of the refusal). The popups must outlive the store.
WVHGameRMS::NameRefusedListener NameRefusedPrompt(gameflow::UIPopupManager* popups = nullptr);

}  // namespace wvh
