/*
 * Runs the shop day from entry to the last customer. OnEnter prepares the props before the actors
 * get their upgrades; Tick then drives the controller and watches its clock. Once the clock is
 * full a latch is set, and the mode finishes on the first frame in which the shop is idle. Clicks
 * are sorted by object type and by the customer group behind the object, and the click filter
 * applies related tests to decide what may be hovered at all.
 */
#include "wvh/ui/modes/wvh_play_mode.h"

#include <memory>

#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/names/name_hash.h"
#include "wvh/data/progress_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_state.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/events/wvh_event_manager.h"
#include "wvh/objects/actor/logics/wvh_actor_logic.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_upgrade_system_base.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"
#include "wvh/objects/wvh_util.h"
#include "wvh/ui/modes/wvh_help_mode.h"

namespace wvh {

namespace {

// The actor groups whose work at a prop being cleaned keeps the shop open.
constexpr const char* kWorkerGroups[] = {"self", "cleaner", "server"};
constexpr const char* kCleaningState = "cleaning";

// The scene's objects as they stand now: the steps below may add or remove objects.
std::vector<WVHObj*> PlaySceneObjects(WVHLevel& level) {
    std::vector<WVHObj*> objects;
    for (WVHObj* object : level.GetObjects()) objects.push_back(object);
    return objects;
}

// One non-empty action set, for use or for click, is enough to make a prop respond without a
// logic.
bool HasUseOrClickSet(const WVHProp& prop) {
    return !prop.GetStateActionSet(WVHProp::kOnUse).empty() || !prop.GetStateActionSet(WVHProp::kOnClick).empty();
}

// The party's leader waits to pay: clicking it does nothing (the player collects at the till).
bool IsPayingLeader(WVHCustomerGroupBase& group, const WVHActor* actor) {
    // The first member counts as the leader; the others in the party are not held back by this
    // test. The group's state is asked for through UpdateGroupState, hence the non-const
    // reference, and compared by hash.
    const auto& members = group.GetMembers();
    if (members.empty() || members.front().actor != actor) return false;
    return group.UpdateGroupState().hash == customer_state::WAITING_TO_PAY().hash;
}

// The table prop of a group seated at one, or none.
WVHProp* SeatedTable(const WVHCustomerGroupBase& group) {
    // A group can lack a table, and its table can lack a prop; callers see null in both cases and
    // treat the party as not seated.
    return group.GetTable() ? group.GetTable()->m_Table : nullptr;
}

}  // namespace

WVHPlayMode::WVHPlayMode(WVHLevel* level) : WVHLevelMode(level, kName) {}

std::unique_ptr<WVHLevelMode> WVHPlayMode::CreateHelpMode() { return std::make_unique<WVHHelpMode>(m_Level, this); }

// ---- Entering and leaving ---------------------------------------------------------------------

void WVHPlayMode::OnEnter() {
    // Cleared before the level check, so a mode that is entered again does not start its day
    // already ending.
    m_Ending = false;
    if (!m_Level) return;
    m_Level->Resume();
    if (WVHEventManager* events = m_Level->GetEventManager()) events->OnEnterLevel();
    if (WVHController* controller = WVHController::Of(m_Level)) controller->PlayUnlockEffects();
    PlayScreenEffect("popup_levelstart");
    const std::string music = GetMusicName();
    if (!music.empty()) audio::AudioManager::Instance().SetMusic(music, true);
    // One snapshot serves both loops below. Creating logics may change the level's own list, which
    // must not happen under a running iteration.
    const std::vector<WVHObj*> objects = PlaySceneObjects(*m_Level);
    for (WVHObj* object : objects) {
        if (auto* prop = dynamic_cast<WVHProp*>(object)) {
            // The state is refreshed before the logic is created, so the logic starts on a prop
            // whose state is already current.
            prop->RefreshState();
            prop->CreateLogic();
        }
    }
    std::vector<WVHProp*> hidden;
    m_Level->GetCutsceneHiddenProps(hidden);
    // Props that a cutscene kept out of sight must be visible once play begins.
    for (WVHProp* prop : hidden) prop->SetVisible(true);
    // RefreshState above has just copied every prop's state afresh and applied the active
    // upgrades to it; applying them a second time would double every relative effect
    // ("add", "scale"). The actors made before the day began have none applied yet.
    if (WVHUpgradeSystemBase* upgrades = WVHUpgradeSystemBase::Instance()) {
        // Only actors are handled in this loop; props are left out for the reason above.
        for (WVHObj* object : objects)
            if (auto* actor = dynamic_cast<WVHActor*>(object)) upgrades->ApplyToActor(actor);
    }
}

void WVHPlayMode::OnExit() {
    if (WVHEventManager* events = m_Level ? m_Level->GetEventManager() : nullptr) events->OnLeaveLevel();
}

std::string WVHPlayMode::GetMusicName() const {
    const WVHStagesInfo* stage = m_Level ? m_Level->GetStage() : nullptr;
    if (!stage) return "";
    const WVHMapRegionData& regions = WVHMapRegionData::Instance();
    for (int32_t i = 0; i < regions.GetCount(); ++i) {
        const WVHMapRegionInfo* region = regions.GetByIndex(i);
        // Both ends of the range belong to the region. With regions 1 to 5 and 6 to 10, stage
        // index 6 takes the second one's music; where ranges overlap, the earlier row wins.
        if (region && region->firstLevelID <= stage->index && stage->index <= region->lastLevelID)
            return region->ingameMusicTheme;
    }
    return "";
}

void WVHPlayMode::PlayScreenEffect(const char* name) const {
    vfx::VFXSystem::Instance().Play(name, WVHUtil::GetUIScaleStep(), math::Vec2(0.5f, 0.5f), -1.0f, false);
}

// ---- Frame ----------------------------------------------------------------------------------

void WVHPlayMode::Tick(float& step) {
    if (!m_Level) return;
    // The step is a reference, so the zero reaches the caller as well as the controller below.
    if (m_Level->IsPaused()) step = 0.0f;
    WVHController* controller = WVHController::Of(m_Level);
    if (!controller) return;
    // The controller moves first, so a clock that fills up during this step is noticed in the same
    // frame.
    controller->Tick(step);
    if (controller->GetLevelClock().GetProgress() >= 1.0f) {
        // Stopping the spawning makes the closing effect play once. The mode ends its day
        // even when something else stopped the spawning earlier.
        if (!controller->IsSpawningStopped()) {
            PlayScreenEffect("popup_levelend");
            m_Level->StopSpawning();
        }
        // This is a latch: Tick never clears it, and the idle test below is repeated each frame
        // until it succeeds. If the shop is already empty, the mode finishes in the very frame the
        // clock runs out.
        m_Ending = true;
    }
    if (m_Ending && IsShopIdle()) SetFinished(true);
}

// Remaining customer groups settle the answer before any worker is looked at. Without a controller
// only the workers count. The level must not be null, which Tick has checked.
bool WVHPlayMode::IsShopIdle() const {
    const WVHController* controller = WVHController::Of(m_Level);
    if (controller && !controller->GetGroups().empty()) return false;
    for (const char* group : kWorkerGroups) {
        WVHActor* worker = m_Level->FindActorInGroup(names::HashedName(group));
        WVHAction* action = worker ? worker->GetCurrentAction() : nullptr;
        WVHProp* prop = action ? action->GetProp() : nullptr;
        // This is a substring test, so a state named "cleaning_2" also keeps the shop open. A
        // worker without a current action, or with an action that has no prop, does not.
        if (prop && prop->GetStateName().name.find(kCleaningState) != std::string::npos) return false;
    }
    return true;
}

// ---- Clicks -----------------------------------------------------------------------------------

WVHCustomerGroupBase* WVHPlayMode::FindGroupOf(const WVHActor* actor) const {
    WVHControllerBase* controller = m_Level ? m_Level->GetController() : nullptr;
    return controller ? controller->FindGroupOfActor(actor) : nullptr;
}

// The result is decided per path: swallowed clicks report true, objects that are neither actor nor
// prop report false, and the two handlers below choose their own value.
bool WVHPlayMode::OnClickObject(WVHObj* object, const math::Vec2& position) {
    if (!object) return false;
    // A negative priority marks an object that swallows clicks.
    if (object->GetClickPriority() < 0.0f) return true;
    if (auto* actor = dynamic_cast<WVHActor*>(object)) return OnClickActor(actor, position);
    if (auto* prop = dynamic_cast<WVHProp*>(object)) return OnClickProp(prop, position);
    return false;
}

// Three outcomes are possible. A paying leader or an unserviceable seated party gets no click and
// gives false, a serviceable seated party passes the click to its table and gives true, and any
// other actor receives the click itself but still gives false.
bool WVHPlayMode::OnClickActor(WVHActor* actor, const math::Vec2& position) {
    if (WVHCustomerGroupBase* group = FindGroupOf(actor)) {
        if (IsPayingLeader(*group, actor)) return false;
        if (WVHProp* table = SeatedTable(*group)) {
            // A seated party is served at its table: a click on any member is one on the table.
            if (!group->IsServiceable()) return false;
            for (const WVHCustomerGroupBase::Member& member : group->GetMembers())
                if (member.actor) member.actor->Glow(kClickFlashKind, kClickFlashSeconds);
            // The table is called directly and not through OnClickProp, so the members flash but
            // this path does not make the table glow.
            table->OnClick(position);
            return true;
        }
    }
    actor->OnClick(position);
    return false;
}

// A prop takes the click if it has a logic, is in use by a group or has an action set; with none
// of these the click is reported as not taken.
bool WVHPlayMode::OnClickProp(WVHProp* prop, const math::Vec2& position) {
    WVHPropLogic* logic = prop->GetLogic();
    WVHControllerBase* controller = m_Level ? m_Level->GetController() : nullptr;
    const bool used = controller && controller->FindGroupUsingProp(prop);
    const bool hasSet = HasUseOrClickSet(*prop);
    if (!logic && !used && !hasSet) return false;
    // The glow is narrower than the click: a prop that is merely used by a group, with no usable
    // logic and no action set, still gets OnClick but does not light up.
    if ((logic && logic->IsUsable()) || hasSet) prop->SetGlow(true, kClickFlashSeconds);
    prop->OnClick(position);
    return true;
}

// ---- Hover and click filter -------------------------------------------------------------------

void WVHPlayMode::FilterClickable(std::vector<WVHObj*>& objects) {
    // Kept objects stay in their original order. A null entry fails both casts and is dropped.
    std::vector<WVHObj*> kept;
    for (WVHObj* object : objects) {
        bool keep = false;
        if (auto* actor = dynamic_cast<WVHActor*>(object))
            keep = IsActorClickable(actor);
        else if (auto* prop = dynamic_cast<WVHProp*>(object))
            keep = IsPropClickable(prop);
        if (keep) kept.push_back(object);
    }
    objects.swap(kept);
}

// Follows the order of OnClickActor: the paying leader is refused, then a seated party answers for
// all its members through IsServiceable. Only actors outside a seated party are judged by their
// own logics, where one clickable logic is enough.
bool WVHPlayMode::IsActorClickable(WVHActor* actor) const {
    if (WVHCustomerGroupBase* group = FindGroupOf(actor)) {
        if (IsPayingLeader(*group, actor)) return false;
        if (SeatedTable(*group)) return group->IsServiceable();
    }
    for (const auto& logic : actor->GetLogics())
        if (logic && logic->IsClickable()) return true;
    return false;
}

bool WVHPlayMode::IsPropClickable(WVHProp* prop) const {
    WVHControllerBase* controller = m_Level ? m_Level->GetController() : nullptr;
    const WVHCustomerGroupBase* user = controller ? controller->FindGroupUsingProp(prop) : nullptr;
    if (user && !user->IsServiceable()) return false;
    WVHPropLogic* logic = prop->GetLogic();
    const bool usable = logic && logic->IsUsable();
    // An existing logic that is not usable overrules the action sets. A prop with a click set and
    // an unusable logic is refused, while the same prop without a logic is accepted.
    if (logic && !usable) return false;
    return HasUseOrClickSet(*prop) || usable;
}

}  // namespace wvh
