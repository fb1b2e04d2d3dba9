#pragma once
// "create" and "delete": level objects made and removed by an actor's set, at once or with a
// one-second fade. The level owns the objects and may delete them at any frame, so a fade
// holds them through WVHObjRef handles and leaves alone those that are gone.
//
//   "create[type, name]"                        the object stands on the owner's tile and
//                                               becomes visible when the action is disposed
//   "create[type, name, x, y, yOffset]"         on tile (x, y); the offset in design units
//                                               (those of the 768-high screen)
//   "create[type, name, x, y, yOffset, 1]"      the same, fading in over one second
//   "delete[type, name]"                        every object of that exact data name whose
//                                               type is the type (case ignored) asks to be
//                                               removed
//   "delete[type, name, 1]"                     they fade out over one second first
// The type is an object-factory keyword ("prop", "actor", "deco", "base"). Malformed
// parameters are logged; the action then finishes at once and does nothing else.

#include <vector>

#include "engine/core/math/counter.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/wvh_obj_ref.h"

namespace wvh {

class WVHCreateObject : public WVHAction {
public:
    static constexpr float kFadeSeconds = 1.0f;

    using WVHAction::WVHAction;
    void DescribeParams() override;
    // Makes the object, places it, adds it to the level fully transparent; done at once
    // without a fade. Always true.
    bool OnStart() override;
    // While fading: the alpha follows the countdown's progress; opaque and done once over.
    void Tick(float dt) override;
    // The created object, when still there, becomes opaque.
    void OnEnd() override;

    bool IsFading() const { return m_Fade; }
    WVHObj* GetCreated() const { return m_Created.Get(); }

private:
    bool m_Fade = false;
    WVHObjRef m_Created;
    math::Counter m_Countdown;
};

class WVHDeleteObject : public WVHAction {
public:
    static constexpr float kFadeSeconds = 1.0f;

    using WVHAction::WVHAction;
    void DescribeParams() override;
    // Finds the objects; without a fade they ask to be removed and the action is done.
    bool OnStart() override;
    // While fading: the alpha falls with the countdown; once over, every object still there
    // asks to be removed and the action is done.
    void Tick(float dt) override;

    bool IsFading() const { return m_Fade; }
    size_t CountFading() const { return m_Fading.size(); }

private:
    bool m_Fade = false;
    std::vector<WVHObjRef> m_Fading;
    math::Counter m_Countdown;
};

}  // namespace wvh
