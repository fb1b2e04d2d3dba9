/*
 * Holds the keywords, counters and awards that the triggers test, and picks out the triggers that
 * a change may have satisfied. A change is written first, then announced through a hook, and then
 * the triggers concerned go to EvaluateAll, so evaluation sees the new value. Counters use the
 * trigger table's index by counter name, while keywords and timers scan the whole trigger list.
 * The selection is only a first sieve: a candidate has met one condition on the changed value, and
 * its other conditions are not looked at here.
 */
#include "engine/gameflow/achievements/achievement_store.h"

#include <strings.h>

#include <algorithm>

namespace gameflow {

namespace {

// Ignores letter case, in step with the trigger table's counter index.
bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// "!name" names the keyword "name" too: setting it changes the answer.
bool NamesKeyword(const std::vector<std::string>& names, const std::string& keyword) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& item) {
        return SameName(item, keyword) || (!item.empty() && item[0] == '!' && SameName(item.substr(1), keyword));
    });
}

}  // namespace

// Either table may be null, which selects the process-wide instance. Tables passed in are not
// owned and must outlive the store.
AchievementStore::AchievementStore(AchievementData* data, AchievementTriggerData* triggers)
    : m_data(data), m_triggers(triggers) {}

AchievementStore::~AchievementStore() = default;

// The fallback is looked up at each call, not in the constructor, so building a store does not
// load the data files.
AchievementData& AchievementStore::Data() const { return m_data ? *m_data : AchievementData::Instance(); }

const AchievementTriggerData& AchievementStore::TriggerTable() const {
    return m_triggers ? *m_triggers : AchievementTriggerData::Instance();
}

const std::vector<std::unique_ptr<AchievementTriggerInfo>>& AchievementStore::AllTriggers() const {
    return TriggerTable().Triggers();
}

void AchievementStore::SetPerProfile(bool on) {
    m_perProfile = on;
    SetAwardsPerProfile(on);
}

// ---- Keywords and counters -------------------------------------------------------------------

void AchievementStore::SetKeyword(const std::string& name) {
    // The last argument of Set tells adding from replacing: false stores the value as given, true
    // adds it, as IncCounter does.
    m_keywords.Set(name, ValuesInProfile(), 1, false);
    OnKeywordSet(name, 1);
    Triggers dependents;
    for (const auto& trigger : AllTriggers())
        if (NamesKeyword(trigger->keywordsInc, name) || NamesKeyword(trigger->keywordsEx, name))
            dependents.push_back(trigger.get());
    EvaluateAll(dependents);
}

bool AchievementStore::IsKeywordSet(const std::string& name) const {
    return m_keywords.IsSet(name, ValuesInProfile(), !ValuesInProfile());
}

int32_t AchievementStore::GetCounter(const std::string& name) const {
    return m_counters.Get(name, ValuesInProfile(), !ValuesInProfile());
}

void AchievementStore::SetCounter(const std::string& name, int32_t value) {
    // The old value must be read before the write, because the change reported is the difference:
    // from 10 to 25 reports 15.
    const int32_t old = GetCounter(name);
    const int32_t now = m_counters.Set(name, ValuesInProfile(), value, false);
    // The subtraction is done in 64 bits, since two int32 values far apart would overflow a 32-bit
    // one.
    ChangeCounter(name, now, static_cast<int32_t>(static_cast<int64_t>(now) - old));
}

void AchievementStore::IncCounter(const std::string& name) {
    ChangeCounter(name, m_counters.Set(name, ValuesInProfile(), 1, true), 1);
}

void AchievementStore::DecCounter(const std::string& name) {
    ChangeCounter(name, m_counters.Set(name, ValuesInProfile(), -1, true), -1);
}

// Only the triggers that name the counter are looked at: a counter change is frequent
// (every coin), the triggers many.
void AchievementStore::ChangeCounter(const std::string& name, int32_t newValue, int32_t change) {
    OnCounterChanged(name, newValue);
    Triggers candidates;
    std::vector<AchievementInfo*> records;
    for (const AchievementTriggerInfo* trigger : TriggerTable().CounterTriggers(name)) {
        // Triggers already awarded neither report progress nor get evaluated again.
        if (IsTriggerAwarded(*trigger)) continue;
        if (CounterSatisfies(*trigger, name, newValue)) candidates.push_back(trigger);
        // Gathered whether or not the condition is met, so progress is reported below the goal
        // too. A record appears once per unawarded trigger, so two such levels on the same counter
        // list it twice.
        if (AchievementInfo* record = Data().Find(trigger->name)) records.push_back(record);
    }
    // Progress is announced before evaluation, so it comes ahead of any award this change brings.
    OnCounterProgress(records, change);
    EvaluateAll(candidates);
}

// Either store is enough, and higher levels cover lower ones: a stored level 3 answers true for
// levels 1 to 3.
bool AchievementStore::IsAwarded(const std::string& name, int32_t level) const {
    const bool awards = AwardsInProfile();
    const bool hidden = HiddenInProfile();
    return m_awarded.Get(name, awards, !awards) >= level || m_hidden.Get(name, hidden, !hidden) >= level;
}

// ---- Candidates ----------------------------------------------------------------------------

AchievementStore::Triggers AchievementStore::CounterCandidates(const std::string& name, int32_t value) const {
    Triggers found;
    for (const AchievementTriggerInfo* trigger : TriggerTable().CounterTriggers(name))
        if (!IsTriggerAwarded(*trigger) && CounterSatisfies(*trigger, name, value)) found.push_back(trigger);
    return found;
}

// Both limits are inclusive: above coins[10] accepts 10 but not 9, below coins[3] accepts 3 but
// not 4. One matching item is enough, and items naming other counters are ignored.
bool AchievementStore::CounterSatisfies(const AchievementTriggerInfo& trigger, const std::string& name,
                                        int32_t value) {
    const bool above = std::any_of(trigger.counterAbove.begin(), trigger.counterAbove.end(),
                                   [&](const AchievementItem& i) { return SameName(i.name, name) && value >= i.value; });
    const bool below = std::any_of(trigger.counterBelow.begin(), trigger.counterBelow.end(),
                                   [&](const AchievementItem& i) { return SameName(i.name, name) && i.value >= value; });
    return above || below;
}

// Unlike the counter limits these are strict: with a limit of 30, above needs 31 and below needs
// 29, and at exactly 30 neither holds.
AchievementStore::Triggers AchievementStore::TimerCandidates(const std::string& name, int32_t value) const {
    Triggers found;
    for (const auto& trigger : AllTriggers()) {
        if (IsTriggerAwarded(*trigger)) continue;
        const bool above =
            std::any_of(trigger->timerAbove.begin(), trigger->timerAbove.end(),
                        [&](const AchievementItem& i) { return SameName(i.name, name) && i.value < value; });
        const bool below =
            std::any_of(trigger->timerBelow.begin(), trigger->timerBelow.end(),
                        [&](const AchievementItem& i) { return SameName(i.name, name) && value < i.value; });
        if (above || below) found.push_back(trigger.get());
    }
    return found;
}

}  // namespace gameflow
