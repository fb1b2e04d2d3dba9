#pragma once
// wvh::WVHPropMenuMode: before the day starts the player chooses the props of the prop-menu
// slots. The mode opens the shop page in its menu variant; a click on a prop standing in a
// slot opens the menu-select popup of the slot's first PropMenu entry. The shop page's play
// button ends the mode with a one-second fade to black, unless a slot still has no choice:
// then the tip "tip_unselected_prop" points at its prop and the mode stays.
//
// The level is entered while the screen still fades in, when the popup manager may refuse
// the shop page: while the mode waits for the play button and the page is not open, it asks
// for the page again every frame.

#include <cstdint>
#include <vector>

#include "engine/core/math/counter.h"
#include "wvh/level/modes/wvh_level_mode.h"

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHProp;
struct WVHPropMenuInfo;

class WVHPropMenuMode : public WVHLevelMode {
public:
    static constexpr const char* kName = "propmenu";
    static constexpr const char* kUnselectedTip = "tip_unselected_prop";
    static constexpr float kFadeSeconds = 1.0f;

    explicit WVHPropMenuMode(WVHLevel* level);
    ~WVHPropMenuMode() override;

    // A prop in a slot: the menu-select popup of the slot's first entry. Always taken.
    bool OnClickObject(WVHObj* object, const math::Vec2& position) override;
    // The fade to black; asks again for a shop page the popup manager refused.
    void Tick(float& step) override;
    // The shop page in its menu variant.
    void OnEnter() override;
    // The shop page hides.
    void OnExit() override;
    // The fade to black, from the play button on.
    void RenderOverlay(const math::Vec2& camera, float zoom) override;
    // Only props standing in a prop-menu slot.
    void FilterClickable(std::vector<WVHObj*>& objects) override;
    bool ForcesHints() override { return true; }
    // The shop page's play button: the tip while a slot has no choice, else the fade.
    void OnDone() override;
    void OnAction() override {}

    const WVHPropMenuInfo* GetSelectedEntry() const { return m_Selected; }
    bool IsFading() const { return m_Fading; }
    const math::Counter& GetFadeTimer() const { return m_FadeTimer; }
    // The shop page was asked for and the player has not left it with play yet.
    bool IsWaitingForShop() const { return m_Waiting; }

protected:
    // The first prop standing in a slot that has no choice yet (the controller's answer).
    virtual WVHProp* FindPendingProp() const;
    // Asks the HUD for the shop page in its menu variant.
    void ShowShop();
    // The first PropMenu entry of the spot the object stands in; none for anything but a
    // prop of a menu spot.
    static const WVHPropMenuInfo* FindEntryForObject(const WVHObj* object);

    const WVHPropMenuInfo* m_Selected = nullptr;
    bool m_Fading = false;
    math::Counter m_FadeTimer;
    bool m_Waiting = false;

private:
};

}  // namespace wvh
