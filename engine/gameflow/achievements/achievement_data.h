#pragma once
// The achievement tables read from data:
//
//   "infos/achievements.lua", table "Achievements": one entry per achievement, keyed by
//   its name (any letter case); a second entry of a taken name is refused and logged.
//   Each kept record gets a load id, 0, 1, 2, ... in load order, restarting on reload.
//
//   "infos/achievementtriggers.lua", table "AchievementTriggers": the conditions that award
//   an achievement at a level. Several triggers may name one achievement (one per level),
//   so they are kept in load order, which is also the order they are visited in.
//
// Lists are split at "," and "|"; an item is "name" or "name[n]". A missing or unreadable
// file leaves the table empty. Both process-wide instances load on first use.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/script/state_data.h"

namespace gameflow {

struct AchievementItem {
    std::string name;
    int32_t value = 0;  // the bracket number; 0 without one
};
using AchievementItems = std::vector<AchievementItem>;

// "a, b[3]|c" -> {a,0} {b,3} {c,0}; empty items are skipped, spaces around names trimmed.
AchievementItems ParseAchievementItems(const std::string& text);
std::vector<std::string> ParseAchievementNames(const std::string& text);

struct AchievementInfo {
    std::string name;
    int32_t loadId = -1;
    int32_t levels = 1;
    std::string header;  // text keys
    std::string body;
    std::string icon;  // "base" or "base[alt1|alt2]"
    std::string sound;
    std::string googleId;   // kept for an outside service; unused here
    int32_t priority = -1;  // queued pop-ups show the highest first
    bool hidden = false;    // not listed until awarded
    std::string group;
    std::string reward;
    AchievementItems loot;
    int32_t points = 0;
};

struct AchievementTriggerInfo {
    std::string name;                      // the achievement awarded
    int32_t level = 1;                     // at least 1
    AchievementItems achievement;          // prerequisites, awarded at least at level
    std::vector<std::string> keywordsInc;  // a leading "!" asks for the keyword unset
    std::vector<std::string> keywordsEx;
    AchievementItems counterAbove;         // counter >= n
    AchievementItems counterBelow;         // counter <= n
    AchievementItems timerAbove;           // timer > n
    AchievementItems timerBelow;           // timer < n
    std::vector<std::string> incCounters;  // actions when the trigger fires
    std::vector<std::string> decCounters;
    std::vector<std::string> setKeywords;
    std::string reward;
};

class AchievementData : public script::StateDataAbstract<AchievementInfo> {
public:
    static constexpr const char* kFileName = "infos/achievements.lua";
    static constexpr const char* kTableName = "Achievements";

    static AchievementData& Instance();
    explicit AchievementData(std::string fileName = kFileName);

    // Reads the file afresh; the records read before are dropped first.
    void Load() override;
    void LoadObject(const script::LuaRef& entry) override;

    // The record with that load id, or null.
    AchievementInfo* FindById(int32_t loadId) const;
    // Every record, by load id.
    std::vector<AchievementInfo*> InLoadOrder() const;

private:
    std::string m_fileName;
    int32_t m_nextId = 0;
};

class AchievementTriggerData : public script::StateDataAbstract<AchievementTriggerInfo> {
public:
    static constexpr const char* kFileName = "infos/achievementtriggers.lua";
    static constexpr const char* kTableName = "AchievementTriggers";

    static AchievementTriggerData& Instance();
    explicit AchievementTriggerData(std::string fileName = kFileName);

    // Reads the file afresh; the triggers read before are dropped first.
    void Load() override;
    void LoadObject(const script::LuaRef& entry) override;

    // In load order; the list never changes outside Load.
    const std::vector<std::unique_ptr<AchievementTriggerInfo>>& Triggers() const { return m_triggers; }
    // The triggers whose CounterAbove or CounterBelow names the counter (any letter case),
    // in load order: a counter change looks at these alone.
    const std::vector<const AchievementTriggerInfo*>& CounterTriggers(const std::string& counter) const;

private:
    void IndexCounters(const AchievementTriggerInfo& trigger);

    std::string m_fileName;
    std::vector<std::unique_ptr<AchievementTriggerInfo>> m_triggers;
    std::unordered_map<std::string, std::vector<const AchievementTriggerInfo*>> m_byCounter;  // lower-case names
};

}  // namespace gameflow
