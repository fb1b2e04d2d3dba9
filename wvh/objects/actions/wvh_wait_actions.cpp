/*
 * Keeps an actor's queue waiting on a timer, a prop state, a click or other actors. Each OnStart
 * reads the bracket text and either arms the wait or, when there is nothing to wait for, marks the
 * action done and still returns true. The timed waits share the counter and Tick of WVHWait and
 * differ in how they choose the seconds. The prop and sync waits poll from Tick, while the click
 * wait leaves its pointer with the level and must take it back before it dies. A group sync ends
 * all its participants together by interrupting their current actions.
 */
#include "wvh/objects/actions/wvh_wait_actions.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log/logger.h"
#include "engine/core/math/random.h"
#include "engine/core/names/hashed_lists.h"
#include "wvh/objects/actions/wvh_conditional.h"
#include "wvh/objects/actions/wvh_wait_time.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

void DescribeMinMax(std::vector<WVHActionParam>& params) {
    params.clear();
    params.push_back(MakeActionParam("Time to wait min (sec)", "time", false));
    params.push_back(MakeActionParam("Time to wait max (sec)", "time", true));
}

// Null without a controller or a group; WVHSyncGroup uses that answer to choose between waiting
// for a group and waiting for a cutscene's cast.
WVHCustomerGroupBase* WaitOwnerGroup(const WVHAction& action) {
    WVHControllerBase* controller = GetOwnerController(action);
    return controller ? controller->FindGroupOfActor(action.GetOwner()) : nullptr;
}

}  // namespace

int32_t RandomWaitSeconds(int32_t base, int32_t spread) {
    // Keeps a 0 out of the modulo below and a negative spread from becoming a huge unsigned
    // number.
    if (spread <= 0) return base;
    // The second value is a spread, not an upper limit: base 3 and spread 5 give 3 to 7, and a
    // draw of 12 gives 3 + 12 % 5 = 5.
    return base + static_cast<int32_t>(math::Random::Instance().Next() % static_cast<uint32_t>(spread));
}

// ---- wait, wait_counter ----------------------------------------------------------------------

void WVHWait::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("Time to wait (sec)", "time", false));
}

bool WVHWait::OnStart() {
    // Replaces the 1 second the constructor put on the timer.
    m_Timer.Start(WaitSeconds(GetParamText()));
    return true;
}

// The timer and random waits inherit this, so starting m_Timer in their OnStart is enough to make
// them end.
void WVHWait::Tick(float dt) {
    m_Timer.Advance(dt);
    if (m_Timer.m_remaining < 0.0f) SetDone(true);
}

// ---- wait_timer --------------------------------------------------------------------------------

WVHWaitTimer::~WVHWaitTimer() = default;

void WVHWaitTimer::DescribeParams() { DescribeMinMax(m_Params); }

bool WVHWaitTimer::OnStart() {
    std::vector<int> values;
    names::ParseIntList(GetParamText(), values);
    if (values.empty()) {
        LOG_BADDATA << "Must specify at least one parameter for wait_timer";
        SetDone(true);
        return true;
    }
    const int32_t base = values[0];
    // A single value serves as both: "4" waits 4 to 7 seconds here, whereas wait_random reads "4"
    // as 0 to 3.
    const int32_t spread = values.size() > 1 ? values[1] : values[0];
    m_Timer.Start(static_cast<float>(RandomWaitSeconds(base, spread)));

    WVHActor* owner = GetOwner();
    WVHLevelBase* level = owner->GetLevel();
    WVHGameUIBase* hud = level ? level->GetHUD() : nullptr;
    // The countdown already runs at this point; without a HUD the wait is the same, just not
    // shown.
    if (!hud) return true;
    // Over the figure: its top edge at the actor's drawing scale.
    math::Vec2 min{0.0f, 0.0f};
    math::Vec2 max{0.0f, 0.0f};
    owner->GetFigure().GetBounds(min, max);
    // With the actor at y 500, a top edge of -120 and scale 0.5, the timer sits at y 500 - 60 =
    // 440.
    const math::Vec2 position{owner->GetPosition().x, owner->GetPosition().y + min.y * owner->GetInfo().scale};
    // The widget is handed the address of m_Timer. m_Widget belongs to the derived class, so it is
    // destroyed before the timer in the base.
    m_Widget = hud->CreateMiniTimer(kWidgetPrefix + owner->GetInfo().NameText(), &m_Timer, position, 0, kWidgetScale);
    return true;
}

void WVHWaitTimer::Render(const math::Vec2& offset, float scale) {
    if (m_Widget) m_Widget->RenderTimer(offset, scale);
}

// ---- wait_random -------------------------------------------------------------------------------

void WVHWaitRandom::DescribeParams() { DescribeMinMax(m_Params); }

bool WVHWaitRandom::OnStart() {
    std::vector<int> values;
    names::ParseIntList(GetParamText(), values);
    if (values.empty()) {
        LOG_BADDATA << "Must specify at least one parameter for wait_random";
        SetDone(true);
        return true;
    }
    // One value is the spread over a base of 0; two are base and spread, so "2, 3" waits 2 to 4
    // seconds.
    const int32_t seconds =
        values.size() == 1 ? RandomWaitSeconds(0, values[0]) : RandomWaitSeconds(values[0], values[1]);
    m_Timer.Start(static_cast<float>(seconds));
    return true;
}

// ---- wait_prop_state ---------------------------------------------------------------------------

void WVHWaitPropState::DescribeParams() {
    m_Params.clear();
    m_Params.push_back(MakeActionParam("Prop state to wait for", "prop_state", false));
}

bool WVHWaitPropState::OnStart() {
    if (GetParamText().empty()) {
        LOG_BADDATA << "wait_prop_state requires at least one parameter";
        SetDone(true);
    }
    // Without a prop no state could ever match, and Tick would return early for good.
    if (!GetProp()) SetDone(true);
    // Only a wait that stays open marks the group member, since Tick returns early for a finished
    // one and would not clear the mark.
    if (!IsDone()) {
        if (WVHCustomerGroupBase* group = WaitOwnerGroup(*this)) group->SetMemberState(GetOwner(), "WAITING_PROP");
    }
    return true;
}

void WVHWaitPropState::Tick(float dt) {
    WVHProp* prop = GetProp();
    // Byte for byte: a state named "Ready" does not end a wait for "ready".
    if (IsDone() || !prop || prop->GetStateName().name != GetParamText()) return;
    SetDone(true);
    // The empty state takes back the "WAITING_PROP" set in OnStart.
    if (WVHCustomerGroupBase* group = WaitOwnerGroup(*this)) group->SetMemberState(GetOwner(), std::string());
}

// ---- wait_click --------------------------------------------------------------------------------

WVHWaitClick::~WVHWaitClick() { Unregister(); }

bool WVHWaitClick::OnStart() {
    WVHLevelBase* level = GetOwner()->GetLevel();
    WVHControllerBase* controller = GetOwnerController(*this);
    const std::string name = controller ? controller->MapObjectName(GetParamText()).name : GetParamText();
    // The object must exist when the action starts; one that appears later is not waited for.
    WVHObj* object = level ? level->FindObjectByName(name) : nullptr;
    if (!object) {
        LOG_BADDATA << "wait_click specified object " << GetParamText() << " which doesn't exist right now";
        SetDone(true);
        return true;
    }
    Unregister();  // a restarted wait registers once
    // The level gets this raw pointer, keyed by the found object's data name rather than the
    // bracket text, so every way out has to pass through Unregister.
    level->WaitForClick(this, names::HashedName(object->GetDataName()));
    m_Registered = true;
    return true;
}

void WVHWaitClick::OnEnd() { Unregister(); }

void WVHWaitClick::Unregister() {
    if (!m_Registered) return;
    // Cleared before the level is called, so the destructor's call after OnEnd does nothing.
    m_Registered = false;
    if (WVHLevelBase* level = GetOwner() ? GetOwner()->GetLevel() : nullptr) level->RemoveClickWait(this);
}

// ---- sync --------------------------------------------------------------------------------------

void WVHSync::DescribeParams() {
    m_Params.clear();
    WVHActionParam param = MakeActionParam("Required actors", "integer", false);
    param.defaultInt = 2;
    m_Params.push_back(param);
}

bool WVHSync::OnStart() {
    names::HashedNameList items;
    items.Parse(GetParamText());
    WVHLevelBase* level = GetOwner()->GetLevel();
    if (items.empty() || !level) {
        SetDone(true);
        return true;
    }
    m_Name = items[0];
    int32_t expected = 2;
    // Never below 2: "1", "0" or a text that is no number, which atoi reads as 0, all give 2,
    // while "3" gives 3.
    if (items.size() > 1) expected = std::max(2, std::atoi(items[1].name.c_str()));
    // Joins once, here; Tick only asks whether the meeting point is complete.
    level->JoinSync(m_Name, expected);
    return true;
}

void WVHSync::Tick(float dt) {
    if (IsDone()) return;
    WVHLevelBase* level = GetOwner()->GetLevel();
    if (!level || level->CheckSync(m_Name)) SetDone(true);
}

// ---- sync_group --------------------------------------------------------------------------------

bool WVHSyncGroup::OnStart() {
    if (WaitOwnerGroup(*this)) return true;
    WVHLevelBase* level = GetOwner()->GetLevel();
    // Outside both a group and a playing cutscene there is nobody to wait for.
    if (!level || !level->IsCutscenePlaying()) SetDone(true);
    return true;
}

// Works in two passes so that nobody is released early: the first only checks, the second
// interrupts. With three members of whom one is still walking, the first pass returns false and
// the two that are ready keep waiting.
bool WVHSyncGroup::ReleaseWhenAllReady(const std::vector<WVHActor*>& actors, bool skipIdle) {
    const int32_t keyword = GetKeyword().hash;
    for (WVHActor* actor : actors) {
        WVHAction* current = actor->GetCurrentAction();
        // An idle actor counts as ready with skipIdle; without it the next test makes an idle
        // actor hold up the others.
        if (!current && skipIdle) continue;
        if (!current || current->GetKeyword().hash != keyword) return false;
    }
    for (WVHActor* actor : actors) {
        // This action is among those interrupted when its owner is listed, so the first
        // participant to tick with everyone ready ends the wait for all. Neither this method nor
        // Tick reads a member afterwards.
        if (WVHAction* current = actor->GetCurrentAction()) current->Interrupt();
    }
    return true;
}

void WVHSyncGroup::Tick(float dt) {
    if (IsDone()) return;
    // Looked up again in each tick, so a changed membership counts from the next check.
    if (WVHCustomerGroupBase* group = WaitOwnerGroup(*this)) {
        std::vector<WVHActor*> members;
        for (const WVHCustomerGroupBase::Member& member : group->GetMembers()) {
            if (member.actor) members.push_back(member.actor);
        }
        ReleaseWhenAllReady(members, false);
        return;
    }
    WVHLevelBase* level = GetOwner()->GetLevel();
    WVHCutsceneManager* manager = level ? level->GetCutsceneManager() : nullptr;
    if (!manager || !level->IsCutscenePlaying()) return;
    std::vector<WVHActor*> cast;
    if (!manager->GetParticipants(cast) || cast.empty()) {
        SetDone(true);
        return;
    }
    ReleaseWhenAllReady(cast, true);
}

// ---- registration ------------------------------------------------------------------------------

void RegisterWaitActions(num::MetaFactory1<WVHAction, WVHActor*>& factory) {
    factory.Register("wait_timer", &MakeAction<WVHWaitTimer>);
    // The same class as "wait"; the two keywords behave alike.
    factory.Register("wait_counter", &MakeAction<WVHWait>);
    factory.Register("sync_group", &MakeAction<WVHSyncGroup>);
    factory.Register("sync", &MakeAction<WVHSync>);
    factory.Register("wait", &MakeAction<WVHWait>);
    factory.Register("wait_click", &MakeAction<WVHWaitClick>);
    factory.Register("wait_prop_state", &MakeAction<WVHWaitPropState>);
    factory.Register("wait_random", &MakeAction<WVHWaitRandom>);
}

}  // namespace wvh
