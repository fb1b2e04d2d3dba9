#include "engine/gameflow/transition/game_transition.h"

#include "engine/gameflow/flow/flow_hooks.h"

namespace gameflow {

GameTransition::GameTransition(const std::string& name, float durationFactor) : m_name(name) {
    m_main.Start(durationFactor * kTransitionTime);
    m_hold.Start(kHoldSeconds);
}

void GameTransition::Tick(float dt) {
    if (m_hold.IsDone()) return;
    const float step = dt * m_speed;
    if (!m_main.IsDone()) {
        m_main.Tick(step);
        return;
    }
    m_hold.Tick(step);
    if (!m_hold.IsDone()) return;
    // The command or the handler may start another transition, which deletes this half:
    // nothing of it is touched after them.
    const std::string command = m_eventCommand;
    const TransitionHandler handler = m_handler;
    if (!command.empty()) FlowHooks::Get().ExecuteCommand(command);
    // The handler has the form of a widget's; it gets no event id and no widget here.
    if (handler.callback) handler.callback(handler.userData, 0, nullptr);
}

float GameTransition::GetProgress() const {
    const float p = m_main.GetProgress();
    return m_reversed ? 1.0f - p : p;
}

void GameTransition::FinishAtOnce() {
    m_main.Finish();
    m_hold.Finish();
}

uint32_t GameTransition::Argb(uint8_t alpha) const {
    return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(m_colour.r) << 16 |
           static_cast<uint32_t>(m_colour.g) << 8 | m_colour.b;
}

}  // namespace gameflow
