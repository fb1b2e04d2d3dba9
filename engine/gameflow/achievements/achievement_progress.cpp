// Achievements: progress toward the counter goals of an achievement's triggers, award
// levels and their suffixes, and the entry record of the framework's achievements screen.

#include <strings.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/strings/string_util.h"
#include "engine/gameflow/achievements/achievements.h"

namespace gameflow {

// Every "CounterAbove" item of the record's triggers is a goal. A counter named by
// several goals (one per level, say) adds to the total once.
void Achievements::FormatProgress(std::string& out, const AchievementInfo* record, float* fraction) {
    // The outputs are reset before the null check, so a null record gives an empty text and a
    // fraction of -1.
    out.clear();
    if (fraction) *fraction = -1.0f;
    if (!record) return;
    int32_t total = 0;
    int32_t largestGoal = 0;
    int32_t nearest = 0;  // the smallest positive remaining
    std::set<std::string> counted;
    for (const auto& trigger : AllTriggers()) {
        if (strcasecmp(trigger->name.c_str(), record->name.c_str()) != 0) continue;
        // m_entry is set only while FillEntryRecord runs; other callers get the text and fraction
        // alone.
        if (m_entry) m_entry->highestLevel = std::max(m_entry->highestLevel, trigger->level);
        for (const AchievementItem& item : trigger->counterAbove) {
            const int32_t value = GetCounter(item.name);
            const int32_t remaining = item.value > value ? item.value - value : 0;
            const int32_t goal = item.value + (AddsOneToGoal(record) ? 1 : 0);
            // Lower-casing makes "Coins" and "coins" one counter. With goals coins[10] and
            // coins[50], no added one and the counter at 20, total is 20, largestGoal 50, nearest
            // 30 and the fraction 0.4.
            if (counted.insert(util::ToLower(item.name)).second) total += value;
            largestGoal = std::max(largestGoal, goal);
            // Without combined progress each goal adds its own piece of text. The same example
            // gives "10/10 20/50 " when values are clamped.
            if (!CombinedProgress() && goal >= 1) {
                std::string text;
                FormatProgressText(text, record, trigger.get(), value, goal, true);
                out += text;
            }
            if (remaining > 0 && (nearest == 0 || remaining < nearest)) nearest = remaining;
        }
    }
    if (CombinedProgress()) FormatProgressText(out, record, nullptr, total, largestGoal, false);
    if (fraction) {
        // A total of at least 1 is required, so a record with no goals and no count keeps -1
        // instead of appearing complete.
        if (total >= 1 && total >= largestGoal)
            *fraction = 1.0f;
        else if (largestGoal >= 1)
            *fraction = static_cast<float>(total) / static_cast<float>(largestGoal);
    }
    if (m_entry) {
        m_entry->total = total;
        m_entry->goal = largestGoal;
        m_entry->remaining = nearest;
    }
}

void Achievements::GetProgressText(std::string& out, const AchievementInfo* record) {
    FormatProgress(out, record, nullptr);
}

void Achievements::FormatProgressText(std::string& out, const AchievementInfo*, const AchievementTriggerInfo*,
                                      int32_t value, int32_t goal, bool) {
    out.clear();
    // Leaving here on a goal of 0 or less also keeps the clamp below valid, as its upper bound
    // must not be under 0.
    if (goal <= 0) return;
    if (ClampProgress()) value = std::clamp(value, 0, goal);
    out = std::to_string(value) + "/" + std::to_string(goal) + " ";
}

int32_t Achievements::GetAwardLevel(const AchievementInfo* record, std::string* suffix) {
    const bool inProfile = AwardsInProfile();
    const int32_t level = record ? AwardedStore().Get(record->name, inProfile, !inProfile) : 0;
    if (suffix) GetLevelSuffix(*suffix, level);
    return level;
}

// Level 1 has no suffix, so the plain text keys serve both the unawarded state and the first
// level; level 3 gives "_3".
void Achievements::GetLevelSuffix(std::string& out, int32_t level) {
    out = level < 2 ? std::string() : "_" + std::to_string(level);
}

// Expects a fresh entry: highestLevel is only ever raised, and nextLevelSuffix is written only
// when one step remains.
bool Achievements::FillEntryRecord(EntryRecord& entry) {
    if (entry.name.empty()) return false;
    AchievementInfo* record = Data().Find(entry.name);
    if (!record) return false;
    entry.record = record;
    entry.level = GetAwardLevel(record, &entry.levelSuffix);
    // Makes FormatProgress also store its totals in the entry. The pointer is to the caller's
    // object, so it must be cleared straight after the call.
    m_entry = &entry;
    GetProgressText(entry.progressText, record);
    m_entry = nullptr;
    // One step from the next level: the screen names that level already.
    if (entry.remaining == 1 && entry.level < entry.highestLevel) GetLevelSuffix(entry.nextLevelSuffix, entry.level + 1);
    return true;
}

}  // namespace gameflow
