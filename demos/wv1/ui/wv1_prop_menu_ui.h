#pragma once
// wv1::WV1PropMenuUI: the game's prop-menu popup (the list of the day's menu slots). On the
// first stage, until the player has finished the prop tutorial once in this profile, it
// refuses to close while one of the stage's casual props (see IsCasualProp) stands nowhere
// in the shop: the prompt "txt_choose_casual" opens instead and the popup stays. Everywhere
// else its close button hides it as the framework's does.
//
// The casual test and the prompt are shared with the tutorial's menu-select popup
// (wv1_tutorial_prop_ui.h).

#include <cstdint>

#include "wvh/ui/shop/wvh_prop_menu_ui.h"

namespace ui {
class UIWidget;
}

namespace wvh {
class WVHLevel;
struct WVHPropInfo;
}  // namespace wvh

namespace wv1 {

// The customer type whose props the first stage teaches the player to choose.
inline constexpr const char* kCasualCustomers = "env1_casuals";
// The level flag that records a completed prop tutorial.
inline constexpr const char* kPropTutorialFlag = "HasSeenPropTutorial";
// The prompt that asks for the casual prop, and its button.
inline constexpr const char16_t* kChooseCasualMessage = u"txt_choose_casual";
inline constexpr const char16_t* kChooseCasualButton = u"OK_TXT";

// A Props entry is casual when the first customer type (Customers in table order) whose
// Likes list holds its GrantItem is kCasualCustomers; false when nobody likes that item.
bool IsCasualProp(const wvh::WVHPropInfo& prop);
// Opens the popup manager's prompt: no heading, kChooseCasualMessage, kChooseCasualButton.
void PromptChooseCasual();

class WV1PropMenuUI : public wvh::WVHPropMenuUI {
public:
    // The stage Index whose prop menu waits for the casual props.
    static constexpr int32_t kTutorialStageIndex = 1;

    explicit WV1PropMenuUI(wvh::WVHLevel* level);

    // "btn_close": hides the popup unless MayClose refuses; then the prompt opens.
    void OnCloseClicked(int32_t eventId, ui::UIWidget* widget) override;

    // False only on the tutorial stage without kPropTutorialFlag, on a panel with
    // "menu_scrolllist", while some prop-menu entry of that stage has a casual prop of which
    // the level holds none (by its current kind's name).
    bool MayClose() const;

private:
    bool NeedsCasualCheck() const;
    bool AreCasualPropsPlaced() const;
};

}  // namespace wv1
