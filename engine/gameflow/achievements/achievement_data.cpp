/*
 * Turns two script tables, achievements and the triggers that refer to them, into records held in
 * memory. List fields arrive as one string, which is split into items and, where an item carries a
 * number, into name and value. Each table has a shared instance that loads itself on first use,
 * and LoadObject builds one record from one entry. Achievements are numbered in load order, while
 * triggers are also indexed by the counters they test, so a changed counter leads straight to its
 * triggers.
 */
#include "engine/gameflow/achievements/achievement_data.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/script/scripthelper.h"
#include "engine/core/strings/string_util.h"

namespace gameflow {

namespace {

namespace SH = script::ScriptHelper;

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Splits at "," and "|" outside brackets, so "a[1|2]" stays one item.
std::vector<std::string> SplitItems(const std::string& text) {
    std::vector<std::string> items;
    std::string current;
    int depth = 0;
    for (char c : text) {
        if (c == '[') ++depth;
        // The depth check ignores a stray "]"; a negative depth would stop every later separator
        // from splitting.
        if (c == ']' && depth > 0) --depth;
        if (depth == 0 && (c == ',' || c == '|')) {
            items.push_back(Trim(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // The last item has no separator after it, so it is added here. Empty items then go, so "a,,b"
    // gives two items and an empty text gives none.
    items.push_back(Trim(current));
    items.erase(std::remove(items.begin(), items.end(), std::string()), items.end());
    return items;
}

// "Kills[10]" becomes {"Kills", 10}. Without a bracket the value is 0, as it is when no number
// follows the bracket. Parsing stops at the first non-digit, so "a[1|2]" gives 1.
AchievementItem ParseItem(const std::string& item) {
    const size_t open = item.find('[');
    if (open == std::string::npos) return {item, 0};
    const long value = std::strtol(item.c_str() + open + 1, nullptr, 10);
    // long may be wider than 32 bits, so the value is limited before the cast: "x[3000000000]"
    // gives 2147483647 instead of wrapping.
    const long clamped = std::clamp<long>(value, INT32_MIN, INT32_MAX);
    return {Trim(item.substr(0, open)), static_cast<int32_t>(clamped)};
}

AchievementItems Items(const script::LuaRef& entry, const char* key) {
    return ParseAchievementItems(SH::GetTableString(entry, key, ""));
}

std::vector<std::string> Names(const script::LuaRef& entry, const char* key) {
    return ParseAchievementNames(SH::GetTableString(entry, key, ""));
}

}  // namespace

AchievementItems ParseAchievementItems(const std::string& text) {
    AchievementItems items;
    for (const std::string& item : SplitItems(text)) items.push_back(ParseItem(item));
    return items;
}

// Brackets are not interpreted here: "a[2]" stays the whole name "a[2]".
std::vector<std::string> ParseAchievementNames(const std::string& text) { return SplitItems(text); }

// ---- AchievementData -----------------------------------------------------------------------

AchievementData& AchievementData::Instance() {
    // The instance is never deleted, so references to it stay valid while other statics are
    // destroyed at exit.
    static AchievementData& data = *new AchievementData();
    // The initialiser of a local static runs once, so only the first call loads the table.
    static const bool loaded = (data.Load(), true);
    (void)loaded;
    return data;
}

AchievementData::AchievementData(std::string fileName) : m_fileName(std::move(fileName)) {}

void AchievementData::Load() {
    m_nextId = 0;
    LoadFromFile(m_fileName, kTableName, true);
}

void AchievementData::LoadObject(const script::LuaRef& entry) {
    auto info = std::make_unique<AchievementInfo>();
    info->name = SH::GetTableString(entry, "Name", "");
    info->levels = SH::GetTableInt(entry, "Levels", 1);
    info->header = SH::GetTableString(entry, "Header", "");
    info->body = SH::GetTableString(entry, "Body", "");
    info->icon = SH::GetTableString(entry, "Icon", "");
    info->sound = SH::GetTableString(entry, "Sound", "");
    info->googleId = SH::GetTableString(entry, "GoogleID", "");
    info->priority = SH::GetTableInt(entry, "Priority", -1);
    info->hidden = SH::GetTableBool(entry, "Hidden", false);
    info->group = SH::GetTableString(entry, "Group", "");
    info->reward = SH::GetTableString(entry, "Reward", "");
    info->loot = Items(entry, "Loot");
    info->points = SH::GetTableInt(entry, "Points", 0);
    info->loadId = m_nextId;
    // The record is still owned by the local pointer here, so a rejected one is freed on return;
    // only after a successful add is ownership released to the set.
    if (!m_records.Add(info->name, info.get())) return;  // the set logs the duplicate
    info.release();
    // Counting only accepted records keeps the ids free of gaps: entries A, A, B get ids 0 for A
    // and 1 for B.
    ++m_nextId;
}

AchievementInfo* AchievementData::FindById(int32_t loadId) const {
    for (const auto& item : m_records)
        if (item.value && item.value->loadId == loadId) return item.value;
    return nullptr;
}

// Sorts by load id, so the result does not depend on the set's own iteration order. The pointers
// remain owned by the set.
std::vector<AchievementInfo*> AchievementData::InLoadOrder() const {
    std::vector<AchievementInfo*> records;
    for (const auto& item : m_records)
        if (item.value) records.push_back(item.value);
    std::sort(records.begin(), records.end(),
              [](const AchievementInfo* a, const AchievementInfo* b) { return a->loadId < b->loadId; });
    return records;
}

// ---- AchievementTriggerData ----------------------------------------------------------------

AchievementTriggerData& AchievementTriggerData::Instance() {
    static AchievementTriggerData& data = *new AchievementTriggerData();
    static const bool loaded = (data.Load(), true);
    (void)loaded;
    return data;
}

AchievementTriggerData::AchievementTriggerData(std::string fileName) : m_fileName(std::move(fileName)) {}

void AchievementTriggerData::Load() {
    // The index holds plain pointers into the trigger list, so both are cleared together. A reload
    // therefore invalidates trigger pointers obtained earlier.
    m_triggers.clear();
    m_byCounter.clear();
    LoadFromFile(m_fileName, kTableName, true);
}

void AchievementTriggerData::LoadObject(const script::LuaRef& entry) {
    auto info = std::make_unique<AchievementTriggerInfo>();
    const AchievementItem name = ParseItem(Trim(SH::GetTableString(entry, "Name", "")));
    info->name = name.name;
    // The level is written in the name's brackets: "Hero[2]" is level 2, and plain "Hero" parses
    // as 0 and is raised to 1.
    info->level = std::max(1, name.value);
    info->achievement = Items(entry, "Achievement");
    info->keywordsInc = Names(entry, "KeywordsInc");
    info->keywordsEx = Names(entry, "KeywordsEx");
    info->counterAbove = Items(entry, "CounterAbove");
    info->counterBelow = Items(entry, "CounterBelow");
    info->timerAbove = Items(entry, "TimerAbove");
    info->timerBelow = Items(entry, "TimerBelow");
    info->incCounters = Names(entry, "TriggerIncCounter");
    info->decCounters = Names(entry, "TriggerDecCounter");
    info->setKeywords = Names(entry, "TriggerSetKeyword");
    info->reward = SH::GetTableString(entry, "Reward", "");
    // Must come before the move, which empties the local pointer. The indexed address stays valid
    // because moving the pointer does not move the record.
    IndexCounters(*info);
    m_triggers.push_back(std::move(info));
}

void AchievementTriggerData::IndexCounters(const AchievementTriggerInfo& trigger) {
    auto add = [&](const AchievementItems& items) {
        for (const AchievementItem& item : items) {
            std::vector<const AchievementTriggerInfo*>& list = m_byCounter[util::ToLower(item.name)];
            // Triggers are indexed one at a time, so an earlier entry for this trigger can only be
            // the last in the list. Checking that one is enough to list a trigger once when it
            // names a counter both above and below.
            if (list.empty() || list.back() != &trigger) list.push_back(&trigger);
        }
    };
    add(trigger.counterAbove);
    add(trigger.counterBelow);
}

// Ignores case, as the index keys are lower case. An unknown counter yields a shared empty list,
// so the returned reference is always to a real list.
const std::vector<const AchievementTriggerInfo*>& AchievementTriggerData::CounterTriggers(
    const std::string& counter) const {
    static const std::vector<const AchievementTriggerInfo*> none;
    const auto found = m_byCounter.find(util::ToLower(counter));
    return found == m_byCounter.end() ? none : found->second;
}

}  // namespace gameflow
