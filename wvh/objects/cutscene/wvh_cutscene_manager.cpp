#include "wvh/objects/cutscene/wvh_cutscene_manager.h"

#include <algorithm>

#include "wvh/data/cutscene_tables.h"
#include "wvh/objects/cutscene/wvh_cutscene.h"
#include "wvh/objects/interfaces/wvh_level_base.h"

namespace wvh {

WVHCutsceneManager::WVHCutsceneManager() = default;

WVHCutsceneManager::~WVHCutsceneManager() = default;

void WVHCutsceneManager::Tick(float dt) {
    if (!m_cutscene) return;
    m_cutscene->Tick(dt);
    if (!m_cutscene->IsFinished()) return;
    m_result = m_cutscene->WasSkipped();
    m_cutscene.reset();
}

void WVHCutsceneManager::RenderOverlay(const math::Vec2&, float) {
    if (m_cutscene) m_cutscene->Render();
}

bool WVHCutsceneManager::PlayTrigger(WVHLevelBase* level, const std::string& triggerName) {
    const int32_t hash = names::HashedNameKey(triggerName);
    const auto found = std::find_if(m_pending.begin(), m_pending.end(), [hash](const WVHCutsceneTriggerInfo* trigger) {
        return !trigger->logic.empty() && trigger->logic.front().name.hash == hash;
    });
    if (found == m_pending.end()) return false;
    const WVHCutsceneTriggerInfo* trigger = *found;
    m_pending.erase(found);
    m_currentTrigger = trigger;
    const names::HashedName& first = trigger->logic.front().name;
    const bool endOfLevel = first == names::HashedName("LevelEnd") || first == names::HashedName("Epilogue");
    if (endOfLevel && !(level && level->IsGoalReached())) {
        m_currentTrigger = nullptr;
        return false;
    }
    PlayCutscene(level, names::HashedName(trigger->triggerCutscene));
    return true;
}

void WVHCutsceneManager::LoadTriggers(WVHLevelBase* level) {
    WVHCutsceneTriggerData& table = WVHCutsceneTriggerData::Instance();
    table.Load();
    m_currentTrigger = nullptr;
    m_pending.clear();
    if (!level) return;
    const int32_t stage = names::HashedNameKey(level->GetStageName());
    table.ForEach([this, stage](const WVHCutsceneTriggerInfo& trigger) {
        if (trigger.level.hash == stage) m_pending.push_back(&trigger);
    });
}

void WVHCutsceneManager::OnEndCSLine(WVHActor* actor) {
    if (m_cutscene) m_cutscene->OnEndCSLine(actor);
}

void WVHCutsceneManager::OnClick(const math::Vec2& point) {
    if (m_cutscene) m_cutscene->OnClick(point);
}

void WVHCutsceneManager::Continue() {
    if (m_cutscene) m_cutscene->Continue();
}

void WVHCutsceneManager::SetContinueVisible(bool visible) {
    if (m_cutscene) m_cutscene->SetContinueVisible(visible);
}

bool WVHCutsceneManager::GetParticipants(std::vector<WVHActor*>& out) const {
    if (!m_cutscene) return false;
    out = m_cutscene->GetParticipants();
    return true;
}

bool WVHCutsceneManager::ShouldResetActors() const { return m_currentTrigger && m_currentTrigger->shouldResetActors; }

bool WVHCutsceneManager::ShouldHideProps() const { return m_currentTrigger && m_currentTrigger->shouldHideProps; }

bool WVHCutsceneManager::PlayCutscene(WVHLevelBase* level, const names::HashedName& section) {
    m_result = false;
    m_cutscene.reset();
    // Owned before Init: the cues of lines that end in their first frame reach it through
    // this manager while Init runs.
    m_cutscene = std::make_unique<WVHCutscene>(level);
    if (m_cutscene->Init(section)) return true;
    m_cutscene.reset();
    return false;
}

}  // namespace wvh
