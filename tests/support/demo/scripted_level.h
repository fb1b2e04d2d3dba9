#pragma once
// demorun::ScriptedLevel: the demo game's level with a pointer that a script aims instead of
// the mouse. A scripted click names the object it means; from there on the press takes the
// level's own road (HandleWorldClick): the tip popup, the click watches, the current mode's
// filter, a prop's press logic and the mode's OnClickObject. Only the hit test under the
// pointer is skipped: the named object stands in for the objects under it. Its mode queue
// holds the play mode alone (no cutscene, no end-of-level screen), and the end of the queue
// leads nowhere.

#include "demos/wv1/wv1_level.h"
#include "engine/core/math/vector.h"

namespace wvh {
class WVHObj;
}

namespace demorun {

class ScriptedLevel : public wv1::WV1Level {
public:
    // A press on the object, the pointer at its position on screen. False when the level
    // gave the press to nothing: the current mode filtered the object out, a tip popup
    // swallowed it, or a held prop or a cutscene took it.
    bool ClickObject(wvh::WVHObj* object);
    // The current mode lets the object be hovered and clicked (or a click watch names it).
    bool IsClickable(wvh::WVHObj* object);

    // The scripted pointer, in screen units.
    math::Vec2 GetMousePosition() const override { return m_pointer; }
    // While a scripted press runs: the pressed object when a click watch names it or the
    // current mode lets it be clicked, else none. Otherwise the level's own answer.
    wvh::WVHObj* GetClickTarget() override;
    // The run ends with the queue: no transition to another game state.
    void OnModeQueueFinished() override { m_queueFinished = true; }
    bool IsQueueFinished() const { return m_queueFinished; }
    // The queue holds the shop day alone: the play mode.
    void BuildModeQueue() override;

private:
    math::Vec2 m_pointer{0.0f, 0.0f};
    wvh::WVHObj* m_pressed = nullptr;
    bool m_queueFinished = false;
};

}  // namespace demorun
