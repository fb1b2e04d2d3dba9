/*
 * Holds the installed clip source in one plain pointer, null until set.
 */
#include "engine/anim/vfx/system/video_source.h"

namespace vfx {

namespace {
VideoSource* g_videoSource = nullptr;
}

VideoSource* GetVideoSource() { return g_videoSource; }
void SetVideoSource(VideoSource* source) { g_videoSource = source; }

}  // namespace vfx
