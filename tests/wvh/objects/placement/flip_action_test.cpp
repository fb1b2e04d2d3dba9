// "force_flip_animation" on an actor with a figure: the next animation is drawn mirrored,
// and so again after a second flip.

#include <gtest/gtest.h>

#include "tests/wvh/objects/actor/actor_fixture.h"

namespace actortest {
namespace {

TEST_F(ActorTest, ForcedFlipMirrorsTheNextAnimationEachTime) {
    auto actor = Make("Ann");
    ASSERT_NE(actor, nullptr);
    ASSERT_TRUE(actor->PlayAnimation("frontface_idle1", true, true));
    EXPECT_FALSE(actor->GetFigure().IsXFacing());

    actor->AddActions("force_flip_animation", nullptr, "test");
    actor->Tick(0.0f);
    ASSERT_TRUE(actor->PlayAnimation("rightface_wave", false, false));
    EXPECT_TRUE(actor->GetFigure().IsXFacing());

    // A second flip starts afresh from the animation now playing.
    actor->AddActions("force_flip_animation", nullptr, "test");
    actor->Tick(0.0f);
    ASSERT_TRUE(actor->PlayAnimation("frontface_walk", true, false));
    EXPECT_TRUE(actor->GetFigure().IsXFacing());
}

}  // namespace
}  // namespace actortest
