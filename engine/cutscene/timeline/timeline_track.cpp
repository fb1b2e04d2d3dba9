#include "engine/cutscene/timeline/timeline_track.h"

#include <algorithm>

#include "engine/core/math/screen_metrics.h"

namespace cutscene {

math::Vec2 TimelineNativeSize::LoadScale() const {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    return math::Vec2(width > 0 ? static_cast<float>(width) / screen.width : 1.0f,
                      height > 0 ? static_cast<float>(height) / screen.height : 1.0f);
}

void TimelineAbstractBase::ShiftKeys(int32_t delta) {
    std::vector<int32_t> frames;
    GetKeyFrames(-1, -1, frames);
    // Latest first, so a shift to later frames never runs into a key that has yet to move.
    for (int32_t frame : frames) MoveKey(frame, std::max(0, frame + delta));
    m_dirty = true;
}

}  // namespace cutscene
