// The sample particle cutscene, snow layer and particle-file entry of the demo game's data:
// each loads from its folder with the content it was written with, and runs. The sample
// character cutscene loads with the two characters of the data's character library and plays
// to its end on the character tests' recording renderer, drawing every picture it names.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/part2d/part2d.h"
#include "engine/core/log/logger.h"
#include "engine/cutscene/character/char_data.h"
#include "engine/cutscene/character/cutscene.h"
#include "engine/cutscene/character/cutscene_character.h"
#include "engine/cutscene/particles/particle_system.h"
#include "engine/cutscene/particles/vfx_p2d.h"
#include "engine/cutscene/particles/vfx_snow_layer.h"
#include "platform/image/image_codec.h"
#include "tests/engine/cutscene/character/char_test_support.h"
#include "tests/support/demo_data_folder.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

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

// The character tests' 800 x 600 recording renderer, working in the demo game's data folder,
// which knows the size of every picture of character/ as read from its file.
class CharacterSampleTest : public chartest::CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        ASSERT_EQ(chdir(WV_DEMO_DATA_DIR), 0);
        for (const auto& file : std::filesystem::directory_iterator("character")) {
            if (file.path().extension() != ".png") continue;
            const std::string bytes = testsupport::TempDir::Read(file.path().string());
            img::ImageInfo info;
            ASSERT_EQ(img::ReadImageInfo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info),
                      img::Status::Ok)
                << file.path();
            const std::string name = "character/" + file.path().filename().string();
            Gfx().AddPicture(name, info.width, info.height);
            m_pictures.insert(name);
        }
    }

    std::set<std::string> m_pictures;
};

// The baker greets the visitor, who walks in, answers and walks out again: the events come in
// the order of the story and the scene ends with the baker alone behind the counter. Nobody
// talks, so the mouths keep their first frame and every other picture shows at some point.
TEST_F(CharacterSampleTest, TheShopGreetingPlaysItsTwoCharactersToTheEnd) {
    testsupport::LogCapture log;
    cutscene::Cutscene scene;
    ASSERT_TRUE(scene.Load("cutscenes/shop_greeting.lua"));
    ASSERT_EQ(scene.GetTrackCount(), 2u);
    EXPECT_EQ(cutscene::CutsceneCharacterData::Instance().Count(), 2u);
    for (size_t i = 0; i < scene.GetTrackCount(); ++i) {
        cutscene::CutsceneTrack& track = *scene.GetTrack(i);
        ASSERT_EQ(track.GetElement()->GetKind(), cutscene::CutsceneElement::kCharacter) << track.GetName();
        track.GetElement()->SetCharacter(track.GetName());
        const auto* character = static_cast<cutscene::CutsceneCharacter*>(track.GetElement())->GetCharacter();
        ASSERT_NE(character, nullptr) << track.GetName();
        EXPECT_TRUE(character->HasNonEmptySet("Idle")) << track.GetName();
    }

    std::vector<std::string> events;
    std::set<std::string> drawn;
    for (int tick = 0; tick < 15 * 30 && !scene.IsFinished(); ++tick) {
        scene.Tick(1.0f / 30.0f);
        for (const char* event : {"arrived", "greeted", "answered", "left", "closed"}) {
            if (scene.HasEvent(event) && std::find(events.begin(), events.end(), event) == events.end())
                events.push_back(event);
        }
        Gfx().ClearRecord();
        scene.Render({0.0f, 0.0f}, 1.0f);
        for (const auto& draw : Gfx().Draws()) {
            if (draw.texture0) drawn.insert(draw.texture0->GetName());
        }
    }
    EXPECT_TRUE(scene.IsFinished());
    EXPECT_EQ(events, (std::vector<std::string>{"arrived", "greeted", "answered", "left", "closed"}));
    EXPECT_TRUE(scene.FindTrack("visitor")->IsRemoved());
    const cutscene::CutsceneElement& baker = *scene.FindTrack("baker")->GetElement();
    EXPECT_NEAR(baker.GetPos().x, 520.0f / 800.0f, 1e-6f);
    EXPECT_NEAR(baker.GetPos().y, 396.0f / 600.0f, 1e-6f);

    std::set<std::string> expected = m_pictures;
    for (const char* open : {"character/mouth2.png", "character/mouth3.png", "character/mouth4.png"}) {
        ASSERT_EQ(expected.erase(open), 1u) << open;
    }
    EXPECT_EQ(drawn, expected);
    for (const auto& entry : log.Entries()) {
        EXPECT_GT(entry.level, util::MSG_ERROR) << entry.text;
    }
}

}  // namespace cutscene_samples_test
