#pragma once
// Detached action sets: actions made for a queue but not in one yet, in set order, each
// chained to the next. The set owns its actions until it is handed to a queue.

#include <memory>
#include <vector>

namespace wvh {

class WVHAction;
class WVHPropAction;

using WVHActionSet = std::vector<std::unique_ptr<WVHAction>>;
using WVHPropActionSet = std::vector<std::unique_ptr<WVHPropAction>>;

}  // namespace wvh
