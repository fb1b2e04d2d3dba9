// Effects attached to an actor through the process's effect system, stopped by name or all
// together.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/vfx/system/sfx_type.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "tests/wvh/objects/actor/actor_fixture.h"

namespace {

using actortest::ActorTest;

class ActorEffectTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        WriteFile(vfx::VFXSystemData::kFileName,
                  "SpecialFX = {\n"
                  "  { Name = 'sparkle', Type = 'SPRITE', File = 'part.png', Layer = 'CUSTOM_BELOW' },\n"
                  "  { Name = 'stars', Type = 'SPRITE', File = 'part.png' },\n"
                  "}\n");
        vfx::VFXSystemData::Instance().Load();
    }
    void TearDown() override {
        vfx::VFXSystem::Instance().Clear();
        ActorTest::TearDown();
    }
};

TEST_F(ActorEffectTest, TheActorKeepsItsEffectsUntilTheyFinishOrStop) {
    auto actor = Make("Ann");
    ASSERT_NE(actor, nullptr);
    ASSERT_TRUE(actor->PlayAnimation("leftface_wave", true, true));

    // A sprite effect hands its sprite to the system's pool and is finished at once.
    actor->AttachEffect("sparkle", {0.0f, 0.0f});
    actor->AttachEffect("stars", {0.3f, 0.4f});
    actor->AttachEffect("unknown", {0.0f, 0.0f});
    ASSERT_EQ(actor->GetEffectCount(), 2u);
    actor->StopAllEffects();
    EXPECT_EQ(actor->GetEffectCount(), 0u);

    actor->AttachEffect("stars", {0.0f, 0.0f});
    ASSERT_EQ(actor->GetEffectCount(), 1u);
    actor->StopEffect("sparkle");  // drops the finished ones
    EXPECT_EQ(actor->GetEffectCount(), 0u);
}

}  // namespace
