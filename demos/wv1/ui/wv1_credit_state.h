#pragma once
// wv1::WV1CreditState: the game's credits screen ("credits"), the engine's rolling credits
// over "ui/credits.ui" with the lines of "scripts/credits.lua". Its return button leaves for
// the main menu (the framework factory's menu state) through the screen transition "fade".

#include <cstdint>
#include <string>

#include "engine/gameflow/credits/credit_state.h"

namespace wv1 {

class WV1CreditState : public gameflow::CreditState {
public:
    static constexpr const char* kCreditsFile = "scripts/credits.lua";
    static constexpr const char* kTransition = "fade";

    // The camera is not owned (null: the game-flow manager's).
    explicit WV1CreditState(camera::AbstractCamera* camera);

    // The engine's entry (music, panel, the roll); false when that fails, else the first
    // panel is shown and true.
    bool OnEnter() override;
    // The return button: the game-flow manager fades to the menu state, with no event.
    void OnReturn(int32_t eventId, ui::UIWidget* widget) override;
};

}  // namespace wv1
