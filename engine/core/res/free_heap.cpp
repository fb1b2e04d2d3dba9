#include "engine/core/res/free_heap.h"

#include <malloc.h>

namespace res {

void ReleaseFreeHeap() {
    // Keeps no pad at the heap's top: what the next frame needs is taken again at once.
    malloc_trim(0);
}

namespace {
int32_t g_releaseDelay = 0;
}  // namespace

void RequestFreeHeapRelease(int32_t frames) { g_releaseDelay = frames > g_releaseDelay ? frames : g_releaseDelay; }

void TickFreeHeapRelease() {
    if (g_releaseDelay <= 0) return;
    if (--g_releaseDelay == 0) ReleaseFreeHeap();
}

int32_t GetFreeHeapReleaseDelay() { return g_releaseDelay; }

}  // namespace res
