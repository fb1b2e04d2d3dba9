// The sound and effect actions through the process's audio manager and effect system: which
// object an effect lands on (the owner, the leader of the group using the issuing prop, the
// prop) and where, and which objects lose it when it is stopped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_instance.h"
#include "engine/anim/vfx/system/sfx_type.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "tests/support/audio/listed_audio_data.h"
#include "tests/support/audio/quiet_wav.h"
#include "tests/support/wvh/stand_in_controller.h"
#include "tests/wvh/objects/actor/actor_fixture.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actions/wvh_sound_fx_actions.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace {

// Every prop is used by the one group the test fills.
class GroupController : public testsupport::StandInController {
public:
    testsupport::StandInCustomerGroup group;
    wvh::WVHCustomerGroupBase* FindGroupUsingProp(const wvh::WVHProp* prop) const override {
        return prop ? const_cast<testsupport::StandInCustomerGroup*>(&group) : nullptr;
    }
};

class SoundEffectActionTest : public actortest::ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        WriteFile("sounds/meow.wav", testsupport::QuietWav(0.5f));
        WriteFile("sounds/purr.wav", testsupport::QuietWav(0.5f));
        WriteFile("sounds/soundbank.lua", R"(SoundBank = {
            { Name = "meow", Filename = "sounds/meow.wav" },
            { Name = "purr", Filename = "sounds/purr.wav" },
        })");
        audio::Audio::Instance().Init("sounds/soundbank.lua", false);
        audio::AudioManager::Instance().SetFocusQuery([] { return true; });
        ASSERT_TRUE(audio::AudioManager::Instance().Load(
            new testsupport::ListedAudioData({.sounds = {"meow"}, .loops = {"purr"}}), true, false));

        // "spark" leaves a pooled sprite where it was played; "glow" is a still particle that
        // lives far longer than a test, so it plays until it is stopped.
        WriteFile("effects/long.p2d", R"(System = { SrcWidth = 64, SrcHeight = 64 }
            Part2D = { { Image = "part.png", MaxC = 4, Lifespan = { 500, 500 },
                SizeFromMin = { 0.1, 0.1 }, SizeFromMax = { 0.1, 0.1 }, SizeToMin = { 0.1, 0.1 },
                SizeToMax = { 0.1, 0.1 }, MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 }, Color = { { 1, 1, 1, 1 } } } })");
        WriteFile(vfx::VFXSystemData::kFileName,
                  "SpecialFX = {\n"
                  "  { Name = 'spark', Type = 'SPRITE', File = 'part.png' },\n"
                  "  { Name = 'glow', Type = 'P2D', File = 'effects/long.p2d', P2DCount = 1 },\n"
                  "}\n");
        vfx::VFXSystemData::Instance().Load();
        vfx::VFXSystem::Instance().Clear();
        vfx::VFXSystem::Instance().GetSpritePool().ReleaseAll();

        WriteFile("infos/props.lua", "Props = { { Name = 'bowl', States = 'full' } }\n");
        WriteFile("infos/propstates.lua", "PropStates = { { Name = 'full' } }\n");
        wvh::WVHPropData::Instance().Load();
        wvh::WVHPropStateData::Instance().Load();
        level.SetController(&controller);

        owner = Make("Ann", 1, 1);
        leader = Make("Bob", 3, 3);
        ASSERT_NE(owner, nullptr);
        ASSERT_NE(leader, nullptr);
        controller.group.AddMember(leader.get());
        prop = std::make_unique<wvh::WVHProp>(&level);
        prop->SetTypeName("PROP");
        prop->SetTilePosition(4, 1);
        ASSERT_TRUE(prop->Init("bowl"));
    }

    void TearDown() override {
        vfx::VFXSystem::Instance().Clear();
        vfx::VFXSystem::Instance().GetSpritePool().ReleaseAll();
        audio::AudioManager::Instance().Unload();
        audio::AudioManager::Instance().SetFocusQuery(nullptr);
        audio::Audio::Instance().Free();
        ActorTest::TearDown();
    }

    // Runs the action of the owner at once; false when it was not made.
    bool Run(const std::string& keyword, const std::string& params, wvh::WVHProp* issuer) {
        std::unique_ptr<wvh::WVHAction> action = wvh::WVHAction::CreateFromName(keyword, owner.get(), params, issuer);
        if (!action) return false;
        EXPECT_TRUE(action->OnStart()) << keyword;
        EXPECT_TRUE(action->IsDone()) << keyword;
        return true;
    }

    // Where the pooled sprites of the effects played so far stand, oldest first.
    static std::vector<math::Vec2> SparkPoints() {
        std::vector<math::Vec2> points;
        const vfx::SpritePool& pool = vfx::VFXSystem::Instance().GetSpritePool();
        for (size_t i = 0; i < pool.GetInUseCount(); ++i) points.push_back(pool.GetInUse(i)->position);
        return points;
    }

    // The actor's effects still playing: the finished ones are dropped first.
    static size_t LiveEffects(wvh::WVHActor& actor) {
        actor.StopEffect("(none)");
        return actor.GetEffectCount();
    }

    size_t LivePropEffects() const {
        size_t live = 0;
        for (vfx::SFXType* effect : prop->GetEffects()) live += effect->IsDone() ? 0 : 1;
        return live;
    }

    // One effect action of a table: the keyword and parameters, whether the prop issues it,
    // and how many effects are live afterwards on the owner, the leader and the prop.
    struct EffectCase {
        const char* keyword;
        const char* params;
        bool withProp;
        size_t ownerLive, leaderLive, propLive;
    };

    void StopAllEffects() {
        owner->StopAllEffects();
        leader->StopAllEffects();
        prop->StopAllEffects();
    }

    void ExpectLiveAfter(const EffectCase& c) {
        const std::string label = std::string(c.keyword) + "[" + c.params + "]" + (c.withProp ? " with prop" : "");
        ASSERT_TRUE(Run(c.keyword, c.params, c.withProp ? prop.get() : nullptr)) << label;
        EXPECT_EQ(LiveEffects(*owner), c.ownerLive) << label;
        EXPECT_EQ(LiveEffects(*leader), c.leaderLive) << label;
        EXPECT_EQ(LivePropEffects(), c.propLive) << label;
    }

    GroupController controller;
    std::unique_ptr<wvh::WVHActor> owner;
    std::unique_ptr<wvh::WVHActor> leader;
    std::unique_ptr<wvh::WVHProp> prop;
};

TEST_F(SoundEffectActionTest, SoundsPlayOnceOrLoopByWants) {
    audio::AudioManager& audio = audio::AudioManager::Instance();
    ASSERT_TRUE(Run("play_sound", "", nullptr));
    EXPECT_FALSE(audio.HasSound("meow"));
    ASSERT_TRUE(Run("play_sound", "meow", nullptr));
    EXPECT_TRUE(audio.HasSound("meow"));

    ASSERT_TRUE(Run("loop_sound", "purr", nullptr));
    ASSERT_TRUE(Run("loop_sound", "purr", nullptr));
    EXPECT_EQ(audio.GetLoopWanted("purr"), 2);
    ASSERT_TRUE(Run("stop_sound", "purr", nullptr));
    EXPECT_EQ(audio.GetLoopWanted("purr"), 1);
    ASSERT_TRUE(Run("stop_sound", "", nullptr));
    ASSERT_TRUE(Run("loop_sound", "", nullptr));
    EXPECT_EQ(audio.GetLoopWanted("purr"), 1);
}

TEST_F(SoundEffectActionTest, EffectsLandOnTheOwnerTheLeaderOrTheProp) {
    const std::vector<EffectCase> cases = {
        {"play_fx", "glow", true, 1, 0, 0},
        {"play_fx", "glow, 1", true, 0, 1, 0},
        {"play_fx", "glow, 1", false, 0, 0, 0},       // no prop, no group leader
        {"play_fx", "glow, 1, tail", true, 0, 0, 0},  // the leader's figure has no tail
        {"play_fx", "glow, 1, head", true, 0, 1, 0},
        {"play_prop_fx", "glow", true, 0, 0, 1},
        {"play_prop_fx", "glow, 1", true, 0, 0, 1},
        {"play_prop_fx", "glow", false, 1, 0, 0},  // no prop: as play_fx
        {"play_fx", "", true, 0, 0, 0},
        {"play_fx", "nothing_of_that_name", true, 0, 0, 0},
    };
    for (const EffectCase& c : cases) {
        StopAllEffects();
        ExpectLiveAfter(c);
    }
}

TEST_F(SoundEffectActionTest, EffectsStandAtTheOwnerTheRigObjectOrTheOwnerNextToTheProp) {
    ASSERT_TRUE(Run("play_fx", "spark", prop.get()));
    ASSERT_TRUE(Run("play_fx", "spark, 1", prop.get()));
    level.SetZoom(2.0f);
    level.SetView({0.5f, 0.25f}, 1.0f);
    leader->Render({0.0f, 0.0f}, 1.0f);  // the figure's objects get their drawn boxes
    const bones::VAnimInstance::ObjectData* head = leader->GetFigure().FindObject(names::HashedName("head").hash);
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(head->IsDrawn());
    ASSERT_TRUE(Run("play_fx", "spark, 1, head", prop.get()));
    const std::vector<math::Vec2> points = SparkPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[0].x, owner->GetPosition().x);
    EXPECT_FLOAT_EQ(points[0].y, owner->GetPosition().y);
    EXPECT_FLOAT_EQ(points[1].x, leader->GetPosition().x);
    EXPECT_FLOAT_EQ(points[1].y, leader->GetPosition().y);
    const math::Vec2 centre = (head->GetRenderedMin() + head->GetRenderedMax()) * 0.5f;
    EXPECT_FLOAT_EQ(points[2].x, centre.x / 2.0f + 0.5f);
    EXPECT_FLOAT_EQ(points[2].y, centre.y / 2.0f + 0.25f);

    // On the prop with "1": at the owner's position.
    ASSERT_TRUE(Run("play_prop_fx", "glow, 1", prop.get()));
    ASSERT_EQ(prop->GetEffects().size(), 1u);
    const vfx::SFXType* onProp = prop->GetEffects()[0];
    EXPECT_FLOAT_EQ(onProp->GetPosition().x * onProp->GetScale(), owner->GetPosition().x);
    EXPECT_FLOAT_EQ(onProp->GetPosition().y * onProp->GetScale(), owner->GetPosition().y);
}

TEST_F(SoundEffectActionTest, StoppingReachesTheOwnerAlwaysAndTheLeaderOrPropWhenAsked) {
    const std::vector<EffectCase> cases = {
        {"stop_fx", "glow", true, 0, 1, 1},           // the owner only
        {"stop_fx", "glow, 1", true, 0, 0, 1},        // and the leader
        {"stop_fx", "glow, 1", false, 0, 1, 1},       // without a prop there is no leader
        {"stop_prop_fx", "glow", true, 0, 1, 0},      // the prop and the owner
        {"stop_prop_fx", "glow, 1", false, 0, 1, 1},  // no prop: as stop_fx, and no leader
        {"stop_fx", "spark", true, 1, 1, 1},          // another name
        {"stop_fx", "", true, 1, 1, 1},               // no name
    };
    for (const EffectCase& c : cases) {
        StopAllEffects();
        owner->AttachEffect("glow", {0.0f, 0.0f});
        leader->AttachEffect("glow", {0.0f, 0.0f});
        prop->PlayEffect("glow", {0.0f, 0.0f});
        ExpectLiveAfter(c);
    }
}

TEST_F(SoundEffectActionTest, TheEffectActionsDescribeTheirParameters) {
    struct Case {
        const char* keyword;
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases = {
        {"play_sound", {"SFX to play"}},
        {"loop_sound", {}},
        {"stop_sound", {}},
        {"play_fx", {"VFX to play", "Play at actor?"}},
        {"play_prop_fx", {"VFX to play", "Play at actor?"}},
        {"stop_fx", {"VFX to stop"}},
        {"stop_prop_fx", {"VFX to stop"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<wvh::WVHAction> action = wvh::WVHAction::CreateFromName(c.keyword, owner.get(), "", nullptr);
        ASSERT_NE(action, nullptr) << c.keyword;
        action->DescribeParams();
        std::vector<std::string> labels;
        for (const wvh::WVHActionParam& param : action->GetParams()) labels.push_back(param.label);
        EXPECT_EQ(labels, c.labels) << c.keyword;
    }
    std::unique_ptr<wvh::WVHAction> fx = wvh::WVHAction::CreateFromName("PLAY_PROP_FX", owner.get(), "", nullptr);
    auto* vfxAction = dynamic_cast<wvh::WVHActionVFX*>(fx.get());
    ASSERT_NE(vfxAction, nullptr);
    EXPECT_TRUE(vfxAction->IsOnProp());
    fx->DescribeParams();
    EXPECT_EQ(fx->GetParams()[1].type, "bool");
    EXPECT_EQ(fx->GetParams()[1].optional, 1);
}

}  // namespace
