#pragma once
// What the actor tests share: a working folder with an Actors and a BoneRigs table, the
// figures of the rig "girl" written as sources and loaded into the cache, and a 5 x 5
// stand-in level.
//
// The rig "girl" groups the nodes head, arm (skin), hair (hair), body (top) and leg (legs).
// Every figure draws a 20-pixel square "head", "back_head", "hair" and "leg"; the actor
// records are "Ann" (a customer with posts and node offsets), "Bob" (no posts, no rig
// offsets) and "Lost" (a rig that does not exist).

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/anim/bones/vanim_test_support.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace actortest {

class ActorTest : public vanimtest::FigureTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An initialised actor of that record (null when Init refused it), at tile (x, y).
    std::unique_ptr<wvh::WVHActor> Make(const std::string& record, int x = 2, int y = 2);

    // The figure names written for rig "girl" (without the "girl_" prefix).
    static const std::vector<std::string>& FigureNames();

    testsupport::StandInLevel level;
};

}  // namespace actortest
