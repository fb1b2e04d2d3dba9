/*
 * Keeps the finished-scene count in one file-private variable, starting at zero.
 */
#include "engine/core/res/frame_stamp.h"

namespace res {

namespace {
uint32_t g_finishedScenes = 0;
}

uint32_t GetFinishedSceneCount() { return g_finishedScenes; }

void CountFinishedScene() { ++g_finishedScenes; }

}  // namespace res
