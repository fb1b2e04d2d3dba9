/*
 * Runs keyword actions that do all their work when started: each OnStart here marks itself done,
 * so none waits for a later tick. The bubble actions build a WVHBubble on the owner's level, fill
 * it, and then move it to the actor or its customer group. The others change an object in a prop's
 * animation, or an actor's state and script. RegisterWV1Actions ties these classes, the cat's
 * actions and the dialog to their keywords through the registrar it is given.
 */
#include "demos/wv1/actions/wv1_actions.h"

#include <memory>
#include <vector>

#include "demos/wv1/actions/wv1_cat_actions.h"
#include "demos/wv1/actions/wv1_dialog.h"
#include "engine/core/log/logger.h"
#include "engine/core/names/hashed_lists.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/customers/wvh_bubble.h"
#include "wvh/objects/actor/logics/wvh_actor_logic_script.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wv1 {
namespace {

// The tutorial bubbles start with full hearts and a long wait to the next one.
constexpr int32_t kTutorialHearts = 5;
constexpr float kTutorialHeartSeconds = 50.0f;
// The order bubble's variant that shows a customer's head, with its coin icon.
constexpr const char* kHeadVariant = "head";
constexpr const char* kCoinIcon = "coin1";
constexpr const char* kPromptEmote = "emote_prompt";

}  // namespace

// ---- WV1TutorialCashEmote ----------------------------------------------------------------

bool WV1TutorialCashEmote::OnStart() {
    auto bubble = std::make_unique<wvh::WVHBubble>(GetOwner()->GetLevel());
    bubble->SetPayment(false, false);
    bubble->SetHearts(kTutorialHearts, kTutorialHeartSeconds);
    // The bubble is moved away here, so everything about it has to be set before this call.
    GetOwner()->SetBubble(std::move(bubble));
    SetDone(true);
    return true;
}

// ---- WV1TutorialRequestItem --------------------------------------------------------------

void WV1TutorialRequestItem::DescribeParams() {
    m_Params.clear();
    // Only the first slot (i = 0) is required, which matches OnStart: it refuses an empty list but
    // accepts a single name.
    for (int i = 0; i < 4; ++i) m_Params.push_back(wvh::MakeActionParam("Item to request", "item", i > 0));
}

bool WV1TutorialRequestItem::OnStart() {
    names::HashedNameList names;
    names.Parse(GetParamText());
    if (names.empty()) {
        LOG_BADDATA << "tutorial_customer_request requires at least 1 parameter (Item to show)";
        SetDone(true);
        return false;
    }
    const wvh::WVHControllerBase* controller = GetOwner()->GetLevel() ? GetOwner()->GetLevel()->GetController() : nullptr;
    // One teaching name switches the whole bubble, wherever it stands in the list: the flag is
    // never cleared in the loop, and the variant and coin are chosen after it.
    bool teaching = false;
    std::vector<std::string> sprites;
    for (const names::HashedName& entry : names) {
        std::string name = entry.name;
        // A teaching name skips the replacement and is looked up as written; without a level or
        // controller, so are the others.
        if (name.find("teach") != std::string::npos)
            teaching = true;
        else if (controller)
            name = controller->GetReplacementOrderItem(name);
        // A name missing from the item table is logged and left out, so three names with one
        // unknown still give two sprites.
        if (const wvh::WVHItemInfo* item = wvh::WVHItemData::Instance().FindByName(name))
            sprites.push_back(item->sprite);
        else
            LOG_BADDATA << "tutorial_customer_request specifies invalid item: " << name;
    }
    auto bubble = std::make_unique<wvh::WVHBubble>(GetOwner()->GetLevel());
    bubble->SetItems(sprites, false, teaching ? kHeadVariant : "");
    bubble->SetNodeVisible(kCoinIcon, teaching);
    bubble->SetHearts(kTutorialHearts, kTutorialHeartSeconds);
    GetOwner()->SetBubble(std::move(bubble));
    SetDone(true);
    return true;
}

// ---- WV1TutorialAttachPropItem -----------------------------------------------------------

void WV1TutorialAttachPropItem::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(wvh::MakeActionParam("Prop to attach", "prop", false));
}

bool WV1TutorialAttachPropItem::OnStart() {
    if (wvh::WVHProp* prop = GetProp()) {
        // The object is found by the hash of the configured placement id in the prop's own
        // animation. With no issuing prop or no such object nothing changes, and the action still
        // finishes.
        const names::HashedName& placement = wvh::WVHConfig::GetItemPlacementId();
        if (bones::VAnimInstance::ObjectData* spot = prop->GetAnimation().FindObject(placement.hash)) {
            spot->SetOverrideImage(GetParamText());
            spot->SetVisible(!GetParamText().empty());
        }
    }
    SetDone(true);
    return true;
}

// ---- WV1EmoteHelp ------------------------------------------------------------------------

bool WV1EmoteHelp::OnStart() {
    SetDone(true);
    wvh::WVHLevelBase* level = GetOwner()->GetLevel();
    if (!level) return true;
    auto bubble = std::make_unique<wvh::WVHBubble>(level);
    if (wvh::WVHActor* teacher = level->FindActorInGroup(names::HashedName("teacher"))) {
        const wvh::WVHActorInfo* record = wvh::WVHActorData::Instance().FindByName(teacher->GetDataName());
        const std::string skinPost = record ? record->skinPost : std::string();
        if (const wvh::WVHBoneRigInfo* rig = wvh::WVHBoneRigData::Instance().FindByHash(teacher->GetInfo().boneRig.hash)) {
            // This one teacher's head is drawn on the first rig, whatever rig she walks with.
            const bool firstRigHead = names::HashedName(teacher->GetDataName()) == names::HashedName("gretaserve");
            // With a headAnim of "rig2" and a skinPost of "_a" the picture is
            // "rig2_front_head1_a"; for the teacher singled out above it is "rig1_front_head1_a".
            // Without an actor record the suffix is empty.
            const std::string picture = (firstRigHead ? std::string("rig1") : rig->headAnim) + "_front_head1" + skinPost;
            bubble->SetItems({picture}, true, kHeadVariant);
            bubble->SetNodeVisible(kCoinIcon, true);
        }
    } else {
        bubble->SetEmote(kPromptEmote, -1, false, true);
    }
    wvh::WVHControllerBase* controller = level->GetController();
    wvh::WVHCustomerGroupBase* group = controller ? controller->FindGroupOfActor(GetOwner()) : nullptr;
    // The hearts and the time to the next one come from the group, not from the tutorial
    // constants. Without a group the bubble is destroyed on return and never shown.
    if (group) {
        bubble->SetHearts(group->GetHearts(), group->GetTimeToNextHeart());
        group->SetBubble(std::move(bubble), false);
    }
    return true;
}

// ---- WV1BastienNextOutfit ----------------------------------------------------------------

bool WV1BastienNextOutfit::OnStart() {
    SetDone(true);
    wvh::WVHActor* actor = GetOwner();
    if (actor->GetLogics().empty()) {
        LOG_ERROR << "Trying to use special action bastien_next_outfit with wrong actor.";
        return true;
    }
    // One call moves one step: empty to mitten, mitten to mittenvest, mittenvest to
    // mittenvesthelmet. With the last outfit on, no state is set and finished turns true; a state
    // outside this list stays as it is and counts as not finished.
    const names::HashedName& state = actor->GetState();
    const char* next = nullptr;
    bool finished = false;
    if (state.name.empty()) {
        next = kOutfits[0];
    } else if (state == names::HashedName(kOutfits[0])) {
        next = kOutfits[1];
    } else if (state == names::HashedName(kOutfits[1])) {
        next = kOutfits[2];
    } else if (state == names::HashedName(kOutfits[2])) {
        finished = true;
    }
    if (next) actor->SetState(next);
    auto* script = dynamic_cast<wvh::WVHActorLogicScript*>(actor->GetLogics().front().get());
    if (!script) {
        LOG_ERROR << "Trying to use special action bastien_next_outfit with wrong actor.";
        return true;
    }
    // A full run from the empty state takes four calls: three that put on an outfit and send
    // "reset", then one that sends "eventdone".
    script->DoAction(finished ? "eventdone" : "reset");
    return true;
}

// ---- Registration ------------------------------------------------------------------------

namespace {

// The cat action's constructor needs a second argument, so the flag is a template parameter and
// both instantiations keep a creator's owner-only signature.
template <bool Apply>
std::unique_ptr<wvh::WVHAction> MakeCatInfluence(wvh::WVHActor* owner) {
    return std::make_unique<WV1ApplyCatInfluence>(owner, Apply);
}

}  // namespace

void RegisterWV1Actions(WV1ActionRegistrar registrar) {
    registrar("apply_cat_influence", &MakeCatInfluence<true>);
    registrar("remove_cat_influence", &MakeCatInfluence<false>);
    registrar("emote_help", &wvh::MakeAction<WV1EmoteHelp>);
    registrar("reset_cat_patience", &wvh::MakeAction<WV1ResetCatPatience>);
    registrar("tutorial_customer_request", &wvh::MakeAction<WV1TutorialRequestItem>);
    registrar("tutorial_customer_cash", &wvh::MakeAction<WV1TutorialCashEmote>);
    registrar("tutorial_attach_prop_sprite", &wvh::MakeAction<WV1TutorialAttachPropItem>);
    registrar("bastien_next_outfit", &wvh::MakeAction<WV1BastienNextOutfit>);
    registrar("dialog", &wvh::MakeAction<WV1Dialog>);
}

}  // namespace wv1
