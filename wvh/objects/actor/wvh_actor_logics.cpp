// The actor's logics: made from its record at Init, told of clicks, cutscenes, walks and
// the end of actions, and offered walk targets.
#include "engine/core/names/hashed_lists.h"
#include "wvh/objects/actor/logics/wvh_actor_logic.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wvh {

void WVHActor::CreateLogics() {
    m_Logics.clear();
    if (m_Level && m_Level->IsEditing()) return;
    for (const names::KeyedName& entry : m_Info.logic) {
        if (entry.name.IsEmpty()) continue;
        if (std::unique_ptr<WVHActorLogic> logic = WVHActorLogic::CreateFromName(entry.name.name, this, entry.key))
            m_Logics.push_back(std::move(logic));
    }
}

WVHActorLogic* WVHActor::FindLogic(const names::HashedName& keyword) const {
    for (const auto& logic : m_Logics)
        if (logic->GetNameKey() == keyword) return logic.get();
    return nullptr;
}

void WVHActor::PauseLogics() {
    for (const auto& logic : m_Logics) logic->Pause();
}

void WVHActor::ResumeLogics() {
    for (const auto& logic : m_Logics) logic->Resume();
}

void WVHActor::SendToLogics(WVHProp* prop, int32_t& x, int32_t& y) {
    for (const auto& logic : m_Logics)
        if (logic->AdjustWalkTarget(prop, x, y)) return;
}

}  // namespace wvh
