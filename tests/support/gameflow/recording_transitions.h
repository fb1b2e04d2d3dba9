#pragma once
// flowtest::RecordingTransitions: a transition runner that writes down each transition the
// game-flow manager is asked for and plays none of them (never active, the states tick).

#include <string>
#include <vector>

#include "engine/gameflow/flow/transition_runner.h"

namespace flowtest {

struct StartedTransition {
    std::string transition;
    std::string target;
    std::string event;
    bool operator==(const StartedTransition&) const = default;
};

class RecordingTransitions : public gameflow::TransitionRunner {
public:
    explicit RecordingTransitions(std::vector<StartedTransition>& started) : m_started(started) {}
    void StartTransition(const std::string& transition, const std::string& target, const std::string& event,
                         const gameflow::TransitionHandler&) override {
        m_started.push_back({transition, target, event});
    }
    bool IsActive() const override { return false; }
    bool IsOutHalfRunning() const override { return false; }
    bool LetsStateTick() const override { return true; }
    void Tick(float) override {}
    void Render() override {}

private:
    std::vector<StartedTransition>& m_started;
};

}  // namespace flowtest
