#include "wvh/ui/popups/wvh_popup_kinds.h"

namespace wvh {

// Flags in the base's order: dims screen, pauses level, centres in the play area. The base
// cannot preload: its constructor does not see the kind's layout name yet.
WVHPropMenuUI::WVHPropMenuUI(WVHLevel* level) : WVHPopup(level, true, true, true) { Preload(); }
WVHFoldoutMenuGame::WVHFoldoutMenuGame(WVHLevel* level) : WVHPopup(level, false, true, false) { Preload(); }
WVHFoldoutMenuMain::WVHFoldoutMenuMain() : WVHPopup(nullptr, false, false, true) { Preload(); }
WVHMenuSelectUI::WVHMenuSelectUI(WVHLevel* level) : WVHPopup(level, true, false, true) { Preload(); }
WVHUpgradeUI::WVHUpgradeUI(WVHLevel* level) : WVHPopup(level, false, false, true) { Preload(); }
WVHProfileUI::WVHProfileUI() : WVHPopup(nullptr, false, false, true) { Preload(); }
WVHUpgradeItemUI::WVHUpgradeItemUI(WVHLevel* level) : WVHPopup(level, true, true, true) { Preload(); }

}  // namespace wvh
