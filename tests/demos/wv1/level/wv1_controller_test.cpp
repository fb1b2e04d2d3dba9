// The game's controller on fixture levels loaded from level files: the register counter taken
// before a group event reaches the groups, the in-a-row keyword, the items thrown away (and
// their reset when the level starts again), the end-of-level statistics with and without the
// goal, the mouse found in earlier stages and in the one being played, the cleaning states put
// back to dirty when a story scene starts, and nothing reported without an achievement store.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demos/wv1/level/wv1_controller.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/gameflow/achievements/achievement_data.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wvh/anns_store.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_profile.h"
#include "wvh/data/profile/wvh_save_data.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/data/wvh_config.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/level/wvh_level.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace wv1_controller_test {

using wv1::WV1Controller;

// ---- Fixture data ------------------------------------------------------------------------------

// Three stages. "cafe" has two tables, an easel (tables by their logic) and a counter;
// "bare" has only the counter; "attic" is the last stage.
const char* const kStages =
    "Stages = {\n"
    "  { Name = 'cafe', Index = 1, LevelFile = 'level/cafe.lua', WaypointsFile = 'level/none_wp.lua' },\n"
    "  { Name = 'bare', Index = 2, LevelFile = 'level/bare.lua', WaypointsFile = 'level/none_wp.lua' },\n"
    "  { Name = 'attic', Index = 3, LevelFile = 'level/bare.lua', WaypointsFile = 'level/none_wp.lua' },\n"
    "}\n";

// Each table starts in the first of its states.
const char* const kProps =
    "Props = {\n"
    "  { Name = 'Table', States = 'table_clean, table_dirty, table_cleaning', ActiveLogic = 'table' },\n"
    "  { Name = 'Easel', States = 'easel_clean, easel_dirty, easel_cleaning', ActiveLogic = 'table' },\n"
    "  { Name = 'Counter', States = 'counter_dirty' },\n"
    "}\n";

// Entering a dirty state marks the level, so that a test sees the entry actions run.
const char* const kPropStates =
    "PropStates = {\n"
    "  { Name = 'table_clean' }, { Name = 'table_cleaning' },\n"
    "  { Name = 'table_dirty', OnEnterState = 'set_flag[dirtied]' },\n"
    "  { Name = 'easel_clean' }, { Name = 'easel_cleaning' },\n"
    "  { Name = 'easel_dirty', OnEnterState = 'set_flag[dirtied]' },\n"
    "  { Name = 'counter_dirty' },\n"
    "}\n";

const char* const kUpgrades = "Upgrades = { { Name = 'Oven' }, { Name = 'Awning' }, { Name = 'Sign' } }\n";

// The tables stand in groups of their own; the counter, in a dirty state, is no table.
const char* const kCafeLevel = R"(
WVH = {
    Config = { Width = 10, Height = 8 },
    Objs = {
        { Group = "t1", Type = "PROP", Data = "Table", x = 2, y = 2 },
        { Group = "t2", Type = "PROP", Data = "Table", x = 5, y = 2 },
        { Group = "e1", Type = "PROP", Data = "Easel", x = 7, y = 5 },
        { Type = "PROP", Data = "Counter", x = 1, y = 6 },
    },
}
)";

const char* const kBareLevel = R"(
WVH = {
    Config = { Width = 10, Height = 8 },
    Objs = { { Type = "PROP", Data = "Counter", x = 1, y = 6 } },
}
)";

// Each keyword and counter the controller reports awards an achievement of the fixture.
const char* const kAchievements = "Achievements = { { Name = 'Cashier' }, { Name = 'Streak' }, { Name = 'Tidy' } }\n";
const char* const kTriggers =
    "AchievementTriggers = {\n"
    "  { Name = 'Cashier', CounterAbove = 'register_used[2]' },\n"
    "  { Name = 'Streak', KeywordsInc = 'four_in_a_row_done' },\n"
    "  { Name = 'Tidy', KeywordsInc = 'end_level_all_clean' },\n"
    "}\n";

const names::HashedName kWaitingToPay("WAITING_TO_PAY");
const names::HashedName kPaid("PAID");

// ---- Test objects ------------------------------------------------------------------------------

// A customer group of one actor-less member whose state the test sets. It writes down, per
// event, the "register_used" count it finds when the event reaches it; a group that pays
// leaves WAITING_TO_PAY at once.
class TillGroup : public wvh::WVHCustomerGroup {
public:
    TillGroup(wvh::WVHLevel* level, const gameflow::AchievementStore* store) : WVHCustomerGroup(level), m_store(store) {
        m_Info.tipScale = 1.0f;
        m_Info.waitCycle = 100.0f;
        m_Patience.Start(100.0f);
        m_Members.push_back(Member{nullptr, names::HashedName(), nullptr});
    }
    void SetState(const names::HashedName& state) {
        m_GroupState = state;
        for (Member& member : m_Members) member.state = state;
    }
    void OnNotify(const names::HashedName& notification) override {
        seen.push_back(m_store ? m_store->GetCounter(WV1Controller::kRegisterUsed) : -1);
        const bool paying = notification == kPaid && UpdateGroupState() == kWaitingToPay;
        WVHCustomerGroup::OnNotify(notification);
        if (paying) SetState(kPaid);
    }
    void Tick(float) override {}

    std::vector<int32_t> seen;

private:
    const gameflow::AchievementStore* m_store;
};

// The controller with its group list in reach.
class TestController : public WV1Controller {
public:
    using WV1Controller::WV1Controller;
    using WV1Controller::AdoptGroup;
    int32_t InARow() const { return m_OrdersInARow; }
};

class ControllerConfig : public wvh::WVHConfig {
public:
    wvh::Made<wvh::WVHControllerBase> CreateController(wvh::WVHLevelBase* level) override {
        auto* running = dynamic_cast<wvh::WVHLevel*>(level);
        return running ? std::make_unique<TestController>(running) : nullptr;
    }
};

// A level that opens a stage of the Stages table from its files, without the play modes.
class FixtureLevel : public wvh::WVHLevel {
public:
    // The objects go while the level is whole: their destructors call back into it.
    ~FixtureLevel() override { m_Objects.Clear(); }
    bool Open(const std::string& stage) {
        Clear();
        m_StageName = stage;
        m_Stage = wvh::WVHStagesData::Instance().FindByName(stage);
        if (!m_Stage) return false;
        LoadFlags();
        return Load(m_Stage->levelFile, m_Stage->waypointsFile, true, false);
    }
};

class WV1ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = math::GetScreenMetrics();
        math::SetScreenSize(1366.0f, 768.0f);
        m_defer = ui::UISprite::s_DeferImageLoad;
        ui::UISprite::s_DeferImageLoad = true;
        char previous[4096] = {};
        ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
        m_previousDir = previous;
        ASSERT_EQ(chdir(m_dir.Path().c_str()), 0);
        m_dir.Write(wvh::WVHStagesData::kFileName, kStages);
        m_dir.Write(wvh::WVHPropData::kFileName, kProps);
        m_dir.Write(wvh::WVHPropStateData::kFileName, kPropStates);
        m_dir.Write(wvh::WVHUpgradeData::kFileName, kUpgrades);
        m_dir.Write(wvh::WVHUpgradeEffectData::kFileName, "UpgradeEffects = {}\n");
        m_dir.Write(wvh::WVHPropMenuData::kFileName, "PropMenu = {}\n");
        m_dir.Write("level/cafe.lua", kCafeLevel);
        m_dir.Write("level/bare.lua", kBareLevel);
        m_dir.Write("level/none_wp.lua", "WVH = {}\n");
        wvh::WVHStagesData::Instance().Load();
        wvh::WVHPropData::Instance().Load();
        wvh::WVHPropStateData::Instance().Load();
        wvh::WVHUpgradeData::Instance().Load();
        wvh::WVHUpgradeEffectData::Instance().Load();
        wvh::WVHPropMenuData::Instance().Load();

        std::filesystem::create_directories(m_dir.File("save"));
        ASSERT_TRUE(m_store.Open(m_dir.File("save")));
        m_data = std::make_unique<gameflow::AchievementData>(m_dir.Write("infos/achievements.lua", kAchievements));
        m_data->Load();
        m_triggers =
            std::make_unique<gameflow::AchievementTriggerData>(m_dir.Write("infos/achievementtriggers.lua", kTriggers));
        m_triggers->Load();
        m_achievements = std::make_unique<gameflow::AchievementStore>(m_data.get(), m_triggers.get());
        m_achievements->SetPopupsOn(false);
        m_achievements->SetPerProfile(false);  // the counters and keywords in the global scope
        wvh::SetFrameworkAchievements(m_achievements.get());

        wvh::WVHConfig::SetInstance(&m_config);
        m_Level = std::make_unique<FixtureLevel>();
        ASSERT_TRUE(m_Level->Open("cafe"));
        ASSERT_NE(Controller(), nullptr);
    }
    void TearDown() override {
        m_Level.reset();
        wvh::WVHConfig::SetInstance(nullptr);
        wvh::SetFrameworkAchievements(nullptr);
        m_store.Close();
        ASSERT_EQ(chdir(m_previousDir.c_str()), 0);
        ui::UISprite::s_DeferImageLoad = m_defer;
        math::SetScreenSize(m_screen.width, m_screen.height);
    }

    TestController* Controller() const { return dynamic_cast<TestController*>(m_Level->GetController()); }
    wvh::WVHProfile& Profile() const { return *wvh::WVHSaveData::Instance().GetCurrentProfile(); }
    gameflow::AchievementStore& Store() const { return *m_achievements; }
    TillGroup* AddGroup(const names::HashedName& state) {
        auto* group = static_cast<TillGroup*>(
            Controller()->AdoptGroup(std::make_unique<TillGroup>(m_Level.get(), m_achievements.get())));
        group->SetState(state);
        return group;
    }
    // The level's props of that kind, in level order.
    std::vector<wvh::WVHProp*> Props(const std::string& kind) const {
        std::vector<wvh::WVHProp*> props;
        m_Level->FindPropsByName(names::HashedName(kind), props, false);
        return props;
    }
    void Discard(int32_t items) {
        for (int32_t i = 0; i < items; ++i) Controller()->OnInventoryItemDiscarded();
    }
    // The keywords the controller sets at a level's end.
    bool AllClean() const { return Store().IsKeywordSet(WV1Controller::kAllCleanKeyword); }
    bool ManyDeleted() const { return Store().IsKeywordSet(WV1Controller::kItemsDeletedKeyword); }
    // The counter was given a value, 0 included.
    bool WasSet(const char* counter) const { return Store().CounterStore().Find(counter, false) != nullptr; }

    testsupport::TempDir m_dir;
    wvhtest::AnnsStore m_store;
    std::unique_ptr<gameflow::AchievementData> m_data;
    std::unique_ptr<gameflow::AchievementTriggerData> m_triggers;
    std::unique_ptr<gameflow::AchievementStore> m_achievements;
    ControllerConfig m_config;
    std::unique_ptr<FixtureLevel> m_Level;

private:
    std::string m_previousDir;
    math::ScreenMetrics m_screen;
    bool m_defer = false;
};

// ---- During play --------------------------------------------------------------------------------

// One count per event that finds a group at the register, taken before the groups hear it: the
// group that pays on "PAID" leaves WAITING_TO_PAY, and the count was already there.
TEST_F(WV1ControllerTest, TheRegisterIsCountedBeforeTheGroupsHearTheEvent) {
    TillGroup* eating = AddGroup(names::HashedName("EATING"));
    Controller()->NotifyGroups(kPaid);
    EXPECT_EQ(Store().GetCounter(WV1Controller::kRegisterUsed), 0);
    EXPECT_EQ(eating->seen, (std::vector<int32_t>{0}));

    TillGroup* first = AddGroup(kWaitingToPay);
    TillGroup* second = AddGroup(kWaitingToPay);
    Controller()->NotifyGroups(kPaid);
    EXPECT_EQ(Store().GetCounter(WV1Controller::kRegisterUsed), 1);  // once per event, not per group
    EXPECT_EQ(first->seen, (std::vector<int32_t>{1}));
    EXPECT_EQ(second->seen, (std::vector<int32_t>{1}));
    // The framework paid both.
    EXPECT_EQ(Controller()->GetGroupsServed(), 2);
    EXPECT_EQ(first->UpdateGroupState(), kPaid);

    // Nobody waits any more.
    Controller()->NotifyGroups(kPaid);
    EXPECT_EQ(Store().GetCounter(WV1Controller::kRegisterUsed), 1);

    // Any event counts while someone waits; the counter's trigger fires at 2.
    AddGroup(kWaitingToPay);
    EXPECT_FALSE(Store().IsAwarded("Cashier", 1));
    Controller()->NotifyGroups(names::HashedName("CHEER"));
    EXPECT_EQ(Store().GetCounter(WV1Controller::kRegisterUsed), 2);
    EXPECT_TRUE(Store().IsAwarded("Cashier", 1));
}

// The keyword comes with the third delivery in a row, after the framework's own bonus.
TEST_F(WV1ControllerTest, TheThirdDeliveryInARowSetsTheKeyword) {
    TillGroup* group = AddGroup(names::HashedName("EATING"));
    for (int32_t delivery = 1; delivery <= 4; ++delivery) {
        SCOPED_TRACE(delivery);
        Controller()->AwardDeliveryCombo(group, 30.0f);
        EXPECT_EQ(Controller()->InARow(), delivery);
        EXPECT_EQ(Store().IsKeywordSet(WV1Controller::kInARowKeyword), delivery >= WV1Controller::kInARowGoal);
    }
    EXPECT_TRUE(Store().IsAwarded("Streak", 1));

    // A broken run starts again from one: two more are not enough on a fresh store.
    Store().ClearAll();
    Controller()->ResetDeliveryCombo();
    Controller()->AwardDeliveryCombo(group, 30.0f);
    Controller()->AwardDeliveryCombo(group, 30.0f);
    EXPECT_FALSE(Store().IsKeywordSet(WV1Controller::kInARowKeyword));
}

// ---- The level's end ------------------------------------------------------------------------------

// 20 items thrown away in a level that reaches its goal set the keyword, 19 do not; the count
// starts again at 0 with the level.
TEST_F(WV1ControllerTest, TwentyDiscardedItemsSetTheKeywordAndTheCountResetsWithTheLevel) {
    const struct {
        int32_t discarded;
        bool keyword;
    } cases[] = {{0, false}, {19, false}, {20, true}, {27, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.discarded);
        Store().ClearAll();
        m_Level->StartLevel(false);
        EXPECT_EQ(Controller()->GetItemsDiscarded(), 0);
        Discard(c.discarded);
        EXPECT_EQ(Controller()->GetItemsDiscarded(), c.discarded);
        Controller()->AwardLevelReward(true);
        EXPECT_EQ(ManyDeleted(), c.keyword);
    }

    // The 27 of the last day do not carry over into the next.
    Store().ClearAll();
    m_Level->StartLevel(false);
    Controller()->AwardLevelReward(true);
    EXPECT_FALSE(ManyDeleted());
}

// At least one table and none in a dirty state: tables are the props of the "table" logic (a
// dirty counter is none), a table being cleaned is not dirty, and a level without tables never
// qualifies.
TEST_F(WV1ControllerTest, AllCleanNeedsTablesAndNoneDirty) {
    const struct {
        const char* stage;
        const char* kind;  // the prop put into the state below ("" for none)
        size_t which;      // which prop of its kind
        const char* state;
        bool keyword;
    } cases[] = {
        {"cafe", "", 0, "", true},
        {"cafe", "Table", 1, "table_dirty", false},
        {"cafe", "Easel", 0, "easel_dirty", false},
        {"cafe", "Table", 0, "table_cleaning", true},
        {"bare", "", 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stage) + " " + c.kind + " " + c.state);
        ASSERT_TRUE(m_Level->Open(c.stage));
        Store().ClearAll();
        if (*c.kind) {
            const std::vector<wvh::WVHProp*> props = Props(c.kind);
            ASSERT_GT(props.size(), c.which);
            props[c.which]->SetState(c.state, true);
        }
        ASSERT_FALSE(Props("Counter").empty());
        EXPECT_EQ(Props("Counter").front()->GetStateName().name, "counter_dirty");
        Controller()->AwardLevelReward(true);
        EXPECT_EQ(AllClean(), c.keyword);
        EXPECT_EQ(Store().IsAwarded("Tidy", 1), c.keyword);
    }
}

// A lost level still reports the highest stage, the upgrades and the mouse, but neither keyword
// of a level won; the highest stage is read after the framework has recorded the result.
TEST_F(WV1ControllerTest, ALostLevelSetsOnlyTheThreeCounters) {
    Profile().m_HighestStageUnlocked = 1;
    Profile().AddUpgrade("Oven");
    Profile().AddUpgrade("Sign");
    Profile().m_Upgrades.push_back("Catapult");  // no upgrade of the table: not counted
    wvh::SetProfileValue("bare", WV1Controller::kMouseFound, 1);
    Discard(25);

    Controller()->AwardLevelReward(false);
    EXPECT_EQ(Store().GetCounter(WV1Controller::kHighestLevel), 0);
    EXPECT_EQ(Store().GetCounter(WV1Controller::kUpgradesPurchased), 2);
    EXPECT_EQ(Store().GetCounter(WV1Controller::kMouseFound), 1);
    EXPECT_FALSE(AllClean());
    EXPECT_FALSE(ManyDeleted());
    EXPECT_TRUE(WasSet(WV1Controller::kHighestLevel));  // set, to 0

    // Won, the first stage opens the second: the counter names the first as reached.
    Controller()->AwardLevelReward(true);
    EXPECT_EQ(Profile().m_HighestStageUnlocked, 2);
    EXPECT_EQ(Store().GetCounter(WV1Controller::kHighestLevel), 1);
    EXPECT_TRUE(AllClean());
    EXPECT_TRUE(ManyDeleted());
}

// The stages where the mouse was found: the profile's record for every stage; for the stage
// being played the level's flag counts too, before it has reached the profile.
TEST_F(WV1ControllerTest, TheMouseFoundInTheCurrentLevelCountsBeforeItIsSaved) {
    const struct {
        const char* playing;
        std::vector<const char*> recorded;  // stages whose profile value is 1
        bool flag;                          // the level flag of the stage being played
        int32_t found;
    } cases[] = {
        {"bare", {}, false, 0},
        {"bare", {}, true, 1},
        {"bare", {"cafe"}, true, 2},
        {"bare", {"cafe", "bare"}, false, 2},
        {"bare", {"cafe", "bare"}, true, 2},  // counted once
        {"cafe", {"bare", "attic"}, false, 2},
        {"attic", {"cafe", "bare"}, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.playing) + (c.flag ? " flagged" : ""));
        for (const char* stage : {"cafe", "bare", "attic"}) wvh::SetProfileValue(stage, WV1Controller::kMouseFound, 0);
        for (const char* stage : c.recorded) wvh::SetProfileValue(stage, WV1Controller::kMouseFound, 1);
        ASSERT_TRUE(m_Level->Open(c.playing));
        // The mouse is looked for again on every play: the stored value does not come back as a flag.
        EXPECT_FALSE(m_Level->HasFlag(names::HashedName(WV1Controller::kMouseFound)));
        if (c.flag) m_Level->SetFlag(names::HashedName(WV1Controller::kMouseFound), true);
        Controller()->AwardLevelReward(false);
        EXPECT_EQ(Store().GetCounter(WV1Controller::kMouseFound), c.found);
    }
}

// ---- Story scenes ---------------------------------------------------------------------------------

// A table or an easel being cleaned goes back to dirty, with the dirty state's entry actions;
// tables in any other state stay as they are.
TEST_F(WV1ControllerTest, AStoryScenePutsTheCleaningBackToDirty) {
    std::vector<wvh::WVHProp*> tables = Props("Table");
    std::vector<wvh::WVHProp*> easels = Props("Easel");
    ASSERT_EQ(tables.size(), 2u);
    ASSERT_EQ(easels.size(), 1u);
    ASSERT_EQ(Controller()->GetTableGroups().size(), 3u);
    tables[0]->SetState("table_cleaning", true);
    easels[0]->SetState("easel_cleaning", true);
    ASSERT_FALSE(m_Level->HasFlag(names::HashedName("dirtied")));

    Controller()->OnCleaningEvents();
    EXPECT_EQ(tables[0]->GetStateName().name, "table_dirty");
    EXPECT_EQ(tables[1]->GetStateName().name, "table_clean");
    EXPECT_EQ(easels[0]->GetStateName().name, "easel_dirty");
    for (int frame = 0; frame < 5; ++frame) tables[0]->Tick(0.05f);
    EXPECT_TRUE(m_Level->HasFlag(names::HashedName("dirtied")));

    // Nothing being cleaned: nothing changes.
    Controller()->OnCleaningEvents();
    EXPECT_EQ(tables[0]->GetStateName().name, "table_dirty");
    EXPECT_EQ(tables[1]->GetStateName().name, "table_clean");
}

// ---- Without achievements -------------------------------------------------------------------------

// Without a store the statistics go nowhere; the controller's own work still happens.
TEST_F(WV1ControllerTest, WithoutAnAchievementStoreNothingIsReported) {
    wvh::SetFrameworkAchievements(nullptr);
    ASSERT_EQ(wvh::GetFrameworkAchievements(), nullptr);
    TillGroup* waiting = AddGroup(kWaitingToPay);
    Controller()->NotifyGroups(kPaid);
    EXPECT_EQ(Controller()->GetGroupsServed(), 1);
    for (int32_t delivery = 0; delivery < 3; ++delivery) Controller()->AwardDeliveryCombo(waiting, 30.0f);
    Discard(20);
    EXPECT_EQ(Controller()->GetItemsDiscarded(), 20);
    Props("Table").front()->SetState("table_cleaning", true);
    Controller()->OnCleaningEvents();
    EXPECT_EQ(Props("Table").front()->GetStateName().name, "table_dirty");
    Controller()->AwardLevelReward(true);
    EXPECT_EQ(Profile().m_HighestStageUnlocked, 2);

    EXPECT_EQ(waiting->seen, (std::vector<int32_t>{0}));
    for (const char* counter : {WV1Controller::kRegisterUsed, WV1Controller::kHighestLevel,
                                WV1Controller::kUpgradesPurchased, WV1Controller::kMouseFound})
        EXPECT_FALSE(WasSet(counter)) << counter;
    for (const char* keyword :
         {WV1Controller::kInARowKeyword, WV1Controller::kAllCleanKeyword, WV1Controller::kItemsDeletedKeyword})
        EXPECT_FALSE(Store().IsKeywordSet(keyword)) << keyword;
}

}  // namespace wv1_controller_test
