/*
 * Drives an actor from data: a script logic joins its script name and a suffix into a table key
 * and queues the action set found there on its owner, while a defer logic hands the actor's clicks
 * to a prop. Idle ticks, clicks, cutscene changes and named requests share one lookup and one way
 * of queueing. An owner with nothing current and nothing queued is what lets the start routine run
 * again. The pause flag holds back that restart and the clicks, but not cutscene routines or named
 * requests.
 */
#include "wvh/objects/actor/logics/wvh_actor_logic_script.h"

#include <vector>

#include "engine/core/log/logger.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

constexpr float kClickGlowSeconds = 0.3f;

}  // namespace

// ---- scripted_actor ---------------------------------------------------------------------

bool WVHActorLogicScript::Init(const std::string& params) {
    WVHActorLogic::Init(params);
    // FindRoutine builds its key from m_Script, so the name is stored before the check: params
    // "cat" looks up "cat_start".
    m_Script = params;
    m_OneShotDone = false;
    m_Paused = false;
    if (!FindRoutine("_start")) {
        LOG_BADDATA << "LogicScript " << m_Script << " has no _start script! (specified for actor "
                    << m_Owner->GetInfo().name.name << ")";
        return false;
    }
    return true;
}

const WVHLogicScriptInfo* WVHActorLogicScript::FindRoutine(const std::string& suffix) const {
    return WVHLogicScriptData::Instance().FindByName(m_Script + suffix);
}

void WVHActorLogicScript::Run(const WVHLogicScriptInfo& routine, const char* label) {
    m_Owner->AddActions(routine.actionSet, nullptr, label);
}

void WVHActorLogicScript::Tick(float) {
    if (m_Paused || m_Owner->GetCurrentAction() || !m_Owner->GetActionQueue().empty()) return;
    const WVHLevelBase* level = m_Owner->GetLevel();
    if (level && level->IsCutscenePlaying()) return;
    const WVHLogicScriptInfo* start = FindRoutine("_start");
    if (!start) return;
    // Nothing is queued at this point, but clearing also leads to OnActionsCleared, which drops a
    // leftover dialog bubble and asks for the idle animation.
    m_Owner->ClearActions();
    Run(*start, "wvh::WVHActorLogicScript::Tick");
}

void WVHActorLogicScript::OnClick() {
    if (m_Paused) return;
    static const char* const kLabel = "wvh::WVHActorLogicScript::OnClick";
    // The first click can queue both routines, the one-shot ahead of the plain one. The flag is
    // set only once a one-shot routine was found and run.
    if (!m_OneShotDone) {
        if (const WVHLogicScriptInfo* once = FindRoutine("_onclick_oneshot")) {
            m_Owner->Glow(1, kClickGlowSeconds);
            Run(*once, kLabel);
            m_OneShotDone = true;
        }
    }
    if (const WVHLogicScriptInfo* click = FindRoutine("_onclick")) {
        m_Owner->Glow(1, kClickGlowSeconds);
        Run(*click, kLabel);
    }
}

// Repeats the conditions of OnClick and must change with them. With only a one-shot routine the
// actor stops being clickable after its first click.
bool WVHActorLogicScript::IsClickable() {
    if (m_Paused) return false;
    return (!m_OneShotDone && FindRoutine("_onclick_oneshot")) || FindRoutine("_onclick");
}

void WVHActorLogicScript::DoAction(const std::string& name) {
    const WVHLogicScriptInfo* routine = FindRoutine("_" + name);
    if (!routine) {
        LogMissing("_" + name);
        return;
    }
    Run(*routine, "wvh::WVHActorLogicScript::DoAction");
}

void WVHActorLogicScript::LogMissing(const std::string& suffix) const {
    LOG_BADDATA << "LogicScript " << m_Script << " has no " << suffix << " script! (specified for actor "
                << m_Owner->GetInfo().name.name << ")";
}

void WVHActorLogicScript::OnStartCutscene() {
    // Clearing after Run would destroy the routine just queued.
    m_Owner->ClearActions();
    if (const WVHLogicScriptInfo* routine = FindRoutine("_onstartcutscene"))
        Run(*routine, "wvh::WVHActorLogicScript::OnStartCutscene");
}

void WVHActorLogicScript::OnEndCutscene() {
    m_Owner->ClearActions();
    if (const WVHLogicScriptInfo* routine = FindRoutine("_onendcutscene"))
        Run(*routine, "wvh::WVHActorLogicScript::OnEndCutscene");
}

// ---- defer ------------------------------------------------------------------------------

bool WVHActorLogicDefer::Init(const std::string& params) {
    WVHActorLogic::Init(params);
    m_PropName = params;
    m_Target.Reset();
    return true;
}

WVHProp* WVHActorLogicDefer::FindTarget() const {
    WVHLevelBase* level = m_Owner->GetLevel();
    if (!level) return nullptr;
    std::vector<WVHProp*> props;
    level->FindPropsByName(names::HashedName(m_PropName), props, false);
    return props.empty() ? nullptr : props.front();
}

void WVHActorLogicDefer::OnClick() {
    // A reference that reads as none is looked up again, so after the prop was deleted the next
    // click can find another of the same name.
    if (!m_Target) m_Target = FindTarget();
    WVHProp* prop = m_Target.GetAs<WVHProp>();
    if (prop && prop->GetLogic()) prop->OnClick({0.0f, 0.0f});
}

bool WVHActorLogicDefer::IsClickable() {
    // A prop found here is not stored, so until a click has found one, each query searches the
    // level.
    WVHProp* prop = m_Target ? m_Target.GetAs<WVHProp>() : FindTarget();
    WVHPropLogic* logic = prop ? prop->GetLogic() : nullptr;
    return logic && logic->IsUsable();
}

}  // namespace wvh
