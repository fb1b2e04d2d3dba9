#include "engine/core/res/free_heap.h"

#include <malloc.h>

namespace res {

void ReleaseFreeHeap() {
    // Keeps no pad at the heap's top: what the next frame needs is taken again at once.
    malloc_trim(0);
}

}  // namespace res
