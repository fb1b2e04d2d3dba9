#pragma once
// wvh::WVHUpgradeMode: before the day starts the player buys upgrades for the shop. The mode
// opens the shop page in its upgrade variant and makes every object an offered upgrade would
// change glow (held-back objects that an upgrade brings in are shown for the mode); a click
// on a glowing object opens the buy-item popup of its upgrade, and its buy button pays for the
// upgrade, puts it in the shop and saves the player's progress. The shop page's play button
// ends the mode. On the way out
// the glow goes, the held-back objects leave the scene again and the effects of the bought
// upgrades are switched on (an upgrade that a bought one replaces gives none).
//
// The level is entered while the screen still fades in, when the popup manager may refuse
// the shop page: while the mode waits for the play button and the page is not open, it asks
// for the page again every frame.

#include <cstdint>
#include <string>
#include <vector>

#include "wvh/level/modes/wvh_level_mode.h"

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHProp;
class WVHDeco;
struct WVHUpgradeInfo;

class WVHUpgradeMode : public WVHLevelMode {
public:
    static constexpr const char* kName = "upgrade";
    // The sound of a purchase.
    static constexpr const char* kBuySound = "product_upgrade";

    explicit WVHUpgradeMode(WVHLevel* level);
    ~WVHUpgradeMode() override;

    // A glowing object: the buy-item popup of the upgrade that changes it. Always taken.
    bool OnClickObject(WVHObj* object, const math::Vec2& position) override;
    // Keeps the effects running and asks again for a shop page the popup manager refused.
    void Tick(float& step) override;
    // Pick-up props hidden, the shop page, the offered upgrades' objects glowing; finished at
    // once when the stage offers no upgrade.
    void OnEnter() override;
    // Pick-up props back, glow off, local and global effects of the bought upgrades, the
    // held-back objects out of the scene.
    void OnExit() override;
    // Only glowing props and decorations.
    void FilterClickable(std::vector<WVHObj*>& objects) override;
    bool ForcesHints() override { return true; }
    // The shop page's play button: the mode is finished.
    void OnDone() override;
    // The buy-item popup's buy button: the selected upgrade is bought (once) and placed, and
    // the save store is written.
    void OnAction() override;

    const WVHUpgradeInfo* GetSelectedUpgrade() const { return m_Selected; }
    // The shop page was asked for and its play button has not been pressed yet.
    bool IsWaitingForShop() const { return m_Waiting; }

protected:
    // The Index of the level's stage entry; 0 without one.
    int32_t GetStageIndex() const;
    // Asks the HUD for the shop page in its upgrade variant.
    void ShowShop();
    // The props and decorations that the upgrade's ReplaceProp and ReplaceDeco entries name
    // (by their key for a "new" entry, the prop's first kind counting); with bringIn the
    // held-back objects a "new" entry names are first put into the scene.
    void CollectTargets(const WVHUpgradeInfo& upgrade, bool bringIn, std::vector<WVHProp*>& props,
                        std::vector<WVHDeco*>& decos);
    // Puts the held-back objects of that name into the scene, each once.
    void BringInHeldBack(const std::string& name);
    // Takes every held-back object out of the scene again; nothing is deleted.
    void TakeOutHeldBack();

    const WVHUpgradeInfo* m_Selected = nullptr;
    bool m_Waiting = false;

private:
};

}  // namespace wvh
