#pragma once
// The count of finished scenes: the renderer raises it at the end of every scene, and
// resources stamp their last use with it. It lives in the core so that resources can
// read it without knowing the renderer. Main thread only; nothing is locked.

#include <cstdint>

namespace res {

uint32_t GetFinishedSceneCount();
// Raised by one; wraps around after 2^32 scenes.
void CountFinishedScene();

}  // namespace res
