/*
 * Sets an interactive object up from the data tables and keeps its pending-use count and its
 * bubble. Init finds the kind, copies the kind's first state and only then prepares the drawing,
 * so a failed lookup leaves the drawing unprepared.
 */
#include "wvh/objects/wvh_prop.h"

#include "engine/core/log/logger.h"
#include "wvh/objects/neighbours/wvh_bubble.h"
#include "wvh/objects/props/wvh_prop_logic.h"

namespace wvh {

WVHProp::WVHProp(WVHLevel* level) : WVHObj(level) {}

WVHProp::~WVHProp() {
    delete m_bubble;
    delete m_logic;
}

bool WVHProp::Init(const std::string& dataName) {
    WVHObj::Init(dataName);
    m_propInfo = WVHPropData::Instance().FindByName(dataName);
    if (!m_propInfo) return false;
    const std::string first = m_propInfo->states.empty() ? std::string() : m_propInfo->states.front().name.name;
    const WVHPropStateInfo* state = WVHPropStateData::Instance().FindByName(first);
    if (!state) {
        LOG_BADDATA << "Invalid state specified for prop " << dataName << " - state: " << first;
        return false;
    }
    m_state = *state;
    // Comes after the copy because the drawing setup loads the animation of m_state.
    InitPresentation();
    return true;
}

WVHPropLogic* WVHProp::GetLogic() { return m_logic; }

// ---- Core stand-ins (this branch only) ----------------------------------------------------

void WVHProp::SetIsQueuedForUse(bool flag) {
    // Two clicks raise the count to 2 but restart the pulse once; a surplus false leaves it at 0.
    if (flag) {
        if (m_useCount++ == 0) m_pulseTimer.Restart();
        return;
    }
    if (--m_useCount < 0) m_useCount = 0;
}

void WVHProp::SetBubble(WVHBubble* bubble) {
    delete m_bubble;
    m_bubble = bubble;
}

}  // namespace wvh
