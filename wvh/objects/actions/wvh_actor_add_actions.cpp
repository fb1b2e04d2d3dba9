// WVHActor::AddActions: the parser that turns an action-set string into queued actions.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log/logger.h"
#include "wvh/objects/actions/action_list.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace wvh {
namespace {

const names::HashedName& HaltKeyword() {
    static const names::HashedName keyword("*halt*");
    return keyword;
}

const names::HashedName& InterruptPropKeyword() {
    static const names::HashedName keyword("interrupt_prop");
    return keyword;
}

bool IsContextItem(const std::string& keyword) {
    return !keyword.empty() && (keyword[0] == '@' || keyword[0] == '%');
}

// The actor a context item names: "this" (exactly) is the issuer; otherwise the live actor
// of that name, else of that actor group; the issuer, with a message, when there is none.
WVHActor* ContextTarget(WVHActor& issuer, const std::string& name) {
    if (name == "this") return &issuer;
    WVHLevelBase* level = issuer.GetLevel();
    WVHActor* found = nullptr;
    if (level) {
        const names::HashedName key(name);
        found = level->FindActor(key, false);
        if (!found) found = level->FindActorInGroup(key);
    }
    if (found) return found;
    LOG_BADDATA << "Actor context swap to " << name << " failed because the actor could not be found.";
    return &issuer;
}

}  // namespace

WVHAction* WVHActor::AddActions(const std::string& actions, WVHProp* prop, const char* label) {
    return ParseActions(actions, prop, nullptr, label);
}

WVHActionSet WVHActor::MakeDetachedSet(const std::string& actions, WVHProp* prop, const char* label) {
    WVHActionSet set;
    ParseActions(actions, prop, &set, label);
    return set;
}

WVHAction* WVHActor::ParseActions(const std::string& actions, WVHProp* prop, WVHActionSet* detached,
                                  const char* label) {
    std::vector<std::string> items;
    SplitActionList(actions, items);
    WVHActor* target = this;
    bool first = true;         // the next action begins a set
    bool insertMode = false;   // "%" context: the set goes to the front of the target's queue
    WVHAction* lastInserted = nullptr;
    WVHAction* result = nullptr;
    for (const std::string& item : items) {
        const ActionItem parsed = ParseActionItem(item);
        const names::HashedName keyword(parsed.keyword);
        if (keyword == HaltKeyword()) {
            if (first) {
                target->ClearActions();
            } else {
                LOG_BADDATA << "*halt* special instruction must be the first item in the series of actions. Ignoring.";
            }
            continue;
        }
        if (IsContextItem(parsed.keyword)) {
            insertMode = parsed.keyword[0] == '%';
            first = true;
            lastInserted = nullptr;
            target = ContextTarget(*this, parsed.keyword.substr(1));
            continue;
        }
        if (detached && target != this) continue;
        std::unique_ptr<WVHAction> made = WVHAction::CreateFromName(parsed.keyword, target, parsed.params, prop);
        if (!made) continue;
        WVHAction* action = made.get();
        // An "interrupt_prop" that is queued runs and is destroyed at once: it cannot be the
        // result, which the caller may still hold after the parse.
        const bool runsAtOnce = !detached && !insertMode && keyword == InterruptPropKeyword();
        if (detached) {
            if (!detached->empty()) detached->back()->SetNextInSet(action);
            detached->push_back(std::move(made));
            if (!result) result = action;
        } else {
            if (!result && target == this && !runsAtOnce) result = action;
            if (insertMode) {
                target->InsertAfter(lastInserted, std::move(made), label);
                if (!lastInserted) lastInserted = action;
            } else if (!target->QueueAction(std::move(made), first, label)) {
                return result;
            }
        }
        first = false;
    }
    return result;
}

}  // namespace wvh
