// The sample particle cutscene, snow layer and particle-file entry of the demo game's data:
// each loads from its folder with the content it was written with, and runs.

#include <gtest/gtest.h>

#include "engine/anim/part2d/part2d.h"
#include "engine/cutscene/particles/particle_system.h"
#include "engine/cutscene/particles/vfx_p2d.h"
#include "engine/cutscene/particles/vfx_snow_layer.h"
#include "tests/support/demo_data_folder.h"

namespace cutscene_samples_test {

class CutsceneSamplesTest : public demotest::DemoDataFolderTest {};

TEST_F(CutsceneSamplesTest, TheSparkleShowerHasItsTwoGroupsAndEmitsWhenReleased) {
    cutscene::ParticleSystem entry;
    ASSERT_TRUE(entry.Load("cutscenes/sparkle_shower.lua"));
    ASSERT_EQ(entry.GetGroupCount(), 2);
    EXPECT_TRUE(entry.IsLooping());
    EXPECT_EQ(entry.GetGroup(0)->GetName(), "sparks");
    EXPECT_EQ(entry.GetGroup(0)->GetTextureName(), "effects/spark.png");
    EXPECT_EQ(entry.GetGroup(1)->GetSource()->GetType(), "burst_sphere");
    entry.SetPaused(false);
    for (int i = 0; i < 60; ++i) entry.Tick(1.0f / 30.0f, false);
    EXPECT_GT(entry.GetGroup(0)->GetCurrentFrame(), 55);
    EXPECT_GT(entry.GetGroup(0)->GetLiveCount(), 0);
    EXPECT_GT(entry.GetGroup(1)->GetLiveCount(), 0);
}

TEST_F(CutsceneSamplesTest, TheSnowfallHasThreeLayersOfFlakes) {
    cutscene::VFXSnowLayer entry;
    ASSERT_TRUE(entry.Load("cutscenes/snowfall.lua"));
    ASSERT_EQ(entry.GetSnow()->GetLayerCount(), 3);
    EXPECT_EQ(entry.GetSnow()->GetLayer(2)->GetTextureName(), "vfx/snow_crystal.png");
    EXPECT_FLOAT_EQ(entry.GetSnow()->GetSpeed(), 0.6f);
}

TEST_F(CutsceneSamplesTest, TheEmbersEmitterFeedsItsParticleFile) {
    cutscene::VFXP2D entry;
    ASSERT_TRUE(entry.Load("cutscenes/embers_emitter.lua"));
    ASSERT_EQ(entry.GetSystem()->GetGroupCount(), 1);
    EXPECT_EQ(entry.GetEmitter()->m_type, cutscene::VFXP2D::kTypeContinuous);
    EXPECT_FLOAT_EQ(entry.GetEmitter()->m_interval, 0.05f);
    for (int i = 0; i < 30; ++i) entry.Tick(1.0f / 30.0f, false);
    EXPECT_GT(entry.GetSystem()->GetLiveCount(), 0);
}

}  // namespace cutscene_samples_test
