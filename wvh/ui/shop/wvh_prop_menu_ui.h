#pragma once
// wvh::WVHPropMenuUI: the popup ("ui/menu_screen.ui") with one scroll list item per
// prop-menu slot of the current map region, each with the slot's two candidates; a click
// records the choice at once.

#include <cstdint>
#include <string>

#include "wvh/ui/popups/wvh_popup.h"

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHPropMenuUI : public WVHPopup {
public:
    explicit WVHPropMenuUI(WVHLevel* level);
    std::string GetLayoutName() const override { return "menu_screen"; }

    // Opens the popup and refills its list.
    void Show() override;
    virtual void OnFirstChoiceClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnSecondChoiceClicked(int32_t eventId, ui::UIWidget* widget);
    // "btn_close": hides the popup; a game's prop menu closes its own way.
    virtual void OnCloseClicked(int32_t eventId, ui::UIWidget* widget);
};

}  // namespace wvh
