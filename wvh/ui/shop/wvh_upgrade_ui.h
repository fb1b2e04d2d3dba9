#pragma once
// wvh::WVHUpgradeUI: the shop page ("ui/upgrade_menu.ui") the upgrade and prop-menu modes
// show over the level before the day starts. The upgrade variant shows the region's picture
// and a tag over every object a purchasable upgrade would change (grey when the player cannot
// afford it); the menu variant shows the stage's customer forecast, per customer kind the
// chosen menu products it likes, and a marker over every prop-menu slot. Both show the stage
// name and the money, hide the HUD panel while open and end through "btn_play".
//
// Widgets: "btn_play", "level_name_txt", "shopping_money_txt", "upgrade_screen_bg",
// "chapters" (one child per map region, named as the region), "customer_bg" and per forecast
// slot i = 1, 2, ... "customer<i>" with "customer<i>_icon", "customer<i>_percent_forecast" and
// "customer<i>_menu_item_counter".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/sprite/ui_sprite.h"
#include "wvh/objects/interfaces/wvh_popup_callback.h"
#include "wvh/ui/popups/wvh_popup.h"

namespace graphics { class Shader; }

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHObj;
class WVHProp;
struct WVHCustomerGroupInfo;
struct WVHUpgradeInfo;

class WVHUpgradeUI : public WVHPopup {
public:
    // A marker over a level object: an upgrade's tag or a prop-menu slot's switch marker.
    struct Tag {
        int32_t nameId = -1;  // case-insensitive hash of name; -1 for an empty name
        std::string name;     // the object or kind the tag stands for
        std::unique_ptr<ui::UISprite> sprite;
        int32_t cost = 0;  // the upgrade's Cost; 0 for menu markers
    };

    // The forecast's slots go up to "customer10" at most.
    static constexpr int32_t kMaxCustomerSlots = 10;
    static constexpr const char* kTagImage = "tag";
    static constexpr const char* kMenuMarkerImage = "ui_menu_switch";
    static constexpr const char* kDesaturatePackage = "desaturate";

    explicit WVHUpgradeUI(WVHLevel* level);
    ~WVHUpgradeUI() override;
    std::string GetLayoutName() const override { return "upgrade_menu"; }

    // Opens the page: stage name, "$" and the money, the HUD panel hidden, and in the menu
    // variant the customer forecast and its counters.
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

    const std::vector<Tag>& GetTags() const { return m_Tags; }
    bool AreTagsBuilt() const { return m_TagsBuilt; }
    // The customer kinds with a forecast slot, in slot order.
    const std::vector<const WVHCustomerGroupInfo*>& GetShownCustomers() const { return m_ShownCustomers; }
    // The share (whole per cent, rounded down) of a weight in a sum of weights; 0 when the
    // sum is 0 or less.
    static int32_t ForecastShare(int32_t weight, int32_t sum);

    // The page's widget of that name; none while the page has no panel.
    ui::UIWidget* Find(const std::string& name) const;

protected:
    void SetText(const std::string& name, const std::string& text) const;
    // The forecast of the menu variant: slots, shares, counters.
    void ShowForecast();
    void ClearTags();
    void BuildUpgradeTags(const math::Vec2& camera, float zoom);
    void BuildMenuTags();
    // A tag sprite of the image at the level's zoom; its size in `size`.
    static std::unique_ptr<ui::UISprite> MakeTagSprite(const std::string& image, float levelZoom, math::Vec2& size);
    // A tag at the prop's widget attach point, or centred on another object's position.
    void AddTag(const std::string& image, const std::string& name, int32_t cost, WVHObj* object,
                const math::Vec2& camera, float zoom);
    void RemoveTagsNamed(int32_t nameId);

    WVHPopupCallback m_Callback;
    bool m_UpgradeVariant = false;
    bool m_TagsBuilt = false;
    std::vector<Tag> m_Tags;
    std::vector<const WVHCustomerGroupInfo*> m_ShownCustomers;  // table records, not owned
    std::unique_ptr<graphics::Shader> m_Desaturate;

private:
    static bool OnPlayReleased(void* popup, int32_t eventId, ui::UIWidget* widget);
    static bool OnCustomerReleased(void* popup, int32_t eventId, ui::UIWidget* widget);
};

}  // namespace wvh
