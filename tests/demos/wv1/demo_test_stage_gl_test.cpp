// The short test stage "demo_test" on the offscreen device, read from a copy of the game's
// data: its small shop loads without a problem line, and its day unfolds as the process test
// relies on: two parties of two come, the second one spawn interval after the first, and no
// third before the clock ends. Left alone, both run out of patience and leave; played by
// someone who looks once a second, the first is served and pays while the second leaves
// angry. Either way the shop is empty well within the process test's minute.
//
// The shop is driven by the level's step, with the frame clock's time source following the
// step (the walks read the frame clock). When the level plays its day in its own play mode,
// that mode steps the controller; when its current mode is the framework's base mode, the
// runner does what the play mode would: the controller's step, and spawning stopped once the
// clock is complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/wv1_level.h"
#include "engine/core/log/logger.h"
#include "engine/core/time/clock.h"
#include "tests/demos/wv1/demo_log_check.h"
#include "tests/demos/wv1/demo_shop_gl.h"
#include "tests/support/demo/prop_font.h"
#include "tests/support/log_capture.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/control/wvh_controller.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/modes/wvh_level_mode.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace demo_test_stage_gl_test {

using demotest::kZoom;

// The frame step of the simulated day, and how long it may run at most.
constexpr double kStep = 1.0 / 30.0;
constexpr double kGiveUp = 90.0;

class DemoTestStageGl : public demotest::DemoShopGl {
protected:
    DemoTestStageGl()
        : demotest::DemoShopGl({"infos", "level", "vanim", "shaders", "ui_img", "effects", "anim"},
                               {"ui_img/actors/sprites.lua", "ui_img/props/sprites.lua"}) {}

    void SetUp() override {
        demotest::DemoShopGl::SetUp();
        if (HasFatalFailure()) return;
        // The stock logics draw their numbers in the props' font.
        m_Font = std::make_unique<demorun::PropFont>(10);
        ASSERT_TRUE(m_Font->Ok());
        util::Clock::Instance().SetTimeSource([this] { return m_now; });
    }
    void TearDown() override {
        util::Clock::Instance().SetTimeSource({});
        util::Clock::Instance().Init();
        m_Font.reset();
        demotest::DemoShopGl::TearDown();
    }

    double m_now = 1.0;
    std::unique_ptr<demorun::PropFont> m_Font;
};

// What became of one customer group, in seconds of the day (negative: never).
struct GroupLife {
    double spawned = -1.0;
    double firstWaiting = -1.0;  // a member waits for the player: the patience runs
    double waiting = -1.0;       // the whole party is seated and waits
    double working = -1.0;       // served in full, eating
    double paying = -1.0;        // the leader waits to pay
    double failed = -1.0;
    double gone = -1.0;
    size_t members = 0;
};

TEST_F(DemoTestStageGl, TheSmallShopLoadsCleanlyWithItsServiceCorner) {
    testsupport::LogCapture log;
    wv1::WV1Level level;
    level.SetCamera({0.0f, 0.0f}, kZoom);
    ASSERT_TRUE(level.SetStage("demo_test")) << log.Text();
    EXPECT_EQ(demotest::ProblemLines(log), "");
    // The demo shop's room: the same background picture fits it.
    EXPECT_EQ(level.GetWidth(), 42);
    EXPECT_EQ(level.GetHeight(), 24);

    std::map<std::string, int32_t> kinds;
    for (wvh::WVHObj* object : level.GetObjects()) ++kinds[object->GetDataName()];
    const std::map<std::string, int32_t> expected = {
        {"Counter", 1}, {"PaymentDesk", 1}, {"TakeoutTable", 1}, {"Table", 2}, {"Seat", 2},
        {"SeatMirrored", 2}, {"Plant", 1}, {"Lamp", 1}, {"Heroine", 1},
        // The menu spot's product is chosen before the day: a gift box marks it until then.
        {"wvh_gift_box", 1}};
    EXPECT_EQ(kinds, expected);
    // The heroine is the player's actor: a click on a table sends "self" to serve it.
    const wvh::WVHActorInfo* heroine = wvh::WVHActorData::Instance().FindByName("Heroine");
    ASSERT_NE(heroine, nullptr);
    EXPECT_TRUE(heroine->groups.ContainsName("self"));
    EXPECT_TRUE(heroine->groups.ContainsName("staff"));
}

// Runs a day of the stage as the play mode does and records each party's life. The player,
// when given, is asked once a second (as a person or the process test reading the level's
// state once a second would be) and may click props.
struct DayRun {
    std::vector<GroupLife> lives;
    double clockEnd = -1.0;
    double empty = -1.0;
};

template <typename Player>
DayRun RunDay(wv1::WV1Level& level, double& now, Player&& player) {
    DayRun run;
    wvh::WVHController* controller = wvh::WVHController::Of(&level);
    if (!controller) return run;
    // The props' logics (and with them the table groups) start with the first step.
    level.Tick(0.0f);
    const bool levelPlays = level.GetCurrentMode() && level.GetCurrentMode()->GetName() == "play";
    std::map<const wvh::WVHCustomerGroup*, size_t> live;
    double nextLook = 1.0;
    for (double day = 0.0; day < kGiveUp; day += kStep) {
        now += kStep;
        const auto dt = static_cast<float>(kStep);
        if (!levelPlays) {
            controller->Tick(dt);
            if (controller->GetLevelClock().GetProgress() >= 1.0f) controller->StopSpawning();
        }
        level.Tick(dt);
        if (run.clockEnd < 0.0 && controller->IsSpawningStopped()) run.clockEnd = day;

        std::set<const wvh::WVHCustomerGroup*> seen;
        for (const wvh::WVHCustomerGroup* group : controller->GetGroups()) {
            seen.insert(group);
            auto [at, added] = live.try_emplace(group, run.lives.size());
            if (added) run.lives.push_back(GroupLife{day, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, group->GetMembers().size()});
            GroupLife& life = run.lives[at->second];
            if (life.firstWaiting < 0.0 && group->IsAnyMemberWaiting()) life.firstWaiting = day;
            const auto& state = group->GetGroupState();
            if (life.waiting < 0.0 && state.hash == wvh::customer_state::WAITING().hash) life.waiting = day;
            if (life.working < 0.0 && state.hash == wvh::customer_state::WORKING().hash) life.working = day;
            if (life.paying < 0.0 && state.hash == wvh::customer_state::WAITING_TO_PAY().hash) life.paying = day;
            if (life.failed < 0.0 && state.hash == wvh::customer_state::FAILURE().hash) life.failed = day;
        }
        for (auto at = live.begin(); at != live.end();) {
            if (seen.count(at->first)) {
                ++at;
                continue;
            }
            run.lives[at->second].gone = day;
            at = live.erase(at);
        }
        if (run.clockEnd >= 0.0 && controller->GetGroups().empty()) {
            run.empty = day;
            break;
        }
        if (day >= nextLook) {
            nextLook += 1.0;
            player(day);
        }
    }
    return run;
}

void PrintDay(const DayRun& run) {
    for (size_t i = 0; i < run.lives.size(); ++i) {
        const GroupLife& life = run.lives[i];
        std::printf("[ demo_test ] party %zu of %zu: in at %.1f s, first seated %.1f s, all seated %.1f s, "
                    "eating %.1f s, waiting to pay %.1f s, angry at %.1f s, out at %.1f s\n",
                    i + 1, life.members, life.spawned, life.firstWaiting, life.waiting, life.working, life.paying,
                    life.failed, life.gone);
    }
    std::printf("[ demo_test ] clock complete at %.1f s, shop empty at %.1f s\n", run.clockEnd, run.empty);
}

TEST_F(DemoTestStageGl, ADayLeftAloneBringsTwoPartiesWhoLoseTheirPatienceAndLeave) {
    testsupport::LogCapture log;
    wv1::WV1Level level;
    level.SetCamera({0.0f, 0.0f}, kZoom);
    ASSERT_TRUE(level.SetStage("demo_test")) << log.Text();
    wvh::WVHController* controller = wvh::WVHController::Of(&level);
    ASSERT_NE(controller, nullptr);
    const wvh::WVHStagesInfo* stage = level.GetStage();
    ASSERT_NE(stage, nullptr);
    const DayRun run = RunDay(level, m_now, [](double) {});
    const std::vector<GroupLife>& lives = run.lives;
    const double clockEnd = run.clockEnd;
    const double empty = run.empty;
    EXPECT_EQ(demotest::ProblemLines(log), "");
    PrintDay(run);

    // The clock runs the stage's Time; the day ends once the last party has gone.
    EXPECT_NEAR(clockEnd, stage->time, 0.1);
    ASSERT_GT(empty, 0.0) << "the shop never emptied";
    // Two parties of two; the second one spawn interval (at this difficulty) after the first.
    ASSERT_EQ(lives.size(), 2u);
    const double interval = controller->GetSpawnInterval();
    EXPECT_NEAR(lives[1].spawned - lives[0].spawned, interval, 0.1);
    EXPECT_LT(stage->time, 2.0 * interval) << "a third party would come before the clock ends";
    for (const GroupLife& life : lives) {
        EXPECT_EQ(life.members, 2u);
        // Each sat down, waited its whole patience and left angry.
        ASSERT_GT(life.firstWaiting, life.spawned);
        ASSERT_GE(life.waiting, life.firstWaiting);
        ASSERT_GT(life.failed, life.waiting);
        EXPECT_GT(life.gone, life.failed);
    }
    const wvh::WVHCustomerGroupInfo* pair = wvh::WVHCustomerGroupData::Instance().FindByName("Pair");
    ASSERT_NE(pair, nullptr);
    // The level has no profile here: the easy difficulty, where the patience is WaitCycle x 1.2.
    EXPECT_EQ(level.GetDifficulty(), 0);
    for (const GroupLife& life : lives) EXPECT_NEAR(life.failed - life.firstWaiting, pair->waitCycle * 1.2, 0.2);
    // The second party's anger and the empty shop come well within the process test's minute.
    EXPECT_LT(lives[1].failed, 35.0);
    EXPECT_LT(empty, 45.0);
}

// The day the process test plays, looking once a second: two cups from the counter, the first
// party's table once it is seated with both cups on the tray, the payment desk once its leader
// waits to pay. The first party is served within its patience and pays, the second leaves
// angry, and the score earns a star.
TEST_F(DemoTestStageGl, APlayerLookingOnceASecondServesTheFirstPartyWhileTheSecondLeavesAngry) {
    testsupport::LogCapture log;
    wv1::WV1Level level;
    level.SetCamera({0.0f, 0.0f}, kZoom);
    ASSERT_TRUE(level.SetStage("demo_test")) << log.Text();
    wvh::WVHController* controller = wvh::WVHController::Of(&level);
    ASSERT_NE(controller, nullptr);
    auto findProp = [&level](const std::string& kind) -> wvh::WVHProp* {
        for (wvh::WVHObj* object : level.GetObjects()) {
            if (object->GetDataName() == kind) return dynamic_cast<wvh::WVHProp*>(object);
        }
        return nullptr;
    };
    wvh::WVHProp* counter = findProp("Counter");
    wvh::WVHProp* desk = findProp("PaymentDesk");
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(desk, nullptr);

    const wvh::WVHCustomerGroup* first = nullptr;
    double served = -1.0;
    double firstPayClick = -1.0;
    double payClick = -1.0;
    int32_t cupsOrdered = 0;
    auto isLive = [controller](const wvh::WVHCustomerGroup* group) {
        const auto& groups = controller->GetGroups();
        return group && std::find(groups.begin(), groups.end(), group) != groups.end();
    };
    auto click = [](wvh::WVHProp* prop) { prop->OnClick(prop->GetPosition()); };
    const DayRun run = RunDay(level, m_now, [&](double day) {
        if (!first && !controller->GetGroups().empty()) first = controller->GetGroups().front();
        const bool live = isLive(first);
        const int32_t state = live ? first->GetGroupState().hash : 0;
        if (live && state == wvh::customer_state::WAITING_TO_PAY().hash) {
            if (payClick < 0.0 || day - payClick >= 3.0) {
                payClick = day;
                if (firstPayClick < 0.0) firstPayClick = day;
                click(desk);
            }
            return;
        }
        if (served >= 0.0) return;
        const std::string counterState = counter->GetStateName().name;
        if (controller->CountInventoryItems() >= 2) {
            if (!live || state != wvh::customer_state::WAITING().hash) return;
            for (wvh::WVHObj* object : level.GetObjects()) {
                auto* table = dynamic_cast<wvh::WVHProp*>(object);
                if (table && object->GetDataName() == "Table" && first->UsesProp(table)) {
                    click(table);
                    served = day;
                    cupsOrdered = static_cast<int32_t>(first->GetOrder().size());
                }
            }
        } else if (counterState == "CounterReady" || counterState == "CounterIdle") {
            click(counter);
        }
    });
    EXPECT_EQ(demotest::ProblemLines(log), "");
    PrintDay(run);
    std::printf("[ demo_test ] table clicked at %.1f s (order of %d), desk clicked at %.1f s (last %.1f s), score %d\n",
                served, cupsOrdered, firstPayClick, payClick, controller->GetScore());

    ASSERT_EQ(run.lives.size(), 2u);
    EXPECT_EQ(cupsOrdered, 2);
    EXPECT_GT(served, 0.0);
    EXPECT_GT(payClick, served);
    // The first party never lost its patience and left after paying; the second did.
    EXPECT_LT(run.lives[0].failed, 0.0);
    EXPECT_GT(run.lives[0].gone, payClick);
    EXPECT_GT(run.lives[1].failed, 0.0);
    EXPECT_EQ(controller->GetGroupsServed(), 1);
    EXPECT_EQ(controller->GetLostGroupCount(), 1);
    // One star at least on the easy goals; the shop empties well within the minute.
    EXPECT_GE(controller->GetScore(), level.GetStage()->score1Star);
    ASSERT_GT(run.empty, 0.0);
    EXPECT_LT(run.empty, 40.0);
}

}  // namespace demo_test_stage_gl_test
