#pragma once
// wvh::WVHGameUI: the in-level HUD, the panel "ui/gamescreen.ui" over the running level. It
// shows the clock, the score bar with its star markers, the inventory slots with the parts of
// an item being auto-formed, the level name, the pause button and the easter-egg marker, and
// owns what the level shows above the scene: the seven in-level popups, the auto-form bubble,
// the item sprites flying between the scene and the inventory and the star-reached marquee.
//
// wvh_game_ui.cpp: life cycle, tick, render, popups, visibility.
// wvh_game_ui_inventory.cpp: inventory slots, discards, queued pick-ups, flying items, the
// auto-form bubble and mini timers.
// wvh_game_ui_score.cpp: the counted-up score, the star tiers, the score bar and marquee.

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/core/math/spline_cache_2d.h"
#include "engine/core/math/vector.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"

namespace fonts { class Font; }

namespace ui {
class UIWidget;
}

namespace wvh {

class WVHAutoFormBubble;
class WVHLevel;
class WVHPopup;
class WVHUpgradeUI;
struct WVHPropMenuInfo;
struct WVHUpgradeInfo;

class WVHGameUI : public WVHGameUIBase {
public:
    // The seven in-level popups, in this order.
    enum PopupIndex : int32_t {
        kPopupEndLevel = 0,
        kPopupUpgradeShop = 1,
        kPopupBuyItem = 2,
        kPopupFoldoutMenu = 3,
        kPopupMenuSelect = 4,
        kPopupPropMenu = 5,
        kPopupLevelEvent = 6,
        kPopupCount = 7
    };

    // Seconds an item sprite takes between the scene and the inventory.
    static constexpr float kFlightTime = 0.4f;
    // Alpha of a queued pick-up shown in the next free slot.
    static constexpr float kQueuedAlpha = 0.4f;

    // One item sprite moving between the scene and the inventory (0.4 s).
    struct FlyingItem {
        math::Counter timer;
        math::Vec2 start;
        math::Vec2 end;
        ui::UISprite sprite;
        math::SplineCache2D path{0.0f, 50};
        bool curved = false;
    };

    explicit WVHGameUI(WVHLevel* level);
    ~WVHGameUI() override;
    WVHGameUI(const WVHGameUI&) = delete;
    WVHGameUI& operator=(const WVHGameUI&) = delete;

    // ---- level ----
    void Tick(float dt) override;
    void RenderPopupBackgrounds(const math::Vec2& offset, float scale) override;
    void RenderOverlay(const math::Vec2& offset, float scale) override;
    void SetupForLevel() override;
    virtual std::string GetLayoutName() const { return "gamescreen"; }
    // "gamescreen" while the panel is visible, else "upgrade_menu".
    virtual std::string GetActiveLayoutName() const;
    void SetVisible(bool show) override;
    void SetPauseButtonVisible(bool visible) override;
    bool IsBlockingPopupOpen() const override;
    void ShowFoldoutMenu() override;
    // Hands the callbacks to the end-of-level popup, then opens it; nothing without one. The
    // first time the popup's panel cannot be loaded an ERROR line says so.
    void ShowEndLevel(const WVHPopupCallback& replay, const WVHPopupCallback& cont) override;
    bool IsEndLevelShown() const override;
    virtual void ShowPropMenu();

    // ---- before the day (wvh_game_ui_shop.cpp) ----
    // The shop page in its upgrade variant and in its menu variant; "btn_play" calls done.
    virtual void ShowUpgradeShop(const WVHPopupCallback& done);
    virtual void ShowPropMenuShop(const WVHPopupCallback& done);
    // One upgrade with its buy button, which calls buy.
    virtual void ShowBuyItem(const WVHUpgradeInfo* upgrade, const WVHPopupCallback& buy);
    // The two choices of one prop-menu slot.
    virtual void ShowMenuSelect(const WVHPropMenuInfo* entry);
    void RemoveUpgradeTags(const WVHUpgradeInfo& upgrade) override;
    // The shop page; null when the factory made none.
    WVHUpgradeUI* GetUpgradeShop() const;
    // The popup is open or the popup manager is about to open it.
    bool IsPopupShown(int32_t index) const;

    // ---- auto-form bubble ----
    void ShowAutoFormBubble(WVHProp* prop, const std::vector<std::string>& items) override;
    void MergeAutoFormBubble(WVHProp* prop, const std::vector<std::string>& items) override;
    void FailAutoFormBubble(WVHProp* prop, const std::vector<std::string>& items) override;
    void FinishAutoFormBubble(WVHProp* prop, const std::vector<std::string>& items) override;
    virtual void DropAutoFormBubble();
    WVHAutoFormBubble* GetAutoFormBubble() const { return m_AutoFormBubble.get(); }

    // ---- inventory and flying items ----
    void FlyItemToSlot(WVHObj* from, int32_t slot) override;
    void FlyItemFromSlot(WVHObj* to, int32_t slot) override;
    void FlyItemBetween(WVHObj* from, WVHObj* to, const WVHItemInfo* item) override;
    void QueuePickup(const WVHItemInfo* item) override;
    void UnqueuePickup(bool newest) override;
    const WVHItemInfo* GetLastQueuedPickup() const override;
    virtual void UpdateNumbers();
    // The "lmb_release" handler of "Slot<n>": discards the item of that slot.
    virtual void OnSlotClicked(ui::UIWidget* slot);
    // True when the "inventory_bg" picture is a horizontal one ("horz" in its name).
    virtual bool IsInventoryHorizontal() const;
    const std::list<FlyingItem>& GetFlyingItems() const { return m_FlyingItems; }
    const std::vector<const WVHItemInfo*>& GetQueuedPickups() const { return m_QueuedPickups; }

    // ---- mini timers ----
    std::unique_ptr<WVHMiniTimerBase> CreateMiniTimer(const std::string& name, math::Counter* countdown,
                                                     const math::Vec2& position, int32_t kind,
                                                     float extra) override;
    math::Vec2 GetTimerSize(int32_t kind) const override;

    // ---- popups ----
    // Popups 0 to 6. The level-event popup is also GetEventPopup; popup 6 is null when the
    // factory's level-event popup is not a WVHPopup.
    WVHPopup* GetPopup(int32_t index) const;
    WVHMinigameUIBase* GetEventPopup() const override { return m_EventPopup; }

    // ---- score (wvh_game_ui_score.cpp) ----
    // Celebrates reaching a star tier: marker effect, sound, marquee text, burst.
    virtual void OnStarReached(int32_t tier);
    // The highest n from 4 down to 0 with score >= threshold n; 0 when none.
    int32_t GetStarTier(int32_t score) const;
    math::Vec2 GetScorePoint() const override { return m_ScorePoint; }
    int32_t GetDisplayedScore() const { return m_DisplayedScore; }
    const std::array<int32_t, 5>& GetStarThresholds() const { return m_StarThresholds; }
    const std::u16string& GetMarqueeText() const { return m_MarqueeText; }
    const math::Counter& GetMarqueeTimer() const { return m_MarqueeTimer; }
    // The marquee's opacity at a progress of its timer: fades in over the first fifth and
    // out over the last.
    static float GetMarqueeAlpha(float progress);
    ui::UIWidget* GetPanel() const { return m_Panel; }

    // ---- layout ----
    // Below the bars of the HUD panel (while it shows) and of the shop page (while it is
    // open), above their bottom bars (wvh_hud_bars.h).
    WVHScreenBand GetClearBand() const override;

protected:
    // Score steps of SetupForLevel, Tick, UpdateNumbers and RenderOverlay.
    void ResetScoreDisplay();
    void CountUpScore(float dt);
    void UpdateScoreDisplay();
    void TickMarquee(float dt);
    void RenderMarquee();

    ui::UIWidget* FindWidget(const std::string& name) const;
    // The bubble ShowAutoFormBubble opens; a derived HUD may make its own kind.
    virtual std::unique_ptr<WVHAutoFormBubble> CreateAutoFormBubble();

    // ---- wvh_game_ui.cpp ----
    void CreateClockWidget();
    void AttachHandlers();
    void RecreatePopups();
    void DeletePopups();
    void TickFlyingItems(float dt);
    void RenderFlyingItems();
    static bool OnSlotReleased(void* hud, int32_t eventId, ui::UIWidget* widget);
    static bool OnPauseReleased(void* hud, int32_t eventId, ui::UIWidget* widget);

    // ---- wvh_game_ui_inventory.cpp ----
    void UpdateSlots();
    void UpdateAutoformParts();
    // The screen position of an object: (position - camera) x zoom.
    math::Vec2 ScreenPosition(const WVHObj* object) const;
    // A record with the item's sprite sized for the current zoom; false when the item has
    // no image.
    bool MakeFlyingItem(const WVHItemInfo* item, FlyingItem& record) const;
    void AddFlight(FlyingItem record, const math::Vec2& start, const math::Vec2& end, bool curved);
    // Drops the first queued pick-up when it is that item.
    void DropFirstQueuedIf(const WVHItemInfo* item);
    void ChangeAutoFormBubble(WVHProp* prop, const std::vector<std::string>& items, int32_t state);

    WVHLevel* m_Level = nullptr;
    ui::UIWidget* m_Panel = nullptr;
    std::vector<const WVHItemInfo*> m_QueuedPickups;
    int32_t m_DisplayedScore = 0;
    math::Counter m_CountTimer;
    std::array<int32_t, 5> m_StarThresholds{};
    math::Vec2 m_ScorePoint;
    math::Counter m_MarqueeTimer;
    fonts::Font* m_MarqueeFont = nullptr;
    std::u16string m_MarqueeText;
    // The level-event popup is popup 6 when it is a WVHPopup; else m_PlainEventPopup keeps it.
    std::array<std::unique_ptr<WVHPopup>, kPopupCount> m_Popups;
    std::unique_ptr<WVHAutoFormBubble> m_AutoFormBubble;
    std::list<FlyingItem> m_FlyingItems;
    std::unique_ptr<WVHMinigameUIBase> m_PlainEventPopup;
    WVHMinigameUIBase* m_EventPopup = nullptr;  // whichever of the two keeps it
    // The missing end-of-level panel was reported.
    bool m_EndLevelPanelReported = false;
};

}  // namespace wvh
