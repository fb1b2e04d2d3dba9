#pragma once
// What the credits-screen tests share: a credits state that counts its pass ends and leaves
// back to the state it came from, and a fixture (the UI-state tests' one) that writes the
// credits panel and file, enters the screen from a menu and steps the frame clock.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gameflow/credits/credit_state.h"
#include "tests/engine/gameflow/flow/ui_state_test_support.h"

namespace credittest {

class TestCredits : public gameflow::CreditState {
public:
    using CreditState::CreditState;

    // Back to the state the screen was entered from.
    void OnReturn(int32_t eventId, ui::UIWidget* widget) override;
    void OnLastLineAssigned() override { ++lastLineAssigned; }
    void OnCreditsFinished() override { ++creditsFinished; }

    int lastLineAssigned = 0;
    int creditsFinished = 0;
};

class CreditStateTest : public uistatetest::UIStateTest {
protected:
    // Seconds per frame of the test's clock.
    static constexpr double kStep = 0.065;
    // The rows' x and the height of the tallest row (the others are 0.05 high).
    static constexpr float kRowX = 0.1f;
    static constexpr float kTallRow = 0.08f;
    static constexpr const char* kCreditsFile = "scripts/credits.lua";

    // "ui/credits.ui": the rows "Credits0" to "Credits<rows - 1>" (the second the tallest),
    // "ReturnWidget" at the bottom right (clear of the rows) and "TimePlayed".
    void WriteCreditsPanel(int rows);
    void WriteCredits(const std::string& script) { WriteFile(kCreditsFile, script); }
    // Enters a menu, registers the credits state and goes over to it (not ticked yet).
    TestCredits* EnterCredits();
    // One frame kStep seconds later; answers the frame's step in seconds (the clock smooths it).
    float Step();
    // A real click on the middle of the return widget.
    void ClickReturn(const TestCredits& credits);
    std::string RowText(size_t row) const;
    std::vector<std::string> RowTexts() const;
    uistatetest::TestState* Menu() const { return m_Menu; }

    uistatetest::TestState* m_Menu = nullptr;
    TestCredits* m_credits = nullptr;
};

}  // namespace credittest
