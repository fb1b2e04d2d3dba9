/*
 * These helpers put the credits screen through real game-flow transitions and clicks.
 * WriteCreditsPanel and the script writer lay down the files first, EnterCredits then registers
 * the state and goes over to it, and Step moves the shared clock and the flow one frame on.
 * RowText and RowTexts read the result back from the row widgets of the state that EnterCredits
 * stored, so they need that call first.
 */
#include "tests/engine/gameflow/credits/credit_test_support.h"
#include "tests/support/ui/left_click.h"

#include <memory>

namespace credittest {

void TestCredits::OnReturn(int32_t eventId, ui::UIWidget* widget) {
    const gameflow::GameState* previous = gameflow::GameFlowManager::Instance().GetPrevious();
    if (previous) GoToState(previous->GetName(), 0.0f);
}

void CreditStateTest::WriteCreditsPanel(int rows) {
    std::string children =
        "{ Name = 'ReturnWidget', Pos = { 0.8, 0.9 }, Size = { 0.15, 0.08 } },\n"
        "{ Name = 'TimePlayed', Text = 'time', Pos = { 0.8, 0.05 }, Size = { 0.15, 0.05 } },\n";
    for (int i = 0; i < rows; ++i) {
        // Only row 1 gets the tall height, so a panel needs at least two rows for kTallRow to
        // appear in it at all.
        const std::string height = i == 1 ? std::to_string(kTallRow) : "0.05";
        children += "{ Name = 'Credits" + std::to_string(i) + "', Text = 'panel', Pos = { " + std::to_string(kRowX) +
                    ", " + std::to_string(0.1 * i) + " }, Size = { 0.5, " + height + " } },\n";
    }
    WritePanel("ui/credits.ui", "Credits", children);
}

TestCredits* CreditStateTest::EnterCredits() {
    m_Menu = EnterMenu();
    m_credits = static_cast<TestCredits*>(
        Flow().AddTransitionState("credits", std::make_unique<TestCredits>(nullptr, kCreditsFile)));
    Flow().TransitionToState("credits", 0.0f);
    Frame();
    EXPECT_EQ(Flow().GetCurrent(), m_credits);
    return m_credits;
}

float CreditStateTest::Step() {
    // The time moves before the clock ticks, and the clock before the flow, so the state's tick
    // already sees this frame's step.
    m_time += kStep;
    m_clock.Tick();
    Flow().Tick();
    return m_clock.GetDt();
}

void CreditStateTest::ClickReturn(const TestCredits& credits) {
    ui::UIWidget* widget = credits.GetReturnWidget();
    ASSERT_NE(widget, nullptr);
    uitest::LeftClick(UI(), widget->GetCenter());
}

std::string CreditStateTest::RowText(size_t row) const {
    const auto& rows = m_credits->GetRows();
    // A row past the end or without a widget reads as "(none)", which keeps it apart from a row
    // showing an empty text.
    return row < rows.size() && rows[row]->widget ? rows[row]->widget->GetText() : std::string("(none)");
}

std::vector<std::string> CreditStateTest::RowTexts() const {
    std::vector<std::string> texts;
    for (size_t i = 0; i < m_credits->GetRows().size(); ++i) texts.push_back(RowText(i));
    return texts;
}

}  // namespace credittest
