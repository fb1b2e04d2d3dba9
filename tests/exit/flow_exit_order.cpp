// A program that returns from main with a UI state still entered in the game-flow manager,
// the way a game or a test ends. The state unregisters from the input registries when it
// goes; whichever of them was made first, nothing may reach a destroyed registry at exit.
// Run under the sanitizers (or valgrind) it fails on any such access.
//
//   flow_exit_order manager-first|input-first [teardown]
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/threads/process_teardown.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/ui_state.h"
#include "engine/ui/input/gestures.h"
#include "engine/ui/input/keyboard.h"
#include "engine/ui/input/mouse.h"

int main(int argc, char** argv) {
    const std::string order = argc > 1 ? argv[1] : "";
    if (order != "manager-first" && order != "input-first") {
        std::fprintf(stderr, "usage: flow_exit_order manager-first|input-first [teardown]\n");
        return 2;
    }
    if (order == "input-first") {
        input::Gestures::GetInstance();
        input::Mouse::GetInstance();
        input::Keyboard::GetInstance();
    }
    gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
    gameflow::GameState* state = flow.AddTransitionState("menu", std::make_unique<gameflow::UIState>(nullptr, ""));
    flow.JumpToState(state);
    if (argc > 2 && std::string(argv[2]) == "teardown") util::RunProcessTeardown();
    return 0;
}
