// The actor's action queue and the frame steps that run it.
#include <algorithm>
#include <utility>

#include "engine/core/log/logger.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/logics/wvh_actor_logic.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wvh {
namespace {

// The one keyword the queue treats specially: it runs at once instead of waiting its turn.
const names::HashedName& ActorInterruptPropKeyword() {
    static const names::HashedName keyword("interrupt_prop");
    return keyword;
}

}  // namespace

// The order matters: the current action is ticked and disposed before the queue is started, so a
// successor can begin in the same frame in which its predecessor ends.
void WVHActor::Tick(float dt) {
    // A start delay holds the whole actor still: figure, action, logics and bubbles.
    if (m_StartDelay > 0.0f) {
        m_StartDelay -= dt;
        return;
    }
    TickFigure(dt);
    if (m_Current) {
        m_Current->Tick(dt);
        if (m_Current->IsDone()) DisposeAction(m_Current.get());
    }
    while (m_History.size() > kHistorySize) m_History.pop_front();
    TickAttachments(dt);
    StartQueuedActions();
    TickBody(dt);
    WVHObj::Tick(dt);
}

// Actions that finish inside OnStart are disposed at once, so several run in one frame.
void WVHActor::StartQueuedActions() {
    while (!m_Current && !m_Queue.empty()) {
        // Moved out of the queue before OnStart, so whatever OnStart inserts at the head comes
        // right behind this action.
        m_Current = std::move(m_Queue.front());
        m_Queue.pop_front();
        if (m_Current->IsPaused()) {
            // An action that InterruptWith set aside goes on here instead of starting a second
            // time.
            m_Current->Resume();
        } else if (!m_Current->OnStart()) {
            DropChainFromHead(m_Current.get());
        }
        if (!m_Current) continue;  // OnStart cleared the actor's actions
        if (m_Current->IsWalk()) OnWalkStarted();
        if (m_Current->IsDone()) DisposeAction(m_Current.get());
    }
}

// Discards the rest of the set whose first action failed to start; first itself stays current.
// With B, C and D queued, where first links to B and B to C, B and C go and D stays. Each member
// is compared with the queue's head before it is read, so a link to an action no longer there is
// not followed.
void WVHActor::DropChainFromHead(WVHAction* first) {
    WVHAction* member = first->GetNextInSet();
    first->SetNextInSet(nullptr);
    while (member && !m_Queue.empty() && m_Queue.front().get() == member) {
        member = member->GetNextInSet();
        m_Queue.pop_front();
    }
}

void WVHActor::DisposeAction(WVHAction* action) {
    if (!action || action != m_Current.get()) return;
    // m_Current is emptied before OnEnd and the logics run, so a nested call for the same action
    // returns at once; ended keeps the object alive until the history takes it.
    std::unique_ptr<WVHAction> ended = std::move(m_Current);
    ended->OnEnd();
    for (const auto& logic : m_Logics) {
        logic->OnActionEnd(ended.get());
        if (ended->IsWalk()) logic->OnWalkEnd();
    }
    if (ended->IsWalk()) OnWalkEnded();
    m_History.push_back(std::move(ended));
}

bool WVHActor::OfferAnimationFinished() { return m_Current && m_Current->OnAnimationFinished(); }

int32_t WVHActor::FindQueued(const WVHAction* action) const {
    for (size_t i = 0; i < m_Queue.size(); ++i)
        if (m_Queue[i].get() == action) return static_cast<int32_t>(i);
    return -1;
}

bool WVHActor::QueueAction(std::unique_ptr<WVHAction> action, bool newSet, const char* label) {
    if (!action) return false;
    // Runs outside the queue: the action is destroyed on return and its OnStart result is the
    // answer.
    if (action->GetKeyword() == ActorInterruptPropKeyword()) return action->OnStart();
    if (m_Current && m_Current->IsInterruptible()) m_Current->Interrupt();
    // The link lets DropChainFromHead and RemoveActionSet drop the set as a whole; with an empty
    // queue no link is made, not even to the current action.
    if (!newSet && !m_Queue.empty()) m_Queue.back()->SetNextInSet(action.get());
    action->SetLabel(label);
    m_Queue.push_back(std::move(action));
    return true;
}

void WVHActor::InsertAfter(WVHAction* after, std::unique_ptr<WVHAction> action, const char* label) {
    if (!action) return;
    size_t position = 0;
    if (after) {
        const int32_t index = FindQueued(after);
        if (index < 0) {
            LOG_ERROR << "Action " << action->Describe() << " could not be inserted: the action to follow is no "
                      << "longer queued. It was dropped.";
            return;
        }
        position = static_cast<size_t>(index) + 1;
        WVHAction* last = after;
        // Walks to the end of after's set: with A linked to B and C queued behind them, inserting
        // after A gives position 1, then 2, between B and C.
        for (; last->GetNextInSet(); last = last->GetNextInSet()) ++position;
        last->SetNextInSet(action.get());
    }
    action->SetNextInSet(nullptr);
    action->SetLabel(label);
    position = std::min(position, m_Queue.size());
    m_Queue.insert(m_Queue.begin() + static_cast<std::ptrdiff_t>(position), std::move(action));
}

void WVHActor::InsertActions(WVHActionSet actions, WVHAction* after, const char* label) {
    if (actions.empty()) return;
    if (m_Current && m_Current->IsInterruptible()) m_Current->Interrupt();
    // Links only the new actions among themselves; entries must not be null.
    for (size_t i = 0; i + 1 < actions.size(); ++i) actions[i]->SetNextInSet(actions[i + 1].get());
    if (!after) {
        for (std::unique_ptr<WVHAction>& action : actions) {
            action->SetLabel(label);
            m_Queue.push_back(std::move(action));
        }
        return;
    }
    // Behind the rest of after's set; after may be the current action (index taken as -1).
    const int32_t index = FindQueued(after);
    size_t position = index >= 0 ? static_cast<size_t>(index) + 1 : 0;
    // If after is the current action and links to queued B, position goes from 0 to 1, just behind
    // B.
    for (WVHAction* member = after->GetNextInSet(); member; member = member->GetNextInSet()) ++position;
    position = std::min(position, m_Queue.size());
    for (std::unique_ptr<WVHAction>& action : actions) {
        action->SetLabel(label);
        m_Queue.insert(m_Queue.begin() + static_cast<std::ptrdiff_t>(position++), std::move(action));
    }
}

void WVHActor::InsertActionAtFront(std::unique_ptr<WVHAction> action, const char* label) {
    if (!action) return;
    action->SetLabel(label);
    m_Queue.push_front(std::move(action));
}

void WVHActor::InterruptWith(std::unique_ptr<WVHAction> action) {
    if (!action || !m_Current) return;
    m_Current->Pause();
    // Goes to the head so that it resumes before anything already queued.
    m_Queue.push_front(std::move(m_Current));
    m_Current = std::move(action);
    if (!m_Current->OnStart()) m_Current->Interrupt();
}

// Destroys the current action without calling Interrupt or OnEnd or telling the logics, unlike
// ClearActions, which interrupts it and leaves it in place.
void WVHActor::ResetActions() {
    m_Current.reset();
    m_Queue.clear();
    m_History.clear();
    m_StartDelay = 0.0f;
}

void WVHActor::ClearActions() {
    if (m_Current) {
        // Cut because the action it points to is destroyed with the queue below.
        m_Current->SetNextInSet(nullptr);
        m_Current->Interrupt();
    }
    m_Queue.clear();
    OnActionsCleared();
}

void WVHActor::RemoveActionSet(WVHAction* first) {
    const int32_t index = FindQueued(first);
    if (index < 0) {
        LOG_ERROR << "Couldn't delete action set from queue; first action was not found. Execution sequence will be "
                     "wonky.";
        return;
    }
    if (m_Current && m_Current->GetNextInSet() == first) m_Current->SetNextInSet(nullptr);
    const auto position = static_cast<size_t>(index);
    for (WVHAction* member = first; member && position < m_Queue.size() && m_Queue[position].get() == member;) {
        // Read before erase destroys the member; position stays put because the next one slides
        // into it.
        member = member->GetNextInSet();
        m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(position));
    }
}

// Numbers run around the current action: three past ones print as -3 to -1, the queue from 1.
void WVHActor::DumpActionQueue() const {
    const auto count = static_cast<int32_t>(m_History.size());
    for (int32_t i = 0; i < count; ++i)
        LOG_COMMENT << "  " << (i - count) << ": \t" << m_History[static_cast<size_t>(i)]->Describe();
    if (m_Current) LOG_COMMENT << ">> 0: \t" << m_Current->Describe();
    for (size_t i = 0; i < m_Queue.size(); ++i) LOG_COMMENT << "   " << (i + 1) << ": \t" << m_Queue[i]->Describe();
}

}  // namespace wvh
