// The developer mode's report of the running shop: the line read back names every visible
// prop of "demo_01" at a window point that, taken back through the window's letterbox and
// the level's camera, hits that very prop; it follows the customer groups by id through
// their states to their leaving, with their order and their table's point, the inventory and
// the score with its stars; it is logged ten times a second of frame time. The game's level seeds
// the random numbers on every stage it sets in developer mode, and only then.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "demos/wv1/wv1_level.h"
#include "demos/wv1/devtools/wv1_play_report.h"
#include "engine/core/math/random.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/demos/wv1/play_report_reader.h"
#include "tests/support/demo/scripted_level.h"
#include "tests/support/log_capture.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A 1366 x 960 window: the 1366 x 768 game area between bars of 96 pixels above and below.
const wv1::WindowMapping kLetterboxed{0.0f, 0.1f, 1.0f, 0.9f, 1366, 960};

// A window point back in screen units.
math::Vec2 ToScreen(const wv1::WindowMapping& window, int32_t x, int32_t y) {
    return {(static_cast<float>(x) / static_cast<float>(window.width) - window.left) / (window.right - window.left),
            (static_cast<float>(y) / static_cast<float>(window.height) - window.top) / (window.bottom - window.top)};
}

TEST(PlayReportWindow, ScreenPointsLandInTheGameAreaOfTheWindow) {
    struct Case {
        const char* what;
        wv1::WindowMapping window;
        math::Vec2 screen;
        int32_t x, y;
    };
    const Case cases[] = {
        {"whole window, centre", {0.0f, 0.0f, 1.0f, 1.0f, 1366, 768}, {0.5f, 0.5f}, 683, 384},
        {"whole window, corner", {0.0f, 0.0f, 1.0f, 1.0f, 1366, 768}, {1.0f, 1.0f}, 1366, 768},
        {"bars above and below, top left", kLetterboxed, {0.0f, 0.0f}, 0, 96},
        {"bars above and below, bottom", kLetterboxed, {0.25f, 1.0f}, 342, 864},
        {"bars left and right", {0.125f, 0.0f, 0.875f, 1.0f, 1600, 600}, {0.5f, 0.25f}, 800, 150},
    };
    for (const Case& c : cases) {
        int32_t x = -1, y = -1;
        c.window.ToWindow(c.screen, x, y);
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
    }
}

// The log file's lines carry a time and a source before the line and its level after it.
TEST(PlayReportReader, ReadsTheReportLinesOfALogFile) {
    const std::string log =
        "Tue Dec 15 22:18:52 2026  wv1_game_state(92)> Playing stage demo_01  [MSG_COMMENT]\n"
        "Tue Dec 15 22:18:54 2026  wv1_play_report(171)> Play report: mode=play clock=0.500 time=15:00 score=45 "
        "stars=1 inventory=Tea+Cake groups=1:START>WAITING>GONE:-:-1,-1;2:WAITING:Tea:475,484 "
        "props=Counter:CounterIdle:283,176;Table:TableTaken:475,484 cats=content:37.5;hungry:0.0 "
        "tip=683,520,500,300,860,560 tipsseen=FirstCustomer+tip_cat_angry  [MSG_COMMENT]\n"
        "Tue Dec 15 22:18:55 2026  wv1_play_report(171)> Play report: mode=endui clock=1.000 time=21:00 score=0 "
        "stars=0 inventory=- groups=- props=-  [MSG_COMMENT]\n";
    const std::vector<reporttest::Report> reports = reporttest::ReadReports(log);
    ASSERT_EQ(reports.size(), 2u);
    const reporttest::Report& first = reports[0];
    EXPECT_EQ(first.mode, "play");
    EXPECT_DOUBLE_EQ(first.clock, 0.5);
    EXPECT_EQ(first.time, "15:00");
    EXPECT_EQ(first.score, 45);
    EXPECT_EQ(first.stars, 1);
    EXPECT_EQ(first.inventory, (std::vector<std::string>{"Tea", "Cake"}));
    ASSERT_EQ(first.groups.size(), 2u);
    EXPECT_EQ(first.groups[0].states, (std::vector<std::string>{"START", "WAITING", "GONE"}));
    EXPECT_TRUE(first.groups[0].order.empty());
    EXPECT_FALSE(first.groups[0].HasTable());
    ASSERT_NE(first.FindGroup(2), nullptr);
    EXPECT_EQ(first.FindGroup(2)->order, std::vector<std::string>{"Tea"});
    EXPECT_EQ(first.FindGroup(2)->x, 475);
    ASSERT_NE(first.FindProp("Table"), nullptr);
    EXPECT_EQ(first.FindProp("Table")->state, "TableTaken");
    EXPECT_EQ(first.FindProp("Table")->y, 484);
    ASSERT_EQ(first.cats.size(), 2u);
    EXPECT_FALSE(first.cats[0].hungry);
    EXPECT_DOUBLE_EQ(first.cats[0].patience, 37.5);
    EXPECT_TRUE(first.cats[1].hungry);
    ASSERT_TRUE(first.tipOpen);
    EXPECT_EQ(first.tip.okX, 683);
    EXPECT_EQ(first.tip.top, 300);
    EXPECT_EQ(first.tip.bottom, 560);
    EXPECT_EQ(first.tipsSeen, (std::vector<std::string>{"FirstCustomer", "tip_cat_angry"}));
    EXPECT_FALSE(reports[1].tipOpen);
    EXPECT_TRUE(reports[1].groups.empty());
    EXPECT_TRUE(reports[1].props.empty());
    EXPECT_TRUE(reports[1].cats.empty()) << "a line without cats";

    reporttest::Report broken;
    for (const char* line : {"Play report: mode=play",
                             "Play report: mode=play clock=0 time=09:00 score=x stars=0 "
                             "inventory=- groups=- props=-",
                             "Play report: mode=play clock=0 time=09:00 score=1 stars=0 inventory=- groups=1:A "
                             "props=-",
                             "Play report: mode=play clock=0 time=09:00 score=1 stars=0 inventory=- groups=- "
                             "props=- cats=asleep:3.0",
                             "Play report: mode=play clock=0 time=09:00 score=1 stars=0 inventory=- groups=- "
                             "props=- tip=1,2,3"})
        EXPECT_FALSE(reporttest::ParseReport(line, broken)) << line;
}

class PlayReportGl : public demotest::DemoShopGl {
protected:
    PlayReportGl()
        : demotest::DemoShopGl({"infos", "level", "vanim", "shaders", "ui", "ui_img", "effects", "anim"},
                               {"ui_img/actors/sprites.lua", "ui_img/props/sprites.lua"}) {}

    void SetUp() override {
        demotest::DemoShopGl::SetUp();
        if (HasFatalFailure()) return;
        // The framework's own factory: the real controller and customer groups.
        wvh::WVHConfig::SetInstance(nullptr);
        // The report follows the day: the level's queue holds the play mode alone.
        m_Level = std::make_unique<demorun::ScriptedLevel>();
        m_Level->SetCamera({0.0f, 0.0f}, 1.0f);
        ASSERT_TRUE(m_Level->SetStage("demo_01"));
        m_Level->Tick(0.0f);
        m_Controller = wvh::WVHController::Of(m_Level.get());
        ASSERT_NE(m_Controller, nullptr);
    }
    void TearDown() override {
        m_Level.reset();
        demotest::DemoShopGl::TearDown();
    }

    reporttest::Report Read() {
        reporttest::Report report;
        const std::string line = m_report.Describe(*m_Level, kLetterboxed);
        EXPECT_TRUE(reporttest::ParseReport(line, report)) << line;
        return report;
    }

    // The point hits the prop where the level's click targeting tests it.
    bool Hits(wvh::WVHProp& prop, int32_t x, int32_t y) {
        return prop.HitTest(m_Level->ScreenToWorld(ToScreen(kLetterboxed, x, y)));
    }

    // The shop's day runs in the level's play mode.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_Level->Tick(1.0f / 30.0f);
            m_report.Follow(*m_Level);
        }
    }

    std::unique_ptr<demorun::ScriptedLevel> m_Level;
    wvh::WVHController* m_Controller = nullptr;
    wv1::PlayReport m_report;
};

TEST_F(PlayReportGl, EveryVisiblePropIsNamedAtAWindowPointThatHitsIt) {
    const reporttest::Report report = Read();
    EXPECT_EQ(report.mode, "play");
    EXPECT_EQ(report.time, "09:00");
    EXPECT_EQ(report.score, 0);
    EXPECT_EQ(report.stars, 0);
    EXPECT_TRUE(report.inventory.empty());
    EXPECT_TRUE(report.groups.empty());

    std::vector<wvh::WVHProp*> shown;
    for (wvh::WVHObj* object : m_Level->GetObjects())
        if (object->IsProp() && object->IsVisible()) shown.push_back(static_cast<wvh::WVHProp*>(object));
    ASSERT_EQ(report.props.size(), shown.size());
    ASSERT_GE(shown.size(), 10u) << "counter, shelves, kiln, cashier, desk and the tables with their seats";
    for (size_t i = 0; i < shown.size(); ++i) {
        const reporttest::ReportProp& prop = report.props[i];
        SCOPED_TRACE(prop.name + " at " + std::to_string(prop.x) + "," + std::to_string(prop.y));
        EXPECT_EQ(prop.name, shown[i]->GetDataName());
        EXPECT_EQ(prop.state, shown[i]->GetStateName().name);
        EXPECT_TRUE(Hits(*shown[i], prop.x, prop.y));
        // Inside the game area, off the bars.
        EXPECT_GE(prop.y, 96);
        EXPECT_LT(prop.y, 864);
    }
    // A prop that hides leaves the line.
    shown.front()->SetVisible(false);
    EXPECT_EQ(Read().props.size(), shown.size() - 1);
}

// The heroine standing in front of a prop hides its middle from the click: the point given
// is one of the prop that she leaves free.
TEST_F(PlayReportGl, APropsPointAvoidsTheActorStandingOverItsMiddle) {
    wvh::WVHProp* counter = nullptr;
    wvh::WVHObj* chef = nullptr;
    for (wvh::WVHObj* object : m_Level->GetObjects()) {
        if (object->GetDataName() == "Counter") counter = static_cast<wvh::WVHProp*>(object);
        if (object->GetDataName() == "Chef") chef = object;
    }
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(chef, nullptr);
    math::Vec2 min;
    math::Vec2 max;
    counter->GetRenderBounds(min, max);
    const math::Vec2 middle = m_Level->ScreenToWorld((min + max) * 0.5f);
    bool covered = false;
    for (int32_t y = counter->GetTileY() + 3; y >= counter->GetTileY() - 1 && !covered; --y)
        for (int32_t x = counter->GetTileX() - 2; x <= counter->GetTileX() + 2 && !covered; ++x)
            covered = chef->SetTilePosition(x, y) && chef->HitTest(middle);
    ASSERT_TRUE(covered) << "no place where the chef stands over the counter's middle";

    const reporttest::Report report = Read();
    const reporttest::ReportProp* seen = report.FindProp("Counter");
    ASSERT_NE(seen, nullptr);
    const math::Vec2 at = m_Level->ScreenToWorld(ToScreen(kLetterboxed, seen->x, seen->y));
    EXPECT_TRUE(counter->HitTest(at)) << seen->x << "," << seen->y;
    EXPECT_FALSE(chef->HitTest(at)) << seen->x << "," << seen->y;
}

TEST_F(PlayReportGl, GroupsAreFollowedByIdThroughTheirStatesUntilTheyLeave) {
    Step(3);
    ASSERT_FALSE(m_Controller->GetGroups().empty()) << "the first group comes at once";
    m_Controller->StopSpawning();
    wvh::WVHCustomerGroup* group = m_Controller->GetGroups().front();
    const wvh::WVHItemInfo* tea = wvh::WVHItemData::Instance().FindByName("Tea");
    ASSERT_NE(tea, nullptr);
    ASSERT_TRUE(m_Controller->AddInventoryItem(tea, nullptr));
    m_Controller->AddScore(70, false);

    reporttest::Report report = Read();
    EXPECT_EQ(report.inventory, std::vector<std::string>{"Tea"});
    EXPECT_EQ(report.score, 70);
    EXPECT_EQ(report.stars, 1) << "demo_01's first goal is 60 on the normal difficulty, its second 120";
    ASSERT_EQ(report.groups.size(), 1u);
    const reporttest::ReportGroup& seen = report.groups.front();
    EXPECT_EQ(seen.id, 1);
    ASSERT_FALSE(seen.states.empty());
    EXPECT_EQ(seen.states.back(), Upper(group->GetGroupState().name)) << "states in capitals, as data may differ";
    EXPECT_EQ(seen.order, group->GetOrder());
    ASSERT_NE(group->GetTable(), nullptr);
    ASSERT_NE(group->GetTable()->m_Table, nullptr);
    ASSERT_TRUE(seen.HasTable());
    EXPECT_TRUE(Hits(*group->GetTable()->m_Table, seen.x, seen.y)) << seen.x << "," << seen.y;

    // A state the group passes between two lines is kept in its list.
    const std::string before = Upper(group->GetGroupState().name);
    group->SetAllMembersState(wvh::customer_state::WORKING());
    group->UpdateGroupState();
    m_report.Follow(*m_Level);
    group->SetAllMembersState(wvh::customer_state::WAITING_TO_PAY());
    group->UpdateGroupState();
    report = Read();
    ASSERT_EQ(report.groups.size(), 1u);
    const std::vector<std::string> passed(report.groups.front().states.end() - 3, report.groups.front().states.end());
    EXPECT_EQ(passed, (std::vector<std::string>{before, "WORKING", "WAITING_TO_PAY"}));

    // A new day deletes the group: it shows once more as gone, then no more. The next
    // group gets the next id.
    ASSERT_TRUE(m_Level->SetStage("demo_01"));
    m_Controller = wvh::WVHController::Of(m_Level.get());
    report = Read();
    ASSERT_EQ(report.groups.size(), 1u);
    EXPECT_EQ(report.groups.front().states.back(), "GONE");
    EXPECT_FALSE(report.groups.front().HasTable());
    EXPECT_TRUE(Read().groups.empty());
    Step(3);
    report = Read();
    ASSERT_FALSE(report.groups.empty());
    EXPECT_EQ(report.groups.front().id, 2);
}

TEST_F(PlayReportGl, OneLineIsLoggedForEachTenthOfASecondOfFrameTime) {
    testsupport::LogCapture log;
    // Eight frames of 30 ms hold two tenths of a second.
    for (int frame = 0; frame < 8; ++frame) m_report.Tick(0.03f, *m_Level, kLetterboxed);
    EXPECT_EQ(log.Count(wv1::PlayReport::kPrefix), 2) << log.Text();
    // A frame of several seconds brings one line, not a burst.
    m_report.Tick(4.0f, *m_Level, kLetterboxed);
    EXPECT_EQ(log.Count(wv1::PlayReport::kPrefix), 3);
    m_report.Tick(0.05f, *m_Level, kLetterboxed);
    EXPECT_EQ(log.Count(wv1::PlayReport::kPrefix), 3);
}

// A level that answers the developer switch as told.
class SwitchedLevel : public wv1::WV1Level {
public:
    explicit SwitchedLevel(bool developer) : m_developer(developer) {}
    bool IsDeveloperMode() const override { return m_developer; }

private:
    bool m_developer;
};

TEST_F(PlayReportGl, InDeveloperModeEveryStageStartsTheRandomNumbersFromTheSameSeed) {
    for (const bool developer : {true, false}) {
        std::vector<int> drawn;
        std::vector<uint32_t> engineDrawn;
        for (const unsigned seed : {5u, 6u}) {
            std::srand(seed);
            math::Random::Instance().Seed(seed);
            SwitchedLevel level(developer);
            ASSERT_TRUE(level.SetStage("demo_01"));
            drawn.push_back(std::rand());
            engineDrawn.push_back(math::Random::Instance().Next());
        }
        EXPECT_EQ(drawn[0] == drawn[1], developer) << "developer " << developer;
        EXPECT_EQ(engineDrawn[0] == engineDrawn[1], developer) << "developer " << developer;
    }
}

}  // namespace
