#pragma once
// propgltest::PropGlTest: props on the offscreen device over the stand-in level (64 x 64 pixel
// screen, 6 x 6 tiles of 8 x 8 pixels from (8, 0)); a test makes one prop of a kind at a tile,
// draws it at the level's view and reads the pixels back. The figures are the caller's: it
// writes or copies their sources under vanim/ and calls LoadFigures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/bones/vanim_cache.h"
#include "engine/ui/sprite/sprite_set.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/wvh/stand_in_level.h"
#include "wvh/objects/prop/wvh_prop.h"

namespace propgltest {

class PropGlTest : public imagestest::ImagesGlTest {
protected:
    void SetUp() override {
        ImagesGlTest::SetUp();
        graphics::SetContentScale(1.0f, 1.0f);
        const std::string layout = WriteFile("layout.lua",
                                             "Layout = { OriginX = 0.125, OriginY = 0, TileWidth = 0.125, "
                                             "TileHeight = 0.125, Tiles = '111111|111111|111111|111111|"
                                             "111111|111111' }");
        ASSERT_TRUE(m_Level.LoadLayout(layout));
    }
    void TearDown() override {
        m_Prop.reset();
        m_Level.GetObjects().Clear();
        ui::SpriteSet::GetInstance().Clear();
        bones::VAnimCache::Instance().Clear();
        ImagesGlTest::TearDown();
    }

    void LoadFigures() {
        bones::VAnimCache::Instance().Clear();
        ASSERT_TRUE(bones::VAnimCache::Instance().LoadMegaPak("vanim/mega.p2k", true));
    }

    wvh::WVHProp& Prop(const std::string& kind, int tileX, int tileY) {
        m_Prop = std::make_unique<wvh::WVHProp>(&m_Level);
        m_Prop->SetTypeName("PROP");
        m_Prop->SetTilePosition(tileX, tileY);
        EXPECT_TRUE(m_Prop->Init(kind));
        return *m_Prop;
    }

    // One frame: the background, then what draw draws.
    template <typename Draw>
    std::vector<uint32_t> Frame(Draw draw) {
        EXPECT_TRUE(Renderer().BeginScene());
        Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
        draw();
        Renderer().EndScene();
        return ReadBack();
    }

    // The prop drawn at the level's view.
    std::vector<uint32_t> Drawn() {
        return Frame([&] { m_Prop->Render(m_Level.GetViewOffset(), m_Level.GetViewScale()); });
    }

    // The pixel (rounded) of a screen-unit coordinate.
    static int Px(float units) { return static_cast<int>(std::lround(units * static_cast<float>(dx9test::kSize))); }

    testsupport::StandInLevel m_Level;
    std::unique_ptr<wvh::WVHProp> m_Prop;
};

}  // namespace propgltest
