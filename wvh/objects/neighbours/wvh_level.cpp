/*
 * Takes objects into the level's list, tears them down and clamps the time scale to 0..100, so 250
 * is stored as 100.
 */
#include "wvh/objects/neighbours/wvh_level.h"

#include "wvh/objects/neighbours/wvh_bubble.h"
#include "wvh/objects/wvh_obj.h"

namespace wvh {

WVHLevel::WVHLevel() = default;

WVHLevel::~WVHLevel() {
    // A level that is not installed leaves the current one in place.
    if (s_current == this) s_current = nullptr;
    m_objects.Clear();
}

void WVHLevel::SetTimeScale(float factor) { m_timeScale = factor < 0.0f ? 0.0f : factor > 100.0f ? 100.0f : factor; }

void WVHLevel::AddObject(WVHObj* object) {
    if (object) m_objects.Add(object);
}

std::unique_ptr<WVHBubble> WVHLevel::CreateBubble() { return nullptr; }

}  // namespace wvh
