// The customer group's states, patience and bubble: the group state follows its members once
// they agree and runs the entry actions of each new state; the patience timer runs down as
// hearts while a member waits for the player; the group's bubble is ticked, anchored and drawn.
#include "wvh/level/customers/wvh_customer_group.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/manager/audio_manager.h"
#include "engine/core/script/script_constants.h"
#include "engine/core/time/clock.h"
#include "engine/text/fonts/font_manager.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_bubble.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// The search for the highest figure top starts far below any screen.
constexpr float kSearchTopStart = 5.0f;
// The group bubble's tail floats this far above the highest member's head (screen units).
constexpr float kGroupBubbleLift = 0.01f;
// GetMembersCentre's box starts inverted so that the first member sets both corners.
constexpr float kCentreMinStart = 500.0f;

bool Is(const names::HashedName& state, const WVHCustomerState& named) { return state.hash == named.hash; }

// The patience factor of each difficulty (easy, normal, hard), read once per process.
const float* PatienceScales() {
    static const float scales[3] = {
        script::ScriptConstants::Get("DIFFICULTY_EASY_SCALE_PATIENCE", 1.2f),
        script::ScriptConstants::Get("DIFFICULTY_NORMAL_SCALE_PATIENCE", 1.0f),
        script::ScriptConstants::Get("DIFFICULTY_HARD_SCALE_PATIENCE", 0.8f),
    };
    return scales;
}

}  // namespace

WVHCustomerGroup::WVHCustomerGroup(WVHLevel* level) : m_Level(level), m_GroupState(customer_state::START()) {}

// The bubble goes with the group; the reservation and the member actors are left to DONE and
// to the controller's clean-up.
WVHCustomerGroup::~WVHCustomerGroup() = default;

void WVHCustomerGroup::ReleaseMembers() {
    for (const Member& member : m_Members)
        if (member.actor) member.actor->RequestRemove();
}

void WVHCustomerGroup::GetPatienceScale(int32_t difficulty) {
    if (difficulty < 0 || difficulty > 2) return;
    m_Info.waitCycle *= PatienceScales()[difficulty];
}

// ---- States ---------------------------------------------------------------------------------

void WVHCustomerGroup::SetMemberState(WVHActor* actor, const std::string& state) {
    for (Member& member : m_Members) {
        if (member.actor != actor) continue;
        member.state = names::HashedName(state);  // an empty name hashes to -1
        return;
    }
}

void WVHCustomerGroup::SetAllMembersState(const names::HashedName& state) {
    for (Member& member : m_Members) member.state = state;
}

const names::HashedName& WVHCustomerGroup::UpdateGroupState() {
    if (m_Members.empty()) return m_GroupState;
    const names::HashedName& first = m_Members.front().state;
    for (const Member& member : m_Members)
        if (member.state.hash != first.hash) return m_GroupState;
    if (first.hash != m_GroupState.hash) {
        m_GroupState = first;
        // A copy: the entry actions may empty the member list.
        const WVHCustomerState entered = m_GroupState;
        OnStateChanged(entered);
    }
    return m_GroupState;
}

void WVHCustomerGroup::OnStateChanged(const WVHCustomerState& state) {
    using namespace customer_state;
    WVHProp* table = m_Table ? m_Table->m_Table : nullptr;
    if (Is(state, WAITING())) {
        // What the customers brought with the order waits on their table for the player.
        if (!m_Provided.empty() && table) table->SetPlacedObject(m_Provided.front());
        ShowOrder();
        if (!m_Order.empty()) m_OrderShownTime = util::Clock::Instance().GetTime();
    } else if (Is(state, WAITING_TO_PAY())) {
        m_Bubble.reset();
        auto bubble = std::make_unique<WVHBubble>(m_Level);
        bubble->SetPayment(m_PreferredCount > 0, true);
        bubble->SetHearts(GetHearts(), GetTimeToNextHeart());
        m_Bubble = std::move(bubble);
    } else if (Is(state, WORKING())) {
        // A take-out group works without a table of its own.
        if (table) table->SetPlacedObject(nullptr);
    } else if (Is(state, PAID())) {
        WVHActor* leader = m_Members.empty() ? nullptr : m_Members.front().actor;
        WVHAction* action = leader ? leader->GetCurrentAction() : nullptr;
        if (action && action->GetKeyword().hash == names::HashedNameKey("paying")) action->Interrupt();
    } else if (Is(state, DONE())) {
        ReleaseMembers();
        m_Members.clear();
        m_Table = nullptr;  // freed already by the payment or the failure
    } else if (Is(state, FAILURE())) {
        if (m_Logic) SetCustomerActions(m_Logic->onFailure);
        m_Bubble.reset();
        // The party leaves its table at once: the next group may take it, and clicks on it
        // and its seats belong to that group from now on, not to the one walking out.
        WVHController* controller = WVHController::Of(m_Level);
        if (m_Table && controller) {
            controller->ReleaseTable(m_Table);
            if (table) table->SetPlacedObject(nullptr);
            m_Table = nullptr;
        }
    }
}

bool WVHCustomerGroup::IsServiceable() const {
    using namespace customer_state;
    return !Is(m_GroupState, WORKING()) && !Is(m_GroupState, WAITING_TO_PAY()) &&
           !Is(m_GroupState, WAITING_IN_QUEUE()) && !Is(m_GroupState, PAID()) && !Is(m_GroupState, FAILURE());
}

void WVHCustomerGroup::OnNotify(const names::HashedName& notification) {
    if (!Is(notification, customer_state::PAID()) || !Is(m_GroupState, customer_state::WAITING_TO_PAY())) return;
    if (WVHController* controller = WVHController::Of(m_Level)) controller->OnGroupPays(this);
}

void WVHCustomerGroup::SetMembersActorState(const std::string& state) {
    for (const Member& member : m_Members)
        if (member.actor) member.actor->SetState(state);
}

bool WVHCustomerGroup::IsAnyMemberWaiting() const {
    for (const Member& member : m_Members) {
        WVHAction* action = member.actor ? member.actor->GetCurrentAction() : nullptr;
        if (action && action->IsWaitingForPlayer()) return true;
    }
    return false;
}

void WVHCustomerGroup::Tick(float dt) {
    if (m_Bubble) {
        m_Bubble->Tick(dt);
        m_Bubble->SetHearts(GetHearts(), GetTimeToNextHeart());
        if (m_Bubble->IsFinished()) m_Bubble.reset();
    }
    UpdateGroupState();
    // Patience runs only while someone waits for the player; once it is gone the group keeps
    // failing every frame. Its bubble is closed once: closing it again every frame would
    // restart the closing animation, and the bubble would never finish.
    if (IsAnyMemberWaiting() || GetHearts() < 1) {
        m_Patience.m_remaining -= dt;
        if (m_Patience.m_remaining < 0.0f || GetHearts() < 1) {
            SetAllMembersState(customer_state::FAILURE());
            if (m_Bubble && !m_Bubble->IsClosing()) m_Bubble->SetState(WVHBubbleBase::kClosing);
        }
    }
    const int32_t hearts = GetHearts();
    if (hearts != m_LastHearts) {
        OnPatienceChanged(m_LastHearts, hearts);
        m_LastHearts = hearts;
    }
}

// ---- Patience -------------------------------------------------------------------------------

int32_t WVHCustomerGroup::GetHearts() const {
    const float left = 1.0f - m_Patience.GetProgress();
    return static_cast<int32_t>(std::ceil(left / kHeartShare));
}

float WVHCustomerGroup::GetTimeToNextHeart() const {
    const float left = 1.0f - m_Patience.GetProgress();
    return std::fmod(left, kHeartShare) * m_Info.waitCycle;
}

void WVHCustomerGroup::AddPatience(int32_t n) {
    const float left = 1.0f - m_Patience.GetProgress();
    m_Patience.m_remaining = m_Info.waitCycle * std::clamp(left + static_cast<float>(n) * kHeartShare, 0.0f, 1.0f);
    if (m_Bubble) m_Bubble->SetHearts(GetHearts(), GetTimeToNextHeart());
}

bool WVHCustomerGroup::IsAnnoyed() const { return m_Info.lowPatienceThreshold >= GetHearts(); }

void WVHCustomerGroup::OnPatienceChanged(int32_t oldHearts, int32_t newHearts) {
    const int32_t threshold = m_Info.lowPatienceThreshold;
    if (newHearts == threshold) {
        audio::AudioManager::Instance().PlaySound("customer_becomes_annoyed", true);
        SetMembersActorState("agitated");
    } else if (newHearts < threshold) {
        if (oldHearts < threshold) return;
        audio::AudioManager::Instance().PlaySound("customer_becomes_angry", true);
        SetMembersActorState("angry");
    } else if (oldHearts <= threshold) {
        SetMembersActorState("");  // back to the figures' normal state
    }
}

// ---- Bubble ---------------------------------------------------------------------------------

void WVHCustomerGroup::CreateOrderBubble(const std::vector<std::string>& sprites) {
    m_Bubble.reset();
    auto bubble = std::make_unique<WVHBubble>(m_Level);
    bubble->SetItems(sprites, true, "");
    m_Bubble = std::move(bubble);
}

// With keep, a bubble the group already shows stays; the one offered is dropped.
void WVHCustomerGroup::SetBubble(std::unique_ptr<WVHBubbleBase> bubble, bool keep) {
    if (m_Bubble && keep) return;
    m_Bubble = std::move(bubble);
}

void WVHCustomerGroup::CloseBubble() {
    if (m_Bubble) m_Bubble->SetState(WVHBubbleBase::kClosing);
}

void WVHCustomerGroup::RenderBubble(const math::Vec2& camera, float zoom) {
    if (!m_Bubble) return;
    m_Bubble->SetAnchor(GetBubbleAnchor(false));
    m_Bubble->Render(camera, zoom);
}

math::Vec2 WVHCustomerGroup::GetBubbleAnchor(bool sameState) {
    using namespace customer_state;
    bool allAgree = true;
    for (const Member& member : m_Members)
        if (member.state.hash != m_Members.front().state.hash) allAgree = false;
    const bool overGroup = m_Members.size() > 1 && !Is(m_GroupState, WAITING_TO_PAY()) && !Is(m_GroupState, PAID()) &&
                           (allAgree || sameState);
    if (overGroup) {
        // The tail stands over the middle of the party's feet, just above its highest head
        // (each figure drawn at its actor's scale above its feet).
        float top = kSearchTopStart;
        float left = kCentreMinStart;
        float right = -kCentreMinStart;
        for (const Member& member : m_Members) {
            if (!member.actor) continue;
            math::Vec2 min{0.0f, 0.0f};
            math::Vec2 max{0.0f, 0.0f};
            member.actor->GetFigure().GetBounds(min, max);
            const math::Vec2 feet = member.actor->FigurePoint();
            top = std::min(top, feet.y + min.y * member.actor->GetScale());
            left = std::min(left, feet.x);
            right = std::max(right, feet.x);
        }
        if (left <= right) return math::Vec2((left + right) * 0.5f, top - kGroupBubbleLift);
    }
    WVHActor* leader = m_Members.empty() ? nullptr : m_Members.front().actor;
    // A group that has just dissolved may still draw its bubble once: put it at the centre.
    if (!leader) return GetMembersCentre();
    bool defined = false;
    return leader->GetNodeOffset(WVHActor::kRowEmote, WVHActor::kColumnTop, defined) + leader->GetPosition();
}

math::Vec2 WVHCustomerGroup::GetMembersCentre() const {
    math::Vec2 min{kCentreMinStart, kCentreMinStart};
    math::Vec2 max{0.0f, 0.0f};
    for (const Member& member : m_Members) {
        if (!member.actor) continue;
        const math::Vec2& position = member.actor->GetPosition();
        min.x = std::min(min.x, position.x);
        min.y = std::min(min.y, position.y);
        max.x = std::max(max.x, position.x);
        max.y = std::max(max.y, position.y);
    }
    return (min + max) * 0.5f;
}

// ---- Debug drawing --------------------------------------------------------------------------

void WVHCustomerGroup::RenderDebug(const math::Vec2& camera, float zoom) {
    const auto stars = static_cast<size_t>(5.0f * (1.0f - m_Patience.GetProgress())) + 1;
    const std::string text = "Patience:" + std::string(stars, '*') + "\n" + m_GroupState.name + "\n";
    // The state name comes from data: it is never the format.
    fonts::FontManager::Instance().PrintfCentered((GetMembersCentre() - camera) * zoom, "%s", text.c_str());
}

}  // namespace wvh
