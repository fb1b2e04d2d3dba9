// The play mode on a running level: what may be clicked and hovered (nothing in the base
// mode), the clicks on customers and props, the clock's end and the wait for the shop to
// empty, and what entering the day does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/vfx/system/vfx_system.h"
#include "tests/wvh/ui/modes/modes_fixture.h"
#include "wvh/data/progress_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/customers/wvh_customer_state.h"
#include "wvh/level/upgrades/wvh_upgrade_system.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/interfaces/wvh_customer_group_base.h"
#include "wvh/ui/modes/wvh_help_mode.h"
#include "wvh/ui/modes/wvh_play_mode.h"

namespace play_mode_test {

namespace state = wvh::customer_state;
using Objects = std::vector<wvh::WVHObj*>;

constexpr float kFrame = 0.05f;

// SetUp has already entered the play mode once when a test body starts. A test about entering must
// therefore reset what that first entry left behind.
class PlayModeTest : public modestest::ModesTest {
protected:
    void SetUp() override {
        ModesTest::SetUp();
        StartQueue();
        ASSERT_NE(Play(), nullptr);
    }

    wvh::WVHPlayMode* Play() { return dynamic_cast<wvh::WVHPlayMode*>(Level().Mode(0)); }
    // One frame of the mode; answers the step it left.
    float Tick(float step = kFrame) {
        // The mode takes the step by reference and may change it, which is why the step is
        // returned.
        Play()->Tick(step);
        return step;
    }
    static Objects Filtered(wvh::WVHLevelMode& mode, const Objects& objects) {
        // The filter edits the list in place, so it works on a copy and one list can be passed to
        // several modes.
        Objects kept = objects;
        mode.FilterClickable(kept);
        return kept;
    }
    bool Flag(const char* name) const { return m_Level->HasFlag(names::HashedName(name)); }
    // The chef busy at the prop until the action is cleared.
    void Work(wvh::WVHActor* chef, wvh::WVHProp* prop) {
        std::unique_ptr<wvh::WVHAction> wait = wvh::WVHAction::CreateFromName("wait", chef, "1000", prop);
        ASSERT_NE(wait, nullptr);
        chef->QueueAction(std::move(wait), true, "test");
        // A step of 0 makes the queued action the current one without using up any of its waiting
        // time.
        chef->Tick(0.0f);
        ASSERT_NE(chef->GetCurrentAction(), nullptr);
    }
};

TEST_F(PlayModeTest, NothingIsClickableInTheBaseModeButThePlayModeKeepsWhatServes) {
    wvh::WVHProp* stove = AddProp("Stove", 2, 2);
    wvh::WVHProp* crate = AddProp("Crate", 3, 2);
    wvh::WVHActor* chef = AddActor("Chef", 4, 2);
    const Objects all = {stove, crate, chef};
    wvh::WVHLevelMode base(m_Level.get(), "base");
    // The base mode empties the list even though it holds a stove that the play mode accepts
    // below.
    EXPECT_TRUE(Filtered(base, all).empty());
    EXPECT_FALSE(base.OnClickObject(stove, stove->GetPosition()));

    // The stove's state runs an action on a click; the crate has no logic, no party and no
    // action set; the chef has no clickable logic.
    EXPECT_EQ(Filtered(*Play(), all), (Objects{stove}));
    EXPECT_FALSE(Play()->OnClickObject(crate, crate->GetPosition()));
    EXPECT_FALSE(crate->IsGlowing());
    EXPECT_TRUE(Play()->OnClickObject(stove, stove->GetPosition()));
    EXPECT_TRUE(stove->IsGlowing());
    EXPECT_TRUE(Flag("stove_clicked"));

    // A negative click priority swallows the click without anything happening.
    wvh::WVHProp* table = AddProp("Table", 5, 2);
    // The table's ready state would set table_clicked on an ordinary click, so the missing flag
    // proves that the click was swallowed and not passed on.
    table->SetClickPriority(-1.0f);
    EXPECT_TRUE(Play()->OnClickObject(table, table->GetPosition()));
    EXPECT_FALSE(Flag("table_clicked"));
    EXPECT_FALSE(Play()->OnClickObject(nullptr, math::Vec2(0.0f, 0.0f)));
}

TEST_F(PlayModeTest, ThePayingLeaderIgnoresClicksAndIsNotHoverable) {
    wvh::WVHActor* leader = AddActor("Guest", 2, 3);
    wvh::WVHActor* friendOf = AddActor("Guest", 3, 3);
    // The first actor in the list acts as the party's leader.
    modestest::Party* party = AddParty({leader, friendOf});
    party->Enter(state::WAITING_TO_PAY());
    EXPECT_FALSE(Play()->OnClickObject(leader, leader->GetPosition()));
    EXPECT_EQ(leader->GetGlowMode(), 0) << "the leader's own click would flash it";
    EXPECT_TRUE(Filtered(*Play(), {leader}).empty());
    // The other member is an ordinary click on an actor: it gets the click (and flashes as
    // a customer does), and the mode leaves the press to the level.
    EXPECT_FALSE(Play()->OnClickObject(friendOf, friendOf->GetPosition()));
    EXPECT_EQ(friendOf->GetGlowMode(), 1);
}

TEST_F(PlayModeTest, ASeatedMembersClickFlashesThePartyAndGoesToTheTableWhileServiceable) {
    wvh::WVHProp* table = AddProp("Table", 6, 6);
    wvh::WVHActor* leader = AddActor("Guest", 5, 6);
    wvh::WVHActor* member = AddActor("Guest", 7, 6);
    wvh::WVHActor* stranger = AddActor("Guest", 9, 9);
    // The party keeps a pointer to this local, which is gone before the level destroys the party.
    // The Party destructor clears that pointer, so the base destructor does not see it.
    wvh::WVHTableGroup seats;
    seats.m_Table = table;
    modestest::Party* party = AddParty({leader, member});
    party->SeatAt(&seats);

    party->Enter(state::WORKING());  // eating: not serviceable, the decision is final
    EXPECT_FALSE(Play()->OnClickObject(member, member->GetPosition()));
    EXPECT_FALSE(Flag("table_clicked"));
    EXPECT_TRUE(Filtered(*Play(), {leader, member}).empty());

    party->Enter(state::WAITING());
    // The stranger is the same kind of actor as the other two, so belonging to a seated party in a
    // serviceable state is what keeps them in the list.
    EXPECT_EQ(Filtered(*Play(), {leader, member, stranger}), (Objects{leader, member}));
    // The flag comes from the table's own OnClick, which shows that the click on a guest was
    // passed on to the table.
    EXPECT_TRUE(Play()->OnClickObject(member, member->GetPosition()));
    EXPECT_TRUE(Flag("table_clicked"));
    EXPECT_EQ(leader->GetGlowMode(), wvh::WVHPlayMode::kClickFlashKind);
    EXPECT_EQ(member->GetGlowMode(), wvh::WVHPlayMode::kClickFlashKind);
    EXPECT_EQ(stranger->GetGlowMode(), 0);
}

TEST_F(PlayModeTest, TheClockEndStopsSpawningOnceAndTheDayEndsWhenTheShopIsEmptyAndClean) {
    wvh::WVHActor* chef = AddActor("Chef", 2, 2);
    wvh::WVHProp* table = AddProp("Table", 3, 3);
    table->SetState("table_cleaning", true);
    modestest::Party* party = AddParty({AddActor("Guest", 4, 4)});

    Control().SetDayProgress(0.5f);
    Tick();
    EXPECT_FALSE(Play()->IsEnding());
    EXPECT_FALSE(Control().IsSpawningStopped());
    EXPECT_FALSE(Playing("popup_levelend"));

    Control().SetDayProgress(1.0f);
    // From here two things hold the day open, the party and the chef's work at a table being
    // cleaned. The test removes them one at a time to see that each is enough alone.
    Work(chef, table);
    Tick();
    EXPECT_TRUE(Play()->IsEnding());
    EXPECT_TRUE(Control().IsSpawningStopped());
    EXPECT_TRUE(Playing("popup_levelend"));
    // Forgetting the running effect lets the next five frames show whether the mode would start it
    // a second time.
    vfx::VFXSystem::Instance().Reset();
    for (int frame = 0; frame < 5; ++frame) Tick();
    EXPECT_FALSE(Playing("popup_levelend")) << "played once";
    EXPECT_FALSE(Play()->IsFinished()) << "a party is still in the shop";

    party->Leave();
    // The controller drops the empty party during a frame, so a second tick gives the mode a frame
    // that begins with no groups. The assertion after it makes sure that only the chef's work can
    // still hold the day.
    Tick();
    Tick();
    ASSERT_TRUE(Control().GetGroups().empty());
    EXPECT_FALSE(Play()->IsFinished()) << "the chef still cleans a table";

    chef->ClearActions();
    chef->Tick(0.0f);
    // The chef gets the same action at the same prop as before, so the table's state is the only
    // difference that lets the day end.
    table->SetState("table_ready", true);
    Work(chef, table);
    Tick();
    EXPECT_TRUE(Play()->IsFinished()) << "work at a prop that is not being cleaned does not hold the day";
}

TEST_F(PlayModeTest, APausedLevelRunsTheShopWithAStepOf0) {
    m_Level->Pause();
    // A paused level turns the step of 0.25 into 0, and after Resume the same step comes back
    // unchanged.
    EXPECT_EQ(Tick(0.25f), 0.0f);
    m_Level->Resume();
    EXPECT_EQ(Tick(0.25f), 0.25f);
}

TEST_F(PlayModeTest, EnteringTheDayShowsHiddenPropsAndAppliesTheUpgradesOnce) {
    WriteFile(wvh::WVHUpgradeEffectData::kFileName,
              "UpgradeEffects = {\n"
              "  { Name = 'quick1', AffectsWhere = 'propstates', AffectsWhat = 'ActivationTime',\n"
              "    AffectsHow = 'scale 0.5' },\n"
              "  { Name = 'quick2', AffectsWhere = 'actors', AffectsWhat = 'WalkSpeed', AffectsHow = 'add 2' },\n"
              "}\n");
    wvh::WVHUpgradeEffectData::Instance().Load();
    wvh::WVHProp* stove = AddProp("Stove", 2, 2);
    wvh::WVHProp* curtain = AddProp("Curtain", 3, 2);
    wvh::WVHActor* chef = AddActor("Chef", 4, 2);
    curtain->SetVisible(false);
    // The group name quick switches on both quick1 and quick2, so one call changes a prop state
    // and an actor.
    wvh::WVHUpgradeSystem::Instance().SetEffectGroup("quick", true);
    // The first entry in SetUp already started popup_levelstart, so it is forgotten here for the
    // check below to speak for the second entry alone.
    vfx::VFXSystem::Instance().Reset();
    m_Level->Pause();

    Play()->OnEnter();
    EXPECT_FALSE(m_Level->IsPaused());
    EXPECT_TRUE(Playing("popup_levelstart"));
    EXPECT_TRUE(curtain->IsVisible());
    // The stove goes from 2 to 2 * 0.5 = 1 and the chef from 1 to 1 + 2 = 3. Applying the effects
    // twice would give 0.5 and 5.
    EXPECT_FLOAT_EQ(stove->GetStateRecord().activationTime, 1.0f) << "2 s halved once";
    EXPECT_FLOAT_EQ(chef->GetInfo().walkSpeed, 3.0f);
    EXPECT_TRUE(Play()->AllowsPause());
}

TEST_F(PlayModeTest, TheMusicIsTheIngameThemeOfTheStagesRegion) {
    WriteFile(wvh::WVHMapRegionData::kFileName,
              "MapRegions = {\n"
              "  { Name = 'Town', FirstLevelID = 1, LastLevelID = 3, IngameMusicTheme = 'town_day' },\n"
              "  { Name = 'Coast', FirstLevelID = 4, LastLevelID = 6, IngameMusicTheme = 'coast_day' },\n"
              "}\n");
    wvh::WVHMapRegionData::Instance().Load();
    const struct {
        int32_t index;
        const char* music;
    } cases[] = {{1, "town_day"}, {3, "town_day"}, {4, "coast_day"}, {6, "coast_day"}, {7, ""}, {0, ""}};
    for (const auto& c : cases) {
        // The level was given a pointer to m_Stage, so changing the index here is enough and no
        // restart is needed.
        m_Stage.index = c.index;
        EXPECT_EQ(Play()->GetMusicName(), c.music) << c.index;
    }
    // The region table is a singleton, so it is emptied again to keep these themes out of later
    // tests.
    WriteFile(wvh::WVHMapRegionData::kFileName, "MapRegions = {\n}\n");
    wvh::WVHMapRegionData::Instance().Load();
}

TEST_F(PlayModeTest, TheHelpOverlayReturnsToThePlayMode) {
    // The test owns the help mode and never puts it in the queue, so the level still counts as
    // being in play mode at the end.
    std::unique_ptr<wvh::WVHLevelMode> help(Play()->CreateHelpMode());
    ASSERT_NE(dynamic_cast<wvh::WVHHelpMode*>(help.get()), nullptr);
    EXPECT_EQ(help->GetName(), "help");
    EXPECT_TRUE(help->HasReturnMode());
    EXPECT_EQ(help->GetReturnMode(), Play());
    EXPECT_TRUE(m_Level->IsInPlayMode());
}

}  // namespace play_mode_test
