/*
 * Runs a stage of the game as a queue of modes, from the opening cutscene to the end-of-level
 * screen, and then leaves for the map or the credits. SetStage resets what is remembered per
 * stage, BuildModeQueue fills the queue for the stage, and OnModeQueueFinished starts the
 * transition out. Two flags keep one-time events single: one for the first-order tip, one for
 * leaving the level.
 */
#include "demos/wv1/wv1_level.h"

#include <cstdlib>
#include <memory>

#include "demos/wv1/level/wv1_check_modes.h"
#include "demos/wv1/level/wv1_prop_menu_mode_tutorial.h"
#include "demos/wv1/ui/wv1_prop_menu_ui.h"
#include "demos/wv1/wv1_states.h"
#include "engine/core/math/random.h"
#include "engine/core/names/name_hash.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/ui/modes/wvh_cutscene_exclusive_mode.h"
#include "wvh/ui/modes/wvh_end_level_mode.h"
#include "wvh/ui/modes/wvh_mode_queue.h"
#include "wvh/ui/modes/wvh_play_mode.h"
#include "wvh/ui/modes/wvh_upgrade_mode.h"

namespace wv1 {

bool WV1Level::SetStage(const std::string& stage) {
    // Both generators, the C library's and the engine's, are seeded before the base sets up the
    // stage, so random draws made from there on repeat from run to run in developer mode.
    if (IsDeveloperMode()) {
        std::srand(kDeveloperSeed);
        math::Random::Instance().Seed(kDeveloperSeed);
    }
    m_firstOrderShown = false;
    return wvh::WVHLevel::SetStage(stage);
}

void WV1Level::OnOrderShown(const std::vector<std::string>& order) {
    if (m_firstOrderShown || order.empty()) return;
    const wvh::WVHStagesInfo* stage = GetStage();
    // Stages before the tutorial stage return without setting the flag.
    if (!stage || stage->index < WV1PropMenuUI::kTutorialStageIndex) return;
    m_firstOrderShown = true;
    // Only the order's first item counts: the tip gets the first prop found that grants it, or
    // null when no prop does.
    std::vector<wvh::WVHProp*> makers;
    FindPropsGrantingItem(names::HashedName(order.front()), makers);
    TriggerTipPopup(kFirstOrderTip, true, makers.empty() ? nullptr : makers.front(), nullptr, nullptr, nullptr);
}

void WV1Level::BuildModeQueue() {
    // Cleared ahead of the early return below, so a rebuilt level can leave again whichever queue
    // it gets.
    m_leaving = false;
    // Without a UI layer (tools, tests of the shop alone) the level runs the framework's one
    // plain mode.
    if (!HasModeQueueBuilder()) {
        wvh::WVHLevel::BuildModeQueue();
        return;
    }
    DeleteModes();
    const wvh::WVHStagesInfo* stage = GetStage();
    auto cutscene = [this](const char* trigger, bool fadeIn) {
        m_ModeQueue.push_back(std::make_unique<wvh::WVHCutsceneExclusiveMode>(this, trigger, fadeIn));
    };
    // The tutorial stage differs from the rest: it has a tutorial check before play where the
    // others have story checks between the steps, and it never queues an epilogue.
    if (stage && stage->index == WV1PropMenuUI::kTutorialStageIndex) {
        cutscene(wvh::kTriggerLevelStart, false);
        m_ModeQueue.push_back(std::make_unique<wvh::WVHUpgradeMode>(this));
        cutscene(wvh::kTriggerEndUpgradeMode, false);
        // The flag is read while the queue is built, so setting it later does not change the mode
        // already queued.
        if (HasFlag(names::HashedName(WV1PropMenuModeTutorial::kSeenFlag)))
            m_ModeQueue.push_back(std::make_unique<wvh::WVHPropMenuMode>(this));
        else
            m_ModeQueue.push_back(std::make_unique<WV1PropMenuModeTutorial>(this));
        // The day starts out of the prop menu's fade to black.
        cutscene(wvh::kTriggerEndPropMenuMode, true);
        m_ModeQueue.push_back(std::make_unique<WV1CheckTutorial>(this));
        m_ModeQueue.push_back(std::make_unique<wvh::WVHPlayMode>(this));
        cutscene(wvh::kTriggerLevelEnd, false);
        m_ModeQueue.push_back(std::make_unique<wvh::WVHEndLevelMode>(this));
    } else {
        cutscene(wvh::kTriggerLevelStart, false);
        m_ModeQueue.push_back(std::make_unique<WV1CheckStory>(this));
        m_ModeQueue.push_back(std::make_unique<wvh::WVHUpgradeMode>(this));
        cutscene(wvh::kTriggerEndUpgradeMode, false);
        m_ModeQueue.push_back(std::make_unique<WV1CheckStory>(this));
        m_ModeQueue.push_back(std::make_unique<wvh::WVHPropMenuMode>(this));
        cutscene(wvh::kTriggerEndPropMenuMode, true);
        m_ModeQueue.push_back(std::make_unique<WV1CheckStory>(this));
        m_ModeQueue.push_back(std::make_unique<wvh::WVHPlayMode>(this));
        cutscene(wvh::kTriggerLevelEnd, false);
        m_ModeQueue.push_back(std::make_unique<WV1CheckStory>(this));
        m_ModeQueue.push_back(std::make_unique<wvh::WVHEndLevelMode>(this));
        // The epilogue goes behind the end-of-level mode, so the last stage has 13 entries where
        // the other non-tutorial stages have 12.
        if (wvh::IsLastStage(this)) cutscene(wvh::kTriggerEpilogue, false);
    }
    // A raw pointer into the queue, which owns the modes. Both branches begin with a cutscene, so
    // front() is valid here; after DeleteModes the pointer has to be set anew.
    m_CurrentMode = m_ModeQueue.front().get();
}

// The finished last mode stays current: a level still ticked during the transition would
// come here again every frame.
void WV1Level::OnModeQueueFinished() {
    if (m_leaving) return;
    // Set before the transition starts, so a repeated call returns above instead of starting a
    // second one.
    m_leaving = true;
    const std::string next = wvh::IsLastStage(this) ? kCreditsState : wvh::WVHConfig::GetMapStateName();
    gameflow::GameFlowManager::Instance().StartTransition(kScreenTransition, next, "");
}

void WV1Level::SetAttention(const std::string& objectName) {
    wvh::WVHLevel::SetAttention(objectName);
    // The shift applies to one named object, and only while the arrow is shown. It works on the
    // position the arrow has after the base call, so it has to follow that call.
    if (objectName != kRaisedArrowObject || !IsAttentionShown()) return;
    math::Vec2 position = m_AttentionArrow.GetPosition();
    position.y -= kRaisedArrowOffset;
    m_AttentionArrow.SetPosition(position);
}

}  // namespace wv1
