/*
 * Manages a level's object intake, teardown and time scale, and compares integers by operator
 * text.
 */
#include "wvh/objects/neighbours/wvh_level_base.h"

#include "engine/core/log/logger.h"
#include "wvh/objects/neighbours/wvh_bubble.h"
#include "wvh/objects/wvh_obj.h"

namespace wvh {

WVHLevelBase::WVHLevelBase() = default;

WVHLevelBase::~WVHLevelBase() {
    // Cleared before the objects go, so code run by their destruction finds no current level
    // rather than one being torn down.
    if (s_current == this) s_current = nullptr;
    m_objects.Clear();
}

void WVHLevelBase::SetTimeScale(float factor) { m_timeScale = factor < 0.0f ? 0.0f : factor > 100.0f ? 100.0f : factor; }

void WVHLevelBase::AddObject(WVHObj* object) {
    if (object) m_objects.Add(object);
}

std::unique_ptr<WVHBubble> WVHLevelBase::CreateBubble() { return nullptr; }

// Operators compare exactly; "==" is not one of them.
bool WVHLevelBase::CompareInteger(int32_t a, int32_t b, const std::string& op) {
    if (op == "!=") return a != b;
    if (op == "=") return a == b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    // Bad data ends here: "==" is logged and answers false, even for 3 and 3.
    LOG_BADDATA << "Unknown comparator " << op << " used.";
    return false;
}

}  // namespace wvh
