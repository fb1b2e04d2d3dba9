#include "wvh/ui/popups/wvh_popup_kinds.h"

namespace wvh {

// Flags in the base's order: dims screen, pauses level, centres in the play area. The base
// cannot preload: its constructor does not see the kind's layout name yet.
WVHFoldoutMenuGame::WVHFoldoutMenuGame(WVHLevel* level) : WVHPopup(level, false, true, false) { Preload(); }
WVHFoldoutMenuMain::WVHFoldoutMenuMain() : WVHPopup(nullptr, false, false, true) { Preload(); }

}  // namespace wvh
