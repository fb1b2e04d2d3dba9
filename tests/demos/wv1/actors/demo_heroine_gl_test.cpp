// The demo's heroine on the offscreen device over the stand-in level (64 x 64 pixel screen):
// her figure stands on the bottom centre of her tile, her glow outline rings the figure in
// the glow colour, her shadow lies centred on her feet point at her size, and the demo's stroll
// routine walks her across the floor to the tiles it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/core/time/clock.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/wvh/demo_actor_data.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/actions/wvh_action.h"
#include "wvh/objects/actor/wvh_actor.h"
#include "wvh/objects/wvh_util.h"

namespace actor_gl_test {

constexpr float kPixel = 1.0f / static_cast<float>(dx9test::kSize);
// The layout: 6 x 6 tiles of 8 x 8 pixels from (8, 0).
constexpr float kOriginX = 8 * kPixel;
constexpr float kOriginY = 0.0f;
constexpr float kTile = 8 * kPixel;
// The heroine's dress, as tools/artgen paints it (0.85, 0.22, 0.30).
constexpr uint32_t kDress = 0xFFD9384Cu;
constexpr uint32_t kFloor = 0xFF808080u;

class ActorGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        ASSERT_TRUE(testsupport::CopyDemoActorData(WV_DEMO_DATA_DIR, Folder().Path()));
        // The demo's rig drawn at a quarter of its size: a figure 30 pixels tall.
        WriteFile("infos/actors.lua", "Actors = { { Name = 'Heroine', BoneRig = 'Heroine', Scale = 0.25 } }\n");
        ASSERT_TRUE(testsupport::LoadDemoActors());
        Renderer().ReloadShaders();
        const std::string layout = WriteFile("layout.lua",
                                             "Layout = { OriginX = 0.125, OriginY = 0, TileWidth = 0.125, "
                                             "TileHeight = 0.125, Tiles = '111111|111111|111111|111111|"
                                             "111111|111111',\n"
                                             "  Waypoints = { { Kind = 'CUTSCENE', x = 1, y = 5, Number = 1 } } }");
        ASSERT_TRUE(m_Level.LoadLayout(layout));
    }
    void TearDown() override {
        util::Clock::Instance().SetTimeSource({});
        m_Actor.reset();
        m_Level.GetObjects().Clear();
        // The sprite entries and the outline's kept shader belong to this test's renderer.
        ui::SpriteSet::GetInstance().Clear();
        wvh::WVHUtil::ReleaseOutlineShader();
        Renderer().ReleaseShaders();
        bones::VAnimCache::Instance().Clear();
        ImagesGlTest::TearDown();
    }

    wvh::WVHActor& Heroine(int tileX, int tileY) {
        m_Actor = std::make_unique<wvh::WVHActor>(&m_Level);
        m_Actor->SetTypeName("ACTOR");
        m_Actor->SetTilePosition(tileX, tileY);
        EXPECT_TRUE(m_Actor->Init("Heroine"));
        return *m_Actor;
    }

    // One frame: the floor, then what draw draws.
    template <typename Draw>
    std::vector<uint32_t> Frame(uint32_t floor, Draw draw) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(floor, 1.0f, 0, true, false, false);
        draw();
        Renderer().EndScene();
        return ReadBack();
    }

    // The pixel at the bottom centre of a tile: where the figure's feet stand.
    static int FeetX(int tileX) { return static_cast<int>(std::lround((kOriginX + (tileX + 0.5f) * kTile) / kPixel)); }
    static int FeetY(int tileY) { return static_cast<int>(std::lround((kOriginY + (tileY + 1.0f) * kTile) / kPixel)); }

    testsupport::StandInLevel m_Level;
    std::unique_ptr<wvh::WVHActor> m_Actor;
};

TEST_F(ActorGlTest, TheHeroineStandsOnTheBottomCentreOfHerTile) {
    struct Case {
        int tileX, tileY;
    };
    for (const Case& c : {Case{1, 4}, Case{4, 5}}) {
        wvh::WVHActor& heroine = Heroine(c.tileX, c.tileY);
        const auto pixels = Frame(dx9test::kBlack, [&] { heroine.Render({0.0f, 0.0f}, 1.0f); });
        const int x = FeetX(c.tileX);
        const int y = FeetY(c.tileY);
        // The dress from the hips (15 pixels up) to the shoulders (25 up); nothing a tile
        // to either side; the feet reach the tile's bottom edge and not past it.
        EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, x, y - 20), kDress, 24))
            << c.tileX << "," << c.tileY << ": " << std::hex << PixelAt(pixels, x, y - 20);
        EXPECT_EQ(PixelAt(pixels, x - 8, y - 20), dx9test::kBlack) << c.tileX << "," << c.tileY;
        EXPECT_EQ(PixelAt(pixels, x + 8, y - 20), dx9test::kBlack) << c.tileX << "," << c.tileY;
        bool feet = false;
        for (int dx = -4; dx <= 4; ++dx) feet = feet || PixelAt(pixels, x + dx, y - 2) != dx9test::kBlack;
        EXPECT_TRUE(feet) << c.tileX << "," << c.tileY;
        if (y + 2 < static_cast<int>(dx9test::kSize)) {
            EXPECT_EQ(PixelAt(pixels, x, y + 2), dx9test::kBlack) << c.tileX << "," << c.tileY;
        }
    }
}

TEST_F(ActorGlTest, HerGlowRingsTheFigureInTheGlowColour) {
    wvh::WVHActor& heroine = Heroine(2, 4);
    const auto plain = Frame(dx9test::kBlack, [&] { heroine.Render({0.0f, 0.0f}, 1.0f); });
    heroine.Glow(1, 0.3f);
    ASSERT_EQ(heroine.GetGlowMode(), 1);
    const auto glowing = Frame(dx9test::kBlack, [&] { heroine.Render({0.0f, 0.0f}, 1.0f); });

    // Pixels the glow adds: each within the outline's 3 pixels of the plain figure, some on
    // every side of it, most in the glow colour (the figure's soft edges blend the rest).
    const auto covered = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < static_cast<int>(dx9test::kSize) && y < static_cast<int>(dx9test::kSize) &&
               PixelAt(plain, x, y) != dx9test::kBlack;
    };
    constexpr int kReach = 4;
    int added = 0, inGlowColour = 0, left = 0, right = 0, above = 0;
    const int feetX = FeetX(2);
    const int top = FeetY(4) - 30;
    for (int y = 0; y < static_cast<int>(dx9test::kSize); ++y) {
        for (int x = 0; x < static_cast<int>(dx9test::kSize); ++x) {
            if (covered(x, y) || PixelAt(glowing, x, y) == dx9test::kBlack) continue;
            ++added;
            inGlowColour += dx9test::ColourNear(PixelAt(glowing, x, y), wvh::WVHActor::kGlowColour, 8) ? 1 : 0;
            bool near = false;
            for (int dy = -kReach; dy <= kReach; ++dy) {
                for (int dx = -kReach; dx <= kReach; ++dx) near = near || covered(x + dx, y + dy);
            }
            EXPECT_TRUE(near) << x << "," << y;
            left += x < feetX ? 1 : 0;
            right += x > feetX ? 1 : 0;
            above += y < top + 4 ? 1 : 0;
        }
    }
    EXPECT_GT(added, 0);
    EXPECT_GE(inGlowColour * 2, added);
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_GT(above, 0);
}

TEST_F(ActorGlTest, HerShadowLiesCentredOnHerFeetAtHerSizeUnderAnyView) {
    // The shadow picture is 64 x 16 pixels, darkest in its middle; she is drawn at a quarter of
    // her size, so at zoom 1 it covers 16 x 4 pixels around her feet point.
    struct Case {
        float zoom;
        int cameraX, cameraY;  // pixels
    };
    for (const Case& c : {Case{1.0f, 0, 0}, Case{2.0f, 0, 0}, Case{1.0f, 8, 16}, Case{0.5f, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", camera " << c.cameraX << "," << c.cameraY);
        wvh::WVHActor& heroine = Heroine(1, 3);
        const math::Vec2 camera{static_cast<float>(c.cameraX) * kPixel, static_cast<float>(c.cameraY) * kPixel};
        const auto pixels = Frame(kFloor, [&] { heroine.RenderShadow(camera, c.zoom); });
        const float feetX = (static_cast<float>(FeetX(1) - c.cameraX)) * c.zoom;
        const float feetY = (static_cast<float>(FeetY(3) - c.cameraY)) * c.zoom;
        const float halfWidth = 8.0f * c.zoom;
        int darkestX = -1, darkestY = -1;
        uint32_t darkest = 0xFF;
        int left = 64, right = -1, top = 64, bottom = -1;
        for (int py = 0; py < static_cast<int>(dx9test::kSize); ++py) {
            for (int px = 0; px < static_cast<int>(dx9test::kSize); ++px) {
                const uint32_t pixel = PixelAt(pixels, px, py);
                if (pixel == kFloor) continue;
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
                const uint32_t green = (pixel >> 8) & 0xFF;
                if (green < darkest) {
                    darkest = green;
                    darkestX = px;
                    darkestY = py;
                }
            }
        }
        EXPECT_LT(darkest, 0x60u);
        EXPECT_LE(std::abs(static_cast<float>(darkestX) - feetX), 2.0f) << darkestX;
        EXPECT_LE(std::abs(static_cast<float>(darkestY) - feetY), 2.0f) << darkestY;
        // Nothing of it reaches past its size, on either side of the feet.
        EXPECT_GE(static_cast<float>(left), feetX - halfWidth - 1.0f) << left;
        EXPECT_LE(static_cast<float>(right), feetX + halfWidth + 1.0f) << right;
        EXPECT_GE(static_cast<float>(top), feetY - halfWidth / 4.0f - 1.0f) << top;
        EXPECT_LE(static_cast<float>(bottom), feetY + halfWidth / 4.0f + 1.0f) << bottom;
    }
}

// The demo's routine as the scripted logic runs it, on the engine clock in 1/30 s frames:
// after its go_pos she stands at (4, 2) and is drawn there, not at her start; the work and
// idle animations play in place; go_wp[1] brings her to the waypoint at (1, 5), where the
// set ends with an empty queue.
TEST_F(ActorGlTest, TheDemoStrollWalksHerToItsTiles) {
    ASSERT_TRUE(testsupport::CopyDemoFile(WV_DEMO_DATA_DIR, Folder().Path(), "infos/logicscript.lua"));
    wvh::WVHLogicScriptData::Instance().Load();
    const wvh::WVHLogicScriptInfo* stroll = wvh::WVHLogicScriptData::Instance().FindByName("chef_stroll_start");
    ASSERT_NE(stroll, nullptr);

    double now = 50.0;
    util::Clock::Instance().SetTimeSource([&now] { return now; });
    wvh::WVHActor& heroine = Heroine(1, 4);
    ASSERT_NE(heroine.AddActions(stroll->actionSet, nullptr, "test"), nullptr);
    ASSERT_EQ(heroine.GetActionQueue().size(), 4u);

    constexpr float kFrame = 1.0f / 30.0f;
    const auto step = [&] {
        now += kFrame;
        heroine.Tick(kFrame);
    };
    step();
    ASSERT_TRUE(heroine.GetCurrentAction() && heroine.GetCurrentAction()->IsWalk());
    ASSERT_EQ(heroine.GetActionQueue().size(), 3u);
    const auto idle = [&] { return !heroine.GetCurrentAction() && heroine.GetActionQueue().empty(); };
    int frames = 0;
    while (heroine.GetActionQueue().size() == 3 && frames < 600) {
        step();
        ++frames;
    }
    ASSERT_LT(frames, 600) << "the walk to (4, 2) did not end";
    EXPECT_EQ(heroine.GetTileX(), 4);
    EXPECT_EQ(heroine.GetTileY(), 2);
    const auto there = Frame(dx9test::kBlack, [&] { heroine.Render({0.0f, 0.0f}, 1.0f); });
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(there, FeetX(4), FeetY(2) - 20), kDress, 24))
        << std::hex << PixelAt(there, FeetX(4), FeetY(2) - 20);
    EXPECT_EQ(PixelAt(there, FeetX(1), FeetY(4) - 20), dx9test::kBlack);

    while (!idle() && frames < 2400) {
        step();
        ++frames;
    }
    ASSERT_TRUE(idle()) << "the stroll did not end";
    EXPECT_EQ(heroine.GetTileX(), 1);
    EXPECT_EQ(heroine.GetTileY(), 5);
    const auto end = Frame(dx9test::kBlack, [&] { heroine.Render({0.0f, 0.0f}, 1.0f); });
    EXPECT_TRUE(dx9test::ColourNear(PixelAt(end, FeetX(1), FeetY(5) - 20), kDress, 24));
    EXPECT_EQ(PixelAt(end, FeetX(4), FeetY(2) - 20), dx9test::kBlack);
}

// A figure whose record names the demo's stroll routine as its scripted logic runs it when
// she stands idle, and again each time the stroll has ended.
TEST_F(ActorGlTest, AScriptedFigureStrollsAgainAndAgain) {
    ASSERT_TRUE(testsupport::CopyDemoFile(WV_DEMO_DATA_DIR, Folder().Path(), "infos/logicscript.lua"));
    WriteFile("infos/actors.lua", "Actors = { { Name = 'Stroller', BoneRig = 'Heroine', WalkSpeed = 1.2, "
                                  "Logic = 'scripted_actor[chef_stroll]' } }\n");
    wvh::WVHLogicScriptData::Instance().Load();
    wvh::WVHActorData::Instance().Load();
    double now = 50.0;
    util::Clock::Instance().SetTimeSource([&now] { return now; });
    m_Actor = std::make_unique<wvh::WVHActor>(&m_Level);
    m_Actor->SetTypeName("ACTOR");
    m_Actor->SetTilePosition(1, 4);
    ASSERT_TRUE(m_Actor->Init("Stroller"));
    ASSERT_NE(m_Actor->FindLogic(names::HashedName("scripted_actor")), nullptr);

    constexpr float kFrame = 1.0f / 30.0f;
    int strolls = 0;
    bool atCounter = false;
    for (int frame = 0; frame < 3000 && strolls < 2; ++frame) {
        now += kFrame;
        m_Actor->Tick(kFrame);
        const bool there = m_Actor->GetTileX() == 4 && m_Actor->GetTileY() == 2;
        if (there && !atCounter) ++strolls;
        atCounter = there;
    }
    EXPECT_EQ(strolls, 2);
}

}  // namespace actor_gl_test
