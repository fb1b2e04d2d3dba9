/*
 * Turns the Lua tables of stages, events, event actions and map regions into C++ records, one
 * LoadObject call per entry. Each LoadObject reads the fields by key through a FieldReader, fills
 * a fresh record and hands it to FileRecord, which takes ownership. The stage table also tracks
 * its highest stage while entries arrive, so that state is reset before a load. Lookups by stage
 * number walk the records in table order and answer pointers into the tables, not copies.
 */
#include "wvh/data/progress_tables.h"

#include <memory>

#include "engine/core/strings/format.h"

namespace wvh {

// ---- Stages -----------------------------------------------------------------------------------

void WVHStagesData::Load() {
    // Both are reset before LoadTable because LoadObject compares every entry with them: a
    // leftover 50 would hide the highest stage of a reloaded table that ends at 40.
    m_Highest = nullptr;
    m_HighestIndex = 0;
    LoadTable(kFileName, kGlobalName);
}

void WVHStagesData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHStagesInfo>();
    info->name = read.Name("Name");
    info->index = read.Int("Index", 0);
    info->preConditions = read.KeyedList("PreConditions");
    info->levelFile = read.String("LevelFile");
    info->waypointsFile = read.String("WaypointsFile");
    info->levelUISprite = read.String("LevelUISprite");
    // The fallback given here replaces the member's initialiser in the header, so a changed
    // default has to be changed in both places.
    info->time = read.Float("Time", 100.0f);
    info->maxItems = read.Int("MaxItems", 4);
    info->maxOrderCount = read.Int("MaxOrderCount", 2);
    info->score1Star = read.Int("Score1Star", 10);
    info->score2Star = read.Int("Score2Star", 100);
    info->score3Star = read.Int("Score3Star", 1000);
    info->score4Star = read.Int("Score4Star", 1200);
    info->score5Star = read.Int("Score5Star", 1500);
    info->spawnInterval = read.Int("SpawnInterval", 5);
    info->maxQueue = read.Int("MaxQueue", 3);
    info->queueDir = read.Name("QueueDir", "up");
    info->openLogic = read.String("OpenLogic");
    info->completeLogic = read.String("CompleteLogic");
    info->failLogic = read.String("FailLogic");
    info->customers = read.IndexedList("Customers");
    info->hideDecos = read.NameList("HideDecos");
    info->hideProps = read.NameList("HideProps");
    info->actors = read.IndexedList("Actors");
    info->serviceProps = read.NameList("ServiceProps");
    info->relatedMapDecalIDs = read.NameList("RelatedMapDecalIDs");
    info->noSpawn = read.Bool("NoSpawn", false);
    info->event = read.Name("Event");
    info->bgScene = read.String("BGScene");
    info->orderFrequencyModifier = read.KeyedList("OrderFrequencyModifier");

    // The record has been moved away, so from here on only the pointer FileRecord answers may be
    // used, and it is tested for null first.
    const WVHStagesInfo* filed = FileRecord(std::move(info));
    // Of equal highest Indexes the first read stays.
    if (filed && filed->index > m_HighestIndex) {
        m_Highest = filed;
        m_HighestIndex = filed->index;
    }
}

const WVHStagesInfo* WVHStagesData::GetStageByIndex(int32_t index) const {
    // A linear walk, since the records are not keyed by Index; when two stages share an Index, the
    // earlier one in table order wins.
    for (const auto item : m_records) {
        if (item.value->index == index) return item.value;
    }
    return nullptr;
}

// ---- Events -----------------------------------------------------------------------------------

void WVHEventData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHEventInfo>();
    info->name = read.Name("Name");
    info->goalText = read.String("GoalText");
    info->goalParts = read.Int("GoalParts", 1);
    info->eventPropMapFile = read.String("EventPropMapFile");
    info->partialScoreValue = read.Int("PartialScoreValue", 5);
    info->completionScoreValue = read.Int("CompletionScoreValue", 50);
    info->completionAction = read.Name("CompletionAction");
    info->eventActions = read.NameList("EventActions");
    info->icon = read.String("Icon");
    info->progressProps = read.NameList("ProgressProps");
    FileRecord(std::move(info));
}

// ---- EventActions -----------------------------------------------------------------------------

void WVHEventActionData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHEventActionInfo>();
    info->name = read.Name("Name");
    info->trigger = read.Keyed("Trigger");
    info->conditions = read.KeyedList("Conditions");
    // Steps are numbered from 1 without gaps, and the missing actor ends the list: with Actor1,
    // Actor2 and Actor4 given, two steps are stored and Actor4 is never read. Actions without an
    // actor are dropped together with that last, unfinished step.
    for (int32_t i = 1;; ++i) {
        WVHEventActionStep step;
        step.actions = read.KeyedList(util::Format("Actions%i", i).c_str());
        step.actor = read.Name(util::Format("Actor%i", i).c_str());
        if (step.actor.IsEmpty()) break;
        info->steps.push_back(std::move(step));
    }
    FileRecord(std::move(info));
}

// ---- MapRegions -------------------------------------------------------------------------------

void WVHMapRegionData::LoadObject(const script::LuaRef& entry) {
    const FieldReader read(entry, kFileName);
    auto info = std::make_unique<WVHMapRegionInfo>();
    info->name = read.Name("Name");
    info->mapFile = read.String("MapFile");
    info->regionID = read.Int("RegionID", -1);
    info->mapMusicTheme = read.String("MapMusicTheme");
    info->ingameMusicTheme = read.String("IngameMusicTheme");
    info->firstLevelID = read.Int("FirstLevelID", -1);
    info->lastLevelID = read.Int("LastLevelID", -1);
    FileRecord(std::move(info));
}

const WVHMapRegionInfo* FindMapRegion(int32_t stageIndex) {
    const WVHMapRegionInfo* found = nullptr;
    WVHMapRegionData::Instance().ForEach([&](const WVHMapRegionInfo& region) {
        // ForEach visits every region, so the test on found is what keeps the first match. Both
        // bounds count: with regions 1 to 10 and 10 to 20, stage 10 gives the first. A region
        // without bounds stays at -1 to -1 and holds no stage from 0 up.
        if (!found && region.firstLevelID <= stageIndex && stageIndex <= region.lastLevelID) found = &region;
    });
    return found;
}

}  // namespace wvh
