/*
 * Points the rest of an action set at another prop, chosen by name. Both actions look up
 * candidates in the owner's level, pick one at random and pass it to Redirect, which gives it to
 * the later members and restarts them. "set" first tries the names "table" and "seat" and resolves
 * aliases, while "set_random" draws one name from a list. When no prop is found they return false,
 * which drops the rest of the set.
 */
#include "wvh/objects/actions/wvh_conditional_set.h"

#include <cstdlib>

#include "engine/core/log/logger.h"
#include "engine/core/names/hashed_lists.h"
#include "wvh/objects/actions/wvh_conditional.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {
namespace {

WVHActionParam PropParam(bool optional) { return MakeActionParam("Prop to reference", "prop", optional); }

WVHProp* PickAtRandom(const std::vector<WVHProp*>& props) {
    // The list must not be empty, or the remainder would divide by zero; both callers test for
    // that. A draw of 7 among 3 props takes index 1.
    return props[static_cast<size_t>(std::rand()) % props.size()];
}

}  // namespace

void WVHSetRef::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(PropParam(false));
}

bool WVHSetRef::OnStart() {
    const std::string& name = GetParamText();
    if (name.empty()) {
        LOG_BADDATA << "Need a param for set[x]";
        SetDone(true);
        return false;
    }
    // Null means an ordinary name or a table or seat that was not found. In the second case the
    // word itself goes through the lookup below.
    if (WVHProp* special = FindSpecialProp(name)) {
        Redirect(special);
        return true;
    }
    WVHControllerBase* controller = GetOwnerController(*this);
    // The alias is resolved before the prop name. The name as written is kept for the search by
    // logic.
    const std::string kind = controller ? controller->ResolvePropName(controller->ResolvePropAlias(name)) : name;
    const std::vector<WVHProp*> props = FindCandidates(kind, name);
    if (props.empty()) {
        LOG_BADDATA << "No props matching name or class " << name << " for set[]";
        SetDone(true);
        return false;
    }
    Redirect(PickAtRandom(props));
    return true;
}

WVHProp* WVHSetRef::FindSpecialProp(const std::string& name) const {
    static const names::HashedName table("table");
    static const names::HashedName seat("seat");
    const names::HashedName special(name);
    if (special != table && special != seat) return nullptr;
    WVHControllerBase* controller = GetOwnerController(*this);
    if (!controller) return nullptr;
    const bool customer = GetOwner()->IsCustomer();
    if (special == table) {
        // A customer means the table of its own group; any other actor means the table of the
        // group using the issuing prop.
        const WVHCustomerGroupBase* group =
            customer ? controller->FindGroupOfActor(GetOwner()) : controller->FindGroupUsingProp(GetProp());
        return group && group->GetTable() ? group->GetTable()->m_Table : nullptr;
    }
    // Only a customer has a seat of its own to find.
    if (!customer) return nullptr;
    const WVHCustomerGroupBase* group = controller->FindGroupOfActor(GetOwner());
    if (!group) return nullptr;
    for (const WVHCustomerGroupBase::Member& member : group->GetMembers())
        if (member.actor == GetOwner()) return member.seat;
    return nullptr;
}

std::vector<WVHProp*> WVHSetRef::FindCandidates(const std::string& kind, const std::string& logic) const {
    std::vector<WVHProp*> props;
    WVHLevelBase* level = GetOwner()->GetLevel();
    if (!level) return props;
    level->FindPropsByName(names::HashedName(kind), props, true);
    // Logic names count only when no prop has the kind's name, so the two kinds of match are never
    // mixed.
    if (props.empty()) level->FindPropsByLogic(names::HashedName(logic), props);
    return props;
}

void WVHSetRef::Redirect(WVHProp* prop) {
    // Starts behind this action, so earlier members keep their prop. The prop is set before
    // Restart because a restarted conditional builds its outcomes for the prop it then has.
    for (WVHAction* member = GetNextInSet(); member; member = member->GetNextInSet()) {
        member->SetProp(prop);
        member->Restart();
    }
    SetProp(prop);
    SetDone(true);
}

void WVHSetRefRandom::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(PropParam(false));
    // Four names are described, but OnStart draws from as many as the list holds.
    for (int i = 0; i < 3; ++i) m_Params.push_back(PropParam(true));
}

bool WVHSetRefRandom::OnStart() {
    if (GetParamText().empty()) {
        LOG_BADDATA << "Need at least one param for set_random[x]";
        SetDone(true);
        return false;
    }
    names::HashedNameList names;
    names.Parse(GetParamText());
    if (names.empty()) {
        // Only separators: no name to draw from.
        LOG_BADDATA << "Need at least one param for set_random[x]";
        SetDone(true);
        return false;
    }
    // The name is drawn first and the prop second, so chances are even per name, not per prop:
    // with one prop for a and three for b, a's prop comes up about half the time and each of b's
    // about one time in six. If the drawn name has no props, no other name is tried.
    const std::string& name = names[static_cast<size_t>(std::rand()) % names.size()].name;
    // The name serves as both kind and logic, without aliases; "table" and "seat" have no special
    // meaning here.
    const std::vector<WVHProp*> props = FindCandidates(name, name);
    if (props.empty()) {
        LOG_BADDATA << "No props matching name or class " << name << " for set_random[]";
        SetDone(true);
        return false;
    }
    Redirect(PickAtRandom(props));
    return true;
}

}  // namespace wvh
