#pragma once
// The in-level HUD as the scene objects and the level use it: wvh::WVHGameUIBase (mini timers, queued item
// pickups, item transfers and the auto-form bubble at a prop), its mini timer widget and
// wvh::WVHMinigameUIBase, the HUD's level-event popup.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/vector.h"
#include "wvh/objects/interfaces/wvh_popup_callback.h"

namespace math {
class Counter;
}

namespace wvh {

class WVHMinigameUIBase;
class WVHObj;
class WVHProp;
struct WVHEventInfo;
struct WVHItemInfo;
struct WVHUpgradeInfo;

// A horizontal band of the screen, top and bottom edge in screen units (0 to 1, y down).
struct WVHScreenBand {
    float top = 0.0f;
    float bottom = 1.0f;
};

class WVHMiniTimerBase {
public:
    virtual ~WVHMiniTimerBase() = default;
    // Draws the dial; true when drawn.
    virtual bool RenderTimer(const math::Vec2& offset, float scale) = 0;
};

class WVHGameUIBase {
public:
    virtual ~WVHGameUIBase() = default;

    virtual void SetVisible(bool show) = 0;
    // A mini timer on the HUD panel showing the countdown; the caller owns it.
    virtual std::unique_ptr<WVHMiniTimerBase> CreateMiniTimer(const std::string& name, math::Counter* countdown,
                                                         const math::Vec2& position, int32_t kind,
                                                         float scale) = 0;
    // The size of a mini timer of that kind at scale 1 (screen units).
    virtual math::Vec2 GetTimerSize(int32_t kind) const = 0;
    virtual void QueuePickup(const WVHItemInfo* item) = 0;
    virtual const WVHItemInfo* GetLastQueuedPickup() const = 0;
    // Drops the newest (true) or the oldest (false); nothing when none is queued.
    virtual void UnqueuePickup(bool newest) = 0;
    // An item flying from one object to another.
    virtual void FlyItemBetween(WVHObj* from, WVHObj* to, const WVHItemInfo* item) = 0;
    // The auto-form bubble at a prop with the ingredients so far: shown, merged with a new
    // ingredient, failed, finished.
    virtual void ShowAutoFormBubble(WVHProp* prop, const std::vector<std::string>& items) = 0;
    virtual void MergeAutoFormBubble(WVHProp* prop, const std::vector<std::string>& items) = 0;
    virtual void FailAutoFormBubble(WVHProp* prop, const std::vector<std::string>& items) = 0;
    virtual void FinishAutoFormBubble(WVHProp* prop, const std::vector<std::string>& items) = 0;
    // The HUD's event popup (it owns it); none by default.
    virtual WVHMinigameUIBase* GetEventPopup() const { return nullptr; }

    // ---- level ----
    virtual void Tick(float dt) {}
    // Called at every level start.
    virtual void SetupForLevel() {}
    // The backgrounds of the open popups, drawn with the scene; the overlay after it.
    virtual void RenderPopupBackgrounds(const math::Vec2& camera, float zoom) {}
    virtual void RenderOverlay(const math::Vec2& camera, float zoom) {}
    virtual void SetPauseButtonVisible(bool visible) {}
    // A popup is open that keeps the pause menu from opening.
    virtual bool IsBlockingPopupOpen() const { return false; }
    // Opens the in-level pause menu.
    virtual void ShowFoldoutMenu() {}
    // Opens the end-of-level popup: its exit button calls `replay` after a lost level and
    // `cont` after a won one; its map button calls `cont`.
    virtual void ShowEndLevel(const WVHPopupCallback& /*replay*/, const WVHPopupCallback& /*cont*/) {}
    // The end-of-level popup is open or about to open; false after the popup manager refused
    // it, or when there is none.
    virtual bool IsEndLevelShown() const { return false; }

    // ---- inventory ----
    // An item icon flying from an object into an inventory slot, and out of a slot to a target.
    virtual void FlyItemToSlot(WVHObj* /*from*/, int32_t /*slot*/) {}
    virtual void FlyItemFromSlot(WVHObj* /*to*/, int32_t /*slot*/) {}

    // ---- shop ----
    // The level placed a bought upgrade: the upgrade shop drops that upgrade's tags.
    virtual void RemoveUpgradeTags(const WVHUpgradeInfo& /*upgrade*/) {}

    // ---- scoring ----
    // The screen point at the tip of the score bar's fill, where coins fly to.
    virtual math::Vec2 GetScorePoint() const { return {}; }

    // ---- layout ----
    // The band between the bars the HUD shows along the top and the bottom edge of the screen:
    // a tip kept inside it covers none of them. The whole screen by default.
    virtual WVHScreenBand GetClearBand() const { return {}; }
};

class WVHMinigameUIBase {
public:
    virtual ~WVHMinigameUIBase() = default;
    // The event manager gives the popup the level event, resets the progress and shows it;
    // it hides the popup when the level has no event or the event is cleared.
    virtual void SetEvent(const WVHEventInfo* event) = 0;
    virtual void ResetProgress() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // 0 <= part < the event's GoalParts; value 0 to 1 (1: the part is complete).
    virtual void SetPartProgress(int32_t part, float value) = 0;
};

}  // namespace wvh
