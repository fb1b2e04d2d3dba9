#pragma once
// XFade: the old screen cross-fades into the new one over 2.0 x the transition time. Each
// half takes a snapshot of the current state with its UI when it is made (no render
// target: it ends at once). The out half ends on its first tick, so the switch happens at
// once; the in half draws the old picture over the new state with its opacity falling from
// 1 to 0. The state under a cross-fade stands still.

#include <string>

#include "engine/gameflow/transition/game_transition.h"
#include "engine/gameflow/transition/screen_snapshot.h"

namespace gameflow {

class GameTransitionXFade : public GameTransition {
public:
    explicit GameTransitionXFade(const std::string& name);

    void Render() override;
    void Tick(float dt) override;
    bool KeepsStateTicking() const override { return false; }
    bool DrawsOverLiveState() const override { return false; }

    bool HasSnapshot() const { return m_snapshot.IsValid(); }

private:
    ScreenSnapshot m_snapshot;
};

}  // namespace gameflow
