#pragma once
// The framework's two actor logics.
//
// "scripted_actor[script]" (WVHActorLogicScript) runs routines of the LogicScript table: the
// entry named script + "_" + suffix, its ActionSet added to the actor. "_start" must exist and
// runs again whenever the actor falls idle outside cutscenes; "_onclick_oneshot" (first click
// only) and "_onclick" answer clicks with a short glow; "_onstartcutscene" and
// "_onendcutscene" run after the actor's actions were cleared; "do" actions run others.
//
// "defer[prop name]" (WVHActorLogicDefer) passes the actor's clicks to the first prop of that
// name, when that prop has a logic.

#include <string>

#include "wvh/objects/actor/logics/wvh_actor_logic.h"
#include "wvh/objects/wvh_obj_ref.h"

namespace wvh {

struct WVHLogicScriptInfo;

class WVHActorLogicScript : public WVHActorLogic {
public:
    using WVHActorLogic::WVHActorLogic;

    // Refused (BADDATA) when the script has no "_start" routine.
    bool Init(const std::string& params) override;
    void Tick(float dt) override;
    void OnClick() override;
    bool IsClickable() override;
    void OnStartCutscene() override;
    void OnEndCutscene() override;
    void Pause() override { m_Paused = true; }
    void Resume() override { m_Paused = false; }

    // Runs the routine "_" + name; logs BADDATA when the script has none.
    void DoAction(const std::string& name);

    const std::string& GetScriptName() const { return m_Script; }

private:
    const WVHLogicScriptInfo* FindRoutine(const std::string& suffix) const;
    void Run(const WVHLogicScriptInfo& routine, const char* label);
    void LogMissing(const std::string& suffix) const;

    std::string m_Script;
    bool m_OneShotDone = false;
    bool m_Paused = false;
};

class WVHActorLogicDefer : public WVHActorLogic {
public:
    using WVHActorLogic::WVHActorLogic;

    // Stores the prop name; true.
    bool Init(const std::string& params) override;
    void OnClick() override;
    // Whether the prop's logic answers IsUsable; false without such a prop.
    bool IsClickable() override;

private:
    WVHProp* FindTarget() const;

    std::string m_PropName;
    WVHObjRef m_Target;  // found on the first click; reads as none once the level deleted it
};

}  // namespace wvh
