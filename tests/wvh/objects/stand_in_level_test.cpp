// The stand-in level's own behaviour that the scene-object and action tests rely on: paths
// around blocked tiles, object-list changes deferred while the list is walked, actors found
// or made through the object factory, and queue spots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/wvh/actor_records.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/objects/interfaces/wvh_tile_base.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_obj.h"
#include "wvh/objects/wvh_obj_ref.h"

namespace {

using testsupport::StandInLevel;
using testsupport::StandInPath;
using Steps = std::vector<std::pair<int32_t, int32_t>>;

class StandInLevelTest : public ::testing::Test {
protected:
    void Load(const std::string& tiles, const std::string& extra = "") {
        const std::string file =
            folder.Write("layout.lua", "Layout = { TileWidth = 0.05, TileHeight = 0.04, Tiles = \"" + tiles + "\"" +
                                           extra + " }");
        ASSERT_TRUE(level.LoadLayout(file));
    }

    testsupport::TempDir folder;
    StandInLevel level;
};

TEST_F(StandInLevelTest, PathsGoAroundBlockedAndUnwalkableTiles) {
    // Row 1 is closed but for its last column: "x" blocked, "0" not walkable.
    Load("1111|x0x1|1111");
    ASSERT_EQ(level.GetColumns(), 4);
    ASSERT_EQ(level.GetRows(), 3);
    EXPECT_TRUE(level.GetTile(0, 1)->m_Blocked);
    EXPECT_FALSE(level.GetTile(1, 1)->IsWalkable());
    EXPECT_EQ(level.GetTile(4, 0), nullptr);

    auto* path = static_cast<StandInPath*>(level.GetGraph()->CreatePath());
    ASSERT_TRUE(path->SolveXY(0, 0, 0, 2));
    Steps steps;
    for (const wvh::WVHTileBase* tile : path->Tiles()) steps.push_back({tile->GetColumn(), tile->GetRow()});
    const Steps expected = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 2}, {1, 2}, {0, 2}};
    EXPECT_EQ(steps, expected);

    // Walking it moves along the route.
    path->Advance();
    EXPECT_EQ(path->GetCurrentTile(), level.GetTile(1, 0));
    path->Advance();
    EXPECT_EQ(path->GetCurrentTile(), level.GetTile(2, 0));

    // Closing the gap leaves no way; solving again from where it stands fails as well.
    level.GetTile(3, 1)->m_Blocked = true;
    level.GetGraph()->ResolveAllPaths();
    EXPECT_TRUE(path->Tiles().empty());
    EXPECT_EQ(path->GetCurrentTile(), nullptr);
    EXPECT_FALSE(path->SolveXY(0, 0, 0, 2));
    level.GetGraph()->DestroyPath(path);
}

// An object that adds a new object and asks for its own removal while the list is walked.
class Spawner : public wvh::WVHObj {
public:
    Spawner(StandInLevel* level, std::vector<std::string>* ticks) : WVHObj(level), m_stand(level), m_ticks(ticks) {}
    void Tick(float dt) override {
        WVHObj::Tick(dt);
        m_ticks->push_back(GetDataName());
        if (GetDataName() != "spawner") return;
        auto ownedChild = std::make_unique<Spawner>(m_stand, m_ticks);
        auto* child = ownedChild.get();
        child->Init("child");
        m_stand->AddObject(std::move(ownedChild));
        m_stand->GetObjects().Remove(this);
    }

private:
    StandInLevel* m_stand;
    std::vector<std::string>* m_ticks;
};

TEST_F(StandInLevelTest, ChangesDuringTheWalkWaitForItsEnd) {
    Load("11|11");
    std::vector<std::string> ticks;
    for (const char* name : {"first", "spawner", "last"}) {
        auto ownedObject = std::make_unique<Spawner>(&level, &ticks);
        auto* object = ownedObject.get();
        object->Init(name);
        level.AddObject(std::move(ownedObject));
    }
    const wvh::WVHObjRef spawner(level.FindObjectByName("spawner"));
    level.Update(0.1f);
    // From the back of the list; the new object is not ticked in the walk that added it.
    EXPECT_EQ(ticks, (std::vector<std::string>{"last", "spawner", "first"}));
    EXPECT_FALSE(spawner.IsAlive());
    ASSERT_EQ(level.GetObjects().Count(), 3u);
    EXPECT_EQ(level.GetObjects().At(2)->GetDataName(), "child");
}

TEST_F(StandInLevelTest, FindActorMakesOneOnlyWhenAsked) {
    Load("11|11");
    ASSERT_TRUE(testsupport::LoadActorRecords("Actors = { { Name = 'Heroine' } }"));
    EXPECT_EQ(level.FindActor("Heroine", false), nullptr);
    wvh::WVHActor* made = level.FindActor("Heroine", true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsActor());
    EXPECT_EQ(level.GetObjects().Count(), 1u);
    EXPECT_EQ(level.FindActor("heroine", true), made);
    EXPECT_EQ(level.GetObjects().Count(), 1u);
}

TEST_F(StandInLevelTest, QueueSpotsKeepTheirQueues) {
    Load("11111|11111|11111|11111|11111|11111|11111|11111|11111|11111",
         ", MaxQueue = 2, QueueDir = \"up\", Waypoints = { { Kind = \"QUEUE_SPOT\", x = 2, y = 9, Number = 1 },"
         " { Kind = \"exits\", x = 0, y = 0, Number = 7 } }");
    ASSERT_EQ(level.GetWaypoints("QUEUE_SPOT").size(), 1u);
    ASSERT_EQ(level.GetWaypoints("EXITS").size(), 1u);
    EXPECT_EQ(&level.GetWaypoints("nowhere"), &level.GetWaypoints("BASIC"));
    wvh::WVHWPBase* spot = level.FindQueueSpot("", true);
    ASSERT_NE(spot, nullptr);
    wvh::WVHActor a(&level), b(&level);
    spot->AddToQueue(&a);
    spot->AddToQueue(&a);
    spot->AddToQueue(&b);
    EXPECT_EQ(spot->GetQueueLength(), 2);
    EXPECT_TRUE(spot->IsFirstInQueue(&a));
    int32_t x = 0, y = 0;
    spot->GetQueuePosition(&b, x, y);
    EXPECT_EQ(x, 0);  // second place: two tiles to the side, four up
    EXPECT_EQ(y, 5);
    EXPECT_EQ(level.FindQueueSpot("", true), nullptr);  // full at MaxQueue 2
    spot->RemoveFromQueue(&a);
    EXPECT_TRUE(spot->IsFirstInQueue(&b));
}

}  // namespace
