// The demo's decorations on the offscreen device over the stand-in level (64 x 64 pixel screen,
// tiles of 8 x 8 pixels from (8, 0)), drawn at a quarter of their size: the plant standing on
// its tile over its shadow, and the lamp glowing for two seconds after a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/graphics/window/screen_values.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/gl/ink_box.h"
#include "tests/support/wvh/demo_actor_data.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/data/object_tables.h"
#include "wvh/objects/deco/wvh_deco.h"
#include "wvh/objects/wvh_util.h"

namespace deco_gl_test {

constexpr int kSize = static_cast<int>(dx9test::kSize);
constexpr uint32_t kGrey = 0xFF808080u;

using imagestest::Channel;
using imagestest::Ink;
using imagestest::InkOf;

class DemoDecoGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        const std::string layout = WriteFile("layout.lua",
                                             "Layout = { OriginX = 0.125, OriginY = 0, TileWidth = 0.125, "
                                             "TileHeight = 0.125, Tiles = '111111|111111|111111|111111|"
                                             "111111|111111|111111' }");
        ASSERT_TRUE(m_Level.LoadLayout(layout));
        const std::filesystem::path demo(WV_DEMO_DATA_DIR);
        const std::filesystem::path folder(Folder().Path());
        ASSERT_TRUE(testsupport::CopyDemoActorData(demo, folder));
        std::error_code error;
        std::filesystem::copy(
            demo / "ui_img/decos", folder / "ui_img/decos",
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
        ASSERT_FALSE(error) << error.message();
        // The demo's records at a quarter of the size.
        WriteFile("infos/decos.lua",
                  "Decos = {\n"
                  "  { Name = 'Plant', Sprite = 'ui_img/decos/deco_plant.png',\n"
                  "    ShadowSprite = 'ui_img/decos/deco_plant_shadow.png', Scale = 0.25 },\n"
                  "  { Name = 'Lamp', VAnim = 'deco_lamp', Scale = 0.25 },\n"
                  "}\n");
        wvh::WVHDecoData::Instance().Load();
        bones::VAnimCache::Instance().Clear();
        ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));
        // The glow outline's own shader package.
        Renderer().ReloadShaders();
        wvh::WVHUtil::ReleaseOutlineShader();
    }
    void TearDown() override {
        m_deco.reset();
        m_Level.GetObjects().Clear();
        bones::VAnimCache::Instance().Clear();
        // The outline keeps a copy of the package; it belongs to this test's renderer.
        wvh::WVHUtil::ReleaseOutlineShader();
        Renderer().ReleaseShaders();
        ImagesGlTest::TearDown();
    }

    wvh::WVHDeco& Deco(const std::string& name, int tileX, int tileY) {
        m_deco = std::make_unique<wvh::WVHDeco>(&m_Level);
        m_deco->SetTypeName("DECO");
        m_deco->SetTilePosition(tileX, tileY);
        EXPECT_TRUE(m_deco->Init(name));
        return *m_deco;
    }

    // One frame as the level draws it: the shadow pass, then the decoration.
    std::vector<uint32_t> Drawn(uint32_t background) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(background, 1.0f, 0, true, false, false);
        m_deco->RenderShadow({0.0f, 0.0f}, 1.0f);
        m_deco->Render({0.0f, 0.0f}, 1.0f);
        Renderer().EndScene();
        return ReadBack();
    }

    testsupport::StandInLevel m_Level;
    std::unique_ptr<wvh::WVHDeco> m_deco;
};

// The plant at tile (2, 5): its picture's bottom centre on the anchor (28, 48), 16 x 16 pixels,
// leaves over a terracotta pot, and the shadow darkening the floor beside the pot's foot.
TEST_F(DemoDecoGlTest, ThePlantStandsOnItsTileOverItsShadow) {
    wvh::WVHDeco& plant = Deco("Plant", 2, 5);
    Drawn(kGrey);  // places the picture; the shadow hangs from its top
    const std::vector<uint32_t> pixels = Drawn(kGrey);
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * kSize + x)]; };
    const uint32_t pot = at(28, 45);
    EXPECT_GT(Channel(pot, 16), Channel(pot, 8) + 40) << std::hex << pot;
    const uint32_t leaves = at(28, 36);
    EXPECT_GT(Channel(leaves, 8), Channel(leaves, 16) + 40) << std::hex << leaves;
    // Nothing above the plant's 16 pixels.
    for (int x = 20; x < 36; ++x) EXPECT_EQ(at(x, 30), kGrey) << x;

    // The shadow: darker than the floor either side of the pot's foot, not above the plant.
    for (const int x : {23, 33}) {
        EXPECT_LT(Channel(at(x, 46), 8), 0x80 - 12) << x;
        EXPECT_EQ(at(x, 31), kGrey) << x;
    }
    // Without the picture there is no shadow.
    plant.GetSprite().Release();
    const std::vector<uint32_t> bare = Drawn(kGrey);
    EXPECT_EQ(InkOf(bare, kGrey).right, -1);
}

// A click on the lamp (the level asks its hit test, then lets it glow for 2 s): an outline in
// the glow colour around it, gone once the two seconds have passed.
TEST_F(DemoDecoGlTest, TheLampGlowsForTwoSecondsWhenClicked) {
    wvh::WVHDeco& lamp = Deco("Lamp", 5, 6);
    const std::vector<uint32_t> plain = Drawn(dx9test::kBlack);
    const Ink ink = InkOf(plain, dx9test::kBlack);
    // Standing on the anchor (52, 56), about 30 pixels tall.
    EXPECT_NEAR((ink.left + ink.right) * 0.5f, 52.0f, 1.5f);
    EXPECT_NEAR(ink.bottom, 55, 1);
    EXPECT_NEAR(ink.bottom - ink.top, 30, 3);
    // The shade answers the hit test, the floor beside the stand does not.
    const float unit = 1.0f / static_cast<float>(kSize);
    EXPECT_TRUE(lamp.HitTest({52.0f * unit, 30.0f * unit}));
    EXPECT_FALSE(lamp.HitTest({44.0f * unit, 50.0f * unit}));

    // Pixels in the glow colour outside the lamp's own box (a pixel of slack for its light,
    // which breathes).
    const auto outline = [&](const std::vector<uint32_t>& pixels) {
        int count = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const uint32_t pixel = pixels[static_cast<size_t>(y * kSize + x)];
                if (ink.Holds(x, y, 1) || !dx9test::ColourNear(pixel, wvh::WVHDeco::kGlowColour, 40)) continue;
                EXPECT_TRUE(ink.Holds(x, y, 4)) << x << "," << y;
                ++count;
            }
        }
        return count;
    };
    lamp.SetGlow(true, 2.0f);
    EXPECT_GT(outline(Drawn(dx9test::kBlack)), 15);
    for (int i = 0; i < 19; ++i) lamp.Tick(0.1f);
    EXPECT_GT(outline(Drawn(dx9test::kBlack)), 15);
    lamp.Tick(0.2f);
    EXPECT_FALSE(lamp.IsGlowing());
    EXPECT_EQ(outline(Drawn(dx9test::kBlack)), 0);
}

// The demo's own table, as the level reads it: both records make decorations with every
// visual they name.
TEST_F(DemoDecoGlTest, TheDemoTableMakesThePlantAndTheLamp) {
    ASSERT_TRUE(testsupport::CopyDemoFile(WV_DEMO_DATA_DIR, Folder().Path(), "infos/decos.lua"));
    wvh::WVHDecoData::Instance().Load();
    std::unique_ptr<wvh::WVHObj> plant = wvh::WVHObj::CreateFromName("deco", &m_Level, "Plant");
    ASSERT_NE(plant, nullptr);
    auto& plantDeco = dynamic_cast<wvh::WVHDeco&>(*plant);
    EXPECT_NE(plantDeco.GetSprite().GetImage(), nullptr);
    EXPECT_NE(plantDeco.GetShadowSprite().GetImage(), nullptr);
    EXPECT_EQ(plantDeco.GetAnimation(), nullptr);

    std::unique_ptr<wvh::WVHObj> lamp = wvh::WVHObj::CreateFromName("deco", &m_Level, "Lamp");
    ASSERT_NE(lamp, nullptr);
    auto& lampDeco = dynamic_cast<wvh::WVHDeco&>(*lamp);
    ASSERT_NE(lampDeco.GetAnimation(), nullptr);
    EXPECT_EQ(lampDeco.GetAnimation()->GetObjectCount(), 3);
    EXPECT_STREQ(lampDeco.GetKindWord(), "vanim");
}

}  // namespace deco_gl_test
