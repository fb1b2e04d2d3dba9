/*
 * Holds the parts of the level that need no derived class: the object list, the time scale limits
 * and the evaluation of conditions written as text in the data. Objects handed over by AddObject
 * or LendObject go into one list, which is emptied when the level dies. Condition checks turn
 * names and operators into a yes or no, reading objects and flags through the virtual lookups and
 * score, clock and inventory through the controller. Data they can't interpret is logged and
 * counts as false.
 */
#include "wvh/objects/interfaces/wvh_level_base.h"

#include <cstdlib>
#include <utility>

#include "engine/core/log/logger.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/interfaces/wvh_bubble_base.h"
#include "wvh/objects/interfaces/wvh_controller_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

namespace {

// A full inventory does not count as full while the player's actor (actor group "self") is busy
// with an action of a prop whose item would carry on the auto-form in progress: that pick-up
// still fits.
bool CountsAsFull(WVHLevelBase& level, const WVHControllerBase& controller) {
    if (!controller.IsInventoryFull()) return false;
    const WVHActor* self = level.FindActorInGroup(names::HashedName("self"));
    const WVHAction* action = self ? self->GetCurrentAction() : nullptr;
    const WVHProp* issuer = action ? action->GetProp() : nullptr;
    // A missing link in the chain from actor to action to prop to prop info leaves the inventory
    // full; only a grantItem that continues the auto-form lifts it.
    return !(issuer && issuer->GetPropInfo() && controller.ContinuesAutoform(issuer->GetPropInfo()->grantItem));
}

}  // namespace

WVHLevelBase::WVHLevelBase() = default;

WVHLevelBase::~WVHLevelBase() {
    // Another level may already be current, so the pointer is reset only when it still names this
    // one.
    if (s_current == this) s_current = nullptr;
    // The derived level is already gone here, so virtual calls from dying objects reach this
    // class's versions.
    m_Objects.Clear();
}

void WVHLevelBase::SetTimeScale(float factor) { m_TimeScale = factor < 0.0f ? 0.0f : factor > 100.0f ? 100.0f : factor; }

void WVHLevelBase::AddObject(std::unique_ptr<WVHObj> object) {
    m_Objects.Add(std::move(object));
}

void WVHLevelBase::LendObject(WVHObj* object) {
    m_Objects.Lend(object);
}

std::unique_ptr<WVHBubbleBase> WVHLevelBase::CreateBubble() { return nullptr; }

// Operators compare exactly; "==" is not one of them.
bool WVHLevelBase::CompareInteger(int32_t a, int32_t b, const std::string& op) {
    if (op == "!=") return a != b;
    if (op == "=") return a == b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    LOG_BADDATA << "Unknown comparator " << op << " used.";
    return false;
}

bool WVHLevelBase::EvaluateBinaryCondition(const names::KeyedName& condition) {
    const int32_t keyword = condition.name.hash;
    // An empty keyword is false without a log entry, unlike an unknown one.
    if (keyword == -1) return false;
    if (keyword == names::HashedNameKey("EXIST")) return FindObjectByName(condition.key) != nullptr;
    if (keyword == names::HashedNameKey("NOT_EXIST")) return FindObjectByName(condition.key) == nullptr;
    if (keyword == names::HashedNameKey("FLAG")) return HasFlag(names::HashedName(condition.key));
    if (keyword == names::HashedNameKey("NOT_FLAG")) return !HasFlag(names::HashedName(condition.key));
    LOG_BADDATA << "Invalid conditional logic: " << condition.ToString();
    return false;
}

// Variable names are exact (case and length).
bool WVHLevelBase::EvaluateVariable(const std::string& variable, const std::string& op, const std::string& value) {
    if (variable.empty()) {
        LOG_BADDATA << "Eval variable is blank! Returning false.";
        return false;
    }
    if (variable == "score" || variable == "time_percent") {
        // Checked before the controller, so incomplete data is logged even when there is none.
        if (op.empty() || value.empty()) {
            LOG_BADDATA << variable << " evaluation requires operator and constant. One or both are blank (" << op
                        << value << ")";
            return false;
        }
        if (!GetController()) return false;
        // The elapsed part of the level clock in whole percent, truncated.
        const int32_t actual = variable == "score"
                                   ? GetController()->GetScore()
                                   : static_cast<int32_t>(GetController()->GetLevelClock().GetProgress() * 100.0);
        // A clock progress of 0.999 becomes 99, so "time_percent" "=" "100" is still false then.
        // atoi turns a constant without leading digits into 0.
        return CompareInteger(actual, std::atoi(value.c_str()), op);
    }
    if (variable == "inventory_full" || variable == "!inventory_full") {
        const bool full = GetController() && CountsAsFull(*this, *GetController());
        // Operator and constant are ignored here. Without a controller full is false, so
        // "!inventory_full" answers true.
        return variable[0] == '!' ? !full : full;
    }
    LOG_BADDATA << "Unknown variable " << variable << " used in evaluation.";
    return false;
}

}  // namespace wvh
