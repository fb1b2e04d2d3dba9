#pragma once
// wvh::WVHUpgradeUI: the shop page ("ui/upgrade_menu.ui") the upgrade and prop-menu modes
// show over the level before the day starts. The upgrade variant shows the region's picture
// and a tag over every object a purchasable upgrade would change (grey when the player cannot
// afford it); the menu variant shows the stage's customer forecast, per customer kind the
// chosen menu products it likes, and a marker over every prop-menu slot. Both show the stage
// name and the money, hide the HUD panel while open and end through "btn_play".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wvh/objects/neighbours/wvh_popup_callback.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace ui {
class UIWidget;
}

namespace wvh {

struct WVHUpgradeInfo;

class WVHUpgradeUI : public WVHPopup {
public:
    explicit WVHUpgradeUI(WVHLevel* level);
    ~WVHUpgradeUI() override;
    std::string GetLayoutName() const override { return "upgrade_menu"; }

    void Show() override;
    // Brings the HUD panel back and drops the tags.
    void Hide() override;
    // Rewrites the money, builds the tags on the first call after Show and draws them.
    void RenderBackground(const math::Vec2& camera, float zoom) override;

    // Drops the tags of one upgrade; the others keep their order.
    virtual void RemoveUpgradeTags(const WVHUpgradeInfo& upgrade);
    // The customer forecast (true) or the region's chapter picture (false).
    virtual void ShowCustomerPanel(bool show);
    virtual void ShowUpgradeBackground(bool show);
    // Menu variant: per shown customer kind, the chosen menu products it likes.
    virtual void RefreshMenuCounters();
    // "btn_play": calls the completion callback.
    virtual void OnPlayClicked(int32_t eventId, ui::UIWidget* widget);
    // A customer of the forecast: the HUD opens the prop-menu popup.
    virtual void OnCustomerClicked(int32_t eventId, ui::UIWidget* widget);

    // Set by the HUD before each Show.
    void SetCallback(const WVHPopupCallback& callback) { m_Callback = callback; }
    void SetUpgradeVariant(bool upgrade) { m_UpgradeVariant = upgrade; }
    bool IsUpgradeVariant() const { return m_UpgradeVariant; }

protected:
    WVHPopupCallback m_Callback;
    bool m_UpgradeVariant = false;
};

}  // namespace wvh
