/*
 * Answers for another prop: usability questions and clicks are passed on to the logic of a target
 * found by name. The target is looked up in Init and, while the reference is empty, again on each
 * question or click, so it may appear in the level later than this prop. IsUsable and OnClick
 * share one flag that stops a chain of props leading back here.
 */
#include "wvh/objects/prop/logics/wvh_prop_logic_defer.h"

#include <vector>

#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

WVHProp* WVHPropLogicDefer::GetTarget() const { return m_Target.GetAs<WVHProp>(); }

bool WVHPropLogicDefer::Init(const std::string& params) {
    WVHPropLogic::Init(params);
    m_TargetName = m_Params.ToString();
    m_Target.Reset();
    FindTarget();
    return true;
}

WVHProp* WVHPropLogicDefer::FindTarget() {
    if (WVHProp* target = GetTarget()) return target;
    WVHLevelBase* level = m_Owner->GetLevel();
    if (!level) return nullptr;
    std::vector<WVHProp*> props;
    level->FindPropsByName(names::HashedName(m_TargetName), props, false);
    if (!props.empty()) m_Target = props.front();
    return GetTarget();
}

bool WVHPropLogicDefer::IsUsable() {
    if (m_Asking) return false;
    WVHProp* target = FindTarget();
    WVHPropLogic* logic = target ? target->GetLogic() : nullptr;
    if (!logic) return false;
    // Two props deferring to each other show the need: A sets its flag and asks B, B asks A, and
    // that inner call returns false at once, which ends the chain.
    m_Asking = true;
    const bool usable = logic->IsUsable();
    m_Asking = false;
    return usable;
}

bool WVHPropLogicDefer::OnClick() {
    if (m_Asking) return false;
    WVHProp* target = FindTarget();
    if (!target || !target->GetLogic()) return false;
    m_Asking = true;
    target->OnClick({0.0f, 0.0f});
    m_Asking = false;
    return true;
}

}  // namespace wvh
