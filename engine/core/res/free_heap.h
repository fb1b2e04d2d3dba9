#pragma once
// Gives the pages of the C allocator's free heap back to the system.
//
// The renderer keeps freed blocks in the heap for reuse (software GL frees and allocates
// megabytes every frame, see platform/gpu/gl_driver.cpp), so memory a whole scene freed (a
// game state left, a day's level torn down) stayed resident, scattered between live blocks,
// and resident memory rose by several megabytes with each day played. This is called where
// such a scene has just been dropped, never per frame: the pages given back are faulted in
// again when the heap reuses them. Main thread or any; it takes the allocator's locks.

namespace res {

void ReleaseFreeHeap();

}  // namespace res
