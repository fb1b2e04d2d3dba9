// The fill of a score bar with three star markers, on bars loaded from panel files: the fill
// reaches marker i's centre at goal i, along x for horizontal bars and upwards along y for
// the others; goals that do not rise count their segment as covered.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "wvh/ui/hud/wvh_score_to_progress.h"

namespace {

struct Case {
    int32_t score;
    int32_t goals[3];
    float fill;
};

// Markers centred at 30 %, 60 % and 90 % of the bar, with goals 100, 200 and 300.
const Case kRisingGoals[] = {
    {0, {100, 200, 300}, 0.0f},    {50, {100, 200, 300}, 0.15f},  {100, {100, 200, 300}, 0.3f},
    {150, {100, 200, 300}, 0.45f}, {250, {100, 200, 300}, 0.75f}, {300, {100, 200, 300}, 0.9f},
    {500, {100, 200, 300}, 1.0f},  {-50, {100, 200, 300}, 0.0f},
};

class ScoreToProgressTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        ui::UIManager::GetInstance().RemoveAllPanels();
        ui::WidgetHost::SetCurrent(&ui::UIManager::GetInstance());
    }
    void TearDown() override {
        ui::UIManager::GetInstance().RemoveAllPanels();
        ui::WidgetHost::SetCurrent(nullptr);
        SpriteTest::TearDown();
    }

    // A bar of the type from (0.1, 0.2) with length 0.5 along its axis and thickness 0.05,
    // with markers 0.02 square centred at 30 %, 60 % and 90 % of its length.
    ui::UIWidget* LoadBar(const std::string& type, bool horizontal) {
        std::string children = "{ Type = \"progress\", Name = \"bar\", ProgressType = \"" + type +
                               "\", Pos = { 0.1, 0.2 }, " +
                               (horizontal ? "Size = { 0.5, 0.05 } },\n" : "Size = { 0.05, 0.5 } },\n");
        for (int i = 1; i <= 3; ++i) {
            const float along = 0.5f * 0.3f * static_cast<float>(i) - 0.01f;
            const std::string x = horizontal ? std::to_string(0.1f + along) : "0.1";
            const std::string y = horizontal ? "0.2" : std::to_string(0.2f + 0.5f - along - 0.02f);
            children +=
                "{ Name = \"m" + std::to_string(i) + "\", Pos = { " + x + ", " + y + " }, Size = { 0.02, 0.02 } },\n";
        }
        WriteFile("ui/bars.ui",
                  "Panel = { Name = \"bars\", Pos = { 0, 0 }, Size = { 1, 1 }, Children = {\n" + children + "} }\n");
        ui::UIWidget* panel = ui::UIManager::GetInstance().AddPanel("ui/bars.ui");
        EXPECT_NE(panel, nullptr);
        return panel;
    }

    static float Fill(ui::UIWidget* panel, int32_t score, const int32_t (&goals)[3]) {
        return wvh::ScoreToProgress(score, goals[0], panel->FindChild("m1"), goals[1], panel->FindChild("m2"), goals[2],
                                    panel->FindChild("m3"), panel->FindChild("bar"));
    }
};

TEST_F(ScoreToProgressTest, TheFillMeetsEachMarkerAtItsGoalOnHorizontalAndVerticalBars) {
    // "horz" and "fade_horz" run along x; "vert" and a fading vertical bar run upwards.
    const struct {
        const char* type;
        bool horizontal;
    } bars[] = {{"horz", true}, {"fade_horz", true}, {"vert", false}, {"fade_vert", false}};
    for (const auto& bar : bars) {
        ui::UIManager::GetInstance().RemoveAllPanels();
        ui::UIWidget* panel = LoadBar(bar.type, bar.horizontal);
        ASSERT_NE(panel, nullptr);
        for (const Case& c : kRisingGoals) {
            SCOPED_TRACE(std::string(bar.type) + " score " + std::to_string(c.score));
            EXPECT_NEAR(Fill(panel, c.score, c.goals), c.fill, 1e-5f);
        }
    }
}

TEST_F(ScoreToProgressTest, GoalsThatDoNotRiseCountTheirSegmentAsCovered) {
    ui::UIWidget* panel = LoadBar("horz", true);
    ASSERT_NE(panel, nullptr);
    const Case cases[] = {
        // A first goal of 0: the first segment is covered from the start.
        {0, {0, 200, 300}, 0.3f},
        {100, {0, 200, 300}, 0.45f},
        // Equal first and second goals: past the first goal the second is reached too.
        {100, {100, 100, 300}, 0.3f},
        {150, {100, 100, 300}, 0.675f},
        // Equal second and third goals, and a third goal below the second.
        {250, {100, 200, 200}, 0.9f},
        {350, {100, 300, 200}, 0.9f},
        // Negative goals never give a fill outside the bar.
        {-10, {-5, -1, 0}, 0.3f},
        {0, {-5, -1, 0}, 0.9f},
        {10, {-5, -1, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("goals " + std::to_string(c.goals[0]) + "/" + std::to_string(c.goals[1]) + "/" +
                     std::to_string(c.goals[2]) + " score " + std::to_string(c.score));
        const float fill = Fill(panel, c.score, c.goals);
        EXPECT_NEAR(fill, c.fill, 1e-5f);
        EXPECT_TRUE(fill >= 0.0f && fill <= 1.0f);
    }
}

TEST_F(ScoreToProgressTest, MissingWidgetsGiveAnEmptyBarAndABarWithoutLengthAFullOne) {
    ui::UIWidget* panel = LoadBar("horz", true);
    ASSERT_NE(panel, nullptr);
    ui::UIWidget* bar = panel->FindChild("bar");
    ui::UIWidget* m1 = panel->FindChild("m1");
    ui::UIWidget* m2 = panel->FindChild("m2");
    ui::UIWidget* m3 = panel->FindChild("m3");
    EXPECT_EQ(wvh::ScoreToProgress(150, 100, nullptr, 200, m2, 300, m3, bar), 0.0f);
    EXPECT_EQ(wvh::ScoreToProgress(150, 100, m1, 200, m2, 300, m3, nullptr), 0.0f);
    bar->SetSize({0.0f, 0.05f});
    EXPECT_EQ(wvh::ScoreToProgress(150, 100, m1, 200, m2, 300, m3, bar), 1.0f);
}

}  // namespace
