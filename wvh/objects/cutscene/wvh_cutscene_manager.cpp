/*
 * Runs one cutscene at a time from a list of pending triggers. LoadTriggers fills that list for
 * the stage, PlayTrigger takes an entry out and hands its section to PlayCutscene, and Tick drives
 * the cutscene until it finishes and is freed. A trigger therefore fires at most once per load.
 * The current trigger outlives its cutscene, so its flags can still be read afterwards.
 */
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"

#include <algorithm>

#include "wvh/data/cutscene_tables.h"
#include "wvh/objects/cutscene/wvh_cutscene.h"
#include "wvh/objects/interfaces/wvh_level_base.h"

namespace wvh {

WVHCutsceneManager::WVHCutsceneManager() = default;

// Defined here because the header only forward-declares WVHCutscene, and unique_ptr needs the
// complete type to delete it.
WVHCutsceneManager::~WVHCutsceneManager() = default;

void WVHCutsceneManager::Tick(float dt) {
    if (!m_Cutscene) return;
    m_Cutscene->Tick(dt);
    if (!m_Cutscene->IsFinished()) return;
    // The flag must be read before the reset destroys the cutscene that holds it.
    m_Result = m_Cutscene->WasSkipped();
    m_Cutscene.reset();
}

void WVHCutsceneManager::RenderOverlay(const math::Vec2&, float) {
    if (m_Cutscene) m_Cutscene->Render();
}

bool WVHCutsceneManager::PlayTrigger(WVHLevelBase* level, const std::string& triggerName) {
    const int32_t hash = names::HashedNameKey(triggerName);
    const auto found = std::find_if(m_Pending.begin(), m_Pending.end(), [hash](const WVHCutsceneTriggerInfo* trigger) {
        return !trigger->logic.empty() && trigger->logic.front().name.hash == hash;
    });
    if (found == m_Pending.end()) return false;
    const WVHCutsceneTriggerInfo* trigger = *found;
    // Taken out before the goal check, so a refused ending is gone until the next LoadTriggers;
    // the pointer is copied first because erase invalidates the iterator.
    m_Pending.erase(found);
    m_CurrentTrigger = trigger;
    const names::HashedName& first = trigger->logic.front().name;
    const bool endOfLevel = first == names::HashedName("LevelEnd") || first == names::HashedName("Epilogue");
    // A null level counts as goal not reached.
    if (endOfLevel && !(level && level->IsGoalReached())) {
        m_CurrentTrigger = nullptr;
        return false;
    }
    PlayCutscene(level, names::HashedName(trigger->triggerCutscene));
    return true;
}

void WVHCutsceneManager::LoadTriggers(WVHLevelBase* level) {
    WVHCutsceneTriggerData& table = WVHCutsceneTriggerData::Instance();
    table.Load();
    m_CurrentTrigger = nullptr;
    m_Pending.clear();
    if (!level) return;
    const int32_t stage = names::HashedNameKey(level->GetStageName());
    table.ForEach([this, stage](const WVHCutsceneTriggerInfo& trigger) {
        if (trigger.level.hash == stage) m_Pending.push_back(&trigger);
    });
}

void WVHCutsceneManager::OnEndCSLine(WVHActor* actor) {
    if (m_Cutscene) m_Cutscene->OnEndCSLine(actor);
}

void WVHCutsceneManager::OnClick(const math::Vec2& point) {
    if (m_Cutscene) m_Cutscene->OnClick(point);
}

void WVHCutsceneManager::Continue() {
    if (m_Cutscene) m_Cutscene->Continue();
}

void WVHCutsceneManager::SetContinueVisible(bool visible) {
    if (m_Cutscene) m_Cutscene->SetContinueVisible(visible);
}

bool WVHCutsceneManager::GetParticipants(std::vector<WVHActor*>& out) const {
    if (!m_Cutscene) return false;
    out = m_Cutscene->GetParticipants();
    return true;
}

bool WVHCutsceneManager::ShouldResetActors() const { return m_CurrentTrigger && m_CurrentTrigger->shouldResetActors; }

bool WVHCutsceneManager::ShouldHideProps() const { return m_CurrentTrigger && m_CurrentTrigger->shouldHideProps; }

bool WVHCutsceneManager::PlayCutscene(WVHLevelBase* level, const names::HashedName& section) {
    m_Result = false;
    // Frees the old cutscene before the new one is constructed; assignment alone would build the
    // new one while the old still existed.
    m_Cutscene.reset();
    // Owned before Init: the cues of lines that end in their first frame reach it through
    // this manager while Init runs.
    m_Cutscene = std::make_unique<WVHCutscene>(level);
    if (m_Cutscene->Init(section)) return true;
    m_Cutscene.reset();
    return false;
}

}  // namespace wvh
