#pragma once
// wvh::WVHProfileUI: the popup ("ui/selectprofilepic.ui") that makes a new player profile
// from one of five pictures and a difficulty. Pictures other profiles use are grey and
// cannot be picked.

#include <cstdint>
#include <string>

#include "wvh/objects/neighbours/wvh_popup_callback.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHProfileUI : public WVHPopup {
public:
    WVHProfileUI();
    std::string GetLayoutName() const override { return "selectprofilepic"; }

    void Show() override;
    // The selection frame's pulse.
    void Tick(float dt) override;
    virtual void OnCancelClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnOkClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnPictureClicked(int32_t eventId, ui::UIWidget* widget);
    virtual void OnDifficultyClicked(int32_t eventId, ui::UIWidget* widget);

    // Called after a profile was added and after a permitted cancel.
    void SetCallback(const WVHPopupCallback& callback) { m_Callback = callback; }

protected:
    WVHPopupCallback m_Callback;
};

}  // namespace wvh
