// WVHProp::EvaluateCondition.
#include <string>

#include "wvh/objects/conditions/condition_folding.h"
#include "wvh/objects/interfaces/wvh_level_base.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wvh {

// Names tied to the logic are answered first and need no level; the rest is worked out from the
// level's variables.
bool WVHProp::EvaluateCondition(const std::string& condition) {
    if (WVHPropLogic* logic = GetLogic()) {
        // Items left on a refillable pickup, percent done on a progressive state changer.
        if (condition == "psc_has_progress" || condition == "refill_hasitems") return logic->GetProgress() > 0;
        // Not the opposite of the test above: a progress strictly between 0 and 1 passes both.
        if (condition == "!psc_has_progress" || condition == "!refill_hasitems") return logic->GetProgress() < 1;
    }
    WVHLevelBase* level = GetLevel();
    // Without a level the answer is false for whatever text is left, negated names included.
    if (!level) return false;
    return FoldCondition(condition,
                         [level](const std::string& variable, const std::string& op, const std::string& constant) {
                             return level->EvaluateVariable(variable, op, constant);
                         });
}

}  // namespace wvh
