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

void WVHActor::Tick(float dt) {
    // A start delay holds the whole actor still: figure, action, logics and bubbles.
    if (m_startDelay > 0.0f) {
        m_startDelay -= dt;
        return;
    }
    TickFigure(dt);
    if (m_current) {
        m_current->Tick(dt);
        if (m_current->IsDone()) DisposeAction(m_current.get());
    }
    while (m_history.size() > kHistorySize) m_history.pop_front();
    TickAttachments(dt);
    StartQueuedActions();
    TickBody(dt);
    WVHObj::Tick(dt);
}

// Actions that finish inside OnStart are disposed at once, so several run in one frame.
void WVHActor::StartQueuedActions() {
    while (!m_current && !m_queue.empty()) {
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
        if (m_current->IsPaused()) {
            m_current->Resume();
        } else if (!m_current->OnStart()) {
            DropChainFromHead(m_current.get());
        }
        if (!m_current) continue;  // OnStart cleared the actor's actions
        if (m_current->IsWalk()) OnWalkStarted();
        if (m_current->IsDone()) DisposeAction(m_current.get());
    }
}

void WVHActor::DropChainFromHead(WVHAction* first) {
    WVHAction* member = first->GetNextInSet();
    first->SetNextInSet(nullptr);
    while (member && !m_queue.empty() && m_queue.front().get() == member) {
        member = member->GetNextInSet();
        m_queue.pop_front();
    }
}

void WVHActor::DisposeAction(WVHAction* action) {
    if (!action || action != m_current.get()) return;
    std::unique_ptr<WVHAction> ended = std::move(m_current);
    ended->OnEnd();
    for (const auto& logic : m_Logics) {
        logic->OnActionEnd(ended.get());
        if (ended->IsWalk()) logic->OnWalkEnd();
    }
    if (ended->IsWalk()) OnWalkEnded();
    m_history.push_back(std::move(ended));
}

bool WVHActor::OfferAnimationFinished() { return m_current && m_current->OnAnimationFinished(); }

int32_t WVHActor::FindQueued(const WVHAction* action) const {
    for (size_t i = 0; i < m_queue.size(); ++i)
        if (m_queue[i].get() == action) return static_cast<int32_t>(i);
    return -1;
}

bool WVHActor::QueueAction(std::unique_ptr<WVHAction> action, bool newSet, const char* label) {
    if (!action) return false;
    if (action->GetKeyword() == ActorInterruptPropKeyword()) return action->OnStart();
    if (m_current && m_current->IsInterruptible()) m_current->Interrupt();
    if (!newSet && !m_queue.empty()) m_queue.back()->SetNextInSet(action.get());
    action->SetLabel(label);
    m_queue.push_back(std::move(action));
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
        for (; last->GetNextInSet(); last = last->GetNextInSet()) ++position;
        last->SetNextInSet(action.get());
    }
    action->SetNextInSet(nullptr);
    action->SetLabel(label);
    position = std::min(position, m_queue.size());
    m_queue.insert(m_queue.begin() + static_cast<std::ptrdiff_t>(position), std::move(action));
}

void WVHActor::InsertActions(WVHActionSet actions, WVHAction* after, const char* label) {
    if (actions.empty()) return;
    if (m_current && m_current->IsInterruptible()) m_current->Interrupt();
    for (size_t i = 0; i + 1 < actions.size(); ++i) actions[i]->SetNextInSet(actions[i + 1].get());
    if (!after) {
        for (std::unique_ptr<WVHAction>& action : actions) {
            action->SetLabel(label);
            m_queue.push_back(std::move(action));
        }
        return;
    }
    // Behind the rest of after's set; after may be the current action (index taken as -1).
    const int32_t index = FindQueued(after);
    size_t position = index >= 0 ? static_cast<size_t>(index) + 1 : 0;
    for (WVHAction* member = after->GetNextInSet(); member; member = member->GetNextInSet()) ++position;
    position = std::min(position, m_queue.size());
    for (std::unique_ptr<WVHAction>& action : actions) {
        action->SetLabel(label);
        m_queue.insert(m_queue.begin() + static_cast<std::ptrdiff_t>(position++), std::move(action));
    }
}

void WVHActor::InsertActionAtFront(std::unique_ptr<WVHAction> action, const char* label) {
    if (!action) return;
    action->SetLabel(label);
    m_queue.push_front(std::move(action));
}

void WVHActor::InterruptWith(std::unique_ptr<WVHAction> action) {
    if (!action || !m_current) return;
    m_current->Pause();
    m_queue.push_front(std::move(m_current));
    m_current = std::move(action);
    if (!m_current->OnStart()) m_current->Interrupt();
}

void WVHActor::ResetActions() {
    m_current.reset();
    m_queue.clear();
    m_history.clear();
    m_startDelay = 0.0f;
}

void WVHActor::ClearActions() {
    if (m_current) {
        m_current->SetNextInSet(nullptr);
        m_current->Interrupt();
    }
    m_queue.clear();
    OnActionsCleared();
}

void WVHActor::RemoveActionSet(WVHAction* first) {
    const int32_t index = FindQueued(first);
    if (index < 0) {
        LOG_ERROR << "Couldn't delete action set from queue; first action was not found. Execution sequence will be "
                     "wonky.";
        return;
    }
    if (m_current && m_current->GetNextInSet() == first) m_current->SetNextInSet(nullptr);
    const auto position = static_cast<size_t>(index);
    for (WVHAction* member = first; member && position < m_queue.size() && m_queue[position].get() == member;) {
        member = member->GetNextInSet();
        m_queue.erase(m_queue.begin() + static_cast<std::ptrdiff_t>(position));
    }
}

void WVHActor::DumpActionQueue() const {
    const auto count = static_cast<int32_t>(m_history.size());
    for (int32_t i = 0; i < count; ++i)
        LOG_COMMENT << "  " << (i - count) << ": \t" << m_history[static_cast<size_t>(i)]->Describe();
    if (m_current) LOG_COMMENT << ">> 0: \t" << m_current->Describe();
    for (size_t i = 0; i < m_queue.size(); ++i) LOG_COMMENT << "   " << (i + 1) << ": \t" << m_queue[i]->Describe();
}

}  // namespace wvh
