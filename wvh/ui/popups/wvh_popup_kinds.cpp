#include "wvh/ui/popups/wvh_popup_kinds.h"

namespace wvh {

WVHEndLevelUI::WVHEndLevelUI(WVHLevel* level) : WVHPopup(level, false, false, true) {}
WVHStartLevelUI::WVHStartLevelUI() : WVHPopup(nullptr, true, false, true) {}
WVHReplayLevelUI::WVHReplayLevelUI() : WVHPopup(nullptr, true, false, true) {}
WVHPropMenuUI::WVHPropMenuUI(WVHLevel* level) : WVHPopup(level, true, true, true) {}
WVHFoldoutMenuGame::WVHFoldoutMenuGame(WVHLevel* level) : WVHPopup(level, false, true, false) {}
WVHFoldoutMenuMain::WVHFoldoutMenuMain() : WVHPopup(nullptr, false, false, true) {}
WVHMenuSelectUI::WVHMenuSelectUI(WVHLevel* level) : WVHPopup(level, true, false, true) {}
WVHUpgradeUI::WVHUpgradeUI(WVHLevel* level) : WVHPopup(level, false, false, true) {}
WVHProfileUI::WVHProfileUI() : WVHPopup(nullptr, false, false, true) {}
WVHUpgradeItemUI::WVHUpgradeItemUI(WVHLevel* level) : WVHPopup(level, true, true, true) {}

}  // namespace wvh
