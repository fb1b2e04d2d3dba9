// The roller through a real UI manager: the entries it starts on, the way it rolls to a
// target and the entries it passes, how long each step takes, the rolls that start on a
// run-out timer, and the panel-file keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/dial/ui_roller_widget.h"
#include "tests/engine/ui/widget/widget_test_support.h"
#include "tests/support/ui/field_round_trip.h"
#include "tests/support/ui/manager_test_support.h"

namespace {

using ui::UIRollerWidget;

constexpr const char* kTenEntries =
    R"(Entries = { "reel/0.png", "reel/1.png", "reel/2.png", "reel/3.png", "reel/4.png",
                   "reel/5.png", "reel/6.png", "reel/7.png", "reel/8.png", "reel/9.png" })";

class RollerTest : public managertest::ManagerTest {
protected:
    UIRollerWidget* LoadRoller(const std::string& keys) {
        const std::string id = std::to_string(m_loads++);
        ui::UIWidget* panel = LoadPanel("ui/roller" + id + ".ui", R"({ Type = "panel", Name = "R)" + id +
                                                                      R"(", Size = { 1, 1 }, Children = {
            { Type = "roller", Name = "Reel", Pos = { 0.4, 0.4 }, Size = { 0.1, 0.1 }, )" + keys + " } } }");
        return panel ? dynamic_cast<UIRollerWidget*>(panel->FindChild("Reel")) : nullptr;
    }
    // Ticks until the roll ends (at most 10 s), recording each entry reached and the time
    // it was reached.
    struct Roll {
        std::vector<int32_t> entries;
        std::vector<float> times;
    };
    static Roll RollTo(UIRollerWidget& roller, int32_t target, float dt = 0.01f) {
        Roll roll;
        roller.SetTarget(target);
        float time = 0.0f;
        for (int i = 0; i < 1000 && roller.IsRolling(); ++i) {
            const int32_t before = roller.GetCurrent();
            roller.Tick(dt);
            time += dt;
            if (roller.GetCurrent() != before) {
                roll.entries.push_back(roller.GetCurrent());
                roll.times.push_back(time);
            }
        }
        return roll;
    }
    int m_loads = 0;
};

TEST_F(RollerTest, StartsOnTheClampedCurrentEntryAndShowsNothingWithoutEntries) {
    struct Case {
        std::string keys;
        int32_t current;
    } const cases[] = {
        {std::string(kTenEntries), 0},
        {std::string(kTenEntries) + ", Current = 4", 4},
        {std::string(kTenEntries) + ", Current = 40", 9},
        {std::string(kTenEntries) + ", Current = -2", 0},
        {"Current = 3", -1},
    };
    for (const Case& c : cases) {
        UIRollerWidget* roller = LoadRoller(c.keys);
        ASSERT_NE(roller, nullptr) << c.keys;
        EXPECT_EQ(roller->GetCurrent(), c.current) << c.keys;
        EXPECT_EQ(roller->GetTarget(), -1) << c.keys;
        EXPECT_FALSE(roller->IsRolling()) << c.keys;
    }
    UIRollerWidget* empty = LoadRoller("");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->Render(true));
}

TEST_F(RollerTest, DistanceGoesTheGivenWayOrTheShorterOne) {
    UIRollerWidget* roller = LoadRoller(kTenEntries);
    ASSERT_NE(roller, nullptr);
    struct Case {
        int32_t target, current, direction;
        int32_t distance, directionAfter;
    } const cases[] = {
        {3, 0, 0, 3, 1},   {8, 0, 0, 2, -1}, {5, 0, 0, 5, 1},  // a tie goes forwards
        {4, 4, 0, 0, 0},   {3, 0, 1, 3, 1},  {3, 0, -1, 7, -1}, {0, 3, 1, 7, 1},
        {0, 3, -1, 3, -1}, {4, 4, 1, 0, 1},
    };
    for (const Case& c : cases) {
        int32_t direction = c.direction;
        EXPECT_EQ(roller->GetDistance(c.target, c.current, direction), c.distance)
            << c.current << " to " << c.target << " going " << c.direction;
        EXPECT_EQ(direction, c.directionAfter) << c.current << " to " << c.target << " going " << c.direction;
    }
}

TEST_F(RollerTest, RollsTheShorterWayThroughTheEntriesBetween) {
    UIRollerWidget* roller = LoadRoller(kTenEntries);
    ASSERT_NE(roller, nullptr);
    EXPECT_EQ(RollTo(*roller, 3).entries, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(roller->GetStep(), 0);
    EXPECT_EQ(roller->GetTarget(), -1);

    UIRollerWidget* other = LoadRoller(kTenEntries);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(RollTo(*other, 8).entries, (std::vector<int32_t>{9, 8}));
}

TEST_F(RollerTest, StepsSpeedUpWithDistanceAndTheLastTakesTheDuration) {
    UIRollerWidget* roller = LoadRoller(std::string(kTenEntries) + ", Duration = 1.2");
    ASSERT_NE(roller, nullptr);
    // Three steps to go: 1.2 / 3, then 1.2 / 2, then 1.2; the first roll slides every step.
    const Roll first = RollTo(*roller, 3);
    ASSERT_EQ(first.times.size(), 3u);
    EXPECT_NEAR(first.times[0], 0.4f, 0.011f);
    EXPECT_NEAR(first.times[1] - first.times[0], 0.6f, 0.011f);
    EXPECT_NEAR(first.times[2] - first.times[1], 1.2f, 0.011f);

    // The timer stays run out after a roll: the next roll's first entry comes at once.
    const Roll second = RollTo(*roller, 5);
    ASSERT_EQ(second.times.size(), 2u);
    EXPECT_NEAR(second.times[0], 0.01f, 1e-4f);
    EXPECT_NEAR(second.times[1] - second.times[0], 1.2f, 0.011f);
}

TEST_F(RollerTest, ATargetEqualToCurrentDependsOnTheTimer) {
    // Right after loading the step timer still runs: the roller keeps showing the entry.
    UIRollerWidget* fresh = LoadRoller(std::string(kTenEntries) + ", Current = 2");
    ASSERT_NE(fresh, nullptr);
    fresh->SetTarget(2);
    for (int i = 0; i < 100; ++i) fresh->Tick(0.05f);
    EXPECT_EQ(fresh->GetCurrent(), 2);

    // After a roll the timer has run out: Dir decides between a full turn and no roll.
    struct Case {
        const char* dir;
        std::vector<int32_t> entries;
    } const cases[] = {
        {"Dir = 1", {2, 3, 4, 5, 6, 7, 8, 9, 0, 1}},
        {"Dir = -3", {0, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"Dir = 0", {}},
    };
    for (const Case& c : cases) {
        UIRollerWidget* roller = LoadRoller(std::string(kTenEntries) + ", " + c.dir);
        ASSERT_NE(roller, nullptr);
        RollTo(*roller, 1);
        const Roll again = RollTo(*roller, 1);
        EXPECT_EQ(again.entries, c.entries) << c.dir;
        EXPECT_FALSE(roller->IsRolling()) << c.dir;
        EXPECT_EQ(roller->GetCurrent(), 1) << c.dir;
    }
}

TEST_F(RollerTest, SavesItsKeysAndClonesItsState) {
    UIRollerWidget* roller = LoadRoller(R"(Entries = { "a.png", "b.png", "c.png" }, Current = 1, Dir = -1, Duration = 0.5)");
    ASSERT_NE(roller, nullptr);
    const std::string saved = widgettest::SavedPanelText(*roller);
    for (const char* key : {"Current = 1", "Dir = -1", "Duration = 0.500000", "\"a.png\",", "\"c.png\","})
        EXPECT_NE(saved.find(key), std::string::npos) << key << " in\n" << saved;

    std::string body = saved.substr(saved.find('{') + 1);
    UIRollerWidget* again = LoadRoller(body.substr(0, body.rfind('}')));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->GetEntries().size(), 3u);
    EXPECT_EQ(again->GetEntries()[2].name, "c.png");
    EXPECT_EQ(again->GetCurrent(), 1);
    EXPECT_EQ(again->GetDir(), -1);
    EXPECT_FLOAT_EQ(again->GetDuration(), 0.5f);

    again->SetTarget(2);
    again->Tick(0.1f);
    std::unique_ptr<ui::UIWidget> clone(again->Clone());
    auto* copy = dynamic_cast<UIRollerWidget*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKind(), ui::kKindRoller);
    EXPECT_EQ(copy->GetCurrent(), 1);
    EXPECT_EQ(copy->GetTarget(), 2);
    EXPECT_EQ(copy->GetStep(), 1);  // the shorter way, not Dir
    EXPECT_FLOAT_EQ(copy->GetStepTimer().m_remaining, again->GetStepTimer().m_remaining);
    EXPECT_TRUE(copy->GetEntries().empty());
    EXPECT_FALSE(copy->Render(true));  // a clone has no entries to show
}

// Each key of the roller's own through SaveCustom, a reload of the written text and a clone;
// a clone starts without entries of its own.
TEST_F(RollerTest, ItsOwnKeysSurviveASaveAReloadAndAClone) {
    fieldtest::ExpectKindFieldsRoundTrip(
        {{"Dir", "-1"},
         {"Duration", "0.25"},
         {"Current", "3"},
         {"Entries", "{ \"reel/0.png\", \"reel/1.png\", \"reel/2.png\", \"reel/3.png\" }"}},
        [this](const std::string& keys) { return LoadRoller(keys); }, {"Entries"});
}

}  // namespace
