#include "engine/gameflow/transition/swirl_transition.h"

#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "engine/gameflow/transition/cover_batch.h"

namespace gameflow {

GameTransitionSwirl::GameTransitionSwirl(const std::string& name, bool includeUI)
    : GameTransition(name), m_grid(kGridPoints, kGridPoints, kSwirlDegrees), m_includeUI(includeUI) {}

void GameTransitionSwirl::InitTexture() {
    m_started = true;
    m_grid.Start(m_main.m_duration, IsReversed());
    GameState* state = GameFlowManager::Instance().GetCurrent();
    if (IsReversed() && state) state->Tick(0.0f);
    if (!m_snapshot.Capture(m_includeUI)) FinishAtOnce();
}

void GameTransitionSwirl::Tick(float dt) {
    if (!m_started && dt > 0.0f) InitTexture();
    GameTransition::Tick(dt);
    const float shade = 1.0f - GetProgress();
    m_grid.SetColour(shade, shade, shade);
    m_grid.Update(dt * GetSpeed());
    if (IsDone()) m_snapshot.Release();
}

void GameTransitionSwirl::Render() {
    {
        CoverBatch black(nullptr);
        black.AddRect({0.0f, 0.0f}, {1.0f, 1.0f}, 0xFF000000);
    }
    if (!m_snapshot.IsValid()) return;
    m_snapshot.Bind();
    m_grid.Render(m_snapshot.GetUVScale());
}

}  // namespace gameflow
