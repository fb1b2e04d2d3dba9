// The demo's shop cat on the offscreen device over the stand-in level (64 x 64 pixel screen):
// its figure stands on its tile, a click runs its "_onclick" routine, whose sparkles show
// around the cat and whose meow is asked of the audio manager, and its "_start" routine
// walks it to the next tile and back, again and again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/anim/vfx/system/vfx_system.h"
#include "engine/anim/vfx/system/vfx_system_data.h"
#include "engine/audio/audio.h"
#include "engine/audio/manager/audio_manager.h"
#include "engine/core/math/random.h"
#include "engine/core/time/clock.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/audio/listed_audio_data.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/wvh/demo_actor_data.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_util.h"

namespace cat_gl_test {

constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);
// The layout: 6 x 6 tiles of 8 x 8 pixels from (8, 0).
constexpr float kOriginX = 8 * kPixel;
constexpr float kTile = 8 * kPixel;

// The sparkles start white and turn gold, added to what lies under them: a green channel
// above the orange fur's (0x8C) marks a sparkle, on the fur or on the floor.
bool Sparkle(uint32_t argb) { return ((argb >> 8) & 0xFFu) > 170u; }
// The fur as tools/artgen paints it (0.93, 0.55, 0.18), or its darker rim.
bool Fur(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFFu, g = (argb >> 8) & 0xFFu, b = argb & 0xFFu;
    return r > 100u && r > g + 40u && g > b + 30u;
}

class CatGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        const std::string demo = WV_DEMO_DATA_DIR;
        ASSERT_TRUE(testsupport::CopyDemoActorData(demo, Folder().Path()));
        for (const char* file :
             {"infos/logicscript.lua", "infos/specialfx.lua", "effects/sparkle_burst.p2d", "effects/dot.png",
              "effects/spark.png", "sounds/soundbank.lua", "sounds/cat_meow.ogg", "sounds/button_over.ogg"}) {
            ASSERT_TRUE(testsupport::CopyDemoFile(demo, Folder().Path(), file)) << file;
        }
        // The demo's cat drawn at a quarter of its size: a figure about 16 pixels tall.
        WriteFile("infos/actors.lua",
                  "Actors = { { Name = 'Cat', BoneRig = 'Cat', Logic = 'scripted_actor[cat]', Scale = 0.25 } }\n");
        ASSERT_TRUE(testsupport::LoadDemoActors());
        wvh::WVHLogicScriptData::Instance().Load();
        vfx::VFXSystemData::Instance().Load();
        vfx::VFXSystem::Instance().Clear();
        Renderer().ReloadShaders();
        const std::string layout = WriteFile("layout.lua",
                                             "Layout = { OriginX = 0.125, OriginY = 0, TileWidth = 0.125, "
                                             "TileHeight = 0.125, Tiles = '111111|111111|111111|111111|"
                                             "111111|111111' }");
        ASSERT_TRUE(m_Level.LoadLayout(layout));

        audio::Audio::Instance().Init("sounds/soundbank.lua", false);
        audio::AudioManager::Instance().SetFocusQuery([] { return true; });
        ASSERT_TRUE(audio::AudioManager::Instance().Load(
            new testsupport::ListedAudioData({.sounds = {"cat_meow", "button_over"}, .extension = ".ogg"}), true,
            false));
    }
    void TearDown() override {
        util::Clock::Instance().SetTimeSource({});
        m_cat.reset();
        m_Level.GetObjects().Clear();
        vfx::VFXSystem::Instance().Clear();
        audio::AudioManager::Instance().Unload();
        audio::AudioManager::Instance().SetFocusQuery(nullptr);
        audio::Audio::Instance().Free();
        ui::SpriteSet::GetInstance().Clear();
        wvh::WVHUtil::ReleaseOutlineShader();
        Renderer().ReleaseShaders();
        bones::VAnimCache::Instance().Clear();
        ImagesGlTest::TearDown();
    }

    wvh::WVHActor& Cat(int tileX, int tileY) {
        m_cat = std::make_unique<wvh::WVHActor>(&m_Level);
        m_cat->SetTypeName("ACTOR");
        m_cat->SetTilePosition(tileX, tileY);
        EXPECT_TRUE(m_cat->Init("Cat"));
        return *m_cat;
    }

    std::vector<uint32_t> Frame() {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        m_cat->Render({0.0f, 0.0f}, 1.0f);
        Renderer().EndScene();
        return ReadBack();
    }

    static int FeetX(int tileX) { return static_cast<int>(std::lround((kOriginX + (tileX + 0.5f) * kTile) / kPixel)); }
    static int FeetY(int tileY) { return static_cast<int>(std::lround((tileY + 1.0f) * kTile / kPixel)); }

    testsupport::StandInLevel m_Level;
    std::unique_ptr<wvh::WVHActor> m_cat;
};

TEST_F(CatGlTest, AClickOnTheCatShowsItsSparklesAroundIt) {
    wvh::WVHActor& cat = Cat(2, 3);
    ASSERT_EQ(cat.GetLogics().size(), 1u);

    // Before the click: the cat's fur on its tile and no sparkle anywhere.
    const std::vector<uint32_t> before = Frame();
    int fur = 0;
    for (int y = FeetY(3) - 16; y < FeetY(3); ++y) {
        for (int x = FeetX(2) - 10; x <= FeetX(2) + 10; ++x) fur += Fur(PixelAt(before, x, y)) ? 1 : 0;
    }
    EXPECT_GT(fur, 20);
    for (uint32_t pixel : before) ASSERT_FALSE(Sparkle(pixel)) << std::hex << pixel;

    // The click queues "_onclick"; the next frame plays its effect and its sound.
    math::Random::Instance().Seed(5u);
    cat.OnClick(cat.GetPosition());
    cat.Tick(1.0f / 30.0f);
    EXPECT_EQ(cat.GetEffectCount(), 1u);
    EXPECT_TRUE(audio::AudioManager::Instance().HasSound("cat_meow"));
    for (int frame = 0; frame < 6; ++frame) vfx::VFXSystem::Instance().Update(1.0f / 30.0f);
    // The click also lets the cat glow for a moment; the outline is not what is looked for.
    cat.Glow(0, 0.0f);

    const std::vector<uint32_t> after = Frame();
    int near = 0;
    int far = 0;
    const int x0 = static_cast<int>(std::lround(cat.GetPosition().x / kPixel));
    const int y0 = static_cast<int>(std::lround(cat.GetPosition().y / kPixel));
    for (int y = 0; y < static_cast<int>(dx9test::kSize); ++y) {
        for (int x = 0; x < static_cast<int>(dx9test::kSize); ++x) {
            if (!Sparkle(PixelAt(after, x, y))) continue;
            if (std::abs(x - x0) <= 20 && std::abs(y - y0) <= 20) {
                ++near;
            } else {
                ++far;
            }
        }
    }
    EXPECT_GT(near, 3);
    EXPECT_EQ(far, 0);
}

// The routine walks, grooms and dozes and walks home; each time it has ended the logic starts it again, so
// the cat keeps coming back to the tile on its right, where it is drawn.
TEST_F(CatGlTest, TheCatWandersToTheNextTileAndBackAgainAndAgain) {
    double now = 50.0;
    util::Clock::Instance().SetTimeSource([&now] { return now; });
    math::Random::Instance().Seed(3u);
    wvh::WVHActor& cat = Cat(2, 3);
    constexpr float kFrame = 1.0f / 30.0f;
    const auto step = [&] {
        now += kFrame;
        cat.Tick(kFrame);
    };
    step();
    ASSERT_NE(cat.GetCurrentAction(), nullptr);
    std::vector<std::string> routine{cat.GetCurrentAction()->GetKeyword().name};
    for (const auto& action : cat.GetActionQueue()) routine.push_back(action->GetKeyword().name);
    EXPECT_EQ(routine,
              (std::vector<std::string>{"go_rel_pos", "loop_anim", "wait_random", "go_rel_pos", "wait_random"}));

    int visits = 0;
    int homecomings = 0;
    bool away = false;
    std::vector<uint32_t> there;
    for (int frame = 0; frame < 3000 && homecomings < 2; ++frame) {
        step();
        const bool right = cat.GetTileX() == 3 && cat.GetTileY() == 3;
        if (right && !away) ++visits;
        // Drawn once it stands there, grooming or dozing.
        wvh::WVHAction* current = cat.GetCurrentAction();
        if (right && there.empty() && current && !current->IsWalk()) there = Frame();
        if (!right && away && cat.GetTileX() == 2) ++homecomings;
        away = right;
    }
    EXPECT_GE(visits, 2);
    EXPECT_EQ(homecomings, 2);
    ASSERT_FALSE(there.empty());
    int fur = 0;
    for (int y = FeetY(3) - 16; y < FeetY(3); ++y) {
        for (int x = FeetX(3) - 10; x <= FeetX(3) + 10; ++x) fur += Fur(PixelAt(there, x, y)) ? 1 : 0;
    }
    EXPECT_GT(fur, 20);
}

}  // namespace cat_gl_test
