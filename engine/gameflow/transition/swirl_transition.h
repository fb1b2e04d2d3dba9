#pragma once
// Swirl: the screen as a picture that swirls while it darkens to black (out half), or
// unswirls while it brightens from black (in half). On its first tick with a positive step
// the half takes a snapshot of the game-flow manager's current state (the in half ticks
// that state once with a zero step first), with the UI for the "all" variant and without
// it otherwise; without a render target, or without a swirl picture (the effects layer
// installs its maker), the half ends at once. The state under a swirl stands still.

#include <memory>
#include <string>

#include "engine/gameflow/transition/game_transition.h"
#include "engine/gameflow/transition/screen_snapshot.h"
#include "engine/gameflow/transition/swirl_picture.h"

namespace gameflow {

class GameTransitionSwirl : public GameTransition {
public:
    static constexpr int32_t kGridCells = 30;
    static constexpr float kSwirlDegrees = 540.0f;

    GameTransitionSwirl(const std::string& name, bool includeUI);

    void Render() override;
    void Tick(float dt) override;
    bool KeepsStateTicking() const override { return false; }
    bool DrawsOverLiveState() const override { return false; }

    bool IncludesUI() const { return m_includeUI; }
    bool HasSnapshot() const { return m_snapshot.IsValid(); }

private:
    void InitTexture();

    std::unique_ptr<SwirlPicture> m_grid;  // null without a maker
    ScreenSnapshot m_snapshot;
    bool m_includeUI;
    bool m_started = false;
};

}  // namespace gameflow
