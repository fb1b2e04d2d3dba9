/*
 * Fills a level's queue with newly created modes; the order of the calls is the order in the
 * queue, and entries already there stay in front. Cutscene modes sit between the interactive ones,
 * each with its own trigger name, and a stage test decides whether one more is added at the end.
 */
#include "wvh/ui/modes/wvh_mode_queue.h"

#include <memory>

#include "wvh/data/progress_tables.h"
#include "wvh/level/wvh_level.h"
#include "wvh/ui/modes/wvh_cutscene_exclusive_mode.h"
#include "wvh/ui/modes/wvh_end_level_mode.h"
#include "wvh/ui/modes/wvh_play_mode.h"
#include "wvh/ui/modes/wvh_prop_menu_mode.h"
#include "wvh/ui/modes/wvh_upgrade_mode.h"

namespace wvh {

// Compares index values, not row pointers. A null level, a level without a stage or a table
// without a highest stage gives false, and so no epilogue.
bool IsLastStage(const WVHLevel* level) {
    const WVHStagesInfo* stage = level ? level->GetStage() : nullptr;
    const WVHStagesInfo* highest = WVHStagesData::Instance().GetHighestStage();
    return stage && highest && stage->index == highest->index;
}

void BuildFrameworkModeQueue(WVHLevel* level, WVHLevel::ModeQueue& queue) {
    queue.push_back(std::make_unique<WVHCutsceneExclusiveMode>(level, kTriggerLevelStart, false));
    queue.push_back(std::make_unique<WVHUpgradeMode>(level));
    queue.push_back(std::make_unique<WVHCutsceneExclusiveMode>(level, kTriggerEndUpgradeMode, false));
    queue.push_back(std::make_unique<WVHPropMenuMode>(level));
    // The day starts out of the prop menu's fade to black.
    queue.push_back(std::make_unique<WVHCutsceneExclusiveMode>(level, kTriggerEndPropMenuMode, true));
    queue.push_back(std::make_unique<WVHPlayMode>(level));
    queue.push_back(std::make_unique<WVHCutsceneExclusiveMode>(level, kTriggerLevelEnd, false));
    queue.push_back(std::make_unique<WVHEndLevelMode>(level));
    // The stage is tested once, while the queue is built.
    if (IsLastStage(level)) queue.push_back(std::make_unique<WVHCutsceneExclusiveMode>(level, kTriggerEpilogue, false));
}

}  // namespace wvh
