/*
 * Checks how the stage, event, event action and map region tables turn Lua text into typed
 * records. A test hands Lua text to the fixture, which loads a table from it, and then reads
 * records back through the table's lookups. One test goes through the fields and their defaults,
 * and the others cover the rules built on top: the highest stage, the lookup by index and the
 * numbered actor steps. Where reloading matters, new text is written first and Load is then called
 * on the same table object, so leftovers from the previous records would show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/wvh/data/table_fixture.h"
#include "wvh/data/progress_tables.h"

namespace {

using namespace wvh;
using wvhtest::Indexed;
using wvhtest::Items;
using wvhtest::NameAndIndex;
using wvhtest::NameAndKey;
using wvhtest::Names;

// Adds nothing to the folder fixture; it gives these tests their own suite name and the lambdas
// below a type to take.
class ProgressTablesTest : public wvhtest::TableFolderTest {};

// Most tables are given one record with its fields filled in and one with nothing but a name, so
// the same load shows both the parsing and the defaults. When a field is added to a table, both
// records need a line here.
TEST_F(ProgressTablesTest, ReadsEveryFieldAndItsDefault) {
    struct Case {
        const char* table;
        // The fixture comes in as an argument because the lambdas capture nothing, yet need its
        // LoadTable.
        std::function<void(ProgressTablesTest&)> check;
    };
    const Case cases[] = {
        {"Stages", [](ProgressTablesTest& t) {
             const auto table = t.LoadTable<WVHStagesData>(
                 "Stages = {\n"
                 "  { Name = 'Day1', Index = 1, PreConditions = 'stars[3]', LevelFile = 'l1.lua',\n"
                 "    WaypointsFile = 'w1.lua', LevelUISprite = 'l1.png', Time = 90, MaxItems = 6,\n"
                 "    MaxOrderCount = 3, Score1Star = 1, Score2Star = 2, Score3Star = 3, Score4Star = 4,\n"
                 "    Score5Star = 5, SpawnInterval = 7, MaxQueue = 2, QueueDir = 'Left', OpenLogic = 'o',\n"
                 "    CompleteLogic = 'c', FailLogic = 'f', Customers = 'Family[3], Single', HideDecos = 'Rug',\n"
                 "    HideProps = 'Oven, Sink', Actors = 'Chef[1]', ServiceProps = 'Counter',\n"
                 "    RelatedMapDecalIDs = 'd1|d2', NoSpawn = true, Event = 'rush', BGScene = 'bg.lua',\n"
                 "    OrderFrequencyModifier = 'Tea[0.25], Cake[1]' },\n"
                 "  { Name = 'Bare' },\n"
                 "}\n");
             // The record is written as Day1 and found as day1, so lookup by name ignores case.
             const WVHStagesInfo* day = table->FindByName("day1");
             ASSERT_NE(day, nullptr);
             EXPECT_EQ(day->index, 1);
             // Text in brackets becomes the item's key and stays text: "stars[3]" gives the name
             // stars and the key "3", not a number.
             EXPECT_EQ(Items(day->preConditions), (std::vector<NameAndKey>{{"stars", "3"}}));
             // Joining the three strings checks them in one comparison; a swapped pair would
             // change the result.
             EXPECT_EQ(day->levelFile + day->waypointsFile + day->levelUISprite, "l1.luaw1.lual1.png");
             EXPECT_FLOAT_EQ(day->time, 90.0f);
             EXPECT_EQ(day->maxItems, 6);
             EXPECT_EQ(day->maxOrderCount, 3);
             const std::vector<int32_t> scores = {day->score1Star, day->score2Star, day->score3Star,
                                                  day->score4Star, day->score5Star};
             EXPECT_EQ(scores, (std::vector<int32_t>{1, 2, 3, 4, 5}));
             EXPECT_EQ(day->spawnInterval, 7);
             EXPECT_EQ(day->maxQueue, 2);
             EXPECT_EQ(day->queueDir, names::HashedName("left"));
             EXPECT_EQ(day->openLogic + day->completeLogic + day->failLogic, "ocf");
             // In this kind of list the bracketed part is read as a number, and a name without
             // brackets gets 0: Family is 3 and Single is 0.
             EXPECT_EQ(Indexed(day->customers), (std::vector<NameAndIndex>{{"Family", 3}, {"Single", 0}}));
             EXPECT_EQ(Names(day->hideDecos), (std::vector<std::string>{"Rug"}));
             EXPECT_EQ(Names(day->hideProps), (std::vector<std::string>{"Oven", "Sink"}));
             EXPECT_EQ(Indexed(day->actors), (std::vector<NameAndIndex>{{"Chef", 1}}));
             EXPECT_EQ(Names(day->serviceProps), (std::vector<std::string>{"Counter"}));
             // A bar separates names just as a comma does, so d1|d2 makes two entries.
             EXPECT_EQ(Names(day->relatedMapDecalIDs), (std::vector<std::string>{"d1", "d2"}));
             EXPECT_TRUE(day->noSpawn);
             EXPECT_EQ(day->event.name, "rush");
             EXPECT_EQ(day->bgScene, "bg.lua");
             // The modifiers keep their keys as text, "0.25" and "1", so whoever uses them has to
             // convert them.
             EXPECT_EQ(Items(day->orderFrequencyModifier), (std::vector<NameAndKey>{{"Tea", "0.25"}, {"Cake", "1"}}));

             const WVHStagesInfo* bare = table->FindByName("Bare");
             ASSERT_NE(bare, nullptr);
             // The default index is 0, which the highest-stage rule tested below treats as no
             // stage number.
             EXPECT_EQ(bare->index, 0);
             EXPECT_FLOAT_EQ(bare->time, 100.0f);
             EXPECT_EQ(bare->maxItems, 4);
             EXPECT_EQ(bare->maxOrderCount, 2);
             const std::vector<int32_t> defaults = {bare->score1Star, bare->score2Star, bare->score3Star,
                                                    bare->score4Star, bare->score5Star};
             // The star scores rise from 10 to 1500, so a stage without scores of its own still
             // has five ascending limits.
             EXPECT_EQ(defaults, (std::vector<int32_t>{10, 100, 1000, 1200, 1500}));
             EXPECT_EQ(bare->spawnInterval, 5);
             EXPECT_EQ(bare->maxQueue, 3);
             EXPECT_EQ(bare->queueDir, names::HashedName("up"));
             // The comparison above ignores case, so the text is checked as well to pin the
             // default to lower-case "up".
             EXPECT_EQ(bare->queueDir.name, "up");
             EXPECT_FALSE(bare->noSpawn);
             // A hash of -1 marks a name that was not given. Code that asks whether a stage has an
             // event can test for it.
             EXPECT_EQ(bare->event.hash, -1);
             EXPECT_TRUE(bare->customers.empty() && bare->orderFrequencyModifier.empty());
         }},
        {"Events", [](ProgressTablesTest& t) {
             const auto table = t.LoadTable<WVHEventData>(
                 "Events = {\n"
                 "  { Name = 'rush', GoalText = 'Serve ten', GoalParts = 10, EventPropMapFile = 'rush.lua',\n"
                 "    PartialScoreValue = 2, CompletionScoreValue = 99, CompletionAction = 'cheer',\n"
                 "    EventActions = 'start, mid', Icon = 'rush.png', ProgressProps = 'Board' },\n"
                 "  { Name = 'quiet' },\n"
                 "}\n");
             // Looks up in capitals what was written in lower case.
             const WVHEventInfo* rush = table->FindByName("RUSH");
             ASSERT_NE(rush, nullptr);
             EXPECT_EQ(rush->goalText, "Serve ten");
             EXPECT_EQ(rush->goalParts, 10);
             EXPECT_EQ(rush->eventPropMapFile, "rush.lua");
             EXPECT_EQ(rush->partialScoreValue, 2);
             EXPECT_EQ(rush->completionScoreValue, 99);
             EXPECT_EQ(rush->completionAction.name, "cheer");
             EXPECT_EQ(Names(rush->eventActions), (std::vector<std::string>{"start", "mid"}));
             EXPECT_EQ(rush->icon, "rush.png");
             EXPECT_EQ(Names(rush->progressProps), (std::vector<std::string>{"Board"}));
             const WVHEventInfo* quiet = table->FindByName("quiet");
             ASSERT_NE(quiet, nullptr);
             // An event without numbers has one goal part, worth 5 points in part and 50 on
             // completion.
             EXPECT_EQ(quiet->goalParts, 1);
             EXPECT_EQ(quiet->partialScoreValue, 5);
             EXPECT_EQ(quiet->completionScoreValue, 50);
             EXPECT_EQ(quiet->completionAction.hash, -1);
             EXPECT_TRUE(quiet->eventActions.empty());
         }},
        {"EventActions", [](ProgressTablesTest& t) {
             const auto table = t.LoadTable<WVHEventActionData>(
                 "EventActions = {\n"
                 "  { Name = 'start', Trigger = 'time_multiple_of_percent[25]', Conditions = 'busy[1], calm',\n"
                 "    Actor1 = 'Chef', Actions1 = 'go_pos[3|4], hide_actor[me]' },\n"
                 "  { Name = 'bare' },\n"
                 "}\n");
             const WVHEventActionInfo* start = table->FindByName("start");
             ASSERT_NE(start, nullptr);
             // The trigger is a single name with a key, not a list: the text before the bracket is
             // the name and "25" stays text.
             EXPECT_EQ(start->trigger.name.name, "time_multiple_of_percent");
             EXPECT_EQ(start->trigger.key, "25");
             // Conditions are split at the comma, and one without brackets, such as calm, gets an
             // empty key.
             EXPECT_EQ(Items(start->conditions), (std::vector<NameAndKey>{{"busy", "1"}, {"calm", ""}}));
             // Two actions in Actions1 still make one step, because a step belongs to an actor and
             // not to an action. The size is asserted since the next line reads element 0.
             ASSERT_EQ(start->steps.size(), 1u);
             EXPECT_EQ(start->steps[0].actor.name, "Chef");
             const WVHEventActionInfo* bare = table->FindByName("bare");
             ASSERT_NE(bare, nullptr);
             EXPECT_EQ(bare->trigger.name.hash, -1);
             EXPECT_TRUE(bare->conditions.empty() && bare->steps.empty());
         }},
        {"MapRegions", [](ProgressTablesTest& t) {
             const auto table = t.LoadTable<WVHMapRegionData>(
                 "MapRegions = {\n"
                 "  { Name = 'Town', MapFile = 'town.lua', RegionID = 2, MapMusicTheme = 'map',\n"
                 "    IngameMusicTheme = 'play', FirstLevelID = 1, LastLevelID = 5 },\n"
                 "  { Name = 'Nowhere' }, { Name = 'town', RegionID = 9 },\n"
                 "}\n");
             // Three records are written but two are kept: "town" is the same name as "Town", and
             // the first one stays.
             EXPECT_EQ(table->GetCount(), 2);
             const WVHMapRegionInfo* town = table->FindByName("TOWN");
             ASSERT_NE(town, nullptr);
             EXPECT_EQ(town->mapFile, "town.lua");
             EXPECT_EQ(town->regionID, 2);  // the duplicate did not replace it
             EXPECT_EQ(town->mapMusicTheme, "map");
             EXPECT_EQ(town->ingameMusicTheme, "play");
             EXPECT_EQ(town->firstLevelID, 1);
             EXPECT_EQ(town->lastLevelID, 5);
             const WVHMapRegionInfo* nowhere = table->FindByName("Nowhere");
             ASSERT_NE(nowhere, nullptr);
             // Missing region and level ids become -1, so they can't be mistaken for an id of 0.
             EXPECT_EQ(nowhere->regionID, -1);
             EXPECT_EQ(nowhere->firstLevelID, -1);
             EXPECT_EQ(nowhere->lastLevelID, -1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // A failed ASSERT inside a check leaves that lambda alone, so the tables after it are
        // still tested; the trace above names the one that failed.
        c.check(*this);
    }
}

// An index has to be above 0 to count, which is why the missing and negative cases expect no
// stage. Among equals the earlier record wins: with 3, 7, 7, 5 the answer is b, not c. In the last
// case 'A' is dropped as a repeat of 'a' before its 9 can count, so the answer is the record with
// 2.
TEST_F(ProgressTablesTest, TheHighestStageIsTheFirstWithTheHighestIndex) {
    struct Case {
        const char* name;
        const char* lua;
        const char* highest;  // null: none
    } cases[] = {
        {"3 7 7 5", "Stages = { {Name='a',Index=3}, {Name='b',Index=7}, {Name='c',Index=7}, {Name='d',Index=5} }", "b"},
        {"no Index", "Stages = { {Name='a'}, {Name='b'} }", nullptr},
        {"negative", "Stages = { {Name='a',Index=-4}, {Name='b',Index=0} }", nullptr},
        {"duplicate dropped", "Stages = { {Name='a',Index=2}, {Name='A',Index=9} }", "a"},
    };
    for (const Case& c : cases) {
        const auto stages = LoadTable<WVHStagesData>(c.lua);
        const WVHStagesInfo* highest = stages->GetHighestStage();
        // Null stands for "no stage expected" and is handled apart, because the other branch
        // dereferences the result.
        if (!c.highest) {
            EXPECT_EQ(highest, nullptr) << c.name;
        } else {
            ASSERT_NE(highest, nullptr) << c.name;
            EXPECT_EQ(highest->name.name, c.highest) << c.name;
        }
    }

    // A reload recomputes it from the new records only.
    const auto stages = LoadTable<WVHStagesData>(cases[0].lua);
    // The first load ended with index 7. If that maximum were kept across the reload, the new
    // record with 2 could not beat it and x would not be found.
    WriteTable<WVHStagesData>("Stages = { {Name='x',Index=2} }");
    stages->Load();
    ASSERT_NE(stages->GetHighestStage(), nullptr);
    EXPECT_EQ(stages->GetHighestStage()->name.name, "x");
    // A table with no usable index has to clear the earlier result. Otherwise the pointer would
    // still refer to a record from the previous load.
    WriteTable<WVHStagesData>("Stages = { {Name='y'} }");
    stages->Load();
    EXPECT_EQ(stages->GetHighestStage(), nullptr);
}

// Both records with index 4 are candidates, and zz, written first, is returned although aa sorts
// before it by name. An index that no record has gives null.
TEST_F(ProgressTablesTest, GetStageByIndexFindsTheFirstInFileOrder) {
    const auto stages = LoadTable<WVHStagesData>(
        "Stages = { {Name='zz',Index=4}, {Name='aa',Index=4}, {Name='mm',Index=1} }");
    ASSERT_NE(stages->GetStageByIndex(4), nullptr);
    EXPECT_EQ(stages->GetStageByIndex(4)->name.name, "zz");
    ASSERT_NE(stages->GetStageByIndex(1), nullptr);
    EXPECT_EQ(stages->GetStageByIndex(1)->name.name, "mm");
    EXPECT_EQ(stages->GetStageByIndex(2), nullptr);
}

// Steps are read from Actor1 upwards in pairs. In 'gap' there is no Actor3, so Boy in Actor4 is
// not reached and two steps remain. An empty actor name ends the list just like a missing one, as
// 'noActions' shows, while missing actions still leave a step with an empty list.
TEST_F(ProgressTablesTest, EventActionStepsStopAtTheFirstMissingActor) {
    const auto table = LoadTable<WVHEventActionData>(
        "EventActions = {\n"
        "  { Name = 'gap', Actor1 = 'Chef', Actions1 = 'go_pos[3|4], hide_actor[me]',\n"
        "    Actor2 = 'Girl', Actions2 = 'go_exit', Actor4 = 'Boy', Actions4 = 'wave' },\n"
        "  { Name = 'noActions', Actor1 = 'Chef', Actor2 = '', Actions2 = 'x' },\n"
        "  { Name = 'commas', Actor1 = 'Chef', Actions1 = 'go_pos[3,4]' },\n"
        "  { Name = 'orphan', Actions1 = 'wave' },\n"
        "}\n");
    struct Case {
        const char* name;
        // The second string is the parsed list written out again, not the source text, so go_exit
        // appears as "go_exit[]". In 'commas' the text is split at the comma before the brackets
        // are read: "go_pos[3,4]" falls into "go_pos[3" and "4]", each given its own brackets.
        // Values inside brackets therefore have to be separated by a bar, as in go_pos[3|4].
        std::vector<std::pair<std::string, std::string>> steps;  // actor, text handed on
    } cases[] = {
        {"gap", {{"Chef", "go_pos[3|4], hide_actor[me]"}, {"Girl", "go_exit[]"}}},
        {"noActions", {{"Chef", ""}}},
        {"commas", {{"Chef", "go_pos[3[], 4][]"}}},
        {"orphan", {}},
    };
    for (const Case& c : cases) {
        const WVHEventActionInfo* info = table->FindByName(c.name);
        // The record must exist even when no steps are expected, as for 'orphan', whose actions
        // have no actor to carry them out.
        ASSERT_NE(info, nullptr) << c.name;
        std::vector<std::pair<std::string, std::string>> steps;
        for (const WVHEventActionStep& step : info->steps) steps.emplace_back(step.actor.name, step.actions.ToString());
        EXPECT_EQ(steps, c.steps) << c.name;
    }
}

}  // namespace
