// AchievementStore: evaluating triggers and awarding.

#include <strings.h>

#include <algorithm>

#include "engine/gameflow/achievements/achievement_store.h"

namespace gameflow {

namespace {

// Marks a trigger as under evaluation for the guard's lifetime.
class EvaluationGuard {
public:
    // Keeps a reference to the list, which must therefore outlive the guard.
    EvaluationGuard(std::vector<const AchievementTriggerInfo*>& list, const AchievementTriggerInfo* trigger)
        : m_list(list) {
        m_list.push_back(trigger);
    }
    // Guards are locals of nested EvaluateTrigger calls and end in reverse order, so the last
    // entry is the one this guard pushed.
    ~EvaluationGuard() { m_list.pop_back(); }
    EvaluationGuard(const EvaluationGuard&) = delete;
    EvaluationGuard& operator=(const EvaluationGuard&) = delete;

private:
    std::vector<const AchievementTriggerInfo*>& m_list;
};

}  // namespace

bool AchievementStore::IsTriggerAwarded(const AchievementTriggerInfo& trigger) const {
    return IsAwarded(trigger.name, trigger.level);
}

// The list holds candidates only. An earlier trigger's actions may change what a later one depends
// on, so each is checked in full on its turn.
void AchievementStore::EvaluateAll(const Triggers& triggers) {
    for (const AchievementTriggerInfo* trigger : triggers) EvaluateTrigger(*trigger);
}

// Triggers are told apart by address. The guard has to be in place before Fire, since awards and
// actions come back here. For example, a trigger with counterAbove 3 that also increments that
// counter fires at 3, the increment to 4 evaluates it again, and the search in m_evaluating ends
// that inner call with false.
bool AchievementStore::EvaluateTrigger(const AchievementTriggerInfo& trigger) {
    if (std::find(m_evaluating.begin(), m_evaluating.end(), &trigger) != m_evaluating.end()) return false;
    if (IsTriggerAwarded(trigger) || !ConditionsHold(trigger)) return false;
    EvaluationGuard guard(m_evaluating, &trigger);
    Fire(trigger);
    // The actions run after the award, so triggers they set off already see it. Increments come
    // before decrements: a counter at 0 named in both lists goes to 1 and back to 0, while the
    // reverse order would clamp at 0 and end at 1.
    for (const std::string& name : trigger.incCounters) IncCounter(name);
    for (const std::string& name : trigger.decCounters) DecCounter(name);
    for (const std::string& name : trigger.setKeywords) SetKeyword(name);
    return true;
}

// All conditions must hold and an empty list always does. Named achievements are required at this
// trigger's own level. Counter limits are inclusive: with a value of 10, counterAbove holds from
// 10 up and counterBelow up to 10.
bool AchievementStore::ConditionsHold(const AchievementTriggerInfo& trigger) const {
    for (const AchievementItem& item : trigger.achievement)
        if (!IsAwarded(item.name, trigger.level)) return false;
    for (const AchievementItem& item : trigger.counterAbove)
        if (GetCounter(item.name) < item.value) return false;
    for (const AchievementItem& item : trigger.counterBelow)
        if (GetCounter(item.name) > item.value) return false;
    return TimersHold(trigger) && KeywordsHold(trigger);
}

// Timer limits are strict, unlike those of counters: with a value of 10, timerAbove holds from 11
// and timerBelow up to 9. A timer found in neither store fails both kinds, so timerBelow does not
// hold for a timer that was never started.
bool AchievementStore::TimersHold(const AchievementTriggerInfo& trigger) const {
    int32_t value = 0;
    for (const AchievementItem& item : trigger.timerAbove)
        if (!FindTimer(item.name, value) || value <= item.value) return false;
    for (const AchievementItem& item : trigger.timerBelow)
        if (!FindTimer(item.name, value) || value >= item.value) return false;
    return true;
}

bool AchievementStore::FindTimer(const std::string& name, int32_t& value) const {
    // Exactly one of the two scope flags is set, so a lookup never falls back from the profile to
    // the global scope. The active store is asked first and wins if both know the timer.
    const bool p = ValuesInProfile();
    if (m_activeTimers.IsSet(name, p, !p)) {
        value = m_activeTimers.Get(name, p, !p);
        return true;
    }
    const Keywords::KEYWORD_DATA* entry = m_inactiveTimers.Find(name, p);
    if (!entry) return false;
    value = entry->value;
    return true;
}

bool AchievementStore::KeywordsHold(const AchievementTriggerInfo& trigger) const {
    for (const std::string& name : trigger.keywordsEx)
        if (IsKeywordSet(name)) return false;
    for (const std::string& name : trigger.keywordsInc)
        if (!IsKeywordSet(name)) return false;
    return true;
}

void AchievementStore::Fire(const AchievementTriggerInfo& trigger) {
    if (AchievementInfo* record = Data().Find(trigger.name))
        Award(record, trigger.level);
    else
        AwardHidden(trigger.name, trigger.level);
}

// ---- Awards --------------------------------------------------------------------------------

void AchievementStore::Award(AchievementInfo* record, int32_t level) {
    if (!record) return;
    if (m_popupsOn) QueuePopup(record);
    // Stored before the event and the dependents, so both find the new level in place. The final
    // false replaces the value instead of adding to it.
    m_awarded.Set(record->name, AwardsInProfile(), level, false);
    m_awardEvent.Fire(record);
    EvaluateDependents(record->name);
}

void AchievementStore::AwardHidden(const std::string& name, int32_t level) {
    const bool p = HiddenInProfile();
    // Read from the same scope that is written below, so a held 3 stays 3 when level 1 arrives.
    const int32_t held = m_hidden.Get(name, p, !p);
    m_hidden.Set(name, p, std::max(held, level), false);
    EvaluateDependents(name);
}

void AchievementStore::RemoveAward(const std::string& name, bool alsoHidden) {
    m_awarded.Remove(name, m_perProfile, !m_perProfile);
    if (alsoHidden) m_hidden.Remove(name, m_perProfile, !m_perProfile);
}

void AchievementStore::QueuePopup(AchievementInfo* record) {
    // The sort is stable, so among equal priorities the latest award stays nearest the back and is
    // taken first. Priorities 2, 7 and 5 are taken as 7, 5, 2. A record awarded twice is queued
    // twice.
    m_popupQueue.push_back(record);
    std::stable_sort(m_popupQueue.begin(), m_popupQueue.end(),
                     [](const AchievementInfo* a, const AchievementInfo* b) { return a->priority < b->priority; });
}

AchievementInfo* AchievementStore::TakeNextPopup() {
    if (m_popupQueue.empty()) return nullptr;
    AchievementInfo* record = m_popupQueue.back();
    m_popupQueue.pop_back();
    return record;
}

void AchievementStore::EvaluateDependents(const std::string& achievement) {
    // The dependents are gathered before any is evaluated, because firing one can lead back into
    // this method. Names match without regard to case, and a trigger is added once even if it
    // names the achievement twice.
    Triggers dependents;
    for (const auto& trigger : AllTriggers())
        if (std::any_of(trigger->achievement.begin(), trigger->achievement.end(),
                        [&](const AchievementItem& i) { return strcasecmp(i.name.c_str(), achievement.c_str()) == 0; }))
            dependents.push_back(trigger.get());
    EvaluateAll(dependents);
}

}  // namespace gameflow
