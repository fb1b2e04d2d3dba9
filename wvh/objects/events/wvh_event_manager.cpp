/*
 * Runs a stage's side event by linking table data, the level's props and actors, and the HUD
 * popup. Init resolves the event and its actions, and OnEnterLevel then loads the props, opens the
 * popup and finds the props to watch. During play two paths run side by side: Tick copies prop
 * progress to the popup and fires timed actions, while Advance alone counts parts and leads to
 * Complete. The position of a prop in m_ProgressProps is also its part number in the popup.
 */
#include "wvh/objects/events/wvh_event_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/manager/audio_manager.h"
#include "engine/core/log/logger.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

const names::HashedName& LevelStartTrigger() {
    static const names::HashedName name("levelstart");
    return name;
}

const names::HashedName& PercentTrigger() {
    static const names::HashedName name("time_multiple_of_percent");
    return name;
}

}  // namespace

WVHEventManager::WVHEventManager(WVHLevelBase* level) : m_Level(level) {}

WVHEventManager::~WVHEventManager() = default;

bool WVHEventManager::Init(const names::HashedName& eventName) {
    m_ProgressProps.clear();
    m_PartsDone = 0;
    m_EventActions.clear();
    m_CompletionAction = nullptr;
    // All state of the previous event is cleared above, so a failed lookup leaves no old actions
    // or props behind.
    m_Event = WVHEventData::Instance().FindByHash(eventName.hash);
    if (!m_Event) return false;

    const WVHEventActionData& actions = WVHEventActionData::Instance();
    for (const names::HashedName& name : m_Event->eventActions) {
        const WVHEventActionInfo* action = actions.FindByHash(name.hash);
        if (!action) {
            LOG_BADDATA << "Invalid event action: " << name.name;
            continue;
        }
        m_EventActions.push_back(action);
    }
    // May be null when the table has no such action; Complete tests for that.
    m_CompletionAction = actions.FindByHash(m_Event->completionAction.hash);
    return true;
}

void WVHEventManager::OnEnterLevel() {
    WVHMinigameUIBase* popup = GetPopup();
    if (!m_Event) {
        if (popup) popup->Hide();
        return;
    }
    // Loaded before the progress props are searched for at the end, so that props brought by the
    // map can be found. A failed load is logged and the event goes on.
    if (m_Level && !m_Event->eventPropMapFile.empty() && !m_Level->LoadPropDiff(m_Event->eventPropMapFile))
        LOG_ERROR << "Failed to load event map " << m_Event->eventPropMapFile;
    if (popup) {
        popup->SetEvent(m_Event);
        popup->ResetProgress();
        popup->Show();
    }
    FireLevelStartAction();
    FindProgressProps();
}

void WVHEventManager::Tick(float percent) {
    // Zero has to be left out: its remainder is 0 for every non-zero step, so each timed action
    // whose conditions hold would fire at once.
    if (!m_Event || IsComplete() || percent == 0.0f) return;
    for (size_t i = 0; i < m_ProgressProps.size(); ++i) {
        WVHPropLogic* logic = m_ProgressProps[i]->GetLogic();
        // The logic reports percent and the popup takes a fraction: 50 becomes 0.5.
        if (logic) SetPartProgress(static_cast<int32_t>(i), static_cast<float>(logic->GetProgress()) / 100.0f);
    }
    // TriggerAction may make actors, never event actions: the list stays as it is.
    for (const WVHEventActionInfo* action : m_EventActions) {
        if (!ConditionsHold(*action)) continue;
        if (FiresAtPercent(*action, percent)) TriggerAction(*action);
    }
}

void WVHEventManager::Advance() {
    // The guard stops the count at goalParts, so the equality test below is met by one call only
    // and Complete runs once per Init.
    if (!m_Event || m_PartsDone >= m_Event->goalParts) return;
    ++m_PartsDone;
    // Parts without a prop of their own are marked as the game reports them.
    if (static_cast<int32_t>(m_ProgressProps.size()) < m_PartsDone) SetPartProgress(m_PartsDone - 1, 1.0f);
    if (m_Level) m_Level->AddScore(m_Event->partialScoreValue, true);
    if (m_PartsDone == m_Event->goalParts)
        Complete();
    else
        audio::AudioManager::Instance().PlaySound("EventItemCompleted", false);
}

void WVHEventManager::OnLeaveLevel() {
    m_ProgressProps.clear();
    if (WVHMinigameUIBase* popup = GetPopup()) popup->Hide();
}

bool WVHEventManager::IsComplete() const { return m_Event && m_PartsDone >= m_Event->goalParts; }

void WVHEventManager::TriggerAction(const WVHEventActionInfo& action) {
    if (!m_Level) return;
    for (const WVHEventActionStep& step : action.steps) {
        WVHActor* actor = m_Level->FindActor(step.actor, true);
        if (!actor) continue;
        // The old queue is dropped first, so the step's actions start without waiting for what the
        // actor was doing.
        actor->ClearActions();
        actor->AddActions(step.actions.ToString(), nullptr, "wvh::WVHEventManager::TriggerAction");
    }
}

// ---- Helpers ---------------------------------------------------------------------------------

WVHMinigameUIBase* WVHEventManager::GetPopup() const {
    WVHGameUIBase* hud = m_Level ? m_Level->GetHUD() : nullptr;
    return hud ? hud->GetEventPopup() : nullptr;
}

void WVHEventManager::FireLevelStartAction() {
    const auto first = std::find_if(m_EventActions.begin(), m_EventActions.end(),
                                    [](const WVHEventActionInfo* a) { return a->trigger.name == LevelStartTrigger(); });
    if (first == m_EventActions.end()) return;
    // The pointer is copied out before erase, which invalidates the iterator. Only the list entry
    // goes; the action itself belongs to the table.
    const WVHEventActionInfo* action = *first;
    m_EventActions.erase(first);
    TriggerAction(*action);
}

void WVHEventManager::FindProgressProps() {
    m_ProgressProps.clear();
    if (!m_Level) return;
    std::vector<WVHProp*> found;
    for (const names::HashedName& name : m_Event->progressProps) {
        found.clear();
        m_Level->FindPropsByName(name, found, false);
        for (WVHProp* prop : found) {
            // A prop already taken is skipped, so a name listed twice gets two different props. A
            // name with no free prop adds nothing, and later props move down one part.
            if (std::find(m_ProgressProps.begin(), m_ProgressProps.end(), prop) != m_ProgressProps.end()) continue;
            m_ProgressProps.push_back(prop);
            break;
        }
    }
}

bool WVHEventManager::ConditionsHold(const WVHEventActionInfo& action) const {
    // Without a level no condition can be tested, so only an action with no conditions passes.
    if (!m_Level) return action.conditions.empty();
    for (const names::KeyedName& condition : action.conditions) {
        if (!m_Level->EvaluateBinaryCondition(condition)) return false;
    }
    return true;
}

bool WVHEventManager::FiresAtPercent(const WVHEventActionInfo& action, float percent) {
    if (action.trigger.name != PercentTrigger()) return false;
    // A step of 0 gives a NaN remainder and never fires.
    const double step = std::atof(action.trigger.key.c_str());
    return std::fmod(static_cast<double>(percent), step) == 0.0;
}

void WVHEventManager::SetPartProgress(int32_t part, float value) {
    WVHMinigameUIBase* popup = GetPopup();
    // Reads m_Event unchecked: the callers have made sure there is an event.
    if (popup && part >= 0 && part < m_Event->goalParts) popup->SetPartProgress(part, value);
}

void WVHEventManager::Complete() {
    // Tick does nothing once the event is complete, so the props' marks are filled here or they
    // would stay at their last value.
    for (size_t i = 0; i < m_ProgressProps.size(); ++i) SetPartProgress(static_cast<int32_t>(i), 1.0f);
    if (m_Level) m_Level->AddScore(m_Event->completionScoreValue, true);
    if (m_CompletionAction) TriggerAction(*m_CompletionAction);
    audio::AudioManager::Instance().PlaySound("EventCompleted", false);
    // Without a current profile the completion is not recorded, though the points and the action
    // have already been given.
    if (WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile()) profile->SetComplete(m_Event->name.name);
}

}  // namespace wvh
