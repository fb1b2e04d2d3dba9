/*
 * Sorts in place by insertion: with C beating B but not A, the list A, B, C becomes A, C, B.
 */
#include "wvh/objects/pick_order.h"

#include "wvh/objects/wvh_obj.h"

namespace wvh {

void SortByPickOrder(std::vector<WVHObj*>& objects) {
    for (size_t i = 1; i < objects.size(); ++i) {
        WVHObj* moving = objects[i];
        size_t j = i;
        while (j > 0 && WVHObj::ComparePickOrder(moving, objects[j - 1])) {
            objects[j] = objects[j - 1];
            --j;
        }
        objects[j] = moving;
    }
}

}  // namespace wvh
