// The level's object look-ups: which objects each one finds, in which order, and by which
// name rule (case ignored unless the look-up is exact).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wvh/level/queries/query_fixture.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace querytest {
namespace {

using Props = std::vector<wvh::WVHProp*>;

// The two look-ups differ in three ways: FindObjectByName answers a single object, the one added
// last, and ignores case; FindObjectsByName gathers every match, oldest first, and compares the
// name exactly.
TEST_F(QueryTest, ByNameTheNewestWinsIgnoringCaseWhileTheListLookUpIsExact) {
    wvh::WVHObj* older = Make("PROP", "Counter", 1, 1);
    // An unrelated object between the two counters shows that the matches need not be neighbours
    // in the list.
    Make("DECO", "Plant", 2, 1);
    wvh::WVHObj* newer = Make("PROP", "Counter", 3, 1);
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, nullptr);

    EXPECT_EQ(level.FindObjectByName("Counter"), newer);
    EXPECT_EQ(level.FindObjectByName("COUNTER"), newer);
    // The whole name has to match; a leading part such as "Count" is not enough.
    EXPECT_EQ(level.FindObjectByName("Count"), nullptr);

    std::vector<wvh::WVHObj*> found;
    level.FindObjectsByName("Counter", found);
    EXPECT_EQ(found, (std::vector<wvh::WVHObj*>{older, newer}));
    // Appends to what the caller passes; another case or length finds nothing.
    level.FindObjectsByName("counter", found);
    level.FindObjectsByName("Counter ", found);
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(QueryTest, FindActorSkipsRemovedActorsAndMakesOneWhenAsked) {
    auto* first = MakeAs<wvh::WVHActor>("ACTOR", "Heroine");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(level.FindActor(names::HashedName("heroine"), false), first);
    EXPECT_EQ(level.FindActor(names::HashedName("Helper"), false), nullptr);

    // Only a removed actor bears the name: none without create, a new one with it.
    first->RequestRemove();
    EXPECT_EQ(level.FindActor(names::HashedName("Heroine"), false), nullptr);
    wvh::WVHActor* made = level.FindActor(names::HashedName("Heroine"), true);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, first);
    EXPECT_EQ(made->GetDataName(), "Heroine");
    EXPECT_TRUE(made->IsActor());
    ASSERT_EQ(level.GetObjects().Count(), 2u);
    EXPECT_EQ(level.GetObjects().At(1), made);
    // Asking with create set does not always make an actor: the living Heroine is found past the
    // flagged one and returned, so the count stays at 2.
    EXPECT_EQ(level.FindActor(names::HashedName("HEROINE"), true), made);
    EXPECT_EQ(level.GetObjects().Count(), 2u);

    // A name the actor table lacks: the factory refuses, nothing is added.
    EXPECT_EQ(level.FindActor(names::HashedName("Nobody"), true), nullptr);
    EXPECT_EQ(level.GetObjects().Count(), 2u);
}

// While a walk is open, a new object is held aside so that the list does not change under whoever
// is walking it. FindActor still returns the new actor at once, although Count() leaves it out
// until Flush() moves it in.
TEST_F(QueryTest, AnActorMadeDuringAWalkOfTheListWaitsForItsEnd) {
    level.GetObjects().BeginWalk();
    wvh::WVHActor* made = level.FindActor(names::HashedName("Helper"), true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(level.GetObjects().Count(), 0u);
    level.GetObjects().Flush();
    ASSERT_EQ(level.GetObjects().Count(), 1u);
    EXPECT_EQ(level.GetObjects().At(0), made);
}

TEST_F(QueryTest, TheActorOfAGroupIsTheOneWithFewestGroups) {
    // Heroine: three groups, first in the list; Helper and Twin: two each.
    auto* heroine = MakeAs<wvh::WVHActor>("ACTOR", "Heroine");
    auto* helper = MakeAs<wvh::WVHActor>("ACTOR", "Helper");
    auto* twin = MakeAs<wvh::WVHActor>("ACTOR", "Twin");
    Make("ACTOR", "Guest");
    ASSERT_NE(heroine, nullptr);
    ASSERT_NE(helper, nullptr);
    ASSERT_NE(twin, nullptr);

    // All three candidates belong to "self", with 3, 2 and 2 groups. The smallest number wins even
    // though Heroine comes first in the list, and case is ignored.
    EXPECT_EQ(level.FindActorInGroup(names::HashedName("SELF")), helper);  // the earlier of the tie
    // Only Heroine is in "cook", so her three groups do not count against her.
    EXPECT_EQ(level.FindActorInGroup(names::HashedName("cook")), heroine);
    EXPECT_EQ(level.FindActorInGroup(names::HashedName("waiter")), nullptr);
    // Actors flagged for removal still count.
    helper->RequestRemove();
    // This differs from FindActor, which passes over flagged actors: Helper is still preferred to
    // Twin, who has equally few groups.
    EXPECT_EQ(level.FindActorInGroup(names::HashedName("self")), helper);
}

TEST_F(QueryTest, PropsAreFoundByTheirKindAndByTheirFirstKindOnlyWhenAsked) {
    auto* counter = MakeAs<wvh::WVHProp>("PROP", "Counter", 1, 1);
    auto* shelf = MakeAs<wvh::WVHProp>("PROP", "Shelf", 2, 1);
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(shelf, nullptr);
    // An upgrade replaces the counter with a teapot on its tile; the teapot keeps the
    // counter's name as its first kind (both grant the same item).
    auto* teapot = MakeAs<wvh::WVHProp>("PROP", "Teapot", 5, 5);
    ASSERT_NE(teapot, nullptr);
    // The copy has to come first, because it reads the counter that the next line takes out of the
    // list.
    counter->CopyPlacementTo(*teapot);
    level.GetObjects().Remove(counter);
    // The cases below rest on this remembered name, so the test stops here if it was not carried
    // over.
    ASSERT_EQ(teapot->GetRememberedName().name, "Counter");

    struct Case {
        const char* name;
        bool firstKind;
        Props expected;
    };
    // "Counter" finds nothing by current kind, since the counter has left the list and the
    // teapot's own kind is Teapot; with firstKind set the teapot answers to it. Shelf was never
    // upgraded and is still found by its own name with firstKind set. No Lamp was placed, so that
    // name finds nothing.
    const Case cases[] = {
        {"teapot", false, {teapot}},
        {"Counter", false, {}},
        {"COUNTER", true, {teapot}},
        {"Shelf", true, {shelf}},
        {"Lamp", true, {}},
    };
    for (const Case& c : cases) {
        Props found;
        level.FindPropsByName(names::HashedName(c.name), found, c.firstKind);
        EXPECT_EQ(found, c.expected) << c.name << " " << c.firstKind;
    }
}

TEST_F(QueryTest, PropLookUpsByKindFieldsKeepTheListOrder) {
    auto* counter = MakeAs<wvh::WVHProp>("PROP", "Counter", 1, 1);
    auto* shelf = MakeAs<wvh::WVHProp>("PROP", "Shelf", 2, 1);
    auto* teapot = MakeAs<wvh::WVHProp>("PROP", "Teapot", 2, 1);
    auto* lamp = MakeAs<wvh::WVHProp>("PROP", "Lamp", 2, 2);
    // A decoration and an actor share tile (2, 1) with two props, to show that the tile look-up
    // answers props alone.
    Make("DECO", "Plant", 2, 1);
    Make("ACTOR", "Helper", 2, 1);
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(shelf, nullptr);
    ASSERT_NE(teapot, nullptr);
    ASSERT_NE(lamp, nullptr);
    shelf->SetSlot(2);  // its own slot replaces its kind's 3

    struct Case {
        const char* what;
        Props found;
        Props expected;
    };
    // Not const, because the calls below fill each found list. "logic server" matches both
    // 'server[fast]' and 'Server', so neither the bracketed part nor the case counts. Shelf has
    // two states and therefore appears under both. Its own slot 2 hides the 3 of its table entry,
    // which leaves slot 3 empty.
    Case cases[] = {
        {"granting tea", {}, {counter, teapot}},
        {"granting cake", {}, {shelf}},
        {"logic server", {}, {counter, shelf}},
        {"with state stocked", {}, {shelf, lamp}},
        {"with state IDLE", {}, {counter, shelf, teapot}},
        {"in slot 2", {}, {counter, shelf}},
        {"in slot 3", {}, {}},
        {"at tile (2, 1)", {}, {shelf, teapot}},
        {"hidden in cutscenes", {}, {counter}},
    };
    // The indexes follow the order of the cases above; a case added in the middle shifts the
    // numbers of those after it.
    level.FindPropsGrantingItem(names::HashedName("TEA"), cases[0].found);
    level.FindPropsGrantingItem(names::HashedName("cake"), cases[1].found);
    level.FindPropsByLogic(names::HashedName("SERVER"), cases[2].found);
    level.FindPropsWithState(names::HashedName("stocked"), cases[3].found);
    level.FindPropsWithState(names::HashedName("IDLE"), cases[4].found);
    level.GetPropsInSlot(2, cases[5].found);
    level.GetPropsInSlot(3, cases[6].found);
    level.GetPropsAtTile(2, 1, cases[7].found);
    level.GetCutsceneHiddenProps(cases[8].found);
    for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
}

TEST_F(QueryTest, DecorationsAreFoundByTheirKindName) {
    auto* plant = MakeAs<wvh::WVHDeco>("DECO", "Plant", 1, 1);
    Make("DECO", "Rug", 1, 2);
    // The lower-case name still reaches the 'Plant' entry, so the factory ignores case too, and
    // the look-up below finds both plants.
    auto* second = MakeAs<wvh::WVHDeco>("DECO", "plant", 3, 3);
    Make("PROP", "Lamp", 1, 1);
    ASSERT_NE(plant, nullptr);
    ASSERT_NE(second, nullptr);
    std::vector<wvh::WVHDeco*> found;
    level.FindDecosByName(names::HashedName("PLANT"), found);
    EXPECT_EQ(found, (std::vector<wvh::WVHDeco*>{plant, second}));
    // Emptied so that the last check speaks of the Lamp look-up alone. Lamp exists as a prop, and
    // a prop's name must not turn up among decorations.
    found.clear();
    level.FindDecosByName(names::HashedName("Lamp"), found);
    EXPECT_TRUE(found.empty());
}

// Hidden objects sit in a list of their own that these look-ups do not search. Counter is a
// telling choice: in the normal list it would match all three calls, by its name and by its
// HideDuringCutscene flag.
TEST_F(QueryTest, ObjectsHeldBackAreNeverFound) {
    // Created directly, because Make() would add the object to the level's normal list.
    std::unique_ptr<wvh::WVHObj> made = wvh::WVHObj::CreateFromName("PROP", &level, "Counter");
    wvh::WVHObj* hidden = made.get();
    ASSERT_NE(hidden, nullptr);
    level.GetHiddenObjects().Add(std::move(made));
    Props found;
    level.FindPropsByName(names::HashedName("Counter"), found, true);
    level.GetCutsceneHiddenProps(found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(level.FindObjectByName("Counter"), nullptr);
}

TEST_F(QueryTest, ARemovedObjectStopsBeingTheHoveredOne) {
    wvh::WVHObj* lamp = Make("PROP", "Lamp", 1, 1);
    wvh::WVHObj* shelf = Make("PROP", "Shelf", 2, 1);
    level.SetHover(lamp);
    // The notice hands back the object it was given and clears the hover only when that object is
    // the hovered one, so removing the shelf leaves the lamp hovered.
    EXPECT_EQ(level.OnObjectRemoved(shelf), shelf);
    EXPECT_EQ(level.GetHover(), lamp);
    EXPECT_EQ(level.OnObjectRemoved(lamp), lamp);
    EXPECT_EQ(level.GetHover(), nullptr);
}

}  // namespace
}  // namespace querytest
