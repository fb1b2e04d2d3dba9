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

WVHEventManager::WVHEventManager(WVHLevelBase* level) : m_level(level) {}

WVHEventManager::~WVHEventManager() = default;

bool WVHEventManager::Init(const names::HashedName& eventName) {
    m_progressProps.clear();
    m_partsDone = 0;
    m_eventActions.clear();
    m_completionAction = nullptr;
    m_event = WVHEventData::Instance().FindByHash(eventName.hash);
    if (!m_event) return false;

    const WVHEventActionData& actions = WVHEventActionData::Instance();
    for (const names::HashedName& name : m_event->eventActions) {
        const WVHEventActionInfo* action = actions.FindByHash(name.hash);
        if (!action) {
            LOG_BADDATA << "Invalid event action: " << name.name;
            continue;
        }
        m_eventActions.push_back(action);
    }
    m_completionAction = actions.FindByHash(m_event->completionAction.hash);
    return true;
}

void WVHEventManager::OnEnterLevel() {
    WVHMinigameUIBase* popup = GetPopup();
    if (!m_event) {
        if (popup) popup->Hide();
        return;
    }
    if (m_level && !m_event->eventPropMapFile.empty() && !m_level->LoadPropDiff(m_event->eventPropMapFile))
        LOG_ERROR << "Failed to load event map " << m_event->eventPropMapFile;
    if (popup) {
        popup->SetEvent(m_event);
        popup->ResetProgress();
        popup->Show();
    }
    FireLevelStartAction();
    FindProgressProps();
}

void WVHEventManager::Tick(float percent) {
    if (!m_event || IsComplete() || percent == 0.0f) return;
    for (size_t i = 0; i < m_progressProps.size(); ++i) {
        WVHPropLogic* logic = m_progressProps[i]->GetLogic();
        if (logic) SetPartProgress(static_cast<int32_t>(i), static_cast<float>(logic->GetProgress()) / 100.0f);
    }
    // TriggerAction may make actors, never event actions: the list stays as it is.
    for (const WVHEventActionInfo* action : m_eventActions) {
        if (!ConditionsHold(*action)) continue;
        if (FiresAtPercent(*action, percent)) TriggerAction(*action);
    }
}

void WVHEventManager::Advance() {
    if (!m_event || m_partsDone >= m_event->goalParts) return;
    ++m_partsDone;
    // Parts without a prop of their own are marked as the game reports them.
    if (static_cast<int32_t>(m_progressProps.size()) < m_partsDone) SetPartProgress(m_partsDone - 1, 1.0f);
    if (m_level) m_level->AddScore(m_event->partialScoreValue, true);
    if (m_partsDone == m_event->goalParts)
        Complete();
    else
        audio::AudioManager::Instance().PlaySound("EventItemCompleted", false);
}

void WVHEventManager::OnLeaveLevel() {
    m_progressProps.clear();
    if (WVHMinigameUIBase* popup = GetPopup()) popup->Hide();
}

bool WVHEventManager::IsComplete() const { return m_event && m_partsDone >= m_event->goalParts; }

void WVHEventManager::TriggerAction(const WVHEventActionInfo& action) {
    if (!m_level) return;
    for (const WVHEventActionStep& step : action.steps) {
        WVHActor* actor = m_level->FindActor(step.actor, true);
        if (!actor) continue;
        actor->ClearActions();
        actor->AddActions(step.actions.ToString(), nullptr, "wvh::WVHEventManager::TriggerAction");
    }
}

// ---- Helpers ---------------------------------------------------------------------------------

WVHMinigameUIBase* WVHEventManager::GetPopup() const {
    WVHGameUIBase* hud = m_level ? m_level->GetHUD() : nullptr;
    return hud ? hud->GetEventPopup() : nullptr;
}

void WVHEventManager::FireLevelStartAction() {
    const auto first = std::find_if(m_eventActions.begin(), m_eventActions.end(),
                                    [](const WVHEventActionInfo* a) { return a->trigger.name == LevelStartTrigger(); });
    if (first == m_eventActions.end()) return;
    const WVHEventActionInfo* action = *first;
    m_eventActions.erase(first);
    TriggerAction(*action);
}

void WVHEventManager::FindProgressProps() {
    m_progressProps.clear();
    if (!m_level) return;
    std::vector<WVHProp*> found;
    for (const names::HashedName& name : m_event->progressProps) {
        found.clear();
        m_level->FindPropsByName(name, found, false);
        for (WVHProp* prop : found) {
            if (std::find(m_progressProps.begin(), m_progressProps.end(), prop) != m_progressProps.end()) continue;
            m_progressProps.push_back(prop);
            break;
        }
    }
}

bool WVHEventManager::ConditionsHold(const WVHEventActionInfo& action) const {
    if (!m_level) return action.conditions.empty();
    for (const names::KeyedName& condition : action.conditions) {
        if (!m_level->EvaluateBinaryCondition(condition)) return false;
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
    if (popup && part >= 0 && part < m_event->goalParts) popup->SetPartProgress(part, value);
}

void WVHEventManager::Complete() {
    for (size_t i = 0; i < m_progressProps.size(); ++i) SetPartProgress(static_cast<int32_t>(i), 1.0f);
    if (m_level) m_level->AddScore(m_event->completionScoreValue, true);
    if (m_completionAction) TriggerAction(*m_completionAction);
    audio::AudioManager::Instance().PlaySound("EventCompleted", false);
    if (WVHProfile* profile = WVHSaveData::Instance().GetCurrentProfile()) profile->SetComplete(m_event->name.name);
}

}  // namespace wvh
