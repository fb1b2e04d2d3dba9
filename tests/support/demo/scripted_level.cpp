#include "tests/support/demo/scripted_level.h"

#include <vector>

#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/objects/neighbours/wvh_tip_popup.h"
#include "wvh/objects/wvh_obj.h"

namespace demorun {

bool ScriptedLevel::ClickObject(wvh::WVHObj* object) {
    if (!object || GetHeldProp() || IsCutscenePlaying()) return false;
    m_pointer = (object->GetPosition() - GetCameraPos()) * GetZoom();
    m_pressed = object;
    const bool tipBlocks = m_TipPopup && m_TipPopup->IsOpen() && m_TipPopup->GetAttentionObject() != object;
    const bool reaches = GetClickTarget() == object && !tipBlocks;
    HandleWorldClick();
    m_pressed = nullptr;
    return reaches;
}

wvh::WVHObj* ScriptedLevel::GetClickTarget() {
    if (!m_pressed) return WV1Level::GetClickTarget();
    std::vector<wvh::WVHObj*> candidates{m_pressed};
    if (FindWatchedObject(candidates)) return m_pressed;
    if (m_CurrentMode) m_CurrentMode->FilterClickable(candidates);
    return candidates.empty() ? nullptr : candidates.front();
}

}  // namespace demorun
