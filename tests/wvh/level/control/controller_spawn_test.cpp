// The controller's life cycle, frame step and spawning: the values a new controller and a
// started level hold, the first spawn attempt 0.05 s after the start and the scaled interval
// after it, the twenty tries with their messages, the weighted choice of customer types and
// service props, cutscenes freezing the clock and the spawn timer, and groups deleted in the
// tick that left them without members.
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/level/control/control_fixture.h"
#include "wvh/level/control/wvh_random_source.h"

namespace controltest {
namespace {

using Names = std::vector<std::string>;
using testsupport::LogCapture;

constexpr const char* kNoCustomers = "No valid customer groups for level s1";
constexpr const char* kGiveUp = "Failed to create customer group for the level. Please validate the data.";

class SpawnTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        LoadCustomers(
            "  { Name = 'A', ServiceProps = 'Counter' },\n"
            "  { Name = 'B', ServiceProps = 'Counter' },\n"
            "  { Name = 'C', ServiceProps = 'Counter' },\n"
            "  { Name = 'Oven', ServiceProps = 'Oven' },\n"
            "  { Name = 'Picky', ServiceProps = 'Oven[1], Counter[3], Grill' },\n");
        m_Stage.serviceProps.Parse("Counter, Grill");
        m_Stage.customers.Parse("A");
        m_Stage.spawnInterval = 5;
        m_Stage.time = 100.0f;
        m_Stage.maxItems = 5;
    }

    // Ticks in steps of dt until a spawn attempt was made (an Init call, or a message of the
    // try); the time that took, or -1 after limit seconds.
    float TimeToNextAttempt(float dt, float limit) {
        const size_t before = m_Script.inits.size();
        float elapsed = 0.0f;
        while (elapsed < limit) {
            Controller().Tick(dt);
            elapsed += dt;
            if (m_Script.inits.size() != before) return elapsed;
        }
        return -1.0f;
    }

    // The type names Init was given, in order.
    Names InitTypes() const {
        Names types;
        for (const std::string& init : m_Script.inits) types.push_back(init.substr(0, init.find('/')));
        return types;
    }
};

TEST_F(SpawnTest, ANewControllerAndAStartedLevelHoldTheirValues) {
    ExposedController& controller = Controller();
    EXPECT_EQ(controller.GetLevel(), m_Level.get());
    EXPECT_EQ(controller.GetLevelClock().m_duration, 10.0f);
    EXPECT_EQ(controller.GetLevelClock().m_remaining, 10.0f);
    EXPECT_EQ(controller.GetSpawnTimer().m_duration, 5.0f);
    EXPECT_EQ(controller.GetSpawnTimer().m_remaining, 5.0f);
    EXPECT_EQ(controller.GetInventoryCapacity(), 3);
    EXPECT_FALSE(controller.IsSpawningStopped());
    EXPECT_NE(controller.GetItemBalancer(), nullptr);
    std::vector<std::string> items;
    int32_t slot = 0;
    EXPECT_FALSE(controller.GetPendingAutoform(items, slot));
    EXPECT_EQ(slot, -1);

    // A level that ran a while: the start puts play back to its beginning.
    controller.SetCounters(4, 2, 3);
    controller.SetPendingAutoformSlot(2);
    controller.StopSpawning();
    controller.AddScore(50, true);
    m_Level->UseDifficulty(2);
    controller.StartLevel();
    EXPECT_EQ(controller.GetInventoryCapacity(), 5);
    EXPECT_EQ(controller.GetLevelClock().m_duration, 100.0f);
    EXPECT_EQ(controller.GetLevelClock().m_remaining, 100.0f);
    EXPECT_EQ(controller.GetSpawnTimer().m_duration, 6.0f);
    EXPECT_FLOAT_EQ(controller.GetSpawnTimer().m_remaining, 0.05f);
    EXPECT_FALSE(controller.IsSpawningStopped());
    EXPECT_EQ(controller.GroupsStarted(), 0);
    EXPECT_EQ(controller.GetGroupsServed(), 0);
    EXPECT_EQ(controller.OrdersInARow(), 0);
    EXPECT_FALSE(controller.GetPendingAutoform(items, slot));
    EXPECT_EQ(slot, -1);
    // The score belongs to the level the controller was made for.
    EXPECT_EQ(controller.GetScore(), 50);
    EXPECT_EQ(controller.GetSilverScore(), 50);

    // Without a stage the stage's values stay as they were.
    m_Level->UseStage(nullptr);
    controller.StartLevel();
    EXPECT_EQ(controller.GetInventoryCapacity(), 5);
    EXPECT_EQ(controller.GetLevelClock().m_duration, 100.0f);
}

// The first attempt comes on the first tick after 0.05 s; the later ones a full scaled
// interval apart, whatever the tick overshot.
TEST_F(SpawnTest, TheFirstAttemptComesAfterAFewHundredthsAndTheNextAfterTheScaledInterval) {
    struct Case {
        int32_t difficulty;
        float interval;
    };
    for (const Case& c : {Case{0, 4.0f}, Case{1, 5.0f}, Case{2, 6.0f}, Case{7, 5.0f}}) {
        SCOPED_TRACE(c.difficulty);
        m_Level->UseDifficulty(c.difficulty);
        Controller().StartLevel();
        EXPECT_FLOAT_EQ(Controller().GetSpawnInterval(), c.interval);
        m_Script.inits.clear();
        Controller().Tick(0.02f);
        Controller().Tick(0.02f);
        EXPECT_TRUE(m_Script.inits.empty());
        Controller().Tick(0.02f);
        EXPECT_EQ(m_Script.inits.size(), 1u);
        EXPECT_EQ(Controller().GetSpawnTimer().m_duration, c.interval);
        EXPECT_EQ(Controller().GetSpawnTimer().m_remaining, c.interval);
        // Whole steps bring the timer to exactly 0, which is not yet run out.
        for (int i = 0; i < static_cast<int>(c.interval); ++i) Controller().Tick(1.0f);
        EXPECT_EQ(m_Script.inits.size(), 1u);
        Controller().Tick(0.25f);
        EXPECT_EQ(m_Script.inits.size(), 2u);
        EXPECT_NEAR(TimeToNextAttempt(0.5f, 20.0f), c.interval + 0.5f, 1e-4f);
    }
}

TEST_F(SpawnTest, TheStageIntervalIsScaledByDifficulty) {
    m_Stage.spawnInterval = 10;
    const float expected[] = {8.0f, 10.0f, 12.0f};
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
        m_Level->UseDifficulty(difficulty);
        EXPECT_FLOAT_EQ(Controller().GetSpawnInterval(), expected[difficulty]) << difficulty;
    }
    // Without a stage the interval is the default 5 s.
    m_Level->UseStage(nullptr);
    m_Level->UseDifficulty(0);
    EXPECT_FLOAT_EQ(Controller().GetSpawnInterval(), 4.0f);
}

// Each failing try is logged by the group's creation; after twenty the tick gives up with one
// error and waits a full interval.
TEST_F(SpawnTest, TwentyFailedTriesEndInOneErrorAndAFullInterval) {
    struct Case {
        const char* name;
        const char* stageCustomers;
        bool initSucceeds;
        const char* perTry;  // logged once per try; null when the try logs nothing
        size_t inits;
    };
    const Case cases[] = {
        {"empty stage list", "", true, kNoCustomers, 0},
        {"unknown type", "Nobody[2]", true, kNoCustomers, 0},
        {"no shared service prop", "Oven", true, "No valid service props for level s1 group Oven", 0},
        {"set-up refused", "A", false, nullptr, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Stage.customers.Parse(c.stageCustomers);
        m_Script.initSucceeds = c.initSucceeds;
        m_Script.inits.clear();
        Controller().StartLevel();
        LogCapture log;
        Controller().Tick(0.1f);
        if (c.perTry) {
            EXPECT_EQ(log.Count(c.perTry), 20) << log.Text();
        }
        EXPECT_EQ(m_Script.inits.size(), c.inits);
        ASSERT_EQ(log.Count(kGiveUp), 1) << log.Text();
        for (const LogCapture::Entry& entry : log.Entries()) {
            if (entry.text.find(kGiveUp) != std::string::npos) {
                EXPECT_EQ(entry.level, util::MSG_ERROR);
            }
            if (c.perTry && entry.text.find(c.perTry) != std::string::npos) {
                EXPECT_EQ(entry.level, util::MSG_BADDATA);
            }
        }
        EXPECT_TRUE(Controller().GetGroups().empty());
        // Nothing more until the interval (4 s on easy) has passed.
        log.Clear();
        Controller().Tick(3.9f);
        EXPECT_EQ(log.Count(kGiveUp), 0);
        Controller().Tick(0.2f);
        EXPECT_EQ(log.Count(kGiveUp), 1);
    }
}

// A shop with no free table or queue place is busy, not broken: the tries end quietly and the
// next comes a full interval later, as after any failed spawn.
TEST_F(SpawnTest, TriesThatFindTheShopFullEndWithoutAnError) {
    m_Script.initSucceeds = false;
    m_Script.lacksRoom = true;
    Controller().StartLevel();
    LogCapture log;
    Controller().Tick(0.1f);
    EXPECT_EQ(m_Script.inits.size(), 20u);
    EXPECT_EQ(log.Count(kGiveUp), 0) << log.Text();
    EXPECT_TRUE(Controller().GetGroups().empty());
    m_Script.inits.clear();
    Controller().Tick(3.9f);
    EXPECT_TRUE(m_Script.inits.empty()) << "the next tries wait the interval";
    Controller().Tick(0.2f);
    EXPECT_EQ(m_Script.inits.size(), 20u);
}

TEST_F(SpawnTest, WithoutAnyCustomerTypeNothingIsTriedAndNothingLogged) {
    LoadCustomers("");
    Controller().StartLevel();
    LogCapture log;
    Controller().Tick(0.1f);
    EXPECT_TRUE(m_Script.inits.empty());
    EXPECT_EQ(m_Script.made, 0);
    EXPECT_EQ(log.Count(kGiveUp), 0);
    EXPECT_EQ(log.Count(kNoCustomers), 0);
    EXPECT_EQ(Controller().CreateCustomerGroup(), nullptr);
}

// Each group draws the customer type (two rand calls while weights are given, one without)
// and then its service prop (one call for the single unweighted entry).
TEST_F(SpawnTest, CustomerTypesAreDrawnByWeightWithTheCLibraryRand) {
    struct Case {
        const char* stageCustomers;
        bool weighted;
    };
    for (const Case& c : {Case{"A[3], B[1], C", true}, Case{"A, B, C", false}}) {
        SCOPED_TRACE(c.stageCustomers);
        m_Stage.customers.Parse(c.stageCustomers);
        m_Script.inits.clear();
        constexpr int kDraws = 400;
        std::srand(4242);
        Names expected;
        for (int i = 0; i < kDraws; ++i) {
            const int first = std::rand();
            if (c.weighted) {
                const int r = std::rand() % 4;
                expected.push_back(r < 3 ? "A" : "B");
            } else {
                expected.push_back(Names{"A", "B", "C"}[static_cast<size_t>(first % 3)]);
            }
            std::rand();  // the service prop
        }
        std::srand(4242);
        for (int i = 0; i < kDraws; ++i) ASSERT_NE(Controller().CreateCustomerGroup(), nullptr);
        const Names types = InitTypes();
        EXPECT_EQ(types, expected);
        std::map<std::string, int> counts;
        for (const std::string& type : types) ++counts[type];
        if (c.weighted) {
            EXPECT_EQ(counts["C"], 0);
            EXPECT_NEAR(counts["A"], 300, 40);
            EXPECT_NEAR(counts["B"], 100, 40);
        } else {
            for (const char* type : {"A", "B", "C"}) EXPECT_NEAR(counts[type], kDraws / 3, 40) << type;
        }
        EXPECT_EQ(Controller().GetGroups().size(), static_cast<size_t>(kDraws));
        Controller().StartLevel();
    }
}

// A seeded source alone decides the draws: reseeding the C library's generator between
// spawns changes nothing.
TEST_F(SpawnTest, CustomerTypesAndServicePropsFollowTheInjectedRandomSource) {
    m_Stage.customers.Parse("A[3], B[1], C");
    m_Script.inits.clear();
    constexpr uint32_t kSeed = 99;
    Controller().SetRandomSource(std::make_unique<wvh::WVHSeededRandom>(kSeed));
    wvh::WVHSeededRandom replay(kSeed);
    constexpr int kDraws = 200;
    Names expected;
    for (int i = 0; i < kDraws; ++i) {
        replay.Next();
        expected.push_back(replay.Next() % 4 < 3 ? "A" : "B");
        replay.Next();  // the service prop
    }
    for (int i = 0; i < kDraws; ++i) {
        std::srand(static_cast<unsigned>(i));
        ASSERT_NE(Controller().CreateCustomerGroup(), nullptr);
    }
    EXPECT_EQ(InitTypes(), expected);
}

TEST_F(SpawnTest, ATypeWithoutAServicePropOfTheStageIsNeverSpawned) {
    m_Stage.customers.Parse("Oven, B");
    std::srand(7);
    LogCapture log;
    for (int i = 0; i < 60; ++i) Controller().CreateCustomerGroup();
    const Names types = InitTypes();
    EXPECT_FALSE(types.empty());
    for (const std::string& type : types) EXPECT_EQ(type, "B");
    EXPECT_EQ(log.Count("No valid service props for level s1 group Oven"), 60 - static_cast<int>(types.size()));
    EXPECT_EQ(Controller().GetGroups().size(), types.size());
    // A refused try leaves no group behind: every group made was deleted or kept.
    EXPECT_EQ(m_Script.made, 60);
    EXPECT_EQ(m_Script.journal.size(), 60 - types.size());
}

// Only the stage's service props stay in the draw, with their weights: Grill has none, so the
// weighted Counter always wins.
TEST_F(SpawnTest, TheServicePropIsDrawnByWeightAmongThoseOfTheStage) {
    m_Stage.customers.Parse("Picky");
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        std::srand(seed);
        ASSERT_NE(Controller().CreateCustomerGroup(), nullptr);
    }
    EXPECT_EQ(m_Script.inits, Names(5, "Picky/Counter"));
    const TestGroup* group = Groups().back();
    EXPECT_EQ(group->GetTypeName(), "Picky");
    EXPECT_EQ(group->GetServicePropName(), names::HashedName("Counter"));
}

TEST_F(SpawnTest, ASuccessfulSpawnStopsTheTriesAndStoppedSpawningMakesNoMore) {
    m_Script.initSucceeds = true;
    Controller().StartLevel();
    Controller().Tick(0.1f);
    EXPECT_EQ(m_Script.inits.size(), 1u);
    EXPECT_EQ(GroupIds(), "g1");

    Controller().StopSpawning();
    EXPECT_TRUE(Controller().IsSpawningStopped());
    Controller().Tick(30.0f);
    Controller().Tick(30.0f);
    EXPECT_EQ(m_Script.inits.size(), 1u);
    // The groups already there carry on.
    EXPECT_EQ(m_Script.journal, (Names{"g1.Tick 30.000000", "g1.Tick 30.000000"}));
}

TEST_F(SpawnTest, ACutsceneFreezesGroupsClockAndSpawnTimer) {
    Controller().StartLevel();
    Controller().Tick(0.1f);
    ASSERT_EQ(Groups().size(), 1u);
    m_Script.journal.clear();
    const math::Counter clock = Controller().GetLevelClock();
    const math::Counter spawn = Controller().GetSpawnTimer();

    m_Level->cutscene = true;
    for (int i = 0; i < 10; ++i) Controller().Tick(1.0f);
    EXPECT_EQ(Controller().GetLevelClock().m_remaining, clock.m_remaining);
    EXPECT_EQ(Controller().GetSpawnTimer().m_remaining, spawn.m_remaining);
    EXPECT_TRUE(m_Script.journal.empty());
    EXPECT_EQ(m_Script.inits.size(), 1u);

    m_Level->cutscene = false;
    Controller().Tick(1.0f);
    EXPECT_FLOAT_EQ(Controller().GetLevelClock().m_remaining, clock.m_remaining - 1.0f);
    EXPECT_FLOAT_EQ(Controller().GetSpawnTimer().m_remaining, spawn.m_remaining - 1.0f);
    EXPECT_EQ(m_Script.journal, (Names{"g1.Tick 1.000000"}));
}

TEST_F(SpawnTest, TheLevelClockRunsBelowZeroWithoutClamping) {
    Controller().StartLevel();
    Controller().StopSpawning();
    Controller().Tick(60.0f);
    Controller().Tick(60.0f);
    EXPECT_FLOAT_EQ(Controller().GetLevelClock().m_remaining, -20.0f);
    EXPECT_EQ(Controller().GetLevelClock().GetProgress(), 1.0f);
}

// Newest first; the emptied group goes before the older ones tick, and the list closes up.
TEST_F(SpawnTest, AGroupLeftWithoutMembersIsDeletedInTheSameTick) {
    for (int i = 0; i < 3; ++i) ASSERT_NE(Controller().CreateCustomerGroup(), nullptr);
    ASSERT_EQ(GroupIds(), "g1, g2, g3");
    Groups()[1]->emptyOnTick = true;
    Controller().PayingGroups().push_back(Groups()[1]);
    Controller().StopSpawning();
    m_Script.journal.clear();
    Controller().Tick(0.5f);
    EXPECT_EQ(m_Script.journal, (Names{"g3.Tick 0.500000", "g2.Tick 0.500000", "g2.deleted", "g1.Tick 0.500000"}));
    EXPECT_EQ(GroupIds(), "g1, g3");
    EXPECT_TRUE(Controller().PayingGroups().empty());

    // The oldest and the newest both go in one tick.
    Groups()[0]->emptyOnTick = true;
    Groups()[1]->emptyOnTick = true;
    Controller().Tick(0.5f);
    EXPECT_TRUE(Controller().GetGroups().empty());
}

TEST_F(SpawnTest, StartingAgainReleasesTheMembersAndDeletesEveryGroupAndTable) {
    for (int i = 0; i < 2; ++i) ASSERT_NE(Controller().CreateCustomerGroup(), nullptr);
    Controller().RegisterTable("GroupA", nullptr);
    Controller().RegisterSeat("GroupB", nullptr);
    ASSERT_EQ(Controller().GetTableGroups().size(), 2u);
    m_Script.journal.clear();
    Controller().StartLevel();
    EXPECT_EQ(m_Script.journal, (Names{"g1.ReleaseMembers", "g1.deleted", "g2.ReleaseMembers", "g2.deleted"}));
    EXPECT_TRUE(Controller().GetGroups().empty());
    EXPECT_TRUE(Controller().GetTableGroups().empty());
}

TEST_F(SpawnTest, EndingTheLevelRunsOutTheClockAndMayFailEveryGroup) {
    for (bool failAll : {false, true}) {
        SCOPED_TRACE(failAll);
        Controller().StartLevel();
        for (int i = 0; i < 2; ++i) ASSERT_NE(Controller().CreateCustomerGroup(), nullptr);
        const std::string first = Groups()[0]->Id();
        const std::string second = Groups()[1]->Id();
        m_Script.journal.clear();
        Controller().EndLevel(failAll);
        EXPECT_EQ(Controller().GetLevelClock().m_remaining, -1.0f);
        int32_t hour = 0;
        int32_t minute = 0;
        Controller().GetClockTime(hour, minute);
        EXPECT_EQ(hour, 21);
        EXPECT_EQ(minute, 0);
        if (failAll) {
            EXPECT_EQ(m_Script.journal,
                      (Names{first + ".SetAllMembersState FAILURE", second + ".SetAllMembersState FAILURE"}));
        } else {
            EXPECT_TRUE(m_Script.journal.empty());
        }
    }
}

TEST_F(SpawnTest, TheClockRunsFromNineToTwentyOneOverTheStageTime) {
    struct Case {
        float elapsed;
        int32_t hour;
        int32_t minute;
    };
    const Case cases[] = {{0.0f, 9, 0}, {12.5f, 10, 30}, {25.0f, 12, 0}, {50.0f, 15, 0},
                          {99.0f, 20, 52}, {100.0f, 21, 0}, {130.0f, 21, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        Controller().StartLevel();
        Controller().StopSpawning();
        if (c.elapsed > 0.0f) Controller().Tick(c.elapsed);
        int32_t hour = -1;
        int32_t minute = -1;
        Controller().GetClockTime(hour, minute);
        EXPECT_EQ(hour, c.hour);
        EXPECT_EQ(minute, c.minute);
    }
    // A stage without time reads the end of the day at once.
    m_Stage.time = 0.0f;
    Controller().StartLevel();
    int32_t hour = -1;
    int32_t minute = -1;
    Controller().GetClockTime(hour, minute);
    EXPECT_EQ(hour, 21);
    EXPECT_EQ(minute, 0);
}

}  // namespace
}  // namespace controltest
