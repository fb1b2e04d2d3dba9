#pragma once
// The framework's popups by kind: their layout names and how each behaves as a popup (dims
// the screen, pauses the level, centres beside a vertical inventory). What each one shows
// and does is its own; until a kind is filled in, its panel opens and closes empty.

#include "wvh/ui/popups/wvh_popup.h"

// The start, replay and end-of-level popups have their own header.
#include "wvh/ui/popups/wvh_level_popups.h"

namespace wvh {

// Popups inside a level take the level; the others take none. Each constructor preloads its
// panel.
class WVHPropMenuUI : public WVHPopup {
public:
    explicit WVHPropMenuUI(WVHLevel* level);
    std::string GetLayoutName() const override { return "menu_screen"; }
};

class WVHFoldoutMenuGame : public WVHPopup {
public:
    explicit WVHFoldoutMenuGame(WVHLevel* level);
    std::string GetLayoutName() const override { return "slideoutmenu_game"; }
};

class WVHFoldoutMenuMain : public WVHPopup {
public:
    WVHFoldoutMenuMain();
    std::string GetLayoutName() const override { return "slideoutmenu_main"; }
};

class WVHMenuSelectUI : public WVHPopup {
public:
    explicit WVHMenuSelectUI(WVHLevel* level);
    std::string GetLayoutName() const override { return "menu_item"; }
};

class WVHUpgradeUI : public WVHPopup {
public:
    explicit WVHUpgradeUI(WVHLevel* level);
    std::string GetLayoutName() const override { return "upgrade_menu"; }
};

class WVHProfileUI : public WVHPopup {
public:
    WVHProfileUI();
    std::string GetLayoutName() const override { return "selectprofilepic"; }
};

class WVHUpgradeItemUI : public WVHPopup {
public:
    explicit WVHUpgradeItemUI(WVHLevel* level);
    std::string GetLayoutName() const override { return "upgrade_item"; }
};

}  // namespace wvh
