#include "engine/cutscene/timeline/timeline_key_tracks.h"

namespace cutscene {

float TimelineCurveTime(int32_t frame, int32_t lastFrame) {
    // A track whose keys all sit on frame 0 (or that has none) reads its first cell.
    if (lastFrame == 0) return 0.0f;
    return static_cast<float>(frame) / static_cast<float>(lastFrame);
}

void TimelineStringKey::Rebuild() {
    SortKeys();
    m_dirty = false;
}

std::string TimelineStringKey::Evaluate(int32_t frame) {
    if (m_dirty) Rebuild();
    if (m_keys.empty() || frame < m_keys.front().frame) return m_default;
    // The value of the key that ends the segment holding the frame.
    for (const Key& key : m_keys) {
        if (key.frame >= frame) return key.value;
    }
    return m_keys.back().value;
}

void TimelineStringKey::LoadKey(const script::LuaRef& key, const TimelineNativeSize&) {
    using namespace script::ScriptHelper;
    SetKey(GetTableInt(key, "Frame", 0), GetTableString(key, "Value", m_default));
}

}  // namespace cutscene
