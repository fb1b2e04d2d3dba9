/*
 * Freezes the state into a snapshot and draws it through a swirl picture that is shaded by the
 * half's progress. The first positive step sets this up; every tick then advances the base
 * counters and the picture together, and the snapshot goes back as soon as the half is done.
 */
#include "engine/gameflow/transition/swirl_transition.h"

#include <cmath>

#include "engine/core/log/logger.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/transition/cover_batch.h"
#include "engine/graphics/targets/image_cache.h"

namespace gameflow {

GameTransitionSwirl::GameTransitionSwirl(const std::string& name, bool includeUI)
    : GameTransition(name), m_grid(MakeSwirlPicture(kGridCells, kSwirlDegrees)), m_includeUI(includeUI) {}

void GameTransitionSwirl::InitTexture() {
    m_started = true;
    if (!m_grid) {
        LOG_ERROR << "Swirl transition: no swirl picture maker is installed; the transition ends at once";
        FinishAtOnce();
        return;
    }
    m_grid->Start(m_main.m_duration, IsReversed());
    GameState* state = GameFlowManager::Instance().GetCurrent();
    // The swirl holds its state still, so without this step the picture could show a state that
    // has not been ticked yet.
    if (IsReversed() && state) state->Tick(0.0f);
    if (!m_snapshot.Capture(m_includeUI)) FinishAtOnce();
}

void GameTransitionSwirl::Tick(float dt) {
    // Must come before the base Tick, so that a failed setup finishes the counters before they are
    // advanced.
    if (!m_started && dt > 0.0f) InitTexture();
    GameTransition::Tick(dt);
    if (m_grid) {
        // The base Tick scales its own step by the speed, so the picture needs the same scaling to
        // keep pace with the counters.
        m_grid->Tick(dt * GetSpeed());
        // With the main counter at 0.25 the out half has shade 0.75 and the in half 0.25.
        m_grid->SetShade(1.0f - GetProgress());
    }
    if (IsDone()) m_snapshot.Release();
}

void GameTransitionSwirl::Render() {
    {
        // Drawn even without a snapshot, so the live state never shows through.
        CoverBatch black(nullptr);
        black.AddRect({0.0f, 0.0f}, {1.0f, 1.0f}, 0xFF000000);
    }
    if (!m_snapshot.IsValid() || !m_grid) return;
    // The screen fills the top-left part of the picture, whose sides are powers of two.
    graphics::ImageCache* picture = m_snapshot.GetTarget();
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    m_grid->Draw(picture, {std::round(screen.width) / static_cast<float>(picture->GetWidth()),
                           std::round(screen.height) / static_cast<float>(picture->GetHeight())});
}

}  // namespace gameflow
