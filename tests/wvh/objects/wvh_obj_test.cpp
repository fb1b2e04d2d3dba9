// Scene objects on the stand-in level: the factory and kinds, placement, the saved keys at
// another logical size, the hit box, the pick order and the references that outlive objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/read_lua.h"
#include "engine/core/script/write_lua.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wvh/actor_records.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/wvh_config.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/pick_order.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/wvh_obj_factory.h"
#include "wvh/objects/wvh_obj_ref.h"

namespace wvh_obj_test {

using testsupport::LogCapture;
using testsupport::StandInLevel;
using wvh::WVHObj;

// An object whose Init fails, and one that refuses removal while held.
class FailingObj : public WVHObj {
public:
    using WVHObj::WVHObj;
    // The test factory maps "t_failing" to this class, so CreateFromName gets a valid object whose
    // Init then answers false. That reaches the initialisation failure, which is separate from an
    // unknown keyword.
    bool Init(const std::string&) override { return false; }
};

class StubbornObj : public WVHObj {
public:
    using WVHObj::WVHObj;
    // Counts each question, so a test can tell an object that was asked and refused from one the
    // level never asked.
    bool CanRemove() override {
        ++asked;
        return allow;
    }
    // Starts as a refusal; a test sets it to true to let the next level update take the object
    // away.
    bool allow = false;
    int asked = 0;
};

// An actor whose record made it a customer, or not.
class TestActor : public wvh::WVHActor {
public:
    // The flag is set directly in the constructor, so the pick order tests get a customer without
    // loading a record or calling Init.
    TestActor(wvh::WVHLevelBase* level, bool customer) : WVHActor(level) { SetCustomer(customer); }
};

class ObjTest : public ::testing::Test {
protected:
    // The screen metrics are shared by the whole process, so the old ones are saved before
    // anything that can fail. At 1366 x 768, the design size, offsets need no scaling.
    void SetUp() override {
        previousScreen = math::GetScreenMetrics();
        math::SetScreenSize(1366.0f, 768.0f);
        // Three rows of four tiles: x runs from 0 to 3 and y from 0 to 2. Tile (x, y) lies at (0.1
        // + x * 0.05, 0.2 + y * 0.04), which the placement tests count on.
        const std::string layout = folder.Write("layout.lua",
                                                "Layout = { OriginX = 0.1, OriginY = 0.2, TileWidth = 0.05, "
                                                "TileHeight = 0.04, Tiles = \"1111|1111|1111\" }");
        ASSERT_TRUE(level.LoadLayout(layout));
        // Actors initialise only from a record of the Actors table.
        ASSERT_TRUE(testsupport::LoadActorRecords("Actors = { { Name = 'counter' }, { Name = 'heroine' } }"));
        // So do props, from the Props table and their first state.
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHPropStateData>("PropStates = { { Name = 'idle' } }"));
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHPropData>("Props = { { Name = 'counter', States = 'idle' } }"));
        // And decorations, from the Decos table.
        ASSERT_TRUE(testsupport::LoadTableRecords<wvh::WVHDecoData>("Decos = { { Name = 'counter' } }"));
        auto& factory = wvh::WVHObjFactory::Instance();
        // The maker captures nothing and takes the level as an argument, so an entry left in the
        // factory after a test holds no pointer into that test's fixture.
        factory.Register("t_failing", [](wvh::WVHLevelBase* l) -> std::unique_ptr<WVHObj> {
            return std::make_unique<FailingObj>(l);
        });
    }
    // GoogleTest runs this even when an ASSERT in SetUp or in the test body fails, so a changed
    // screen size does not leak into later tests.
    void TearDown() override { math::SetScreenSize(previousScreen.width, previousScreen.height); }

    // The object is given a pointer to the fixture's level. Results kept in a test's locals are
    // destroyed before the fixture's members, so that pointer stays valid for their lifetime.
    std::unique_ptr<WVHObj> Make(const std::string& kind, const std::string& data = "thing") {
        return WVHObj::CreateFromName(kind, &level, data);
    }

    testsupport::TempDir folder;
    StandInLevel level;
    math::ScreenMetrics previousScreen;
};

TEST_F(ObjTest, FactoryMakesKindsByKeywordCaseIgnored) {
    struct Case {
        const char* kind;
        bool actor, prop, deco;
    };
    const Case cases[] = {
        {"base", false, false, false},
        {"PROP", false, true, false},
        {"Deco", false, false, true},
        {"actor", true, false, false},
        {"ACTOR", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // SetUp loads a "counter" record for actors, props and decorations alike, so this one data
        // name lets each kind in the table initialise.
        std::unique_ptr<WVHObj> object = Make(c.kind, "counter");
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->IsActor(), c.actor);
        EXPECT_EQ(object->IsProp(), c.prop);
        EXPECT_EQ(object->IsDeco(), c.deco);
        // Lookup ignores case, but the type name keeps the spelling it was asked for: "PROP" stays
        // "PROP".
        EXPECT_EQ(object->GetTypeName().name, c.kind);
        EXPECT_EQ(object->GetDataName(), "counter");
        EXPECT_EQ(object->GetLevel(), &level);
        // The casts check that the flags agree with the real class for actors and decorations;
        // props are checked by their flag alone.
        EXPECT_EQ(dynamic_cast<wvh::WVHActor*>(object.get()) != nullptr, c.actor);
        EXPECT_EQ(dynamic_cast<wvh::WVHDeco*>(object.get()) != nullptr, c.deco);
    }
}

TEST_F(ObjTest, FactoryFailuresLogAndAnswerNull) {
    LogCapture log;
    EXPECT_EQ(Make("kite"), nullptr);
    EXPECT_TRUE(log.Contains("unable to create object kite"));
    EXPECT_EQ(Make("t_failing"), nullptr);
    EXPECT_TRUE(log.Contains("unable to initialize object t_failing"));
    // "base" is a known keyword, so the missing level alone causes this null.
    EXPECT_EQ(WVHObj::CreateFromName("base", nullptr, "thing"), nullptr);
}

// A game's factory that makes its own actor class, counting the actors it made that are gone.
class GameActor : public wvh::WVHActor {
public:
    GameActor(wvh::WVHLevelBase* level, int* deleted) : WVHActor(level), m_Deleted(deleted) {}
    ~GameActor() override { ++*m_Deleted; }

private:
    // Not owned: it points at the counter inside the GameConfig that made the actor, so that
    // config must outlive its actors.
    int* m_Deleted;
};
class GameConfig : public wvh::WVHConfig {
public:
    // The result can be kept as a WVHActor or as a WVHObj pointer, and the derived destructor
    // still runs through either, which is what the deletion count relies on.
    wvh::Made<wvh::WVHActor> CreateActor(wvh::WVHLevelBase* level) override {
        ++made;
        return std::make_unique<GameActor>(level, &deleted);
    }
    int made = 0;
    int deleted = 0;
};

TEST_F(ObjTest, ActorKeywordMakesWhatTheInstalledFactoryMakes) {
    wvh::ConnectObjectsLayer();
    // No game config has been installed yet, so this shows what the framework makes by default.
    std::unique_ptr<wvh::WVHActor> framework = wvh::WVHConfig::Instance().CreateActor(&level);
    ASSERT_NE(framework, nullptr);
    EXPECT_EQ(dynamic_cast<GameActor*>(framework.get()), nullptr);

    GameConfig game;
    wvh::WVHConfig::SetInstance(&game);
    std::unique_ptr<WVHObj> actor = Make("actor", "heroine");
    // Uninstalled straight after the call and before the ASSERT below, which may leave the test
    // early; otherwise the shared instance would still point at this local config.
    wvh::WVHConfig::SetInstance(nullptr);
    ASSERT_NE(actor, nullptr);
    EXPECT_NE(dynamic_cast<GameActor*>(actor.get()), nullptr);
    EXPECT_TRUE(actor->IsActor());
}

// The game's actor leaves the factory as an owning pointer and is deleted exactly once,
// whether the caller drops it, keeps it as an actor or hands it on as an object.
TEST_F(ObjTest, AGameActorFromTheFactoryIsDeletedOnce) {
    wvh::ConnectObjectsLayer();
    // Declared outside the block so that its counters are still there when the actors in the block
    // are destroyed.
    GameConfig game;
    {
        wvh::Made<wvh::WVHActor> dropped = game.CreateActor(&level);
        std::unique_ptr<wvh::WVHActor> kept = game.CreateActor(&level);
        std::unique_ptr<WVHObj> object = game.CreateActor(&level);
        // The fourth actor replaces the second, which is deleted at once, so the count is 1 here
        // while the first, third and fourth are alive.
        kept = game.CreateActor(&level);
        EXPECT_EQ(game.deleted, 1);
        wvh::WVHConfig::SetInstance(&game);
        std::unique_ptr<WVHObj> byKeyword = Make("actor", "heroine");
        wvh::WVHConfig::SetInstance(nullptr);
        ASSERT_NE(byKeyword, nullptr);
    }
    // Four direct calls and one through the keyword make five. One was deleted by the assignment
    // and the other four at the end of the block, including the one never taken out of its Made
    // wrapper.
    EXPECT_EQ(game.made, 5);
    EXPECT_EQ(game.deleted, 5);
}

TEST_F(ObjTest, PlacementFollowsTheGridAndTheOffsets) {
    WVHObj object(&level);
    object.SetXOffset(0.01f);
    object.SetYOffset(0.02f);
    ASSERT_TRUE(object.SetTilePosition(2, 1));
    // Grid point (0.1 + 2 x 0.05, 0.2 + 1 x 0.04) minus the offsets.
    EXPECT_NEAR(object.GetPosition().x, 0.19f, 1e-6f);
    EXPECT_NEAR(object.GetPosition().y, 0.22f, 1e-6f);

    // Outside the grid nothing changes, and the between-tiles form does nothing either.
    EXPECT_FALSE(object.SetTilePosition(4, 0));
    // This form is given no return value to check, so the lines below look for the tile and
    // position left by the earlier move to (2, 1).
    object.SetTilePositionBetween(-1, 0, 0, 0, 0.5f);
    EXPECT_EQ(object.GetTileX(), 2);
    EXPECT_NEAR(object.GetPosition().x, 0.19f, 1e-6f);

    // A quarter of the way from tile (0, 0) to (2, 2): the tile is the first.
    object.SetTilePositionBetween(0, 0, 2, 2, 0.25f);
    EXPECT_EQ(object.GetTileX(), 0);
    EXPECT_EQ(object.GetTileY(), 0);
    // The grid points are (0.1, 0.2) and (0.2, 0.28), so a quarter of the way is (0.125, 0.22).
    // Less the offsets, that is (0.115, 0.2).
    EXPECT_NEAR(object.GetPosition().x, 0.1f + 0.025f - 0.01f, 1e-6f);
    EXPECT_NEAR(object.GetPosition().y, 0.2f + 0.02f - 0.02f, 1e-6f);

    // Sort depth: (row + bias) x tile height, taken on Tick.
    object.SetTilePosition(1, 2);
    object.SetDepthBias(0.5f);
    object.Tick(0.0f);
    EXPECT_NEAR(object.GetSortDepth(), 2.5f * 0.04f, 1e-6f);

    WVHObj copy(&level);
    // The copy has had no offsets of its own set, yet must land at (0.14, 0.26) and not on the
    // bare grid point (0.15, 0.28). Equality is exact here, with no tolerance.
    object.CopyPlacementTo(copy);
    EXPECT_EQ(copy.GetTileX(), 1);
    EXPECT_EQ(copy.GetTileY(), 2);
    EXPECT_EQ(copy.GetPosition().x, object.GetPosition().x);
    EXPECT_EQ(copy.GetPosition().y, object.GetPosition().y);
}

// Level files keep offsets in design units (1366 x 768): read at 1024 x 768 the x offset grows
// by 1366 / 1024, and writing back gives the design values, so saving never drifts.
TEST_F(ObjTest, OffsetsAreScaledOnReadAndBackOnWrite) {
    math::SetScreenSize(1024.0f, 768.0f);
    const std::string file =
        folder.Write("obj.lua", "Obj = { Type = \"base\", Data = \"shelf\", x = 2, y = 1, YOffset = 0.02, XOffset = 0.03 }");
    WVHObj object(&level);
    // The object is not made by CreateFromName, so its type and data name are set by hand; the
    // saved files below are expected to hold both.
    object.SetTypeName("base");
    object.Init("shelf");
    {
        script::ReadLua reader;
        ASSERT_TRUE(reader.Open(file, script::ReadLua::kKeepCase));
        ASSERT_TRUE(reader.BeginTable("Obj"));
        ASSERT_TRUE(object.Read(reader));
    }
    // 0.03 x 1366 / 1024 is about 0.04002. The height is still 768, so the y factor is 1 and
    // YOffset is unchanged.
    EXPECT_NEAR(object.GetXOffset(), 0.03f * 1366.0f / 1024.0f, 1e-6f);
    EXPECT_NEAR(object.GetYOffset(), 0.02f, 1e-6f);
    EXPECT_EQ(object.GetTileX(), 2);
    EXPECT_NEAR(object.GetPosition().x, 0.2f - 0.03f * 1366.0f / 1024.0f, 1e-6f);

    // Written and read twice more: the values stay the design values.
    for (int round = 0; round < 2; ++round) {
        const std::string saved = folder.File("saved" + std::to_string(round) + ".lua");
        script::WriteLua writer;
        ASSERT_TRUE(writer.Open(saved));
        writer.BeginTable("Obj");
        object.Write(writer);
        writer.EndTable(false);
        // Closed before the reader opens the same path, so that the whole table is in the file.
        ASSERT_TRUE(writer.Close());
        script::ReadLua reader;
        ASSERT_TRUE(reader.Open(saved, script::ReadLua::kKeepCase));
        ASSERT_TRUE(reader.BeginTable("Obj"));
        std::string type, data;
        // The defaults are 0, unlike the expected offsets, so a key missing from the saved file
        // fails the checks below.
        float x = 0.0f, y = 0.0f;
        reader.ReadString("Type", type, "");
        reader.ReadString("Data", data, "");
        reader.ReadFloat("XOffset", x, 0.0f);
        reader.ReadFloat("YOffset", y, 0.0f);
        EXPECT_EQ(type, "base");
        EXPECT_EQ(data, "shelf");
        EXPECT_NEAR(x, 0.03f, 1e-6f);
        EXPECT_NEAR(y, 0.02f, 1e-6f);
        // Loads the saved values back into the object, so the next round starts from them. If
        // Write left out the scaling back, the first round would already save about 0.04002 in
        // place of 0.03.
        object.Read(reader);
    }
}

TEST_F(ObjTest, HitTestIncludesTheEdges) {
    WVHObj object(&level);
    object.SetTilePosition(1, 1);
    // The corners are relative to the object's position, and the box is lopsided on both axes, so
    // swapped corners or signs would show up.
    object.SetHitBox({-0.01f, -0.1f}, {0.06f, 0.04f});
    const math::Vec2 p = object.GetPosition();
    struct Case {
        float dx, dy;
        bool hit;
    };
    // The first four cases are the box's corners and count as hits. The misses lie just 0.0001
    // beyond one edge each.
    const Case cases[] = {
        {-0.01f, -0.1f, true}, {0.06f, 0.04f, true}, {-0.01f, 0.04f, true}, {0.06f, -0.1f, true},
        {0.0f, 0.0f, true},    {-0.0101f, 0.0f, false}, {0.0601f, 0.0f, false}, {0.0f, -0.1001f, false},
        {0.0f, 0.0401f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // Edge points are float sums of position and offset. A HitTest that subtracted the
        // position first could round differently and lose an edge.
        EXPECT_EQ(object.HitTest({p.x + c.dx, p.y + c.dy}), c.hit);
    }
}

TEST_F(ObjTest, FacingNames) {
    struct Case {
        float dx, dy;
        const char* name;
    };
    // Any sideways movement decides the name, even when dy is larger, as in (-1, 5). Only with dx
    // at 0 does dy count: negative is the back, while positive or zero is the front.
    const Case cases[] = {{-1, 5, "leftface"}, {2, -5, "rightface"}, {0, -1, "backface"}, {0, 1, "frontface"},
                          {0, 0, "frontface"}};
    for (const Case& c : cases) EXPECT_STREQ(wvh::GetFacingName(c.dx, c.dy), c.name);
}

TEST_F(ObjTest, PickOrderPairs) {
    TestActor customer(&level, true);
    customer.SetTypeName("ACTOR");
    TestActor clerk(&level, false);
    clerk.SetTypeName("ACTOR");
    WVHObj prop(&level);
    prop.SetTypeName("PROP");
    WVHObj other(&level);
    other.SetTypeName("PROP");

    struct Case {
        const char* what;
        WVHObj* a;
        float pa;
        WVHObj* b;
        float pb;
        bool aFirst, bFirst;
    };
    // A priority of 2798 on either side switches off the customer's advantage and leaves the plain
    // comparison: the customer wins at 1 against 5, but loses at 2798 against 9000.
    const Case cases[] = {
        {"higher priority first", &prop, 5.0f, &other, 3.0f, true, false},
        {"equal priorities: neither", &prop, 3.0f, &other, 3.0f, false, false},
        {"customer beats a prop", &customer, 1.0f, &prop, 5.0f, true, false},
        {"override on the prop", &customer, 1.0f, &prop, 2798.0f, false, true},
        {"override on the customer", &customer, 2798.0f, &prop, 5.0f, true, false},
        {"override on the customer, low prop", &customer, 2798.0f, &prop, 9000.0f, false, true},
        {"a clerk is no customer", &clerk, 1.0f, &prop, 5.0f, false, true},
        {"between actors only priority", &customer, 1.0f, &clerk, 5.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The objects are shared by the cases, so both priorities are set afresh each time.
        c.a->SetClickPriority(c.pa);
        c.b->SetClickPriority(c.pb);
        EXPECT_EQ(WVHObj::ComparePickOrder(c.a, c.b), c.aFirst);
        // Asking the other way round shows that the two never both come first, and that a tie
        // answers false twice.
        EXPECT_EQ(WVHObj::ComparePickOrder(c.b, c.a), c.bFirst);
    }
}

// A customer beats the prop, the prop beats the clerk on priority, the clerk beats the
// customer on priority: a cycle. Every starting order gives a full, stable answer in which each
// neighbouring pair keeps to the rule wherever the rule decides it.
TEST_F(ObjTest, PickOrderSortHandlesACycle) {
    TestActor customer(&level, true);
    customer.SetTypeName("ACTOR");
    customer.SetClickPriority(1.0f);
    TestActor clerk(&level, false);
    clerk.SetTypeName("ACTOR");
    clerk.SetClickPriority(3.0f);
    WVHObj prop(&level);
    prop.SetTypeName("PROP");
    prop.SetClickPriority(5.0f);
    ASSERT_TRUE(WVHObj::ComparePickOrder(&customer, &prop));
    ASSERT_TRUE(WVHObj::ComparePickOrder(&prop, &clerk));
    ASSERT_TRUE(WVHObj::ComparePickOrder(&clerk, &customer));

    std::vector<WVHObj*> start = {&customer, &clerk, &prop};
    // next_permutation stops after the highest order, so starting from the lowest is what makes
    // the loop visit all six.
    std::sort(start.begin(), start.end());
    do {
        std::vector<WVHObj*> sorted = start;
        // The cycle is not a strict weak ordering, so std::sort with ComparePickOrder would be
        // undefined behaviour; the list has to go through this function.
        wvh::SortByPickOrder(sorted);
        std::vector<WVHObj*> again = start;
        wvh::SortByPickOrder(again);
        EXPECT_EQ(sorted, again);
        // Sorting both lists by address leaves the order out of it and checks that no object was
        // lost or doubled.
        std::vector<WVHObj*> members = sorted;
        std::sort(members.begin(), members.end());
        std::vector<WVHObj*> expected = start;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(members, expected);
        // Only neighbours can be held to the rule. In customer, prop, clerk each neighbouring pair
        // is right, yet the clerk still beats the customer at the far end.
        for (size_t i = 1; i < sorted.size(); ++i) EXPECT_FALSE(WVHObj::ComparePickOrder(sorted[i], sorted[i - 1]));
    } while (std::next_permutation(start.begin(), start.end()));
}

TEST_F(ObjTest, PickOrderSortIsStableForEqualObjects) {
    std::vector<std::unique_ptr<WVHObj>> objects;
    std::vector<WVHObj*> list;
    const float priorities[] = {1.0f, 5.0f, 1.0f, 3.0f, 5.0f};
    for (float priority : priorities) {
        objects.push_back(std::make_unique<WVHObj>(&level));
        objects.back()->SetClickPriority(priority);
        // The raw pointers stay good while the owning vector grows, because only the unique_ptrs
        // move and not the objects.
        list.push_back(objects.back().get());
    }
    wvh::SortByPickOrder(list);
    // Priorities 5, 5, 3, 1, 1: objects 1 and 4 tie, as do 0 and 2, and each pair keeps its
    // starting order.
    const std::vector<WVHObj*> expected = {objects[1].get(), objects[4].get(), objects[3].get(), objects[0].get(),
                                           objects[2].get()};
    EXPECT_EQ(list, expected);
}

TEST_F(ObjTest, ReferencesReadAsNoneOnceTheObjectIsGone) {
    auto ownedObject = std::make_unique<WVHObj>(&level);
    // Ownership goes to the level below, so the raw pointer is kept for comparing and for
    // requesting removal.
    auto* object = ownedObject.get();
    level.AddObject(std::move(ownedObject));
    const wvh::WVHObjRef ref(object);
    const wvh::WVHObjRef copy = ref;
    wvh::WVHObjRef empty;
    EXPECT_EQ(ref.Get(), object);
    EXPECT_TRUE(copy.IsAlive());
    EXPECT_FALSE(empty.IsAlive());
    EXPECT_EQ(ref.GetAs<wvh::WVHActor>(), nullptr);  // alive, but of another class

    object->RequestRemove();
    // The request takes effect in the level's update. After this, object dangles and must not be
    // dereferenced; the references are what can still be asked.
    level.Update(0.0f);
    EXPECT_EQ(level.GetObjects().Count(), 0u);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(ref == nullptr);
}

TEST_F(ObjTest, AnObjectRefusingRemovalStaysAndIsAskedAgain) {
    auto ownedObject = std::make_unique<StubbornObj>(&level);
    auto* object = ownedObject.get();
    level.AddObject(std::move(ownedObject));
    const wvh::WVHObjRef ref(object);
    // Requested just once: the request stays pending after a refusal, and each update asks the
    // object again.
    object->RequestRemove();
    level.Update(0.0f);
    level.Update(0.0f);
    // An ASSERT, because the next lines read through the raw pointer, which would be invalid had
    // the level deleted the object.
    ASSERT_TRUE(ref.IsAlive());
    EXPECT_EQ(object->asked, 2);
    object->allow = true;
    level.Update(0.0f);
    EXPECT_FALSE(ref.IsAlive());
}

}  // namespace wvh_obj_test
