#pragma once
// The tables of the game's progression: stages, level events and their scripted actions,
// and the regions of the world map. Each record starts with its Name (the table key).

#include <cstdint>
#include <string>
#include <vector>

#include "wvh/data/data_table.h"
#include "wvh/data/field_reader.h"

namespace wvh {

// "infos/stages.lua", global Stages.
struct WVHStagesInfo {
    names::HashedName name;
    int32_t index = 0;  // the stage's number in the progression
    names::KeyedNameList preConditions;
    std::string levelFile;
    std::string waypointsFile;
    std::string levelUISprite;
    float time = 100.0f;  // seconds
    int32_t maxItems = 4;
    int32_t maxOrderCount = 2;
    int32_t score1Star = 10;
    int32_t score2Star = 100;
    int32_t score3Star = 1000;
    int32_t score4Star = 1200;
    int32_t score5Star = 1500;
    int32_t spawnInterval = 5;
    int32_t maxQueue = 3;
    names::HashedName queueDir;  // "up" when missing
    std::string openLogic;
    std::string completeLogic;
    std::string failLogic;
    names::IndexedNameList customers;  // Customers name[weight]
    names::HashedNameList hideDecos;
    names::HashedNameList hideProps;
    names::IndexedNameList actors;
    names::HashedNameList serviceProps;
    names::HashedNameList relatedMapDecalIDs;
    bool noSpawn = false;
    names::HashedName event;
    std::string bgScene;
    names::KeyedNameList orderFrequencyModifier;  // item[probability 0..1]

    const std::string& NameText() const { return name.name; }
};

class WVHStagesData : public WVHDataTable<WVHStagesData, WVHStagesInfo> {
public:
    static constexpr const char* kFileName = "infos/stages.lua";
    static constexpr const char* kGlobalName = "Stages";

    // Forgets the highest stage, then reads the file.
    void Load() override;
    void LoadObject(const script::LuaRef& entry) override;

    // The first stage, in table order, with that Index; null when none has it.
    const WVHStagesInfo* GetStageByIndex(int32_t index) const;
    // The first stage read with the highest Index above 0; null when no Index is above 0.
    const WVHStagesInfo* GetHighestStage() const { return m_Highest; }

private:
    const WVHStagesInfo* m_Highest = nullptr;
    int32_t m_HighestIndex = 0;
};

// "infos/events.lua", global Events.
struct WVHEventInfo {
    names::HashedName name;
    std::string goalText;
    int32_t goalParts = 1;
    std::string eventPropMapFile;
    int32_t partialScoreValue = 5;
    int32_t completionScoreValue = 50;
    names::HashedName completionAction;
    names::HashedNameList eventActions;
    std::string icon;
    names::HashedNameList progressProps;

    const std::string& NameText() const { return name.name; }
};

class WVHEventData : public WVHDataTable<WVHEventData, WVHEventInfo> {
public:
    static constexpr const char* kFileName = "infos/events.lua";
    static constexpr const char* kGlobalName = "Events";
    void LoadObject(const script::LuaRef& entry) override;
};

// One step of an event action: an Actors type and the actions handed to it.
struct WVHEventActionStep {
    names::HashedName actor;
    names::KeyedNameList actions;  // handed on as ToString(): "name[key], name[key]"
};

// "infos/eventactions.lua", global EventActions.
struct WVHEventActionInfo {
    names::HashedName name;
    names::KeyedName trigger;
    names::KeyedNameList conditions;
    // "Actor1"/"Actions1", "Actor2"/"Actions2", ... up to the first missing or empty actor.
    std::vector<WVHEventActionStep> steps;

    const std::string& NameText() const { return name.name; }
};

class WVHEventActionData : public WVHDataTable<WVHEventActionData, WVHEventActionInfo> {
public:
    static constexpr const char* kFileName = "infos/eventactions.lua";
    static constexpr const char* kGlobalName = "EventActions";
    void LoadObject(const script::LuaRef& entry) override;
};

// "infos/mapregions.lua", global MapRegions.
struct WVHMapRegionInfo {
    names::HashedName name;
    std::string mapFile;
    int32_t regionID = -1;
    std::string mapMusicTheme;
    std::string ingameMusicTheme;
    int32_t firstLevelID = -1;  // Index of the region's first stage
    int32_t lastLevelID = -1;   // Index of its last stage

    const std::string& NameText() const { return name.name; }
};

class WVHMapRegionData : public WVHDataTable<WVHMapRegionData, WVHMapRegionInfo> {
public:
    static constexpr const char* kFileName = "infos/mapregions.lua";
    static constexpr const char* kGlobalName = "MapRegions";
    void LoadObject(const script::LuaRef& entry) override;
};

// The first MapRegions entry, in table order, with FirstLevelID <= stage index <= LastLevelID;
// null when none holds it.
const WVHMapRegionInfo* FindMapRegion(int32_t stageIndex);

}  // namespace wvh
