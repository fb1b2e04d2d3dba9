#pragma once
// WV1Dialog: the game's "dialog" [text key, style, timeout, position]. The framework's speech
// bubble with the game's rule for the cat: whatever position the data names, the cat's bubble
// opens on the side of the screen it has room on ("L" from the middle rightwards, else "R").
// A timeout of 1 s or more closes the bubble when it runs out; otherwise the bubble waits for
// the player's click.

#include <string>

#include "engine/core/math/counter.h"
#include "wvh/objects/actions/wvh_action.h"

namespace wv1 {

class WV1Dialog : public wvh::WVHAction {
public:
    explicit WV1Dialog(wvh::WVHActor* owner) : WVHAction(owner) {}

    void DescribeParams() override;
    bool WaitsInPlace() override { return true; }
    bool OnStart() override;
    void Tick(float dt) override;

    // True for the actor names under which the cat appears.
    static bool IsCatName(const std::string& name);

    bool IsTimed() const { return m_Timed; }
    const std::string& GetPosition() const { return m_Position; }

private:
    std::string m_Position = "T";
    bool m_Timed = false;
    math::Counter m_Countdown;
};

}  // namespace wv1
