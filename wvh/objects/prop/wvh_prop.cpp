/*
 * Runs the core life of a shop prop: setting it up from its table records, changing state,
 * handling clicks and uses, the per-frame tick, depth and saving. A click runs the state's click
 * actions, then leaves two callbacks with the target actor; these come back later to insert the
 * use actions and to count the use as finished. State changes, clicks and animation ends all pick
 * their actions through one look-up, where per-prop overrides win over the current state's record.
 * Init must succeed before clicks do anything, since they need the kind record it finds.
 */
#include "wvh/objects/prop/wvh_prop.h"

#include <memory>
#include <utility>

#include "engine/core/log/logger.h"
#include "engine/core/script/read_lua.h"
#include "engine/core/script/write_lua.h"
#include "wvh/objects/actions/prop/wvh_prop_action.h"
#include "wvh/objects/actions/wvh_goto.h"
#include "wvh/objects/actions/wvh_action_callback.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_game_ui_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/interfaces/wvh_tile_base.h"
#include "wvh/objects/interfaces/wvh_upgrade_system_base.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wvh {
namespace {

// The controller's object-name map as the render-group look-up wants it; without a
// controller names stay as written.
class ControllerNameMap : public WVHObjectNameMap {
public:
    explicit ControllerNameMap(const WVHControllerBase* controller) : m_Controller(controller) {}
    std::string MapObjectName(const std::string& name) const override {
        return m_Controller ? m_Controller->MapObjectName(name).name : name;
    }

private:
    // Borrowed and possibly null; the map is a short-lived local of ComputeSortOffset.
    const WVHControllerBase* m_Controller;
};

}  // namespace

WVHProp::WVHProp(WVHLevelBase* level) : WVHObj(level) {}

WVHProp::~WVHProp() {
    // The level hears of the removal while the logic, actions and bubble still exist. The explicit
    // resets then delete the logic first; left to member destruction it would go after the actions
    // and the bubble, because it is declared before them.
    if (m_Level) m_Level->OnObjectRemoved(this);
    m_Logic.reset();
    m_CurrentAction.reset();
    m_ActionQueue.clear();
    m_Bubble.reset();
}

std::string WVHProp::KindName() const { return m_PropInfo ? m_PropInfo->name.name : m_DataName; }

void WVHProp::ResetCore() {
    m_CurrentAction.reset();
    m_PlacedItem = nullptr;
    m_BoundsKnown = false;
    m_Bouncing = false;
    m_AnimEndHandled = false;
    m_Bubble.reset();
    m_ActionQueue.clear();
    m_SetOverrides.clear();
}

bool WVHProp::Init(const std::string& dataName) {
    m_UseCount = 0;
    WVHObj::Init(dataName);
    m_PropInfo = WVHPropData::Instance().FindByName(dataName);
    // Runs before the record check, so a failed Init also drops actions, bubble, placed item and
    // overrides. Overrides for the new kind therefore have to be set after Init, and the first
    // OnEnterState set comes from the state record.
    ResetCore();
    if (!m_PropInfo) return false;
    // Has to come before InitPresentation, whose animation loading falls back to the remembered
    // base animation.
    TakeRememberedKind();
    m_Logic.reset();
    // Lets the next GetLogic build the logic of the new kind; Init itself builds none.
    m_LogicRequested = false;
    m_ClickPriority = m_PropInfo->clickPriority;
    ComputeSortOffset();
    const std::string first = m_PropInfo->states.empty() ? std::string() : m_PropInfo->states.front().name.name;
    const WVHPropStateInfo* state = WVHPropStateData::Instance().FindByName(first);
    if (!state) {
        LOG_BADDATA << "Invalid state specified for prop " << dataName << " - state: " << first;
        return false;
    }
    m_State = *state;
    if (!m_PropInfo->shadowSprite.empty()) {
        m_ShadowSprite.SetImageUV(m_PropInfo->shadowSprite, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    }
    AddActions(GetStateActionSet(kOnEnterState), this, "");
    InitPresentation();
    return true;
}

// A prop that replaced another (CopyPlacementTo) keeps the first kind's name and base
// animation unless the grant items differ.
void WVHProp::TakeRememberedKind() {
    const WVHPropInfo& info = *m_PropInfo;
    // CopyPlacementTo hands over the name and base animation but not the grant item, so a
    // replacement whose grant item differs from the one held here takes its own kind's values.
    if (m_RememberedGrantItem.hash != info.grantItem.hash) {
        m_RememberedName = info.name;
        m_RememberedBaseAnim = info.baseAnim;
        m_RememberedGrantItem = info.grantItem;
        return;
    }
    if (m_RememberedGrantItem.IsEmpty()) {
        if (m_RememberedName.IsEmpty()) m_RememberedName = info.name;
        if (m_RememberedBaseAnim.empty()) m_RememberedBaseAnim = info.baseAnim;
        m_RememberedGrantItem = info.grantItem;
    }
}

// ---- State and action sets --------------------------------------------------------------

void WVHProp::SetState(const std::string& name, bool silent) {
    const int32_t oldHash = m_State.name.hash;
    // A silent call goes on even for the current state, which is what RefreshState relies on.
    if (names::HashedNameKey(name) == oldHash && !silent) return;
    const WVHPropStateInfo* record = WVHPropStateData::Instance().FindByName(name);
    if (!record) {
        LOG_BADDATA << "Invalid state specified for prop " << KindName() << " - state: " << name;
        return;
    }
    // The fresh copy discards upgrade effects applied earlier, so applying them again below starts
    // from the table's values. The logic is told in between and sees the state before upgrades.
    m_State = *record;
    if (m_Logic) m_Logic->OnStateChanged(m_State.name);
    if (WVHUpgradeSystemBase* upgrades = WVHUpgradeSystemBase::Instance()) upgrades->ApplyToPropState(m_State);
    // A silent change to a different state also skips the enter set. The hash was taken before the
    // copy because m_State already holds the new name here.
    if (oldHash != m_State.name.hash && !silent) AddActions(GetStateActionSet(kOnEnterState), nullptr, "");
}

void WVHProp::RefreshState() { SetState(std::string(m_State.name.name), true); }

void WVHProp::SetStateActionSet(const std::string& state, int32_t kind, const std::string& set) {
    // Keyed by state, so an override may be stored for a state the prop is not in and takes effect
    // once that state is current.
    m_SetOverrides[names::HashedNameKey(state)][kind] = set;
}

std::string WVHProp::GetStateActionSet(int32_t kind) const {
    const auto overrides = m_SetOverrides.find(m_State.name.hash);
    if (overrides != m_SetOverrides.end()) {
        const auto set = overrides->second.find(kind);
        // An override that is an empty string still counts, which is how one prop can switch off a
        // set its state record has.
        if (set != overrides->second.end()) return set->second;
    }
    switch (kind) {
        case kOnUse:
            return m_State.onUse;
        case kOnClick:
            return m_State.onClick;
        case kOnActivateComplete:
            return m_State.onActivateComplete;
        case kOnAnimationComplete:
            return m_State.onAnimationComplete;
        case kOnEnterState:
            return m_State.onEnterState;
        case kOnActivate:
            return m_State.onActivate;
        default:
            return {};
    }
}

// ---- Logic ---------------------------------------------------------------------------------

WVHPropLogic* WVHProp::GetLogic() {
    if (!m_Logic && !m_LogicRequested) CreateLogic();
    return m_Logic.get();
}

void WVHProp::CreateLogic() {
    if (m_LogicRequested) return;
    // Set before the logic is made, so a kind without logic is not looked up again, and a GetLogic
    // call made during creation answers null instead of creating a second one.
    m_LogicRequested = true;
    if (!m_PropInfo || m_PropInfo->activeLogic.name.IsEmpty()) return;
    const names::KeyedName& logic = m_PropInfo->activeLogic;
    m_Logic = WVHPropLogic::CreateFromName(logic.name.name, this, logic.key);
}

// ---- Clicks and uses -----------------------------------------------------------------------

void WVHProp::OnClick(const math::Vec2&) {
    if (!m_PropInfo) return;
    // Uses the field and not GetLogic, so a click does not create the logic; one that was never
    // requested gets no say.
    if (m_Logic && m_Logic->OnClick()) return;
    AddActions(GetStateActionSet(kOnClick), this, "");
    // A tick of zero seconds starts the first click action without advancing time. The target and
    // the OnUse set are read afterwards, so a state change made by that action already counts.
    Tick(0.0f);
    WVHActor* actor = m_Level ? m_Level->FindActorInGroup(m_State.target) : nullptr;
    // With nobody to use the prop or nothing to do, no use is counted, since no callback would
    // come to take it off again.
    if (!actor || GetStateActionSet(kOnUse).empty()) return;
    QueueUseCallbacks(actor);
    SetIsQueuedForUse(true);
}

// Each callback is a set of its own, so the OnUse actions that DoUse inserts behind the
// first run before the second.
void WVHProp::QueueUseCallbacks(WVHActor* actor) {
    auto use = std::make_unique<WVHActionCallback>(
        this, [](WVHObj* prop, WVHActor* user, WVHProp*, int32_t) { static_cast<WVHProp*>(prop)->DoUse(user); }, 0,
        actor, this);
    use->SetParamText(kDoUseLabel);
    actor->QueueAction(std::move(use), true, "wvh::WVHProp::OnClick");
    auto done = std::make_unique<WVHActionCallback>(
        this, [](WVHObj* prop, WVHActor*, WVHProp*, int32_t) { static_cast<WVHProp*>(prop)->OnUseCompleted(); }, 0,
        actor, this);
    done->SetParamText(kUseCompletedLabel);
    actor->QueueAction(std::move(done), true, "wvh::WVHProp::OnClick");
}

void WVHProp::DoUse(WVHActor* actor) {
    if (!actor) return;
    // The set is looked up when the actor gets here, not at the click, so a state change in the
    // meantime decides which actions run. If it is empty, the completion callback still follows
    // and lowers the count.
    WVHActionSet set = actor->MakeDetachedSet(GetStateActionSet(kOnUse), this, "wvh::WVHProp::DoUse");
    if (set.empty()) return;
    actor->InsertActions(std::move(set), actor->GetCurrentAction(), "wvh::WVHProp::DoUse");
}

void WVHProp::OnUseCompleted() { SetIsQueuedForUse(false); }

void WVHProp::SetIsQueuedForUse(bool queued) {
    if (queued) {
        // Only the step from 0 to 1 restarts the pulse; a second click, from 1 to 2, leaves it
        // running in phase.
        if (m_UseCount++ == 0) m_PulseTimer.Restart();
        QueuePickupOfPlacedItem();
        return;
    }
    // From 0 the count goes to -1, is logged and put back to 0, so the next use again starts from
    // 0.
    if (--m_UseCount < 0) {
        LOG_WARNING << "Usage queue count for prop " << KindName() << " is below 0";
        m_UseCount = 0;
    }
}

void WVHProp::SetBubble(std::unique_ptr<WVHBubbleBase> bubble) { m_Bubble = std::move(bubble); }

// The first pending use of a prop that shows an item and serves a customer group puts the
// item in the HUD's pickup queue.
void WVHProp::QueuePickupOfPlacedItem() {
    // The count was already raised by the caller, so 1 means the first pending use; further clicks
    // do not queue the same item again.
    if (!m_PlacedItem || m_UseCount != 1 || !m_Level) return;
    const WVHControllerBase* controller = m_Level->GetController();
    if (!controller || !controller->FindGroupUsingProp(this)) return;
    if (WVHGameUIBase* hud = m_Level->GetHUD()) hud->QueuePickup(m_PlacedItem);
}

int32_t WVHProp::GetSlot() const {
    // A slot of 0 or less counts as not set: with an own slot of 0 and a kind slot of 3 the answer
    // is 3.
    if (m_Slot > 0) return m_Slot;
    return m_PropInfo ? m_PropInfo->slot : 0;
}

// ---- The frame -----------------------------------------------------------------------------

void WVHProp::Tick(float dt) {
    WVHObj::Tick(dt);
    // Comes before TickActions, so actions queued by the animation's end are already in the queue
    // when this frame's actions are handled.
    if (!m_Animation.Update(dt)) OnStateAnimationEnded();
    TickBounce(dt);
    TickUsePulse(dt);
    DropFinishedEffects();
    if (m_Logic) m_Logic->Tick(dt);
    TickActions(dt);
    TickBubble(dt);
    TickGlowAndBounds(dt);
}

// Stops only the animation; the logic, actions and bubble still advance whenever Tick is called.
void WVHProp::Pause() { m_Animation.SetSpeed(0.0f); }

void WVHProp::Resume() { m_Animation.SetSpeed(1.0f); }

void WVHProp::TickUsePulse(float dt) {
    if (m_UseCount <= 0) return;
    m_PulseTimer.Advance(dt);
    // Restarting on completion makes the pulse repeat for as long as uses are pending.
    if (m_PulseTimer.IsDone()) m_PulseTimer.Restart();
}

void WVHProp::TickBubble(float dt) {
    if (!m_Bubble) return;
    m_Bubble->Tick(dt);
    if (m_Bubble->IsFinished()) m_Bubble.reset();
}

void WVHProp::OnStateAnimationEnded() {
    // The state animation loops and can report its end again, so this flag keeps the handling to
    // once until an animation is loaded.
    if (m_AnimEndHandled) return;
    if (m_Logic) m_Logic->OnAnimationComplete();
    // Read after the logic was told, so a state it switched to supplies the set. An empty set
    // leaves running and queued actions alone.
    const std::string set = GetStateActionSet(kOnAnimationComplete);
    if (!set.empty()) {
        // Must precede AddActions, or the new actions would be deleted with the old ones.
        HaltActions();
        AddActions(set, this, "");
    }
    m_AnimEndHandled = true;
}

// ---- Placement, depth, saving ----------------------------------------------------------------

void WVHProp::GetAccessTile(int32_t& x, int32_t& y) {
    x = m_TileX;
    y = m_TileY;
    // The walk of go_here's access spot, without its "SIDE" choice.
    if (!m_PropInfo || !m_Level || m_PropInfo->accessDir == names::HashedName("SIDE")) return;
    WVHGotoHere::FindAccessSpot(*m_Level, m_PropInfo->accessDir.name, false, x, y);
}

void WVHProp::ComputeSortOffset() {
    if (!m_PropInfo) return;
    const ControllerNameMap names(m_Level ? m_Level->GetController() : nullptr);
    const WVHRenderGroupInfo* group =
        m_Level ? WVHRenderGroupData::Instance().FindGroupOfChild(m_PropInfo, &names) : nullptr;
    // A group is found only with a level, so m_Level is used here without a check of its own.
    WVHObj* base = group ? m_Level->FindObjectByName(names.MapObjectName(group->baseObject.name)) : nullptr;
    if (!base || TileHeight() <= 0.0f) {
        m_DepthBias = m_PropInfo->sortOffset;
        return;
    }
    // The old bias is cleared before the prop's depth is worked out again, or it would end up in
    // the difference below. The base class Tick is named explicitly so that only the depth is
    // refreshed, without running either object's logic or actions.
    m_DepthBias = 0.0f;
    base->WVHObj::Tick(0.0f);
    WVHObj::Tick(0.0f);
    int32_t position = 0;
    for (size_t i = 0; i < group->childObjects.size(); ++i) {
        const std::string& child = group->childObjects[i].name;
        if (names::HashedNameKey(names.MapObjectName(child)) == m_PropInfo->name.hash) {
            // Counted from 1, so even the first child gets a step beyond the base object; 0
            // remains when no name matches.
            position = static_cast<int32_t>(i) + 1;
            break;
        }
    }
    // The difference is turned into tile heights. With a base depth of 320, an own depth of 256,
    // tiles 64 high and the second child, the bias is 64 / 64 + 0.0002 = 1.0002.
    m_DepthBias = (base->GetSortDepth() - GetSortDepth()) / TileHeight() + 0.0001f * static_cast<float>(position);
}

bool WVHProp::Write(script::WriteLua& writer) {
    writer.WriteString("Group", m_Group.name);
    return WVHObj::Write(writer);
}

bool WVHProp::Read(script::ReadLua& reader) {
    std::string group;
    reader.ReadString("Group", group, "");
    m_Group = group;
    return WVHObj::Read(reader);
}

void WVHProp::CopyPlacementTo(WVHObj& other) const {
    WVHObj::CopyPlacementTo(other);
    // The other object need not be a prop; the base copy above has then already done all there is
    // to do.
    auto* prop = dynamic_cast<WVHProp*>(&other);
    if (!prop) return;
    prop->m_Group = m_Group;
    if (!m_PropInfo) return;
    // Given before the other prop's Init, these are the values TakeRememberedKind finds and may
    // keep.
    prop->m_RememberedName = m_PropInfo->name;
    prop->m_RememberedBaseAnim = m_PropInfo->baseAnim;
}

void WVHProp::OnStartCutscene() {
    // Callbacks already queued on an actor are not withdrawn here; one that completes later meets
    // the clamp in SetIsQueuedForUse.
    m_UseCount = 0;
    m_Highlighted = false;
    m_Glowing = false;
    m_Bouncing = false;
    m_Bubble.reset();
}

}  // namespace wvh
