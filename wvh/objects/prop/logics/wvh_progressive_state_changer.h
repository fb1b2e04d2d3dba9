#pragma once
// wvh::WVHProgressiveStateChanger ("progressive_state_changer"): a prop that needs a number
// of seconds of activation in total, over as many activations as it takes. Its timer is
// never reset, so an interrupted activation keeps its progress; the prop shows which half it
// is in through its states and its percentage as text, over an optional progress bar.
//
// Parameters: state while activating below 50 %, while activating above 50 %, while idle
// below 50 %, while idle above 50 %, when complete, seconds to complete (at least 1), and
// optionally the progress bar's picture base (B + "_empty", B + "_full").

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/counter.h"
#include "engine/core/names/name_hash.h"
#include "wvh/objects/prop/logics/wvh_prop_logic.h"
#include "wvh/objects/wvh_obj_ref.h"

namespace fonts { class Font; }

namespace wvh {

class WVHProgressBar;

class WVHProgressiveStateChanger : public WVHPropLogic {
public:
    explicit WVHProgressiveStateChanger(WVHProp* owner);
    ~WVHProgressiveStateChanger() override;

    // False, logged, with fewer than six parameters; false without the "BigFont" font.
    bool Init(const std::string& params) override;
    // The timer runs while an activation is on; past half way the prop enters the upper
    // activating state, and at the end the actor's activation is cut short and the prop
    // enters the complete state.
    void Tick(float dt) override;
    // The percentage ("37%"), on the bar's centre with a bar, else at the bottom-right corner
    // of what the animation drew. Nothing once complete or before any progress.
    void RenderAfter(const math::Vec2& offset, float scale) override;
    bool IsUsable() override;
    // Only from an idle state: the activating state of the current half; the actor activates.
    bool OnActivationStart(WVHActor* actor) override;
    // Both: back to the idle state of the current half.
    bool OnActivationDone() override;
    void OnActivationCut() override;
    // Percent done, truncated.
    int32_t GetProgress() override;

    bool IsActivating() const { return m_Activating; }
    const math::Counter& GetTimer() const { return m_Timer; }
    WVHProgressBar* GetProgressBar() const { return m_ProgressBar.get(); }
    // "37%" for 37.
    static std::string ProgressText(int32_t percent);

private:
    bool InIdleState() const;
    bool InActivatingState() const;
    bool AboveHalf() const { return m_Timer.GetProgress() > 0.5f; }
    void StopActivating();
    void MakeProgressBar(const std::string& imageBase);

    names::HashedName m_IdleBelow;
    names::HashedName m_ActivatingBelow;
    names::HashedName m_ActivatingAbove;
    names::HashedName m_IdleAbove;
    names::HashedName m_Complete;
    math::Counter m_Timer;
    bool m_Activating = false;
    WVHObjRef m_Actor;
    fonts::Font* m_Font = nullptr;  // the font manager's
    std::unique_ptr<WVHProgressBar> m_ProgressBar;
};

}  // namespace wvh
