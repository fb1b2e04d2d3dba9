#pragma once
// The animation actions: an animation played once ("play_anim") or in a loop ("loop_anim",
// "loop_anim_random") with the right facing, and the customer loops built on them: "working"
// (the customer works on a delivered order until the group's work time runs out), "service"
// (waiting to be served) and "paying" (waiting to pay at a takeout table).
//
// An animation name may carry its facing word ("rightface_bow"); otherwise the facing comes
// from the issuing prop. An optional sound plays with the animation and is started again
// whenever its channel stops.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/containers/meta_factory.h"
#include "engine/core/math/counter.h"
#include "wvh/objects/actions/wvh_action.h"

namespace wvh {

class WVHCustomerGroupBase;

class WVHPlayAnimation : public WVHAction {
public:
    using WVHAction::WVHAction;
    ~WVHPlayAnimation() override;

    // Bracket text: the animation name; with two or more list items the first is the name
    // and the second the sound.
    bool Init(const std::string& params, WVHProp* prop) override;
    bool OnStart() override;
    void OnEnd() override;
    // Done; false, so the actor plays its fallback animation.
    bool OnAnimationFinished() override;
    // Starts the sound again when its channel has stopped.
    void Tick(float dt) override;
    void Pause() override;
    void Resume() override;
    // The name played after the facing prefix.
    virtual std::string GetAnimationName();

    const std::string& GetFacingPrefix() const { return m_Prefix; }
    const std::string& GetAnimParams() const { return m_AnimText; }
    const std::string& GetSoundName() const { return m_Sound; }
    bool IsMirrored() const { return m_Mirror != 0; }

protected:
    // Facing, the animation (not looping, forced), the figure's mirroring and the sound.
    void StartAnimation();
    void StartSound();
    void StopSound();
    void SetSoundName(const std::string& sound) { m_Sound = sound; }
    void SetFacingPrefix(const std::string& prefix, bool mirror) {
        m_Prefix = prefix;
        m_Mirror = mirror ? 1 : 0;
    }
    void SetAnimText(const std::string& text) { m_AnimText = text; }
    // The owner's customer group, or null.
    WVHCustomerGroupBase* FindGroup() const;

private:
    void PlayWithFacing(const std::string& name);

    std::string m_Prefix;
    uint8_t m_Mirror = 0;
    std::string m_AnimText;  // the animation's name without the facing prefix
    std::string m_Sound;
    uint32_t m_Channel = 0;
};

class WVHPlayAnimationLoop : public WVHPlayAnimation {
public:
    using WVHPlayAnimation::WVHPlayAnimation;

    bool WaitsInPlace() override { return true; }
    // Bracket text: animation name, loop count (0 when missing), sound name.
    bool Init(const std::string& params, WVHProp* prop) override;
    // Init again with the name, the loop count and the sound.
    void Restart() override;
    // Counts the play; done once the count exceeds a positive loop count, else plays again.
    bool OnAnimationFinished() override;

    int32_t GetPlayCount() const { return m_PlayCount; }
    int32_t GetLoopCount() const { return m_LoopCount; }

protected:
    void SetLoopCount(int32_t count) { m_LoopCount = count; }

private:
    int32_t m_PlayCount = 0;
    int32_t m_LoopCount = 0;
};

class WVHPlayAnimationLoopRand : public WVHPlayAnimationLoop {
public:
    using WVHPlayAnimationLoop::WVHPlayAnimationLoop;

    // Bracket text: animation name, minimum, maximum, sound name (minimum 1 and maximum 5 with
    // fewer than three items). The loop count is drawn between minimum and maximum - 1; a
    // maximum not above the minimum gives the minimum.
    bool Init(const std::string& params, WVHProp* prop) override;
};

class WVHWorking : public WVHPlayAnimationLoop {
public:
    using WVHPlayAnimationLoop::WVHPlayAnimationLoop;

    // Sets the customer group working for its work time; the first member plays the seating
    // prop's service sound.
    bool OnStart() override;
    void OnEnd() override;
    // The animation tick and the work timer: done when the work time is over.
    void Tick(float dt) override;
    // The issuing prop's service animation, else "work".
    std::string GetAnimationName() override;

    const math::Counter& GetWorkTimer() const { return m_WorkTimer; }

private:
    math::Counter m_WorkTimer;
};

class WVHWaitingForService : public WVHPlayAnimationLoop {
public:
    using WVHPlayAnimationLoop::WVHPlayAnimationLoop;

    // A member of a customer group waits ("waiting") facing its forced facing.
    bool OnStart() override;
    bool IsWaitingForPlayer() override { return true; }
    // The issuing prop's waiting animation, else "idle1".
    std::string GetAnimationName() override;
};

class WVHWaitingToPay : public WVHPlayAnimationLoop {
public:
    using WVHPlayAnimationLoop::WVHPlayAnimationLoop;

    // The group waits to pay at the nearest free table; its animation starts when the
    // current one next ends.
    bool OnStart() override;
    bool IsWaitingForPlayer() override { return true; }
    std::string GetAnimationName() override { return "idle1"; }
};

// Registers the six animation keywords (keep semantics: existing entries stay).
void RegisterAnimationActions(num::MetaFactory1<WVHAction, WVHActor*>& factory);

}  // namespace wvh
