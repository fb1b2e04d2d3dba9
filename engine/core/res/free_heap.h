#pragma once
// Gives the pages of the C allocator's free heap back to the system.
//
// The renderer keeps freed blocks in the heap for reuse (software GL frees and allocates
// megabytes every frame, see platform/gpu/gl_driver.cpp), so memory a whole scene freed (a
// game state left, a day's level torn down) stayed resident, scattered between live blocks,
// and resident memory rose by several megabytes with each day played. This is called where
// such a scene has just been dropped, never per frame: the pages given back are faulted in
// again when the heap reuses them. Main thread or any; it takes the allocator's locks.

#include <cstdint>

namespace res {

void ReleaseFreeHeap();

// For memory the renderer gives back only some frames later (a texture deleted now: the
// software renderer let go of it after more than two presented frames and before eight
// here): ReleaseFreeHeap runs when TickFreeHeapRelease has been called `frames` times more
// (the later of two requests wins). The application ticks it once a frame, after
// presenting. Main thread.
constexpr int32_t kFreeHeapReleaseFrames = 30;
void RequestFreeHeapRelease(int32_t frames = kFreeHeapReleaseFrames);
void TickFreeHeapRelease();
// Frames left before the requested release; 0 when none is pending.
int32_t GetFreeHeapReleaseDelay();

}  // namespace res
