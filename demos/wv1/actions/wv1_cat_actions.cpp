/*
 * Lets a customer group react to the cat and lets the cat's logic regain its patience. The apply
 * action goes from the issuing prop to the group using it, compares the group's likes and dislikes
 * with the cat's group name, and then works through the seated members before it changes the
 * group's patience and the cat's count. The cat's logic is reached through the
 * WV1CatInfluenceTarget interface, so these actions need not know its class.
 */
#include "demos/wv1/actions/wv1_cat_actions.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/names/name_hash.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/objects/actor/logics/wvh_actor_logic.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wv1 {
namespace {

// A table in one of these states is not served normally: its guests do not look up.
bool TableIgnoresCat(const wvh::WVHProp* table) {
    // No table counts as a normal one, so the members are still animated.
    if (!table) return false;
    const std::string& state = table->GetStateName().name;
    return state.find("failed") != std::string::npos || state.find("teaching") != std::string::npos;
}

// The members sitting on one of the seats of the group's table.
std::vector<wvh::WVHActor*> SeatedMembers(const wvh::WVHCustomerGroupBase& group) {
    std::vector<wvh::WVHActor*> seated;
    const wvh::WVHTableGroup* table = group.GetTable();
    if (!table) return seated;
    for (const wvh::WVHCustomerGroupBase::Member& member : group.GetMembers()) {
        if (!member.actor) continue;
        for (const wvh::WVHProp* seat : table->m_Seats) {
            // Sitting means sharing a seat's tile; the break keeps a member from being listed
            // twice when two seats match.
            if (seat && seat->GetTileX() == member.actor->GetTileX() && seat->GetTileY() == member.actor->GetTileY()) {
                seated.push_back(member.actor);
                break;
            }
        }
    }
    return seated;
}

}  // namespace

WV1CatInfluenceTarget* WV1CatInfluenceTarget::Find(const wvh::WVHActor* actor) {
    if (!actor) return nullptr;
    // This casts sideways from the logic to the interface, so a logic found under the keyword that
    // does not implement it gives null, as does a missing one.
    return dynamic_cast<WV1CatInfluenceTarget*>(actor->FindLogic(names::HashedName(kLogicKeyword)));
}

bool WV1ApplyCatInfluence::OnStart() {
    SetDone(true);
    wvh::WVHLevelBase* level = GetOwner()->GetLevel();
    wvh::WVHControllerBase* controller = level ? level->GetController() : nullptr;
    wvh::WVHCustomerGroupBase* group = controller ? controller->FindGroupUsingProp(GetProp()) : nullptr;
    if (!group) return false;

    // Only the framework's groups know what they like.
    const auto* typed = dynamic_cast<const wvh::WVHCustomerGroup*>(group);
    const names::HashedName cat(kCatGroup);
    const bool likes = typed && typed->GetInfo().likes.Contains(cat);
    // Liking wins: a group with the cat in both lists is only charmed.
    const bool dislikes = !likes && typed && typed->GetInfo().dislikes.Contains(cat);
    if (!m_apply || (!likes && !dislikes)) return true;

    wvh::WVHProp* table = group->GetTable() ? group->GetTable()->m_Table : nullptr;
    const bool animate = !TableIgnoresCat(table);
    const std::vector<wvh::WVHActor*> seated = SeatedMembers(*group);
    for (wvh::WVHActor* member : seated) {
        // Members without a current action are left alone, and a failed or teaching table holds
        // back only the animation, not the tip or the patience.
        if (animate && member->GetCurrentAction()) {
            std::unique_ptr<wvh::WVHAction> reaction = wvh::WVHAction::CreateFromName(
                "loop_anim", member, likes ? kCharmedAnimation : kAnnoyedAnimation, table);
            if (reaction) member->InterruptWith(std::move(reaction));
        }
        if (dislikes) level->TriggerTipPopup(kDislikeTip, true, nullptr, nullptr, nullptr, GetOwner());
    }
    if (seated.empty()) return true;

    // Patience and the cat's count change once per group, however many members sit; with nobody
    // seated neither changes.
    group->AddPatience(likes ? 1 : -1);
    if (WV1CatInfluenceTarget* logic = WV1CatInfluenceTarget::Find(level->FindActorInGroup(cat))) {
        if (likes)
            logic->AddCharmed();
        else
            logic->AddAnnoyed();
    }
    return true;
}

bool WV1ResetCatPatience::OnStart() {
    SetDone(true);
    if (WV1CatInfluenceTarget* logic = WV1CatInfluenceTarget::Find(GetOwner())) logic->RefillPatience();
    return true;
}

}  // namespace wv1
