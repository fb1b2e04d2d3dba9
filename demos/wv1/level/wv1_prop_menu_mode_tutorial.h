#pragma once
// WV1PropMenuModeTutorial: the prop menu of the first stage, while the player has not finished
// it once in the current profile. Over the framework's prop menu it points a hint arrow at the
// shop page's first customer card and opens the tip "tip_forecast"; when that tip closes the
// arrow goes and, while a menu spot still waits for its choice, the tip "tip_select_menu"
// points at the spot's prop. A click on such a prop opens the tutorial popup
// (WV1TutorialPropUI), which insists on the product the casual customers like. Leaving the
// mode records the level flag "HasSeenPropTutorial" in the profile, so that the stage's next
// day gets the plain prop menu.

#include <memory>

#include "demos/wv1/ui/wv1_prop_menu_ui.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "wvh/ui/modes/wvh_prop_menu_mode.h"

namespace wv1 {

class WV1TutorialPropUI;

class WV1PropMenuModeTutorial : public wvh::WVHPropMenuMode {
public:
    static constexpr const char* kArrowImage = "arrow_move_down";
    static constexpr const char* kForecastTip = "tip_forecast";
    static constexpr const char* kSelectMenuTip = "tip_select_menu";
    // The shop page's widget the arrow points at, and the one made active again on the way out.
    static constexpr const char* kArrowWidget = "customer1";
    static constexpr const char* kCustomerPanel = "customer_bg";
    // The level flag (and profile record) of a finished tutorial.
    static constexpr const char* kSeenFlag = kPropTutorialFlag;
    // The arrow's turn beside a vertical inventory strip.
    static constexpr float kSideRotation = 270.0f;

    explicit WV1PropMenuModeTutorial(wvh::WVHLevel* level);
    ~WV1PropMenuModeTutorial() override;

    // A prop of a menu spot opens the tutorial popup for the spot's first entry; anything
    // else is ignored. Always taken.
    bool OnClickObject(wvh::WVHObj* object, const math::Vec2& position) override;
    // The popup, the arrow, then the framework's fade.
    void Tick(float& step) override;
    // The shop page, the arrow and the forecast tip; the tutorial popup is made (hidden).
    void OnEnter() override;
    // The customer cards active again, the shop page hidden, the popup gone, the flag saved.
    void OnExit() override;
    // The popup's background, the arrow, the popup's overlay, the framework's fade.
    void RenderOverlay(const math::Vec2& camera, float zoom) override;
    // The popup's tip, above the popup.
    void RenderTips(const math::Vec2& camera, float zoom) override;

    // The forecast tip's closing: the arrow goes; "tip_select_menu" at a spot still waiting.
    void OnForecastTipClosed();

    const ui::UISprite& GetArrow() const { return m_Arrow; }
    bool IsArrowVisible() const { return m_arrowVisible; }
    WV1TutorialPropUI* GetTutorialPopup() const { return m_popup.get(); }

private:
    // Beside the shop page's "customer1": above it pointing down over a horizontal inventory
    // strip, to its right turned by 270 degrees otherwise.
    void PlaceArrow();
    // The popup is there, open, and the mode is not fading out.
    bool IsPopupShown() const;

    std::unique_ptr<WV1TutorialPropUI> m_popup;
    ui::UISprite m_Arrow;
    bool m_arrowVisible = false;
};

}  // namespace wv1
