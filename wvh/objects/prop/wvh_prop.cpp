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
    explicit ControllerNameMap(const WVHControllerBase* controller) : m_controller(controller) {}
    std::string MapObjectName(const std::string& name) const override {
        return m_controller ? m_controller->MapObjectName(name).name : name;
    }

private:
    const WVHControllerBase* m_controller;
};

}  // namespace

WVHProp::WVHProp(WVHLevelBase* level) : WVHObj(level) {}

WVHProp::~WVHProp() {
    if (m_level) m_level->OnObjectRemoved(this);
    m_logic.reset();
    m_currentAction.reset();
    m_actionQueue.clear();
    m_bubble.reset();
}

std::string WVHProp::KindName() const { return m_propInfo ? m_propInfo->name.name : m_dataName; }

void WVHProp::ResetCore() {
    m_currentAction.reset();
    m_placedItem = nullptr;
    m_boundsKnown = false;
    m_bouncing = false;
    m_animEndHandled = false;
    m_bubble.reset();
    m_actionQueue.clear();
    m_setOverrides.clear();
}

bool WVHProp::Init(const std::string& dataName) {
    m_useCount = 0;
    WVHObj::Init(dataName);
    m_propInfo = WVHPropData::Instance().FindByName(dataName);
    ResetCore();
    if (!m_propInfo) return false;
    TakeRememberedKind();
    m_logic.reset();
    m_logicRequested = false;
    m_clickPriority = m_propInfo->clickPriority;
    ComputeSortOffset();
    const std::string first = m_propInfo->states.empty() ? std::string() : m_propInfo->states.front().name.name;
    const WVHPropStateInfo* state = WVHPropStateData::Instance().FindByName(first);
    if (!state) {
        LOG_BADDATA << "Invalid state specified for prop " << dataName << " - state: " << first;
        return false;
    }
    m_state = *state;
    if (!m_propInfo->shadowSprite.empty()) {
        m_shadowSprite.SetImageUV(m_propInfo->shadowSprite, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
    }
    AddActions(GetStateActionSet(kOnEnterState), this, "");
    InitPresentation();
    return true;
}

// A prop that replaced another (CopyPlacementTo) keeps the first kind's name and base
// animation unless the grant items differ.
void WVHProp::TakeRememberedKind() {
    const WVHPropInfo& info = *m_propInfo;
    if (m_rememberedGrantItem.hash != info.grantItem.hash) {
        m_rememberedName = info.name;
        m_rememberedBaseAnim = info.baseAnim;
        m_rememberedGrantItem = info.grantItem;
        return;
    }
    if (m_rememberedGrantItem.IsEmpty()) {
        if (m_rememberedName.IsEmpty()) m_rememberedName = info.name;
        if (m_rememberedBaseAnim.empty()) m_rememberedBaseAnim = info.baseAnim;
        m_rememberedGrantItem = info.grantItem;
    }
}

// ---- State and action sets --------------------------------------------------------------

void WVHProp::SetState(const std::string& name, bool silent) {
    const int32_t oldHash = m_state.name.hash;
    if (names::HashedNameKey(name) == oldHash && !silent) return;
    const WVHPropStateInfo* record = WVHPropStateData::Instance().FindByName(name);
    if (!record) {
        LOG_BADDATA << "Invalid state specified for prop " << KindName() << " - state: " << name;
        return;
    }
    m_state = *record;
    if (m_logic) m_logic->OnStateChanged(m_state.name);
    if (WVHUpgradeSystemBase* upgrades = WVHUpgradeSystemBase::Instance()) upgrades->ApplyToPropState(m_state);
    if (oldHash != m_state.name.hash && !silent) AddActions(GetStateActionSet(kOnEnterState), nullptr, "");
}

void WVHProp::RefreshState() { SetState(std::string(m_state.name.name), true); }

void WVHProp::SetStateActionSet(const std::string& state, int32_t kind, const std::string& set) {
    m_setOverrides[names::HashedNameKey(state)][kind] = set;
}

std::string WVHProp::GetStateActionSet(int32_t kind) const {
    const auto overrides = m_setOverrides.find(m_state.name.hash);
    if (overrides != m_setOverrides.end()) {
        const auto set = overrides->second.find(kind);
        if (set != overrides->second.end()) return set->second;
    }
    switch (kind) {
        case kOnUse:
            return m_state.onUse;
        case kOnClick:
            return m_state.onClick;
        case kOnActivateComplete:
            return m_state.onActivateComplete;
        case kOnAnimationComplete:
            return m_state.onAnimationComplete;
        case kOnEnterState:
            return m_state.onEnterState;
        case kOnActivate:
            return m_state.onActivate;
        default:
            return {};
    }
}

// ---- Logic ---------------------------------------------------------------------------------

WVHPropLogic* WVHProp::GetLogic() {
    if (!m_logic && !m_logicRequested) CreateLogic();
    return m_logic.get();
}

void WVHProp::CreateLogic() {
    if (m_logicRequested) return;
    m_logicRequested = true;
    if (!m_propInfo || m_propInfo->activeLogic.name.IsEmpty()) return;
    const names::KeyedName& logic = m_propInfo->activeLogic;
    m_logic = WVHPropLogic::CreateFromName(logic.name.name, this, logic.key);
}

// ---- Clicks and uses -----------------------------------------------------------------------

void WVHProp::OnClick(const math::Vec2&) {
    if (!m_propInfo) return;
    if (m_logic && m_logic->OnClick()) return;
    AddActions(GetStateActionSet(kOnClick), this, "");
    Tick(0.0f);
    WVHActor* actor = m_level ? m_level->FindActorInGroup(m_state.target) : nullptr;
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
    WVHActionSet set = actor->MakeDetachedSet(GetStateActionSet(kOnUse), this, "wvh::WVHProp::DoUse");
    if (set.empty()) return;
    actor->InsertActions(std::move(set), actor->GetCurrentAction(), "wvh::WVHProp::DoUse");
}

void WVHProp::OnUseCompleted() { SetIsQueuedForUse(false); }

void WVHProp::SetIsQueuedForUse(bool queued) {
    if (queued) {
        if (m_useCount++ == 0) m_pulseTimer.Restart();
        QueuePickupOfPlacedItem();
        return;
    }
    if (--m_useCount < 0) {
        LOG_WARNING << "Usage queue count for prop " << KindName() << " is below 0";
        m_useCount = 0;
    }
}

void WVHProp::SetBubble(std::unique_ptr<WVHBubbleBase> bubble) { m_bubble = std::move(bubble); }

// The first pending use of a prop that shows an item and serves a customer group puts the
// item in the HUD's pickup queue.
void WVHProp::QueuePickupOfPlacedItem() {
    if (!m_placedItem || m_useCount != 1 || !m_level) return;
    const WVHControllerBase* controller = m_level->GetController();
    if (!controller || !controller->FindGroupUsingProp(this)) return;
    if (WVHGameUIBase* hud = m_level->GetHUD()) hud->QueuePickup(m_placedItem);
}

int32_t WVHProp::GetSlot() const {
    if (m_slot > 0) return m_slot;
    return m_propInfo ? m_propInfo->slot : 0;
}

// ---- The frame -----------------------------------------------------------------------------

void WVHProp::Tick(float dt) {
    WVHObj::Tick(dt);
    if (!m_animation.Update(dt)) OnStateAnimationEnded();
    TickBounce(dt);
    TickUsePulse(dt);
    DropFinishedEffects();
    if (m_logic) m_logic->Tick(dt);
    TickActions(dt);
    TickBubble(dt);
    TickGlowAndBounds(dt);
}

void WVHProp::Pause() { m_animation.SetSpeed(0.0f); }

void WVHProp::Resume() { m_animation.SetSpeed(1.0f); }

void WVHProp::TickUsePulse(float dt) {
    if (m_useCount <= 0) return;
    m_pulseTimer.Advance(dt);
    if (m_pulseTimer.IsDone()) m_pulseTimer.Restart();
}

void WVHProp::TickBubble(float dt) {
    if (!m_bubble) return;
    m_bubble->Tick(dt);
    if (m_bubble->IsFinished()) m_bubble.reset();
}

void WVHProp::OnStateAnimationEnded() {
    if (m_animEndHandled) return;
    if (m_logic) m_logic->OnAnimationComplete();
    const std::string set = GetStateActionSet(kOnAnimationComplete);
    if (!set.empty()) {
        HaltActions();
        AddActions(set, this, "");
    }
    m_animEndHandled = true;
}

// ---- Placement, depth, saving ----------------------------------------------------------------

void WVHProp::GetAccessTile(int32_t& x, int32_t& y) {
    x = m_tileX;
    y = m_tileY;
    // The walk of go_here's access spot, without its "SIDE" choice.
    if (!m_propInfo || !m_level || m_propInfo->accessDir == names::HashedName("SIDE")) return;
    WVHGotoHere::FindAccessSpot(*m_level, m_propInfo->accessDir.name, false, x, y);
}

void WVHProp::ComputeSortOffset() {
    if (!m_propInfo) return;
    const ControllerNameMap names(m_level ? m_level->GetController() : nullptr);
    const WVHRenderGroupInfo* group =
        m_level ? WVHRenderGroupData::Instance().FindGroupOfChild(m_propInfo, &names) : nullptr;
    WVHObj* base = group ? m_level->FindObjectByName(names.MapObjectName(group->baseObject.name)) : nullptr;
    if (!base || TileHeight() <= 0.0f) {
        m_depthBias = m_propInfo->sortOffset;
        return;
    }
    m_depthBias = 0.0f;
    base->WVHObj::Tick(0.0f);
    WVHObj::Tick(0.0f);
    int32_t position = 0;
    for (size_t i = 0; i < group->childObjects.size(); ++i) {
        const std::string& child = group->childObjects[i].name;
        if (names::HashedNameKey(names.MapObjectName(child)) == m_propInfo->name.hash) {
            position = static_cast<int32_t>(i) + 1;
            break;
        }
    }
    m_depthBias = (base->GetSortDepth() - GetSortDepth()) / TileHeight() + 0.0001f * static_cast<float>(position);
}

bool WVHProp::Write(script::WriteLua& writer) {
    writer.WriteString("Group", m_group.name);
    return WVHObj::Write(writer);
}

bool WVHProp::Read(script::ReadLua& reader) {
    std::string group;
    reader.ReadString("Group", group, "");
    m_group = group;
    return WVHObj::Read(reader);
}

void WVHProp::CopyPlacementTo(WVHObj& other) const {
    WVHObj::CopyPlacementTo(other);
    auto* prop = dynamic_cast<WVHProp*>(&other);
    if (!prop) return;
    prop->m_group = m_group;
    if (!m_propInfo) return;
    prop->m_rememberedName = m_propInfo->name;
    prop->m_rememberedBaseAnim = m_propInfo->baseAnim;
}

void WVHProp::OnStartCutscene() {
    m_useCount = 0;
    m_highlighted = false;
    m_glowing = false;
    m_bouncing = false;
    m_bubble.reset();
}

}  // namespace wvh
