// The upgrade system: the upgrades a stage offers, the upgrade that replaces a clicked object,
// effect groups, which targets the active effects reach, the local effects of a prop, and
// the hooks through which actors and props take their effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "tests/support/log_capture.h"
#include "tests/wvh/level/upgrades/upgrade_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/data/service_tables.h"
#include "wvh/level/customers/wvh_customer_group.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace upgradetest {
namespace {

std::vector<std::string> Names(const std::vector<const wvh::WVHUpgradeInfo*>& upgrades) {
    std::vector<std::string> names;
    for (const wvh::WVHUpgradeInfo* upgrade : upgrades) names.push_back(upgrade->name.name);
    return names;
}

std::vector<std::string> Names(const names::HashedNameList& list) {
    std::vector<std::string> names;
    for (const names::HashedName& name : list) names.push_back(name.name);
    return names;
}

const wvh::WVHUpgradeEffectInfo* Effect(const std::string& name) {
    return wvh::WVHUpgradeEffectData::Instance().FindByName(name);
}

// A group holding a copy of its Customers entry, as a group has once it is set up.
class CopiedGroup : public wvh::WVHCustomerGroup {
public:
    explicit CopiedGroup(const std::string& type) : WVHCustomerGroup(nullptr) {
        if (const wvh::WVHCustomerGroupInfo* info = wvh::WVHCustomerGroupData::Instance().FindByName(type))
            m_Info = *info;
    }
};

TEST_F(UpgradeTest, StagesOfferTheUpgradesWhoseRangeHoldsTheirIndex) {
    struct Case {
        int32_t stage;
        std::vector<std::string> offered;
    };
    const std::vector<Case> cases = {
        {0, {}},       {1, {"Early"}}, {2, {"Early"}}, {3, {"Mid"}}, {4, {"Mid", "Late"}}, {5, {"Mid", "Late"}},
        {6, {"Late"}}, {10, {}},
    };
    std::vector<const wvh::WVHUpgradeInfo*> out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        out.assign(3, nullptr);  // the list is emptied first
        system.GetAvailableUpgrades(c.stage, out, false);
        EXPECT_EQ(Names(out), c.offered);
        system.GetAvailableUpgrades(c.stage, out, true);
        EXPECT_EQ(Names(out), c.offered);
    }

    // Bought upgrades stay listed unless left out; the profile's list is exact.
    profile->AddUpgrade("Mid");
    system.GetAvailableUpgrades(4, out, true);
    EXPECT_EQ(Names(out), std::vector<std::string>{"Late"});
    system.GetAvailableUpgrades(4, out, false);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"Mid", "Late"}));
}

TEST_F(UpgradeTest, CountsTheUpgradesTheProfileBought) {
    EXPECT_EQ(system.CountOwnedUpgrades(), 0);
    profile->AddUpgrade("Late");
    profile->AddUpgrade("Early");
    EXPECT_EQ(system.CountOwnedUpgrades(), 2);
    profile->AddUpgrade("Nothing");  // not an upgrade: never bought
    EXPECT_EQ(system.CountOwnedUpgrades(), 2);
}

// Props match ReplaceProp, decorations ReplaceDeco: by the kind's name ignoring case, or as
// new[kind] with the kind spelt exactly. The first offered, unbought upgrade wins.
TEST_F(UpgradeTest, FindsTheUpgradeThatReplacesAPropOrADecoration) {
    struct Case {
        const char* type;
        const char* name;
        int32_t stage;
        const char* owned;     // bought before the look-up; empty for none
        const char* expected;  // empty for none
    };
    const Case cases[] = {
        {"PROP", "Counter", 1, "", "Early"},  {"PROP", "Counter", 4, "", ""},      // Early is not offered there
        {"PROP", "Teapot", 4, "", "Mid"},                                          // Late matches too, but comes later
        {"PROP", "Teapot", 4, "Mid", "Late"},                                      // "teapot" ignores case
        {"PROP", "Teapot", 6, "Late", ""},    {"PROP", "Espresso", 3, "", "Mid"},  // new[Espresso]
        {"PROP", "Espresso", 4, "Mid", ""},   {"PROP", "Lamp", 4, "", ""},         // new[lamp] is not this kind
        {"DECO", "Plant", 5, "", "Mid"},      {"DECO", "Fountain", 5, "", "Late"},
        {"DECO", "Fountain", 3, "", ""},      {"DECO", "Rug", 1, "", ""},  // named by a ReplaceProp only
        {"ACTOR", "Runner", 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at stage " + std::to_string(c.stage) + " owning '" + c.owned + "'");
        UseFreshProfile();
        if (*c.owned) profile->AddUpgrade(c.owned);
        wvh::WVHObj* object = Make(c.type, c.name);
        ASSERT_NE(object, nullptr);
        const wvh::WVHUpgradeInfo* found = system.FindUpgradeFor(object, c.stage);
        EXPECT_EQ(found ? found->name.name : std::string(), c.expected);
    }
    EXPECT_EQ(system.FindUpgradeFor(nullptr, 1), nullptr);
}

TEST_F(UpgradeTest, EffectGroupsRunUpToTheFirstGapAndGoByPrefix) {
    system.SetEffectGroup("boost", true);
    EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"boost1", "boost2"}));
    system.SetEffectGroup("boost", true);  // already on: nothing more
    EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"boost1", "boost2"}));
    system.SetEffectGroup("missing", true);
    system.SetEffectGroup("missing", false);
    EXPECT_EQ(ActiveNames().size(), 2u);

    // No active name begins with "booster", so that group comes in; switching "boost" off
    // then takes every active name beginning with "boost", booster1 too.
    system.SetEffectGroup("booster", true);
    EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"boost1", "boost2", "booster1"}));
    system.SetEffectGroup("boost", false);
    EXPECT_TRUE(ActiveNames().empty());
    system.SetEffectGroup("boost", false);
    EXPECT_TRUE(ActiveNames().empty());

    // The table finds names ignoring case; the prefix comparison is exact.
    system.SetEffectGroup("BOOST", true);
    EXPECT_EQ(ActiveNames(), (std::vector<std::string>{"boost1", "boost2"}));
    system.SetEffectGroup("BOOST", false);
    EXPECT_EQ(ActiveNames().size(), 2u);
    system.ClearActiveEffects();
    EXPECT_TRUE(ActiveNames().empty());
}

TEST_F(UpgradeTest, CollectsTheActiveEffectsOfAPlaceForAWho) {
    system.SetEffectGroup("boost", true);
    system.SetEffectGroup("patience", true);
    system.SetEffectGroup("shiny", true);
    std::vector<const wvh::WVHUpgradeEffectInfo*> out{Effect("odd1")};
    auto collected = [&] {
        std::vector<std::string> names;
        for (const wvh::WVHUpgradeEffectInfo* effect : out) names.push_back(effect->name.name);
        return names;
    };
    system.CollectEffects(out, names::HashedName("ACTORS"), names::HashedName("runner"));
    EXPECT_EQ(collected(), (std::vector<std::string>{"boost1", "boost2"}));
    system.CollectEffects(out, names::HashedName("actors"), names::HashedName("Walker"));
    EXPECT_EQ(collected(), std::vector<std::string>{"boost1"});
    system.CollectEffects(out, names::HashedName("customers"), names::HashedName("Tourist"));
    EXPECT_EQ(collected(), std::vector<std::string>{"patience2"});
    system.CollectEffects(out, names::HashedName("propstates"), names::HashedName("idle"));
    EXPECT_EQ(collected(), (std::vector<std::string>{"shiny1", "shiny2", "shiny3"}));
    system.CollectEffects(out, names::HashedName("decos"), names::HashedName("idle"));
    EXPECT_TRUE(out.empty());
}

// An effect for one actor type reaches only actors of that Actors entry; one without
// AffectsWho reaches every actor; effects apply in the active list's order.
TEST_F(UpgradeTest, ActorEffectsReachTheActorsTheyName) {
    auto* runner = MakeAs<wvh::WVHActor>("ACTOR", "Runner");
    auto* walker = MakeAs<wvh::WVHActor>("ACTOR", "Walker");
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(walker, nullptr);
    system.SetEffectGroup("boost", true);
    system.SetEffectGroup("booster", true);
    system.ApplyToActor(runner);
    system.ApplyToActor(walker);
    system.ApplyToActor(nullptr);

    EXPECT_FLOAT_EQ(runner->GetInfo().walkSpeed, 9.0f);  // (1 + 2) x 3
    EXPECT_EQ(Names(runner->GetInfo().groups), (std::vector<std::string>{"staff", "fast"}));
    EXPECT_FLOAT_EQ(walker->GetInfo().walkSpeed, 9.0f);
    EXPECT_EQ(Names(walker->GetInfo().groups), std::vector<std::string>{"staff"});
    // The copies changed, not the table.
    EXPECT_FLOAT_EQ(wvh::WVHActorData::Instance().FindByName("Runner")->walkSpeed, 1.0f);
}

TEST_F(UpgradeTest, CustomerAndPropStateEffectsReachTheirCopies) {
    system.SetEffectGroup("patience", true);
    system.SetEffectGroup("shiny", true);
    system.SetEffectGroup("boost", true);  // actors only: no customer or state hears of it

    CopiedGroup regular("Regular");
    CopiedGroup tourist("Tourist");
    system.ApplyToCustomerGroup(&regular);
    system.ApplyToCustomerGroup(&tourist);
    system.ApplyToCustomerGroup(nullptr);
    EXPECT_FLOAT_EQ(regular.GetInfo().waitCycle, 15.0f);
    EXPECT_EQ(Names(regular.GetInfo().likes), (std::vector<std::string>{"tea", "cake"}));
    EXPECT_FLOAT_EQ(tourist.GetInfo().waitCycle, 10.0f);
    EXPECT_EQ(Names(tourist.GetInfo().likes), (std::vector<std::string>{"tea", "cake"}));

    wvh::WVHPropStateInfo idle = *wvh::WVHPropStateData::Instance().FindByName("idle");
    wvh::WVHPropStateInfo stocked = *wvh::WVHPropStateData::Instance().FindByName("stocked");
    system.ApplyToPropState(idle);
    system.ApplyToPropState(stocked);
    EXPECT_EQ(idle.onClick, "shine()");
    EXPECT_FLOAT_EQ(idle.activationTime, 1.0f);
    EXPECT_EQ(idle.target.hash, names::HashedNameKey("shelf"));
    EXPECT_EQ(stocked.onClick, "serve()");
    EXPECT_FLOAT_EQ(stocked.activationTime, 1.0f);
}

// The prop's local effect name1, name2, ... up to the first gap, whoever they name and
// whatever is active.
TEST_F(UpgradeTest, LocalEffectsOfThePropReachTheGroupPlacedThere) {
    auto* counter = MakeAs<wvh::WVHProp>("PROP", "Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->GetLocalEffect().empty());
    CopiedGroup regular("Regular");
    system.ApplyLocalCustomerEffects(&regular, counter);  // no local effect yet
    EXPECT_EQ(regular.GetInfo().lowPatienceThreshold, 2);

    counter->SetLocalEffect("tray");
    system.ApplyLocalCustomerEffects(&regular, counter);
    EXPECT_EQ(regular.GetInfo().lowPatienceThreshold, 1);
    EXPECT_EQ(Names(regular.GetInfo().dislikes), std::vector<std::string>{"noise"});
    EXPECT_FLOAT_EQ(regular.GetInfo().waitCycle, 10.0f);  // tray4 lies beyond the gap
    EXPECT_TRUE(ActiveNames().empty());

    system.ApplyLocalCustomerEffects(&regular, nullptr);
    system.ApplyLocalCustomerEffects(nullptr, counter);
    EXPECT_EQ(regular.GetInfo().lowPatienceThreshold, 1);
}

TEST_F(UpgradeTest, FieldsATargetLacksAreReportedAndChangeNothing) {
    auto* runner = MakeAs<wvh::WVHActor>("ACTOR", "Runner");
    ASSERT_NE(runner, nullptr);
    CopiedGroup regular("Regular");
    wvh::WVHPropStateInfo idle = *wvh::WVHPropStateData::Instance().FindByName("idle");
    testsupport::LogCapture log;

    system.ApplyActorEffect(Effect("odd1"), runner, false);
    system.ApplyCustomerEffect(Effect("odd2"), &regular);
    system.ApplyPropStateEffect(Effect("odd3"), idle);
    // A customer field on an actor is no actor field either.
    system.ApplyActorEffect(Effect("patience1"), runner, false);
    const char* const expected[] = {
        "Actor 'what' effect: Colour is not supported or invalid.",
        "Customer 'what' effect: WalkSpeed is not supported or invalid.",
        "PropState 'what' effect: Likes is not supported or invalid.",
        "Actor 'what' effect: WaitCycle is not supported or invalid.",
    };
    ASSERT_EQ(log.Entries().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(log.Entries()[i].level, util::MSG_BADDATA);
        EXPECT_NE(log.Entries()[i].text.find(expected[i]), std::string::npos) << log.Entries()[i].text;
    }
    EXPECT_FLOAT_EQ(runner->GetInfo().walkSpeed, 1.0f);
    EXPECT_FLOAT_EQ(regular.GetInfo().waitCycle, 10.0f);
    EXPECT_EQ(idle.onClick, "serve()");

    // Undoing what never applied says nothing.
    log.Clear();
    system.RevertActorEffect("odd1", runner);
    system.RevertActorEffect("unknown", runner);
    system.ApplyActorEffect("unknown", runner);
    EXPECT_TRUE(log.Entries().empty());
}

// A timed upgrade applies one effect by name and undoes it with the inverted expression.
TEST_F(UpgradeTest, ActorEffectsByNameApplyAndRevert) {
    auto* runner = MakeAs<wvh::WVHActor>("ACTOR", "Runner");
    ASSERT_NE(runner, nullptr);
    system.ApplyActorEffect("BOOST1", runner);
    system.ApplyActorEffect("boost2", runner);
    EXPECT_FLOAT_EQ(runner->GetInfo().walkSpeed, 3.0f);
    EXPECT_EQ(Names(runner->GetInfo().groups), (std::vector<std::string>{"staff", "fast"}));
    system.RevertActorEffect("boost1", runner);
    system.RevertActorEffect("boost2", runner);
    EXPECT_FLOAT_EQ(runner->GetInfo().walkSpeed, 1.0f);
    EXPECT_EQ(Names(runner->GetInfo().groups), std::vector<std::string>{"staff"});
    EXPECT_TRUE(ActiveNames().empty());
}

// The level installs the system as the objects' upgrade hook: actors made once the level
// clock runs and props entering a state take the active effects.
TEST_F(UpgradeTest, ActorsAndPropsTakeTheActiveEffectsThroughTheObjectsHook) {
    ASSERT_EQ(wvh::WVHUpgradeSystemBase::Instance(), &system);
    system.SetEffectGroup("boost", true);
    system.SetEffectGroup("shiny", true);

    // Before the clock runs the play mode applies the effects to the actors it finds.
    auto* early = MakeAs<wvh::WVHActor>("ACTOR", "Runner");
    ASSERT_NE(early, nullptr);
    EXPECT_FLOAT_EQ(early->GetInfo().walkSpeed, 1.0f);
    controller.StartClock(60.0f, 1.0f);
    auto* late = MakeAs<wvh::WVHActor>("ACTOR", "Runner");
    ASSERT_NE(late, nullptr);
    EXPECT_FLOAT_EQ(late->GetInfo().walkSpeed, 3.0f);
    EXPECT_EQ(Names(late->GetInfo().groups), (std::vector<std::string>{"staff", "fast"}));

    // A prop's first state is upgraded when play begins; its changes of state on their own.
    auto* lamp = MakeAs<wvh::WVHProp>("PROP", "Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetStateRecord().onClick, "serve()");
    lamp->SetState("stocked", false);
    EXPECT_EQ(lamp->GetStateRecord().onClick, "serve()");  // shiny1 names "idle" only
    EXPECT_FLOAT_EQ(lamp->GetStateRecord().activationTime, 1.0f);
    lamp->SetState("idle", false);
    EXPECT_EQ(lamp->GetStateRecord().onClick, "shine()");
    EXPECT_FLOAT_EQ(lamp->GetStateRecord().activationTime, 1.0f);  // a fresh copy, halved once

    // A timed upgrade on the actor goes through the same hook and is undone when it ends.
    late->AddTemporaryUpgrade("booster1", 0.5f);
    EXPECT_FLOAT_EQ(late->GetInfo().walkSpeed, 9.0f);
    late->Tick(0.6f);
    EXPECT_FLOAT_EQ(late->GetInfo().walkSpeed, 3.0f);
}

}  // namespace
}  // namespace upgradetest
