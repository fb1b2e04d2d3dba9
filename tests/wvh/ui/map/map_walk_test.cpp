// The avatar's walk and the player's choice of a node: a neighbour is walked to in a second
// and then its popup opens, a farther node is jumped to, a locked node does nothing, empty
// space jumps and drags, a node chosen during a walk becomes the next target; the start or
// replay popup by the stored result; the sequence after a passed level; the sound queue; and
// walks whose nodes are missing.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/ui/scroll/touch_scroll.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/wait_until.h"
#include "tests/wvh/ui/map/map_fixture.h"
#include "wvh/data/progress_tables.h"
#include "wvh/ui/map/wvh_map_scroll.h"
#include "wvh/ui/map/wvh_map_waypoint.h"

namespace maptest {
namespace {

using wvh::WVHMap;

class MapWalkTest : public MapTest {
protected:
    // The avatar stands on the node.
    void StandOn(int32_t id) {
        Map().SetWalk(id, id);
        Run(0.05f);
    }
    void PressNode(int32_t id) {
        const math::Vec2 p = NodeScreen(id);
        Press(p.x, p.y);
    }
    int Shown() const { return m_map->Start()->shown + m_map->Replay()->shown; }
};

TEST_F(MapWalkTest, ANeighbourIsWalkedToInOneSecondThenItsPopupOpens) {
    StandOn(1);
    PressNode(2);
    EXPECT_EQ(Map().GetTargetNode(), 2);
    EXPECT_EQ(Map().GetClickedNode(), 2);
    EXPECT_EQ(Profile().m_LastVisitedLevel, "s2");
    Run(0.9f);
    EXPECT_EQ(Map().GetCurrentNode(), 1);
    EXPECT_EQ(Shown(), 0);
    // Halfway the avatar is between the two nodes.
    Map().Render(Map().GetScrollOffset(), Map().GetZoom());
    EXPECT_GT(Map().GetAvatarPos().x, 0.2f);
    EXPECT_LT(Map().GetAvatarPos().x, 0.4f);
    Run(0.2f);
    EXPECT_EQ(Map().GetCurrentNode(), 2);
    EXPECT_EQ(Map().Start()->shown, 1);
    ASSERT_NE(Map().Start()->stage, nullptr);
    EXPECT_EQ(Map().Start()->stage->NameText(), "s2");
    EXPECT_EQ(Map().GetClickedNode(), WVHMap::kNoNode);
}

TEST_F(MapWalkTest, AFartherNodeIsJumpedToAndOpensAtOnce) {
    StandOn(1);
    PressNode(3);
    EXPECT_EQ(Map().GetCurrentNode(), 3);
    EXPECT_EQ(Map().GetTargetNode(), 3);
    EXPECT_EQ(Map().Start()->shown, 1);
    EXPECT_EQ(Map().GetClickedNode(), WVHMap::kNoNode);
}

TEST_F(MapWalkTest, ALockedNodeDoesNothingAndStartsNoDrag) {
    StandOn(3);
    PressNode(4);
    EXPECT_EQ(Map().GetTargetNode(), 3);
    EXPECT_EQ(Map().GetClickedNode(), WVHMap::kNoNode);
    EXPECT_NE(Map().GetScroll()->GetState(), ui::TouchScroll::State::kPressed);
    Run(1.5f);
    EXPECT_EQ(Map().GetCurrentNode(), 3);
    EXPECT_EQ(Shown(), 0);
}

TEST_F(MapWalkTest, EmptySpaceJumpsToTheTargetAndStartsADrag) {
    // Standing: the press starts a drag.
    StandOn(1);
    Press(0.5f, 0.9f);
    EXPECT_EQ(Map().GetScroll()->GetState(), ui::TouchScroll::State::kPressed);
    Release(0.5f, 0.9f);
    Run(0.5f);

    // Walking: the avatar is put on its target at once.
    PressNode(2);
    Run(0.3f);
    Press(0.5f, 0.9f);
    EXPECT_EQ(Map().GetCurrentNode(), 2);
    EXPECT_EQ(Map().GetClickedNode(), WVHMap::kNoNode);
    Run(1.5f);
    EXPECT_EQ(Shown(), 0);
}

TEST_F(MapWalkTest, ANodeChosenDuringAWalkIsHeadedForAfterTheCurrentStep) {
    StandOn(2);
    PressNode(3);
    Run(0.5f);
    PressNode(1);
    EXPECT_EQ(Map().GetTargetNode(), 3);
    Run(0.6f);
    EXPECT_EQ(Map().GetCurrentNode(), 3);
    EXPECT_EQ(Map().GetTargetNode(), 1);
    EXPECT_EQ(Shown(), 0);
    Run(2.1f);
    EXPECT_EQ(Map().GetCurrentNode(), 1);
    EXPECT_EQ(Map().Start()->shown, 1);
    EXPECT_EQ(Map().Start()->stage->NameText(), "s1");
}

TEST_F(MapWalkTest, AStoredResultOpensTheReplayPopupElseTheStartPopup) {
    struct Case {
        int32_t high;
        int start;
        int replay;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{50, 0, 1}}) {
        m_map.reset();
        if (c.high > 0) Profile().SetLevelResults("s3", c.high, 1, 0, 1);
        StandOn(1);
        PressNode(3);
        EXPECT_EQ(Map().Start()->shown, c.start) << c.high;
        EXPECT_EQ(Map().Replay()->shown, c.replay) << c.high;
    }
}

TEST_F(MapWalkTest, StartingTheChosenStageNeedsItUnlocked) {
    StandOn(3);
    Profile().m_LastVisitedLevel = "s1";
    WVHMap::StartSelectedStage(&Map());
    EXPECT_EQ(Profile().m_LastVisitedLevel, "s3");
    Map().SetWalk(4, 4);
    Profile().m_LastVisitedLevel = "s1";
    WVHMap::StartSelectedStage(&Map());
    EXPECT_EQ(Profile().m_LastVisitedLevel, "s1");
}

TEST_F(MapWalkTest, AfterPassingTheNewestStageThePressesWaitForTheCompletionMark) {
    Map().MoveToCurrentStage(true);
    EXPECT_EQ(Map().GetCurrentNode(), 3);
    Map().SetCompletedNode(3);
    EXPECT_EQ(Map().GetCompletedNodeID(), 3);
    EXPECT_EQ(Map().GetUnlockNodeID(), 4);
    auto* completed = dynamic_cast<wvh::WVHMapWaypointLevel*>(Map().FindNode(3));
    auto* unlocked = dynamic_cast<wvh::WVHMapWaypointLevel*>(Map().FindNode(4));
    ASSERT_TRUE(completed && unlocked);
    EXPECT_TRUE(completed->IsAnimating());
    EXPECT_TRUE(unlocked->IsAnimating());
    EXPECT_TRUE(unlocked->IsUnlockAnimation());

    // The profile raises its highest stage after telling the map.
    Profile().m_HighestStageUnlocked = 4;
    float elapsed = 0.0f;
    while (Map().GetCompletedNodeID() != -1 && elapsed < 3.0f) {
        PressNode(2);
        EXPECT_EQ(Map().GetClickedNode(), WVHMap::kNoNode);
        Release(NodeScreen(2).x, NodeScreen(2).y);
        Map().Tick(0.05f);
        elapsed += 0.05f;
    }
    EXPECT_GE(elapsed, 1.2f);
    EXPECT_LT(elapsed, 1.5f);
    EXPECT_EQ(Shown(), 0);
    PressNode(2);
    EXPECT_EQ(Map().GetClickedNode(), 2);
}

TEST_F(MapWalkTest, SetCompletedNodeOfAnOlderStageUnlocksNothing) {
    Map().SetCompletedNode(1);
    EXPECT_EQ(Map().GetCompletedNodeID(), 1);
    EXPECT_EQ(Map().GetUnlockNodeID(), -1);
    // A stage without a node on this map leaves no mark behind.
    Map().SetCompletedNode(9);
    EXPECT_EQ(Map().GetCompletedNode(), nullptr);
    EXPECT_EQ(Map().GetCompletedNodeID(), -1);
}

TEST_F(MapWalkTest, TheProfileMovesTheMapWhenAProfileIsChosen) {
    Map().SetWalk(1, 2);
    Map().SetCurrentStage(3);
    EXPECT_EQ(Map().GetCurrentNode(), 3);
    EXPECT_EQ(Map().GetTargetNode(), 3);
    Map().MoveToCurrentStage(false);
    EXPECT_TRUE(Map().IsOpenPopupOnArrival());
    Map().ClearWalk();
    EXPECT_FALSE(Map().IsOpenPopupOnArrival());
}

TEST_F(MapWalkTest, QueuedSoundsPlayOneAfterTheOther) {
    WriteFile("map_level_unlock", testsupport::QuietWav(0.3f));
    WriteFile("map_avatar_stop", testsupport::QuietWav(0.3f));
    audio::Audio& device = audio::Audio::Instance();
    device.Init("", false);
    Map().Queue(WVHMap::kSoundLevelUnlock);
    Map().Queue(WVHMap::kSoundAvatarStop);
    Map().Tick(0.0f);
    const uint32_t first = Map().GetSoundChannel(WVHMap::kSoundLevelUnlock);
    if (first == 0) {
        device.Free();
        GTEST_SKIP() << "no audio output here";
    }
    EXPECT_EQ(Map().GetCurrentSound(), WVHMap::kSoundLevelUnlock);
    std::vector<int32_t> order{Map().GetCurrentSound()};
    // A frame at each look, until the queue has played out.
    const bool played = testsupport::WaitUntil(
        [&] {
            if (Map().GetCurrentSound() == 0 && Map().GetSoundQueue().empty()) return true;
            // Never two at once.
            EXPECT_FALSE(Map().GetSoundChannel(WVHMap::kSoundLevelUnlock) != 0 &&
                         Map().GetSoundChannel(WVHMap::kSoundAvatarStop) != 0);
            Map().Tick(0.0f);
            if (Map().GetCurrentSound() != 0 && Map().GetCurrentSound() != order.back())
                order.push_back(Map().GetCurrentSound());
            return false;
        },
        std::chrono::seconds(20), std::chrono::milliseconds(10));
    EXPECT_TRUE(played);
    EXPECT_EQ(order, (std::vector<int32_t>{WVHMap::kSoundLevelUnlock, WVHMap::kSoundAvatarStop}));
    device.Free();
}

// Walks whose ends have no node never read outside the node list.
TEST_F(MapWalkTest, WalksWithMissingNodesStayInsideTheList) {
    struct Case {
        const char* what;
        bool oneNode;
        int32_t current;
        int32_t target;
        int32_t currentAfter;
        int32_t targetAfter;
    };
    const std::vector<Case> cases = {
        {"one-node map, target without a node", true, 1, 2, 1, 1},
        {"target without a node", false, 2, 7, 2, 2},
        {"current without a node", false, 9, 3, 3, 3},
        {"negative target", false, 1, -1, 1, 1},
    };
    for (const Case& c : cases) {
        m_map.reset();
        WriteMap("map/demo.lua", c.oneNode ? Node(0.2f, 0.5f, 1)
                                           : Node(0.2f, 0.5f, 1) + Node(0.4f, 0.5f, 2) + Node(0.6f, 0.5f, 3));
        Map().SetWalk(c.current, c.target);
        Run(2.5f);
        Map().Render(Map().GetScrollOffset(), Map().GetZoom());
        EXPECT_EQ(Map().GetCurrentNode(), c.currentAfter) << c.what;
        EXPECT_EQ(Map().GetTargetNode(), c.targetAfter) << c.what;
    }
}

// With no node chosen (INT_MAX) and a region starting at -1, the distance must not overflow.
TEST_F(MapWalkTest, EnteringTheMapWithNoChosenNodePutsTheAvatarOnItsTarget) {
    for (int32_t current : {-1, -2, 1, INT_MIN + 1}) {
        Map().SetWalk(current, current);
        Map().MoveToCurrentStage(false);
        EXPECT_EQ(Map().GetCurrentNode(), 3) << current;
        EXPECT_EQ(Map().GetTargetNode(), 3) << current;
    }
}

}  // namespace
}  // namespace maptest
