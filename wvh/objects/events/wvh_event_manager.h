#pragma once
// wvh::WVHEventManager: the level event of the current stage, one manager per level, made by
// the framework factory's CreateEventManager. An event is a side goal of GoalParts parts:
// the HUD's event popup shows one progress mark per part, every part done scores
// PartialScoreValue points and the last one CompletionScoreValue more. Its event actions are
// action sets handed to actors when play begins ("levelstart") or whenever the level clock
// reaches a multiple of a percentage ("time_multiple_of_percent[P]").
//
// The level calls Init with its stage's event at each stage start, OnEnterLevel when play
// begins, Tick with the whole percentage of its clock each time that changes, Advance for
// every part the game reports done (the action "trigger_event_progress" goes through the
// level), and OnLeaveLevel when play ends. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/names/name_hash.h"

namespace wvh {

class WVHLevelBase;
class WVHMinigameUIBase;
class WVHProp;
struct WVHEventActionInfo;
struct WVHEventInfo;

class WVHEventManager {
public:
    // The level is not owned; without one the operations that need it do nothing.
    explicit WVHEventManager(WVHLevelBase* level);
    virtual ~WVHEventManager();
    WVHEventManager(const WVHEventManager&) = delete;
    WVHEventManager& operator=(const WVHEventManager&) = delete;

    // Takes the Events entry of that name (none: no event, false) with its event actions (a
    // name the EventActions table lacks is logged and left out) and its completion action.
    // Parts done and the progress props start again.
    virtual bool Init(const names::HashedName& eventName);
    // Play begins: without an event the popup closes. Otherwise the event's prop map is loaded
    // over the level, the popup takes the event and shows, the first "levelstart" action runs
    // (once: it leaves the list) and the progress props are found, one per ProgressProps name.
    virtual void OnEnterLevel();
    // The level clock's whole percentage (1 to 100) changed: the progress props' logics are
    // mirrored in the popup and the "time_multiple_of_percent" actions whose conditions hold
    // fire at every multiple of their percentage. Nothing once the event is complete.
    virtual void Tick(float percent);
    // One part done: points, the popup's mark, a sound; the last part also runs the completion
    // action and records the event as complete in the current profile. Nothing past the goal.
    virtual void Advance();
    // Play ends: forgets the progress props and closes the popup.
    virtual void OnLeaveLevel();
    // True when there is an event and all its parts are done.
    virtual bool IsComplete() const;

    // Every step of the action: the step's actor (made when the level has none) drops its
    // queue and takes the step's actions. A step whose actor cannot be had is passed over.
    void TriggerAction(const WVHEventActionInfo& action);

    // ---- What the level and tests read -------------------------------------------------
    const WVHEventInfo* GetEvent() const { return m_Event; }
    int32_t GetPartsDone() const { return m_PartsDone; }
    const std::vector<const WVHEventActionInfo*>& GetEventActions() const { return m_EventActions; }
    const WVHEventActionInfo* GetCompletionAction() const { return m_CompletionAction; }
    const std::vector<WVHProp*>& GetProgressProps() const { return m_ProgressProps; }

private:
    // The HUD's event popup, or null.
    WVHMinigameUIBase* GetPopup() const;
    void FireLevelStartAction();
    void FindProgressProps();
    // Every Conditions item holds by the level's condition test.
    bool ConditionsHold(const WVHEventActionInfo& action) const;
    static bool FiresAtPercent(const WVHEventActionInfo& action, float percent);
    // The popup's part, when the event has it (parts beyond GoalParts are not shown).
    void SetPartProgress(int32_t part, float value);
    void Complete();

    WVHLevelBase* m_Level;
    const WVHEventInfo* m_Event = nullptr;
    std::vector<const WVHEventActionInfo*> m_EventActions;
    int32_t m_PartsDone = 0;
    const WVHEventActionInfo* m_CompletionAction = nullptr;
    std::vector<WVHProp*> m_ProgressProps;
};

}  // namespace wvh
