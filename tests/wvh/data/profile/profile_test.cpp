// The profile: its Lua text and the load rules, the key-store operations, the stage,
// region, upgrade, money, tip and menu operations, the level-result rule; and the list's
// slot operations.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/script/read_lua.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/files/memory_file.h"
#include "engine/gameflow/achievements/achievement_store.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/gameflow/flow/game_state.h"
#include "tests/wvh/data/profile/profile_fixture.h"
#include "wvh/data/profile/wvh_achievements.h"
#include "wvh/data/profile/wvh_world_map.h"
#include "wvh/data/wvh_config.h"

namespace {

using wvh::WVHProfile;
using wvhtest::ProfileTest;

// Saves through an in-memory Lua writer and returns the text, so a test can feed it straight to
// LoadText. A failed open or save is reported through EXPECT and doesn't stop the function.
std::string SaveText(const WVHProfile& profile) {
    script::WriteLua writer;
    EXPECT_TRUE(writer.OpenMemory());
    EXPECT_TRUE(profile.Save(writer));
    util::MemoryFile* file = writer.GetMemoryFile();
    // Passing the size explicitly keeps the string independent of a terminating zero in the
    // buffer. The bytes are copied before Close, while the writer's memory file is still open.
    std::string text(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
    writer.Close();
    return text;
}

// Runs the text and loads the profile from its globals.
void LoadText(const std::string& text, WVHProfile& profile) {
    lua_State* state = script::ScriptHelper::CreateState(false);
    // A failed ASSERT in a helper returns from the helper, not from the test. The caller then goes
    // on with a profile that was not loaded, so its later mismatches follow from this first
    // failure. The Lua text is printed with the message.
    ASSERT_TRUE(script::ScriptHelper::DoString(state, text)) << text;
    script::ReadLua reader;
    ASSERT_TRUE(reader.Attach(state, true));
    EXPECT_TRUE(profile.Load(reader));
}

// Takes the spelled names out in list order, repeats included. Comparing HashedName values would
// ignore case, so tests that care about the kept spelling compare these strings instead.
std::vector<std::string> Names(const std::vector<names::HashedName>& list) {
    std::vector<std::string> names;
    for (const names::HashedName& name : list) names.push_back(name.name);
    return names;
}

// ---- Lua text -----------------------------------------------------------------------------------

TEST_F(ProfileTest, TextRoundTripKeepsEveryFieldAndAnAwkwardName) {
    WVHProfile saved;
    // The name mixes quotes, an apostrophe, a line feed, a carriage return and two control bytes,
    // each of which the writer has to escape so that Lua reads it back unchanged. The space after
    // \x1f is needed: a C++ hex escape takes in as many hex digits as follow, and the 'e' of "end"
    // is one.
    saved.m_Name = "Ann \"Bee\" O'Neil\nline two\r\x01\x1f end";
    saved.m_ProfileImage = "portrait_3";
    saved.m_LastVisitedLevel = "Day2";
    saved.m_Money = 40;
    saved.SetDifficulty(1);
    saved.m_HighestStageUnlocked = 3;
    saved.AddUpgrade("BigTray");
    saved.AddUpgrade("FastShoes");
    // Slot 2 is set before slot 1 on purpose for the comparison below: the menu is a std::map, so
    // the order of the calls leaves no trace.
    saved.SetMenuChoice(2, "Cake");
    saved.SetMenuChoice(1, "Tea");
    saved.SetTipShown("Intro", true);
    // Two equal entries, because this list may hold repeats, unlike the upgrades and shown tips,
    // which drop them.
    saved.m_NewAchs = {names::HashedName("gold"), names::HashedName("gold")};

    WVHProfile loaded;
    LoadText(SaveText(saved), loaded);
    EXPECT_EQ(loaded.m_Name, saved.m_Name);
    EXPECT_EQ(loaded.m_ProfileImage, "portrait_3");
    EXPECT_EQ(loaded.m_LastVisitedLevel, "Day2");
    EXPECT_EQ(loaded.m_Money, 40);
    EXPECT_EQ(loaded.GetDifficulty(), 1);
    EXPECT_EQ(loaded.m_HighestStageUnlocked, 3);
    // The extra parentheses are for the preprocessor: braces don't protect commas inside macro
    // arguments, so a list of two would be split into several. The one-element list below needs
    // none.
    EXPECT_EQ(loaded.m_Upgrades, (std::vector<std::string>{"BigTray", "FastShoes"}));
    EXPECT_EQ(loaded.m_Menu, (std::map<int32_t, std::string>{{1, "Tea"}, {2, "Cake"}}));
    EXPECT_EQ(Names(loaded.m_TutorialShownTips), std::vector<std::string>{"Intro"});
    EXPECT_EQ(Names(loaded.m_NewAchs), (std::vector<std::string>{"gold", "gold"}));
}

// Runs each text against a profile that already holds values, so a check can tell a value that was
// replaced from one that was emptied or left as it was.
TEST_F(ProfileTest, LoadRulesHoldValuesToWhatTheGameKnows) {
    struct Case {
        const char* what;
        const char* text;
        // A plain function pointer is enough because the lambdas capture nothing; whatever they
        // compare must come from the profile passed in.
        void (*check)(const WVHProfile&);
    } cases[] = {
        {"difficulty above", "Profile = { m_Difficulty = 7, m_HighestStageUnlocked = 4 }",
         [](const WVHProfile& p) {
             // Difficulty is held to 0..2: 7 comes back as 2, and the next case turns -1 into 0.
             // The highest stage of 4 passes through unchanged.
             EXPECT_EQ(p.GetDifficulty(), 2);
             EXPECT_EQ(p.m_HighestStageUnlocked, 4);
         }},
        {"difficulty below, no highest stage", "Profile = { m_Difficulty = -1 }",
         [](const WVHProfile& p) {
             EXPECT_EQ(p.GetDifficulty(), 0);
             // With no value in the text the highest stage ends at 1, which is also what a profile
             // fresh from the factory has.
             EXPECT_EQ(p.m_HighestStageUnlocked, 1);
         }},
        {"unknown upgrade and repeats dropped",
         "Profile = { Upgrades = { {Name='FastShoes'}, {Name='Jetpack'}, {Name='FastShoes'} } }",
         [](const WVHProfile& p) { EXPECT_EQ(p.m_Upgrades, std::vector<std::string>{"FastShoes"}); }},
        {"menu slot 0 and empty choice dropped, later slot wins",
         "Profile = { Menu = { {Slot=0, Selected='Pie'}, {Slot=2, Selected=''}, {Slot=1, Selected='Tea'},"
         " {Slot=1, Selected='Coffee'}, {Selected='NoSlot'} } }",
         [](const WVHProfile& p) { EXPECT_EQ(p.m_Menu, (std::map<int32_t, std::string>{{1, "Coffee"}})); }},
        {"tips kept once, awards twice",
         "Profile = { TutorialShownTips = { {Name='Intro'}, {Name='INTRO'}, {Name='Tray'} },"
         " NewAchs = { {Name='gold'}, {Name='gold'} } }",
         [](const WVHProfile& p) {
             // INTRO is the same tip as Intro, since tip names ignore case, and the spelling met
             // first is the one kept. The tip "Old" set before loading is gone, so loading
             // replaces the list instead of adding to it.
             EXPECT_EQ(Names(p.m_TutorialShownTips), (std::vector<std::string>{"Intro", "Tray"}));
             EXPECT_EQ(Names(p.m_NewAchs), (std::vector<std::string>{"gold", "gold"}));
         }},
        {"no Profile table: lists emptied, the rest kept", "Other = {}",
         [](const WVHProfile& p) {
             EXPECT_TRUE(p.m_Upgrades.empty());
             EXPECT_TRUE(p.m_Menu.empty());
             EXPECT_TRUE(p.m_TutorialShownTips.empty());
             // The money and the awards were set before loading and survive it, while the three
             // lists above are emptied even though the text has no Profile table. A change to the
             // early exit in Load has to keep this split.
             EXPECT_EQ(p.m_Money, 77);
             EXPECT_EQ(Names(p.m_NewAchs), std::vector<std::string>{"kept"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new profile for each case, so nothing one text loads can carry over into the next
        // check.
        WVHProfile profile;
        profile.m_Money = 77;
        // BigTray, the Pie in slot 3 and the tip "Old" are there to be displaced. None of them
        // appears in an expected list, so a Load that merged old and new entries would fail.
        profile.m_Upgrades = {"BigTray"};
        profile.m_Menu = {{3, "Pie"}};
        profile.SetTipShown("Old", true);
        profile.m_NewAchs = {names::HashedName("kept")};
        LoadText(c.text, profile);
        c.check(profile);
    }
}

TEST_F(ProfileTest, ListTextHoldsEveryProfileInSlotOrder) {
    AddProfiles({"Anna", "Bert"});
    // Money is set on the second profile alone, so finding 12 in slot 1 of the copy shows that the
    // values stayed with their own slot.
    List().GetProfile(1)->m_Money = 12;
    script::WriteLua writer;
    ASSERT_TRUE(writer.OpenMemory());
    ASSERT_TRUE(List().Save(writer));
    util::MemoryFile* file = writer.GetMemoryFile();
    const std::string text(reinterpret_cast<const char*>(file->GetData()), file->GetSize());
    writer.Close();

    // Loads into a separate list object, so what is checked below can come from the text and not
    // from the fixture's list.
    wvh::WVHSaveData copy;
    lua_State* state = script::ScriptHelper::CreateState(false);
    ASSERT_TRUE(script::ScriptHelper::DoString(state, text));
    script::ReadLua reader;
    ASSERT_TRUE(reader.Attach(state, true));
    ASSERT_TRUE(copy.Load(reader));
    // An ASSERT, because the next two lines dereference the profiles in slots 0 and 1.
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetProfile(0)->m_Name, "Anna");
    EXPECT_EQ(copy.GetProfile(1)->m_Money, 12);
}

// ---- The list's slots ---------------------------------------------------------------------------

TEST_F(ProfileTest, DeletingTheCurrentProfileSelectsThePreviousSlot) {
    // Slot 0 has no slot before it, while slot 2 is the last of three and has one; these are the
    // two outcomes to tell apart.
    for (int32_t slot : {0, 2}) {
        SCOPED_TRACE(slot);
        wvh::WVHSaveData list;
        // Index 5 lies past the end, so each profile is appended: A goes to slot 0, B to slot 1
        // and C to slot 2.
        for (const char* name : {"A", "B", "C"}) list.SetProfileAt(list.CreateNamedProfile(name), 5);
        // Needed because the first profile stored becomes current by itself. Without this call the
        // pass for slot 2 would delete a profile that is not the current one.
        list.SetCurrentProfile(slot);
        list.DeleteProfile(slot);
        EXPECT_EQ(list.GetCount(), 2);
        if (slot == 0) {
            // Nothing precedes slot 0, so no profile is current afterwards, although B and C
            // remain and B has moved down to slot 0. Code that deletes a profile must be ready for
            // a null current profile.
            EXPECT_EQ(list.GetCurrentProfile(), nullptr);
            EXPECT_EQ(list.GetProfile(0)->m_Name, "B");
        } else {
            ASSERT_NE(list.GetCurrentProfile(), nullptr);
            // Deleting slot 2 moves the selection to slot 1, which holds B.
            EXPECT_EQ(list.GetCurrentProfile()->m_Name, "B");
        }
    }
}

TEST_F(ProfileTest, SlotOperationsRefuseASixthAndIgnoreIndexesOutOfRange) {
    wvh::WVHSaveData list;
    // Index 9 appends just as 5 does above: the exact number doesn't matter once it is past the
    // end. Five profiles fill the list.
    for (const char* name : {"A", "B", "C", "D", "E"}) ASSERT_NE(list.SetProfileAt(list.CreateNamedProfile(name), 9), nullptr);
    // A full list answers with null and keeps its five profiles, so a caller has to check the
    // result before using it.
    EXPECT_EQ(list.SetProfileAt(list.CreateNamedProfile("F"), 5), nullptr);
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetCurrentProfile()->m_Name, "A");  // the first stored became current

    // Replacing the current slot keeps the replacement current.
    EXPECT_NE(list.SetProfileAt(list.CreateNamedProfile("A2"), 0), nullptr);
    // Index 0 names a filled slot, so A2 takes the place of A instead of being added; the loop
    // below still counts five.
    EXPECT_EQ(list.GetCurrentProfile()->m_Name, "A2");

    // One index below the range, the first one past slots 0 to 4, and one far outside.
    for (int32_t index : {-1, 5, 40}) {
        EXPECT_EQ(list.GetProfile(index), nullptr);
        // With a bad index the selection stays put and the current profile is returned, not null,
        // so the result alone does not tell a caller that the index was refused.
        EXPECT_EQ(list.SetCurrentProfile(index)->m_Name, "A2");
        list.DeleteProfile(index);
        list.ResetProfile(index);
        EXPECT_EQ(list.GetCount(), 5);
    }
}

TEST_F(ProfileTest, ResetKeepsTheNameAndEmptiesTheProfilesValues) {
    AddProfiles({"Anna", "Bert"});
    Store().SetProfile(0);
    WVHProfile* anna = List().GetCurrentProfile();
    // Gives Anna both a plain field and a stored level result, so the reset has two kinds of value
    // to empty.
    anna->m_Money = 500;
    anna->SetLevelResults("Day1", 300, 1, 2, 1);
    Store().SetProfile(1);
    wvh::SetProfileKeyValue("Bert", 4);

    // The store stands on slot 1 while slot 0 is reset. A reset that worked on the store's current
    // profile would wipe Bert's value and leave Anna's.
    List().ResetProfile(0);
    Store().SetProfile(0);
    // The profile is fetched again instead of reusing the earlier pointer, so the test doesn't
    // depend on a reset keeping the same object.
    WVHProfile* fresh = List().GetCurrentProfile();
    EXPECT_EQ(fresh->m_Name, "Anna");
    EXPECT_EQ(fresh->m_Money, 0);
    EXPECT_EQ(fresh->GetLevelHighScore("Day1"), 0);
    Store().SetProfile(1);
    // Bert's 4 has to outlive the reset of the other slot.
    EXPECT_EQ(wvh::GetProfileKeyValue("Bert"), 4);
}

// ---- Key store ------------------------------------------------------------------------------------

TEST_F(ProfileTest, KeyValuesBelongToTheCurrentProfileAndNeverGoNegative) {
    AddProfiles({"Anna", "Bert"});
    Store().SetProfile(0);
    // Storing -5 reads back as 0. A missing key also reads as 0, as checked below, so a reader
    // can't tell the two apart.
    wvh::SetProfileKeyValue("x", -5);
    EXPECT_EQ(wvh::GetProfileKeyValue("x"), 0);
    wvh::SetProfileValue("Day1", "cash1", 1);
    wvh::SetProfileValue("Day1", "cash2", 1);
    wvh::SetProfileValue("day1", "cash3", 1);   // another section: case counts
    wvh::SetProfileValue("Day10", "cash1", 1);  // another section, same beginning
    EXPECT_EQ(wvh::GetProfileValue("Day1", "cash2"), 1);
    EXPECT_EQ(wvh::GetProfileKeyValue("missing"), 0);

    // Starts with a leftover entry to show that the output is replaced. If GetSectionValues
    // appended, the size below would be 3 instead of 2.
    std::vector<WVHProfile::SectionValue> values{{names::HashedName("stale"), 9}};
    // Slot 1 is Bert, yet the values returned are Anna's, because the store stands on slot 0. The
    // object the call is made on does not choose the profile.
    List().GetProfile(1)->GetSectionValues("Day1", values);  // whichever profile is asked
    // Exactly cash1 and cash2: cash3 sits under "day1" and another cash1 under "Day10". A section
    // match by prefix or without regard to case would let one of them in.
    ASSERT_EQ(values.size(), 2u);
    // Key names compare without regard to case, so CASH1 equals the stored cash1, while section
    // names, as shown above, do depend on it.
    EXPECT_EQ(values[0].key, names::HashedName("CASH1"));
    EXPECT_EQ(values[1].key.name, "cash2");

    Store().SetProfile(1);
    // The same section and key give 0 for Bert, as Anna's 1 belongs to her slot.
    EXPECT_EQ(wvh::GetProfileValue("Day1", "cash1"), 0);
    List().GetCurrentProfile()->SetComplete("rush");
    EXPECT_TRUE(List().GetCurrentProfile()->IsComplete("rush"));
    EXPECT_FALSE(List().GetCurrentProfile()->IsComplete("calm"));
}

// ---- Stages, regions, upgrades, money, tips, menu ---------------------------------------------------

TEST_F(ProfileTest, StagesAndRegionsOpenWithTheHighestStage) {
    AddProfiles({"Anna"});
    WVHProfile& profile = *List().GetCurrentProfile();
    profile.m_HighestStageUnlocked = 2;
    // Stage names ignore case here. With the highest stage at 2, Day2 is open and Day3 is not, and
    // a name that is in no stage record counts as locked.
    EXPECT_TRUE(profile.IsStageUnlocked("day2"));
    EXPECT_FALSE(profile.IsStageUnlocked("Day3"));
    EXPECT_FALSE(profile.IsStageUnlocked("Nowhere"));
    profile.SetLevelResults("Day1", 100, 0, 0, 0);
    EXPECT_TRUE(profile.IsStagePassed("Day1"));
    // One point less than the 100 that passed Day1, and Day2 stays unpassed even though it is
    // unlocked. Unlocked and passed are separate questions.
    profile.SetLevelResults("Day2", 99, 0, 0, 0);
    EXPECT_FALSE(profile.IsStagePassed("Day2"));
    EXPECT_FALSE(profile.IsStagePassed("Nowhere"));

    struct Case {
        int32_t region;
        // With the highest stage at 2 region 0 alone is open. The ids -1 and 1000 are there to
        // show that an id outside the table gives false.
        bool open;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {-1, false}, {1000, false}};
    for (const Case& c : cases) EXPECT_EQ(profile.IsRegionUnlocked(c.region), c.open) << c.region;
    // Going from stage 2 to stage 3 is what opens region 1, which was closed in the table above.
    profile.m_HighestStageUnlocked = 3;
    EXPECT_TRUE(profile.IsRegionUnlocked(1));
}

TEST_F(ProfileTest, UpgradesTipsAndMenuChoices) {
    WVHProfile profile;
    profile.AddUpgrade("FastShoes");
    profile.AddUpgrade("FastShoes");
    profile.AddUpgrade("Jetpack");
    // The repeat and the unknown Jetpack leave no entry, the same rule that loading applies to
    // saved upgrades.
    EXPECT_EQ(profile.m_Upgrades, std::vector<std::string>{"FastShoes"});
    EXPECT_TRUE(profile.HasUpgrade("FastShoes"));
    // Upgrade names are matched with their case, unlike the tips below; mixing up the two rules
    // would break one of these checks.
    EXPECT_FALSE(profile.HasUpgrade("fastshoes"));

    profile.SetTipShown("Intro", true);
    profile.SetTipShown("INTRO", true);
    EXPECT_TRUE(profile.IsTipShown(names::HashedNameKey("intro")));
    EXPECT_EQ(profile.m_TutorialShownTips.size(), 1u);
    // Removal works by the same caseless name: "intro" takes out the entry stored as "Intro".
    profile.SetTipShown("intro", false);
    EXPECT_FALSE(profile.IsTipShown(names::HashedNameKey("Intro")));
    profile.SetTipShown("Tray", true);
    profile.ClearShownTips();
    EXPECT_TRUE(profile.m_TutorialShownTips.empty());

    profile.SetMenuChoice(1, "Tea");
    profile.SetMenuChoice(2, "Cake");
    // A second choice for slot 1 replaces Tea, so Coffee is what the cases below expect.
    profile.SetMenuChoice(1, "Coffee");
    // The stage decides which slots are copied. Slot 1 applies at stages 2 and 3 but not at 9,
    // slot 2 at 3 and 9 but not at 2, and stage 0 gets nothing. The choices themselves stay in the
    // profile whatever the stage.
    struct Case {
        int32_t stage;
        std::map<int32_t, std::string> expected;
    } cases[] = {{2, {{1, "Coffee"}}}, {3, {{1, "Coffee"}, {2, "Cake"}}}, {9, {{2, "Cake"}}}, {0, {}}};
    for (const Case& c : cases) {
        std::map<int32_t, std::string> out;
        profile.CopyMenuChoices(c.stage, out);
        EXPECT_EQ(out, c.expected) << c.stage;
    }
}

TEST_F(ProfileTest, MoneyCountsTowardTheCoinCounterOnlyWhenEarned) {
    AddProfiles({"Anna"});
    // The store is given pointers to these two objects, so they are declared first and are
    // destroyed after it.
    gameflow::AchievementData data("none.lua");
    gameflow::AchievementTriggerData triggers("none.lua");
    gameflow::AchievementStore achievements(&data, &triggers);
    wvh::SetFrameworkAchievements(&achievements);
    WVHProfile& profile = *List().GetCurrentProfile();
    profile.AddMoney(30);
    profile.AddMoney(-50);
    profile.AddMoney(0);
    // 30 - 50 + 0 = -20: the balance may go below zero, unlike the values in the key store. The
    // counter below takes the 30 and ignores the other two amounts.
    EXPECT_EQ(profile.m_Money, -20);
    EXPECT_EQ(achievements.GetCounter("end_level_coin_total"), 30);
    // The global pointer refers to a local object and has to be cleared before the test returns.
    // The checks above are EXPECTs, which don't leave early, so this line is reached when one of
    // them fails.
    wvh::SetFrameworkAchievements(nullptr);
}

// ---- Level results --------------------------------------------------------------------------------

// The map state's map as the world map will be: it notes what it hears and what the
// profile's highest stage was at that moment.
class RecordingMap : public wvh::WVHWorldMap {
public:
    void OnStagePassed(int32_t stageIndex) override {
        passed.push_back(stageIndex);
        // Reads the shared list's current profile without a null check, so a test has to add a
        // profile before it records a passed level.
        highestWhenTold.push_back(wvh::WVHSaveData::Instance().GetCurrentProfile()->m_HighestStageUnlocked);
    }
    void SetCurrentStage(int32_t stageIndex) override { current = stageIndex; }
    void ClearWalk() override { walkCleared = true; }

    std::vector<int32_t> passed;
    // Runs parallel to passed: entry i is the highest stage at the time of call i.
    std::vector<int32_t> highestWhenTold;
    int32_t current = 0;
    bool walkCleared = false;
};

// Combines both roles in one object: a state the flow manager can hold under a name, and the
// source from which the map is fetched.
class MapState : public gameflow::GameState, public wvh::WVHWorldMapSource {
public:
    bool Render() override { return true; }
    void Init() override {}
    wvh::WVHWorldMap* GetMap() override { return &map; }
    RecordingMap map;
};

// Registers the state once per test run and hands the same object to later callers. The manager
// owns it, so the reference stays usable as long as the manager keeps the state.
MapState& RegisteredMapState() {
    static MapState* state = [] {
        auto made = std::make_unique<MapState>();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty.
        MapState* raw = made.get();
        gameflow::GameFlowManager::Instance().AddTransitionState(wvh::WVHConfig::GetMapStateName(), std::move(made));
        return raw;
    }();
    // Assigning a blank map clears what an earlier test recorded. The object stays at the same
    // address, so a pointer already obtained from GetMap still works.
    state->map = RecordingMap();
    return *state;
}

TEST_F(ProfileTest, LevelResultTellsTheMapFirstAndKeepsTheBestRecord) {
    MapState& state = RegisteredMapState();
    AddProfiles({"Anna"});
    WVHProfile& profile = *List().GetCurrentProfile();

    profile.RecordLevelResult("Day1", 500, 3, 4, 1, true);
    EXPECT_EQ(state.map.passed, std::vector<int32_t>{1});
    // Day1 is stage 1. The map saw the highest stage still at 1, and the next line finds 2, which
    // proves that the map is told before the profile moves on. Swapping these steps in
    // RecordLevelResult would record 2 here.
    EXPECT_EQ(state.map.highestWhenTold, std::vector<int32_t>{1});
    EXPECT_EQ(profile.m_HighestStageUnlocked, 2);

    // The cases build on one another, starting from 500 points at difficulty 1. A lower score
    // replaces the record when it is a pass at a higher difficulty, so 300 at 2 takes over in the
    // third case. A better score replaces it regardless: 600 at 0, even from a failed try, beats
    // that 300. Reordering the rows changes the expected values.
    struct Case {
        const char* what;
        int32_t score, difficulty;
        bool passed;
        int32_t high, cd;
    } cases[] = {
        {"lower score, higher difficulty, failed", 300, 2, false, 500, 1},
        {"lower score, same difficulty, passed", 300, 1, true, 500, 1},
        {"lower score, higher difficulty, passed", 300, 2, true, 300, 2},
        {"better score, lower difficulty, failed", 600, 0, false, 600, 0},
    };
    for (const Case& c : cases) {
        profile.RecordLevelResult("Day1", c.score, 7, 8, c.difficulty, c.passed);
        // The difficulty starts at -1 so that a stored 0, as in the last case, differs from an
        // output that was not written.
        int32_t cs = 0, cl = 0, cd = -1;
        EXPECT_EQ(profile.GetLevelResults("Day1", cs, cl, cd), c.high) << c.what;
        EXPECT_EQ(cd, c.cd) << c.what;
    }
    // Passing an earlier stage again opens nothing new; an unknown level records nothing.
    profile.RecordLevelResult("Day1", 1, 0, 0, 0, true);
    EXPECT_EQ(profile.m_HighestStageUnlocked, 2);
    profile.RecordLevelResult("Nowhere", 900, 0, 0, 2, true);
    EXPECT_EQ(profile.GetLevelHighScore("Nowhere"), 0);
    // Four passes are reported: the first result, the two passed cases in the table and the repeat
    // with score 1. Failed tries and the unknown level don't reach the map.
    EXPECT_EQ(state.map.passed, (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST_F(ProfileTest, FrameworkFactoryMakesTheProfile) {
    std::unique_ptr<WVHProfile> profile = wvh::WVHConfig::Instance().CreateProfile();
    // The factory hands over ownership, and the pointer is checked first because the next lines
    // dereference it.
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->m_HighestStageUnlocked, 1);
    EXPECT_EQ(profile->GetDifficulty(), 0);
}

}  // namespace
