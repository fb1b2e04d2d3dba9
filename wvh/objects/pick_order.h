#pragma once
// The order of the objects under the pointer, first pick first. WVHObj::ComparePickOrder
// is a pairwise rule, not a strict weak ordering: a customer beats any prop, a prop may
// beat a non-customer actor on priority, and that actor may beat the customer on priority,
// which is a cycle. std::sort with such a rule is undefined behaviour, so the level orders
// with this stable insertion sort, which is defined for any rule: an object moves in front of
// the ones before it only while the rule puts it first, and equal objects keep their order.

#include <vector>

namespace wvh {

class WVHObj;

void SortByPickOrder(std::vector<WVHObj*>& objects);

}  // namespace wvh
