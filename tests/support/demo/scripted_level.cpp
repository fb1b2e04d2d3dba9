/*
 * Aims a press at a named object by holding it in m_pressed while the level handles the click, so
 * that GetClickTarget answers with it. ClickObject and IsClickable both set that field and put it
 * back afterwards.
 */
#include "tests/support/demo/scripted_level.h"

#include <memory>
#include <vector>

#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/objects/interfaces/wvh_tip_popup.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/ui/modes/wvh_play_mode.h"

namespace demorun {

bool ScriptedLevel::ClickObject(wvh::WVHObj* object) {
    if (!object || GetHeldProp() || IsCutscenePlaying()) return false;
    // World to screen: position (500, 300), camera (100, 50) and zoom 2 give (800, 500).
    m_pointer = (object->GetPosition() - GetCameraPos()) * GetZoom();
    m_pressed = object;
    // Judged before HandleWorldClick, so the result describes the state the press met, not what it
    // left.
    const bool tipBlocks = m_TipPopup && m_TipPopup->IsOpen() && m_TipPopup->GetAttentionObject() != object;
    const bool reaches = GetClickTarget() == object && !tipBlocks;
    HandleWorldClick();
    m_pressed = nullptr;
    return reaches;
}

void ScriptedLevel::BuildModeQueue() {
    DeleteModes();
    m_ModeQueue.push_back(std::make_unique<wvh::WVHPlayMode>(this));
    m_CurrentMode = m_ModeQueue.front().get();
}

bool ScriptedLevel::IsClickable(wvh::WVHObj* object) {
    if (!object) return false;
    wvh::WVHObj* const previous = m_pressed;
    m_pressed = object;
    const bool clickable = GetClickTarget() == object;
    // Restored, not cleared, so a query made during a press leaves that press intact.
    m_pressed = previous;
    return clickable;
}

wvh::WVHObj* ScriptedLevel::GetClickTarget() {
    if (!m_pressed) return WV1Level::GetClickTarget();
    std::vector<wvh::WVHObj*> candidates{m_pressed};
    // A watched object skips the mode's filter.
    if (FindWatchedObject(candidates)) return m_pressed;
    if (m_CurrentMode) m_CurrentMode->FilterClickable(candidates);
    return candidates.empty() ? nullptr : candidates.front();
}

}  // namespace demorun
