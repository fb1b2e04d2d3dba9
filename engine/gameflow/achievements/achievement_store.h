#pragma once
// gameflow::AchievementStore: the player's progress toward achievements. Game code sets
// named keywords and counters (and timers run); triggers read from data award an
// achievement at a level when their conditions hold. Awards queue a pop-up, ordered by the
// achievement's Priority, and fire the award event.
//
// Six keyword stores, all clamped at 0: keywords, counters, active timers, inactive timers,
// awarded achievements, hidden awards (triggers naming no achievement record). Each value
// lives in the current profile's scope or the global one:
//   keywords, counters, timers   profile scope while the per-profile mode is on
//   awards                       ... and awards-per-profile is on
//   hidden awards                ... and awards-per-profile or hidden-per-profile is on
// Without a current profile the profile-scoped operations act on nothing.
//
// Evaluation is re-entrant: a firing trigger's actions (counters, keywords) and awards
// evaluate their dependent triggers at once. A trigger is never evaluated again inside its
// own evaluation, so a trigger whose actions feed its own conditions fires once even where
// its award cannot be stored (no current profile).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/containers/notify_event.h"
#include "engine/gameflow/achievements/achievement_data.h"
#include "engine/gameflow/keywords/keywords.h"

namespace gameflow {

class AchievementStore {
public:
    using Triggers = std::vector<const AchievementTriggerInfo*>;

    // Null tables mean the process-wide ones, loaded on first use.
    explicit AchievementStore(AchievementData* data = nullptr, AchievementTriggerData* triggers = nullptr);
    virtual ~AchievementStore();
    AchievementStore(const AchievementStore&) = delete;
    AchievementStore& operator=(const AchievementStore&) = delete;

    // ---- Keywords and counters -----------------------------------------------------------
    // Sets the keyword to 1, then evaluates every trigger that names it in KeywordsInc or
    // KeywordsEx.
    void SetKeyword(const std::string& name);
    // Keywords::IsSet rules: "!name" asks for the keyword unset.
    bool IsKeywordSet(const std::string& name) const;
    // Assigns the value (clamped at 0), reports the progress of the counter's unawarded
    // triggers and evaluates those the new value satisfies.
    void SetCounter(const std::string& name, int32_t value);
    void IncCounter(const std::string& name);
    void DecCounter(const std::string& name);
    int32_t GetCounter(const std::string& name) const;
    // The awarded store holds at least level, or the hidden store does.
    bool IsAwarded(const std::string& name, int32_t level) const;

    // ---- Awards --------------------------------------------------------------------------
    // Queues the pop-up (when pop-ups are on), stores the level (even a lower one), fires
    // the award event and evaluates the triggers that need this achievement.
    virtual void Award(AchievementInfo* record, int32_t level);
    // A trigger without an achievement record: the hidden store keeps the higher of its
    // value and level, so a trigger of level 2 or more counts as awarded afterwards.
    virtual void AwardHidden(const std::string& name, int32_t level = 1);
    // Deletes the award (and with alsoHidden the hidden one) from the current profile scope
    // in per-profile mode, else from the global scope.
    virtual void RemoveAward(const std::string& name, bool alsoHidden);

    // The whole check of one trigger; true when it fired.
    bool EvaluateTrigger(const AchievementTriggerInfo& trigger);
    // Unawarded triggers whose counter conditions the new value satisfies, in load order.
    Triggers CounterCandidates(const std::string& name, int32_t value) const;
    // Unawarded triggers whose timer conditions the value satisfies, in load order.
    Triggers TimerCandidates(const std::string& name, int32_t value) const;

    // ---- Scope switches ------------------------------------------------------------------
    // Also sets awards-per-profile to the same value.
    virtual void SetPerProfile(bool on);
    virtual void SetAwardsPerProfile(bool on) { m_awardsPerProfile = on; }
    virtual void SetHiddenPerProfile(bool on) { m_hiddenPerProfile = on; }
    bool IsPerProfile() const { return m_perProfile; }
    bool AwardsPerProfile() const { return m_awardsPerProfile; }
    bool HiddenPerProfile() const { return m_hiddenPerProfile; }
    void SetPopupsOn(bool on) { m_popupsOn = on; }
    bool PopupsOn() const { return m_popupsOn; }

    // ---- Hooks for the game layer ----------------------------------------------------------
    virtual bool PopupsPaused() const { return false; }
    virtual bool CanShowPopups() const { return true; }
    virtual void OnKeywordSet(const std::string& name, int32_t value) {}
    virtual void OnCounterChanged(const std::string& name, int32_t value) {}
    // The records of the counter's unawarded triggers and the counter's change.
    virtual void OnCounterProgress(const std::vector<AchievementInfo*>& records, int32_t change) {}

    // ---- Access ----------------------------------------------------------------------------
    Keywords& KeywordStore() { return m_keywords; }
    Keywords& CounterStore() { return m_counters; }
    Keywords& ActiveTimerStore() { return m_activeTimers; }
    Keywords& InactiveTimerStore() { return m_inactiveTimers; }
    Keywords& AwardedStore() { return m_awarded; }
    Keywords& HiddenStore() { return m_hidden; }
    // Sorted by Priority ascending: the back is shown first.
    const std::vector<AchievementInfo*>& PopupQueue() const { return m_popupQueue; }
    num::NotifyEvent<AchievementInfo>& AwardEvent() { return m_awardEvent; }

    // ---- Saved forms (achievement_store_io.cpp) ----------------------------------------------
    // A block is the header word 0x616368vv (vv the version: 1 written, 0 and 1 read; version 0
    // has no inactive-timer block), the six stores' keyword blocks in the order keywords,
    // counters, active timers, awarded, hidden awarded, inactive timers, then the end word.
    static constexpr uint32_t kBlockTag = 0x61636800;  // upper 24 bits
    static constexpr uint32_t kBlockVersion = 1;
    static constexpr uint32_t kEndMarker = 0x0156773C;
    // False on any damage; the stores keep what was read before it.
    virtual bool LoadGlobalBlock(vfs::VFSFile& file);
    virtual bool LoadProfileBlock(vfs::VFSFile& file, int32_t index);
    // Every store is attempted; true only when all six and the end word were written.
    virtual bool SaveGlobalBlock(util::AbstractFile& file) const;
    virtual bool SaveProfileBlock(util::AbstractFile& file, int32_t index) const;
    // Empties profile scope index of all six stores, and the pop-up queue.
    virtual void ClearProfile(int32_t index);
    // Drops profile scope index of all six stores (later scopes move down), and the queue.
    virtual void RemoveProfile(int32_t index);
    virtual void ClearAll();

    // ---- Lua tables and the import/export string (achievement_store_text.cpp) --------------
    // One table per store, named "Achievement_Keywords", "Achievement_Counters", ... in the
    // saved order. Reading looks each name up in the reader's current table; absent tables
    // count as read.
    virtual bool SaveToProfile(script::WriteLua& writer) const;
    virtual bool LoadFromProfile(script::ReadLua& reader);
    // "Token|list|Token|list...": each store's non-empty list of scope (-1 global, 0..6 a
    // profile) after its token ("Keywords", "Counters", "ActiveTimers",
    // "AchievementsTriggered", "HiddenAchievementsTriggered", "InactiveTimers").
    virtual bool ExportToString(std::string& out, int32_t scope, bool sort) const;
    // Merges such a text into scope (emptied first with clearFirst). An odd token count
    // changes nothing; an unknown token is skipped. Both are logged and give false.
    virtual bool ImportFromString(const std::string& text, int32_t scope, bool clearFirst);
    // The six stores' entries at comment level, each under a banner.
    virtual void OutputLog() const;

protected:
    bool ValuesInProfile() const { return m_perProfile; }
    bool AwardsInProfile() const { return m_perProfile && m_awardsPerProfile; }
    bool HiddenInProfile() const { return m_perProfile && (m_awardsPerProfile || m_hiddenPerProfile); }
    AchievementData& Data() const;
    // Takes the back of the pop-up queue (the highest Priority); null when it is empty.
    AchievementInfo* TakeNextPopup();
    const std::vector<std::unique_ptr<AchievementTriggerInfo>>& AllTriggers() const;
    const AchievementTriggerData& TriggerTable() const;

private:
    void ChangeCounter(const std::string& name, int32_t newValue, int32_t change);
    // A trigger's counter conditions that the value satisfies for that counter.
    static bool CounterSatisfies(const AchievementTriggerInfo& trigger, const std::string& name, int32_t value);
    void EvaluateAll(const Triggers& triggers);
    // Evaluates every trigger whose Achievement list names the achievement.
    void EvaluateDependents(const std::string& achievement);
    bool IsTriggerAwarded(const AchievementTriggerInfo& trigger) const;
    bool ConditionsHold(const AchievementTriggerInfo& trigger) const;
    bool TimersHold(const AchievementTriggerInfo& trigger) const;
    bool KeywordsHold(const AchievementTriggerInfo& trigger) const;
    // False when the timer is in neither timer store.
    bool FindTimer(const std::string& name, int32_t& value) const;
    void Fire(const AchievementTriggerInfo& trigger);
    void QueuePopup(AchievementInfo* record);
    // The six stores in the order of the saved forms.
    std::vector<Keywords*> SavedStores();
    std::vector<const Keywords*> SavedStores() const;
    bool LoadBlock(vfs::VFSFile& file, int32_t index);
    bool SaveBlock(util::AbstractFile& file, int32_t index) const;

    AchievementData* m_data;
    AchievementTriggerData* m_triggers;
    Keywords m_keywords{true};
    Keywords m_counters{true};
    Keywords m_activeTimers{true};
    Keywords m_inactiveTimers{true};
    Keywords m_awarded{true};
    Keywords m_hidden{true};
    bool m_perProfile = true;
    bool m_awardsPerProfile = true;
    bool m_hiddenPerProfile = false;
    bool m_popupsOn = true;
    std::vector<AchievementInfo*> m_popupQueue;
    num::NotifyEvent<AchievementInfo> m_awardEvent;
    std::vector<const AchievementTriggerInfo*> m_evaluating;  // the re-entry guard
};

}  // namespace gameflow
