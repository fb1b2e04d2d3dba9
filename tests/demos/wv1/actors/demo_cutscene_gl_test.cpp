// The demo's opening cutscene on the offscreen device over the stand-in level (64 x 64 pixel
// screen, 6 x 6 tiles of 8 pixels from (8, 0)): the chef and the guest walk to the tiles of
// their lines, the morning tint warms the floor, the closing section's fade darkens and
// lightens the picture and takes the tint off, and a click on the story panel's Skip button
// ends the cutscene. The demo's lines name tiles of the demo shop's floor: the copy here
// moves them onto the stand-in's six by six tiles.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/gameflow/popup/ui_popup_manager.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/ui/left_click.h"
#include "tests/support/wvh/demo_actor_data.h"
#include "tests/support/wvh/stand_in_level.h"
#include "tests/wvh/objects/cutscene/cutscene_fixture.h"
#include "wvh/data/cutscene_tables.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/cutscene/wvh_cutscene.h"
#include "wvh/objects/cutscene/wvh_cutscene_manager.h"
#include "wvh/objects/actor/wvh_actor.h"

namespace cutscene_gl_test {

constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);
constexpr float kOriginX = 8 * kPixel;
constexpr float kTile = 8 * kPixel;
constexpr uint32_t kFloor = 0xFF808080u;
// The chef's dress, as tools/artgen paints the heroine (0.85, 0.22, 0.30).
constexpr uint32_t kDress = 0xFFD9384Cu;
constexpr float kFrame = 1.0f / 30.0f;

class CutsceneGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        const std::string demo = WV_DEMO_DATA_DIR;
        ASSERT_TRUE(testsupport::CopyDemoActorData(demo, Folder().Path()));
        for (const char* file :
             {"infos/cutscenes.lua", "infos/cutscene_triggers.lua", "ui/story.ui", "ui_img/popup/button.png",
              "ui_img/popup/button_over.png", "ui_img/popup/button_down.png"}) {
            ASSERT_TRUE(testsupport::CopyDemoFile(demo, Folder().Path(), file)) << file;
        }
        MoveLinesOntoTheStandIn();
        if (HasFatalFailure()) return;
        // The demo's actors drawn at a quarter of their size: figures about 30 pixels tall.
        WriteFile("infos/actors.lua",
                  "Actors = { { Name = 'Chef', BoneRig = 'Heroine', Scale = 0.25 },\n"
                  "  { Name = 'Guest', BoneRig = 'Customer', Scale = 0.25 } }\n");
        ASSERT_TRUE(testsupport::LoadDemoActors());
        wvh::WVHCutsceneData::Instance().Load();
        Renderer().ReloadShaders();
        const std::string layout = WriteFile("layout.lua",
                                             "Layout = { OriginX = 0.125, OriginY = 0, TileWidth = 0.125, "
                                             "TileHeight = 0.125, Tiles = '111111|111111|111111|111111|"
                                             "111111|111111' }");
        ASSERT_TRUE(m_Level.LoadLayout(layout));
        m_Level.SetStageName("demo_01");
        m_Stage.Begin(m_Level);
    }
    void TearDown() override {
        m_Stage.End(m_Level);
        m_Level.GetObjects().Clear();
        ui::SpriteSet::GetInstance().Clear();
        Renderer().ReleaseShaders();
        bones::VAnimCache::Instance().Clear();
        ImagesGlTest::TearDown();
    }

    // The demo's tiles of the shop floor become tiles of the stand-in: the chef's place behind
    // the counter (10, 9) its (4, 2), the spot inside the door (20, 22) its corner (0, 0), where
    // the chef is made too, and the two tiles of the greeting its (3, 2) and (2, 4).
    void MoveLinesOntoTheStandIn() {
        std::ifstream in(Folder().Path() + "/infos/cutscenes.lua");
        std::stringstream text;
        text << in.rdbuf();
        std::string lines = text.str();
        const std::pair<const char*, const char*> moves[] = {{"spawn_pos[20,22]", "spawn_pos[0,0]"},
                                                             {"go_pos[13,10]", "go_pos[3,2]"},
                                                             {"go_pos[15,11]", "go_pos[2,4]"},
                                                             {"go_pos[10,9]", "go_pos[4,2]"}};
        for (const auto& [from, to] : moves) {
            const size_t at = lines.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            lines.replace(at, std::string(from).size(), to);
        }
        WriteFile("infos/cutscenes.lua", lines);
    }

    gameflow::UIPopupManager& Popups() { return gameflow::UIPopupManager::Instance(); }
    ui::UIManager& UI() { return ui::UIManager::GetInstance(); }

    void StartOpening() {
        m_manager.LoadTriggers(&m_Level);
        ASSERT_TRUE(m_manager.PlayTrigger(&m_Level, "LevelStart"));
        ASSERT_TRUE(m_Level.IsCutscenePlaying());
    }

    // One update of the level on the engine clock.
    void Step() {
        m_Stage.AdvanceClock(kFrame);
        Popups().Tick(kFrame);
        UI().Tick(kFrame);
        m_manager.Tick(kFrame);
        m_Level.Update(kFrame);
    }
    // Steps until the condition holds; false after 20 s of game time.
    template <typename Done>
    bool StepUntil(Done done) {
        for (int frame = 0; frame < 600; ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // The level's picture: the floor, the actors, the scene tint over them, then the
    // cutscene's fade.
    std::vector<uint32_t> Picture() {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(kFloor, 1.0f, 0, true, false, false);
        for (wvh::WVHObj* object : m_Level.GetObjects()) object->Render({0.0f, 0.0f}, 1.0f);
        if (const uint32_t tint = m_Level.GetSceneTint()) {
            graphics::Vertex2D quad[6];
            const uint32_t count = BuildQuad({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, tint, quad);
            Renderer().SetTexture(0, nullptr);
            Renderer().SetRenderState(graphics::kRenderStateSrcBlend, graphics::kBlendSrcAlpha);
            Renderer().SetRenderState(graphics::kRenderStateDestBlend, graphics::kBlendInvSrcAlpha);
            Renderer().DrawVertex2D(quad, count, graphics::kPrimitiveTriangleList);
        }
        m_manager.RenderOverlay({0.0f, 0.0f}, 1.0f);
        Renderer().EndScene();
        return ReadBack();
    }

    wvh::WVHActor* Actor(const char* name) { return m_Level.FindActor(names::HashedName(name), false); }
    std::string Section() const {
        const wvh::WVHCutscene* cutscene = m_manager.GetCutscene();
        return cutscene && cutscene->GetSection() ? cutscene->GetSection()->name.name : "";
    }

    static int FeetX(int tileX) { return static_cast<int>(std::lround((kOriginX + (tileX + 0.5f) * kTile) / kPixel)); }
    static int FeetY(int tileY) { return static_cast<int>(std::lround((tileY + 1.0f) * kTile / kPixel)); }

    testsupport::StandInLevel m_Level;
    cutscenetest::CutsceneStage m_Stage;
    wvh::WVHCutsceneManager& m_manager = m_Stage.Manager();
};

// A floor pixel clear of both figures and of the story panel.
constexpr int kEmptyX = 60;
constexpr int kEmptyY = 4;

TEST_F(CutsceneGlTest, TheOpeningWalksTheActorsUnderTheMorningTintAndFadesBackToTheDay) {
    StartOpening();
    ASSERT_NE(Actor("Chef"), nullptr);
    ASSERT_NE(Actor("Guest"), nullptr);
    EXPECT_EQ(m_Level.GetSceneTint(), 0x40FFBE78u);
    // A quarter of the way from the grey floor to the warm light.
    const auto warm = Picture();
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(warm, kEmptyX, kEmptyY), 0xFFA08F7Eu, 6))
        << std::hex << PixelAt(warm, kEmptyX, kEmptyY);

    // Both walk to their tiles; the section ends when both have arrived.
    ASSERT_TRUE(StepUntil([&] { return Section() != "opening"; }));
    EXPECT_EQ(Section(), "opening_greeting");
    EXPECT_EQ(Actor("Chef")->GetTileX(), 3);
    EXPECT_EQ(Actor("Chef")->GetTileY(), 2);
    EXPECT_EQ(Actor("Guest")->GetTileX(), 2);
    EXPECT_EQ(Actor("Guest")->GetTileY(), 4);
    const auto arrived = Picture();
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(arrived, FeetX(3), FeetY(2) - 20), kDress, 48))
        << std::hex << PixelAt(arrived, FeetX(3), FeetY(2) - 20);

    // The gestures end; the last section fades to black, restores the day's own scene at the
    // darkest moment and lightens again.
    ASSERT_TRUE(StepUntil([&] { return Section() == "opening_end"; }));
    ASSERT_TRUE(m_manager.GetCutscene()->IsFading());
    ASSERT_TRUE(StepUntil([&] { return m_manager.GetCutscene()->GetFadeAlpha() >= 0.5f; }));
    const uint32_t half = PixelAt(Picture(), kEmptyX, kEmptyY);
    EXPECT_LT((half >> 16) & 0xFF, 0x60u) << std::hex << half;
    EXPECT_GT((half >> 16) & 0xFF, 0x30u) << std::hex << half;
    ASSERT_TRUE(StepUntil([&] { return !m_manager.GetCutscene()->IsFadingOut(); }));
    EXPECT_EQ(m_Level.GetSceneTint(), 0u);
    EXPECT_EQ(m_Level.GetSceneChanges(), (std::vector<std::string>{"restore"}));
    EXPECT_LT((PixelAt(Picture(), kEmptyX, kEmptyY) >> 16) & 0xFF, 0x10u);

    // The day's light is back once the fade is over, and the chef walks back to the counter.
    ASSERT_TRUE(StepUntil([&] { return !m_manager.IsPlaying(); }));
    EXPECT_EQ(PixelAt(Picture(), kEmptyX, kEmptyY), kFloor);
    EXPECT_EQ(Actor("Chef")->GetTileX(), 4);
    EXPECT_EQ(Actor("Chef")->GetTileY(), 2);
    EXPECT_FALSE(m_manager.GetResult());
}

TEST_F(CutsceneGlTest, TheStoryPanelsSkipButtonEndsTheOpening) {
    StartOpening();
    Step();
    ASSERT_TRUE(Popups().IsPopupOpen("story"));
    gameflow::UIPopup* story = m_manager.GetCutscene()->GetStoryPanel();
    ASSERT_NE(story, nullptr);
    ui::UIWidget* skip = story->GetWidget("btn_skip");
    ASSERT_NE(skip, nullptr);
    for (int i = 0; i < 10; ++i) Step();

    uitest::LeftClick(UI(), skip->GetCenter());

    ASSERT_TRUE(m_manager.GetCutscene()->IsFinished());
    EXPECT_TRUE(m_manager.GetCutscene()->WasSkipped());
    EXPECT_EQ(m_Level.GetSceneTint(), 0u);
    Step();
    EXPECT_FALSE(m_manager.IsPlaying());
    EXPECT_TRUE(m_manager.GetResult());
    EXPECT_FALSE(Popups().IsPopupOpen("story"));
    EXPECT_EQ(PixelAt(Picture(), kEmptyX, kEmptyY), kFloor);
    // The lines went with the skip: the actors stand where the skip found them.
    const int chefX = Actor("Chef")->GetTileX();
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(Actor("Chef")->GetTileX(), chefX);
}

}  // namespace cutscene_gl_test
