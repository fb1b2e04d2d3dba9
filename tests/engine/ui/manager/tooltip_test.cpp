// The tooltip: chosen by the widget under the pointer, shown from the tooltip panel after a
// tick, placed 32 pixels from the pointer and flipped at the screen's edges.

#include <gtest/gtest.h>

#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"
#include "tests/support/ui/manager_test_support.h"

namespace {

using managertest::ManagerTest;

// Checks which tip the pointer selects, when it appears and where it lands. The fixture loads a
// tips panel and a game panel whose upper and lower halves name different tips, so the pointer's y
// picks one. Moving the pointer selects a tip; the following manager tick shows and places it, so
// visibility and position are checked after that tick.
class Tooltip : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        LoadPanel("ui/tips.ui", R"({ Name = "_TipsPanel", Size = { 1, 1 }, Children = {
            { Name = "HelpTip", Size = { 0.2, 0.1 } }, { Name = "OtherTip", Size = { 0.2, 0.1 } } } })");
        m_panel = LoadPanel("ui/game.ui", R"({ Name = "Game", Size = { 1, 1 }, Children = {
            { Name = "Help", Size = { 1, 0.5 }, Tip = "HelpTip" },
            { Name = "Other", Pos = { 0, 0.5 }, Size = { 1, 0.5 }, Tip = "OtherTip" } } })");
        ASSERT_NE(m_panel, nullptr);
        // LoadPanel returns null for a tips panel, so its loading is checked through the manager.
        ASSERT_NE(Manager().GetTooltipPanel(), nullptr);
        m_help = Manager().GetTooltipPanel()->FindChild("HelpTip");
        m_other = Manager().GetTooltipPanel()->FindChild("OtherTip");
    }

    ui::UIWidget* m_panel = nullptr;
    ui::UIWidget* m_help = nullptr;
    ui::UIWidget* m_other = nullptr;
};

TEST_F(Tooltip, ShowsAfterATickAndFlipsAtTheScreenEdges) {
    // Positions are fractions of the screen, so 32 pixels become 0.032 across and 0.064 down.
    const float gapX = 32.0f / 1000.0f, gapY = 32.0f / 500.0f;
    struct Case {
        const char* name;
        math::Vec2 pointer;
        bool left, above;
    };
    // Tips measure 0.2 by 0.1. At x 0.9 the right side would end at 0.9 + 0.032 + 0.2 = 1.132,
    // past the edge, so the tip flips to 0.668. At y 0.49 it ends at 0.654 and stays below.
    const Case cases[] = {
        {"room everywhere", {0.3f, 0.1f}, false, false},
        {"right edge", {0.9f, 0.1f}, true, false},
        {"just above the middle", {0.3f, 0.49f}, false, false},
        {"bottom right corner", {0.95f, 0.99f}, true, true},
    };
    math::Vec2 last{0.5f, 0.75f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Move(last, c.pointer);
        last = c.pointer;
        ui::UIWidget* tip = c.pointer.y < 0.5f ? m_help : m_other;
        ASSERT_EQ(Manager().GetTipWidget(), tip);
        Manager().Tick(0.016f);
        ASSERT_TRUE(tip->IsVisible());
        const math::Vec2 size = tip->GetSize();
        const float x = c.left ? c.pointer.x - size.x - gapX : c.pointer.x + gapX;
        const float y = c.above ? c.pointer.y - size.y - gapY : c.pointer.y + gapY;
        EXPECT_NEAR(tip->GetPos().x, x, 1e-5);
        EXPECT_NEAR(tip->GetPos().y, y, 1e-5);
    }
}

TEST_F(Tooltip, MovingToAnotherTipHidesThePreviousAndLeavingAllHidesIt) {
    testsupport::LogCapture log;
    Move({-1.0f, -1.0f}, {0.5f, 0.2f});
    Manager().Tick(0.016f);
    EXPECT_TRUE(m_help->IsVisible());
    EXPECT_TRUE(log.Contains("TIP: new tip set. Name = HelpTip"));

    // The old tip disappears with the move itself; the new one waits for the tick.
    Move({0.5f, 0.2f}, {0.5f, 0.8f});
    EXPECT_FALSE(m_help->IsVisible());
    Manager().Tick(0.016f);
    EXPECT_TRUE(m_other->IsVisible());

    m_panel->FindChild("Other")->SetTip("");
    Move({0.5f, 0.8f}, {0.5f, 0.9f});
    EXPECT_EQ(Manager().GetTipWidget(), nullptr);
    EXPECT_FALSE(m_other->IsVisible());
}

TEST_F(Tooltip, NeverBelowZero) {
    // A tip wider than the room left of the pointer sticks to the left edge.
    m_help->SetSize({0.95f, 0.1f});
    // On the right the tip would end at 1.482; flipped, it would start at 0.5 - 0.95 - 0.032 =
    // -0.482, so x is held at 0.
    Move({-1.0f, -1.0f}, {0.5f, 0.2f});
    Manager().Tick(0.016f);
    EXPECT_FLOAT_EQ(m_help->GetPos().x, 0.0f);
}

}  // namespace
