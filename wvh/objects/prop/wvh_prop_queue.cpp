// The prop's queue of prop actions and its action-set parser, the twin of the actor's.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "wvh/objects/actions/action_list.h"
#include "wvh/objects/actions/prop/wvh_prop_action.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {
namespace {

const names::HashedName& PropHaltKeyword() {
    static const names::HashedName keyword("*halt*");
    return keyword;
}

bool PropIsContextItem(const std::string& keyword) { return !keyword.empty() && (keyword[0] == '@' || keyword[0] == '%'); }

// The actor a context item names, or null for the prop itself: "this" (exactly) returns to
// the prop; a name that no live actor or actor group has logs and returns to the prop too.
WVHActor* PropContextTarget(WVHLevelBase* level, const std::string& name) {
    if (name == "this") return nullptr;
    WVHActor* found = nullptr;
    if (level) {
        const names::HashedName key(name);
        found = level->FindActor(key, false);
        if (!found) found = level->FindActorInGroup(key);
    }
    if (!found) LOG_BADDATA << "Actor context swap to " << name << " failed because the actor could not be found.";
    return found;
}

// Where the parser stands in the string.
struct ParseState {
    WVHActor* actor = nullptr;  // the addressed actor; null: the prop itself
    bool first = true;          // the next action begins a set
    bool insertMode = false;    // "%" context: the actor's set goes to the front of its queue
    WVHAction* lastInserted = nullptr;
    WVHPropAction* result = nullptr;
};

// An item addressed to an actor: made with the actor-action factory and queued or inserted
// there under the parser's own label. False when the queue refused it (an "interrupt_prop"
// that ran at once and failed): the parse ends.
bool AddActorItem(ParseState& state, const ActionItem& item, WVHProp* issuer) {
    std::unique_ptr<WVHAction> made = WVHAction::CreateFromName(item.keyword, state.actor, item.params, issuer);
    if (!made) return true;
    WVHAction* action = made.get();
    static const char* const kLabel = "wvh::WVHProp::AddActions";
    if (state.insertMode) {
        state.actor->InsertAfter(state.lastInserted, std::move(made), kLabel);
        if (!state.lastInserted) state.lastInserted = action;
    } else if (!state.actor->QueueAction(std::move(made), state.first, kLabel)) {
        return false;
    }
    state.first = false;
    return true;
}

}  // namespace

WVHPropAction* WVHProp::AddActions(const std::string& actions, WVHProp* issuer, const char* label) {
    return ParseActions(actions, issuer, nullptr, label);
}

WVHPropActionSet WVHProp::MakeDetachedSet(const std::string& actions, WVHProp* issuer, const char* label) {
    WVHPropActionSet set;
    ParseActions(actions, issuer, &set, label);
    return set;
}

WVHPropAction* WVHProp::ParseActions(const std::string& actions, WVHProp* issuer, WVHPropActionSet* detached,
                                     const char* label) {
    std::vector<std::string> items;
    SplitActionList(actions, items);
    ParseState state;
    for (const std::string& text : items) {
        ActionItem item = ParseActionItem(text);
        if (!text.empty() && text[0] == '[') item.keyword.clear();  // the prop takes no bracketed keyword
        const names::HashedName keyword(item.keyword);
        if (keyword == PropHaltKeyword()) {
            if (!state.first) {
                LOG_BADDATA << "*halt* special instruction must be the first item in the series of actions. Ignoring.";
            } else if (state.actor) {
                state.actor->ClearActions();
            } else {
                HaltActions();
            }
            continue;
        }
        if (PropIsContextItem(item.keyword)) {
            state.insertMode = item.keyword[0] == '%';
            state.first = true;
            state.lastInserted = nullptr;
            state.actor = PropContextTarget(m_Level, item.keyword.substr(1));
            continue;
        }
        if (state.actor) {
            if (detached) continue;
            if (!AddActorItem(state, item, issuer ? issuer : this)) return state.result;
            continue;
        }
        std::unique_ptr<WVHPropAction> made = WVHPropAction::CreateFromName(item.keyword, this, item.params, issuer);
        if (!made) continue;
        const bool firstMade = !state.result;
        if (firstMade) state.result = made.get();
        if (detached) {
            if (!detached->empty()) detached->back()->SetNext(made.get());
            detached->push_back(std::move(made));
            if (firstMade) state.first = false;
            continue;
        }
        if (!QueuePropAction(std::move(made), state.first, label)) return state.result;
        state.first = false;
    }
    return state.result;
}

bool WVHProp::QueuePropAction(std::unique_ptr<WVHPropAction> action, bool startsSet, const char*) {
    if (!action) return false;
    if (!startsSet && !m_ActionQueue.empty()) m_ActionQueue.back()->SetNext(action.get());
    m_ActionQueue.push_back(std::move(action));
    return true;
}

void WVHProp::QueueActionSetAfter(WVHPropActionSet actions, WVHPropAction* after, const char*) {
    if (actions.empty()) return;
    for (size_t i = 0; i + 1 < actions.size(); ++i) actions[i]->SetNext(actions[i + 1].get());
    actions.back()->SetNext(nullptr);
    size_t position = m_ActionQueue.size();
    if (after) {
        // The rest of after's set waits at the queue's head; the chain goes behind it.
        position = 0;
        for (WVHPropAction* member = after->GetNext();
             member && position < m_ActionQueue.size() && m_ActionQueue[position].get() == member;
             member = member->GetNext())
            ++position;
    }
    for (std::unique_ptr<WVHPropAction>& action : actions)
        m_ActionQueue.insert(m_ActionQueue.begin() + static_cast<std::ptrdiff_t>(position++), std::move(action));
}

void WVHProp::RemoveActionSet(WVHPropAction* first) {
    size_t position = 0;
    while (position < m_ActionQueue.size() && m_ActionQueue[position].get() != first) ++position;
    if (!first || position == m_ActionQueue.size()) {
        LOG_ERROR << "Couldn't delete action set from queue; first action was not found. Execution sequence will be "
                     "wonky.";
        return;
    }
    if (m_CurrentAction && m_CurrentAction->GetNext() == first) m_CurrentAction->SetNext(nullptr);
    for (WVHPropAction* member = first;
         member && position < m_ActionQueue.size() && m_ActionQueue[position].get() == member;) {
        member = member->GetNext();
        m_ActionQueue.erase(m_ActionQueue.begin() + static_cast<std::ptrdiff_t>(position));
    }
}

void WVHProp::HaltActions() {
    if (m_CurrentAction) {
        m_CurrentAction->SetDone(true);
        m_CurrentAction->SetNext(nullptr);  // its set-mates are about to go
    }
    m_ActionQueue.clear();
}

void WVHProp::OnActionEnd(WVHPropAction* action) {
    if (action) action->OnEnd();
}

void WVHProp::TickActions(float dt) {
    if (m_CurrentAction) {
        m_CurrentAction->Tick(dt);
        if (m_CurrentAction->IsDone()) {
            OnActionEnd(m_CurrentAction.get());
            m_CurrentAction.reset();
        }
    }
    if (!m_CurrentAction && !m_ActionQueue.empty()) StartQueuedAction();
}

// A refused start drops the rest of the set; the refused action itself stays current until
// its done flag is set.
void WVHProp::StartQueuedAction() {
    m_CurrentAction = std::move(m_ActionQueue.front());
    m_ActionQueue.pop_front();
    WVHPropAction* started = m_CurrentAction.get();
    if (started->OnStart()) return;
    WVHPropAction* member = started->GetNext();
    started->SetNext(nullptr);
    while (member && !m_ActionQueue.empty() && m_ActionQueue.front().get() == member) {
        member = member->GetNext();
        m_ActionQueue.pop_front();
    }
}

void WVHProp::RunOnActivate(WVHProp* issuer) { AddActions(GetStateActionSet(kOnActivate), issuer, ""); }

void WVHProp::RunOnActivateComplete() {
    WVHPropLogic* logic = GetLogic();
    if (logic && logic->OnActivationDone()) return;
    AddActions(GetStateActionSet(kOnActivateComplete), nullptr, "");
}

}  // namespace wvh
