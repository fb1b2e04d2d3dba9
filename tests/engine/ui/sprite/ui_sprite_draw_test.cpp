// UI sprite drawing as the renderer receives it: quads, texture coordinates, the texel
// inset, clipping, tiling, rotation and the blend and filter states around a draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/graphics_types.h"
#include "engine/graphics/builders/quad_builders.h"
#include "engine/graphics/window/screen_values.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/sprite/ui_sprite.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace {

using spritetest::SpriteTest;
using testsupport::RecordingGraphics;
using ui::UISprite;

// The extent of a drawn quad in pixels and its texture coordinates at the top-left and the
// bottom-right corner (BuildQuad's vertex 1 and 2).
struct Quad {
    // These are the raw vertex positions, so an unrotated sprite placed at pixel 100 reads 99.5
    // here: the plain, clipped and tiled draws place every edge half a pixel lower.
    float left, top, right, bottom;
    float u0, v0, u1, v1;
};

// Each quad takes six vertices of the triangle list, so first is a multiple of six when a draw
// holds several quads. The corners are read by index without a bounds check, so callers assert the
// draw or its vertex count beforehand. The result describes the extent only while the quad is
// neither rotated nor oriented.
Quad QuadAt(const RecordingGraphics::Draw& draw, size_t first = 0) {
    const graphics::Vertex2D& topLeft = draw.vertices[first + 1];
    const graphics::Vertex2D& bottomRight = draw.vertices[first + 2];
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, topLeft.u, topLeft.v, bottomRight.u, bottomRight.v};
}

class UISpriteDraw : public SpriteTest {
protected:
    // The picture is 100 x 50 and the sprite is given the same size in pixels, so one texel covers
    // one pixel and the expected numbers can be worked out directly from the rectangle (100, 100)
    // to (200, 150). The record is cleared last, which keeps the calls made by loading the picture
    // out of the tests' counts.
    void SetUp() override {
        SpriteTest::SetUp();
        Gfx().AddPicture("pics/tile.png", 100, 50);
        sprite.SetImage("pics/tile.png");
        sprite.SetRect({Px(100), Py(100)}, {Px(100), Py(50)}, 0.0f, 0xFF336699u);
        Gfx().ClearRecord();
    }
    // The sprite is a member of the fixture, so its destructor runs only after TearDown. Releasing
    // it here lets go of its picture before the base fixture takes its own state down.
    void TearDown() override {
        sprite.Release();
        SpriteTest::TearDown();
    }
    // A count other than one is reported with EXPECT, because gtest's ASSERT macros cannot be used
    // in a function that returns a value. The test then goes on, and back() needs at least one
    // draw, so the tests assert that the draw call succeeded before they come here. The reference
    // points into the record and has to be read before the record is cleared.
    const RecordingGraphics::Draw& OnlyDraw() {
        EXPECT_EQ(Gfx().Draws().size(), 1u);
        return Gfx().Draws().back();
    }

    UISprite sprite;
};

TEST_F(UISpriteDraw, DrawBuildsOneQuadWithTheSpriteState) {
    ASSERT_TRUE(sprite.Draw());
    const RecordingGraphics::Draw& draw = OnlyDraw();
    EXPECT_EQ(draw.primitive, graphics::kPrimitiveTriangleList);
    // Two triangles make the quad; this has to be an ASSERT because QuadAt indexes the vertices
    // next.
    ASSERT_EQ(draw.vertices.size(), 6u);
    EXPECT_EQ(draw.texture0, sprite.GetImage());
    const Quad quad = QuadAt(draw);
    EXPECT_FLOAT_EQ(quad.left, 99.5f) << "texel centres on pixel centres";
    EXPECT_FLOAT_EQ(quad.top, 99.5f);
    EXPECT_FLOAT_EQ(quad.right, 199.5f);
    EXPECT_FLOAT_EQ(quad.bottom, 149.5f);
    EXPECT_FLOAT_EQ(quad.u0, 0.0f);
    EXPECT_FLOAT_EQ(quad.v1, 1.0f);
    for (const graphics::Vertex2D& v : draw.vertices) EXPECT_EQ(v.colour, 0xFF336699u);
}

// The sprite gets a valid rectangle and a rotation, so the missing picture is the one reason left
// for each draw path to return false.
TEST_F(UISpriteDraw, NothingIsDrawnWithoutPicture) {
    UISprite empty;
    empty.SetRect({0, 0}, {0.5f, 0.5f}, 30.0f, 0xFFFFFFFF);
    EXPECT_FALSE(empty.Draw());
    EXPECT_FALSE(empty.Render(true));
    EXPECT_FALSE(empty.DrawRotatedAbout({0.5f, 0.5f}));
    EXPECT_FALSE(empty.DrawClipped({0, 0}, {1, 1}));
    EXPECT_FALSE(empty.DrawTiled({0, 0}, {1, 1}));
    EXPECT_FALSE(empty.DrawFullScreen());
    // The whole call record is checked and not just the draws, so a path that set a blend or
    // filter state before giving up would fail too.
    EXPECT_TRUE(Gfx().Calls().empty());
}

// The inset applies when it is enabled and the renderer switch is on, or when it is forced with
// the switch off. The forced case leaves the inset enabled as well, so the table does not settle
// what happens when it is forced and disabled together.
TEST_F(UISpriteDraw, TexelInsetPullsTextureCoordinatesInwards) {
    struct Case {
        const char* what;
        bool rendererSwitch, enabled, forced, flipU, mirrored;
        float u0, u1, v0;
    };
    const float iu = 0.005f;  // half a texel of a 100-pixel picture
    // Half a texel of the 50-pixel height: 0.5 / 50.
    const float iv = 0.01f;
    const Case cases[] = {
        {"switch off", false, true, false, false, false, 0.0f, 1.0f, 0.0f},
        {"switch on", true, true, false, false, false, iu, 1.0f - iu, iv},
        {"inset disabled", true, false, false, false, false, 0.0f, 1.0f, 0.0f},
        {"inset forced", false, true, true, false, false, iu, 1.0f - iu, iv},
        {"flip u", true, true, false, true, false, 1.0f - iu, iu, iv},
        {"mirrored", true, true, false, false, true, 1.0f - iu, iu, iv},
    };
    for (const Case& c : cases) {
        // The switch is static and shared by all sprites. Each pass sets the switch, the three
        // sprite flags and the coordinates afresh, so no case depends on the one before it.
        UISprite::s_TexelInsetSwitch = c.rendererSwitch;
        sprite.SetInsetEnabled(c.enabled);
        sprite.SetInsetForced(c.forced);
        sprite.SetFlipU(c.flipU);
        // Mirroring through the coordinates lets u run from 1 to 0. Inwards then means subtracting
        // at the first corner and adding at the second: 0.995 to 0.005, the same result as the
        // flip flag gives on plain coordinates.
        sprite.SetUV(c.mirrored ? math::Vec2(1, 0) : math::Vec2(0, 0), c.mirrored ? math::Vec2(0, 1) : math::Vec2(1, 1));
        Gfx().ClearRecord();
        ASSERT_TRUE(sprite.Draw()) << c.what;
        const Quad quad = QuadAt(OnlyDraw());
        EXPECT_NEAR(quad.u0, c.u0, 1e-6) << c.what;
        EXPECT_NEAR(quad.u1, c.u1, 1e-6) << c.what;
        EXPECT_NEAR(quad.v0, c.v0, 1e-6) << c.what;
    }
}

// The two entries share a picture and differ only in ClipY. That vertical cut is enough to bring
// the inset into the horizontal coordinate as well: u starts at 0.005, half a texel of 100 pixels,
// where the uncut entry starts at 0 although the switch is on.
TEST_F(UISpriteDraw, UnclippedRegistryEntryDrawsWithoutInset) {
    WriteFile("set.lua", R"(Sprites = {
        { Name = "plain", ImageFile = "pics/tile.png", SpriteC = 1 },
        { Name = "cut", ImageFile = "pics/tile.png", SpriteC = 1, ClipY = 10 } })");
    ui::SpriteSet::GetInstance().AddSet("set.lua", false);
    UISprite::s_TexelInsetSwitch = true;
    for (const char* name : {"plain", "cut"}) {
        UISprite entry;
        entry.SetImageUV(name, {0, 0}, {1, 1}, false);
        math::Vec2 uv1;
        math::Vec2 uv2;
        // GetDrawUV hands out the coordinates with the inset already applied, so no draw is needed
        // to see them.
        entry.GetDrawUV(uv1, uv2);
        EXPECT_FLOAT_EQ(uv1.x, std::string(name) == "plain" ? 0.0f : 0.005f) << name;
    }
}

TEST_F(UISpriteDraw, ClipCutsTextureByTheFractionsCutFromTheRectangle) {
    // 100 pixels wide from x = 100; the clip keeps 125 to 175: a quarter off each side.
    ASSERT_TRUE(sprite.DrawClipped({Px(125), 0.0f}, {Px(175), 1.0f}));
    // The clip runs from 0 to 1 vertically, which is the full screen height, so only the
    // horizontal edges move. The left cut is (125 - 100) / 100 = 0.25 of the width and u0 moves by
    // the same share.
    const Quad quad = QuadAt(OnlyDraw());
    EXPECT_FLOAT_EQ(quad.left, 124.5f);
    EXPECT_FLOAT_EQ(quad.right, 174.5f);
    EXPECT_FLOAT_EQ(quad.top, 99.5f);
    EXPECT_FLOAT_EQ(quad.bottom, 149.5f);
    EXPECT_NEAR(quad.u0, 0.25f, 1e-5);
    EXPECT_NEAR(quad.u1, 0.75f, 1e-5);
    EXPECT_FLOAT_EQ(quad.v0, 0.0f);
    EXPECT_FLOAT_EQ(quad.v1, 1.0f);
    EXPECT_FALSE(IsPixelSnapping()) << "the switch is put back as it was";
}

TEST_F(UISpriteDraw, ClipCutsMirroredAndInsetCoordinates) {
    sprite.SetUV({1, 0}, {0, 1});
    // Nothing is cut at the left, half the width at the right, and (110 - 100) / 50 = 0.2 of the
    // height at the top.
    ASSERT_TRUE(sprite.DrawClipped({0.0f, Py(110)}, {Px(150), 1.0f}));
    Quad quad = QuadAt(OnlyDraw());
    EXPECT_NEAR(quad.u0, 1.0f, 1e-5);
    EXPECT_NEAR(quad.u1, 0.5f, 1e-5) << "the span runs from UV1 to UV2";
    EXPECT_NEAR(quad.v0, 0.2f, 1e-5);

    // The left edge is uncut, so u0 would be 0 and is raised to the inset of 0.005. The right edge
    // is cut to 0.5, which already lies between 0.005 and 0.995 and stays as it is.
    UISprite::s_TexelInsetSwitch = true;
    sprite.SetUV({0, 0}, {1, 1});
    Gfx().ClearRecord();
    ASSERT_TRUE(sprite.DrawClipped({0.0f, 0.0f}, {Px(150), 1.0f}));
    quad = QuadAt(OnlyDraw());
    EXPECT_NEAR(quad.u0, 0.005f, 1e-6) << "coordinates are clamped to the inset";
    EXPECT_NEAR(quad.u1, 0.5f, 1e-5);
}

TEST_F(UISpriteDraw, ClipOutsideOrOrientedSprites) {
    EXPECT_FALSE(sprite.DrawClipped({Px(300), 0.0f}, {1.0f, 1.0f})) << "left of the clip";
    EXPECT_FALSE(sprite.DrawClipped({0.0f, 0.0f}, {Px(50), 1.0f})) << "right of the clip";
    EXPECT_FALSE(sprite.DrawClipped({0.0f, Py(200)}, {1.0f, 1.0f})) << "above the clip";
    EXPECT_TRUE(Gfx().Draws().empty());

    // The clip is the one that trimmed the unoriented sprite to 124.5 and 174.5 in the test above.
    // The extent is gathered from all vertices here, because with an orientation the vertices
    // QuadAt reads need not be the top-left and bottom-right corners.
    sprite.SetOrientation(2);
    ASSERT_TRUE(sprite.DrawClipped({Px(125), 0.0f}, {Px(175), 1.0f}));
    const RecordingGraphics::Draw& draw = OnlyDraw();
    float left = 1e9f;
    float right = -1e9f;
    for (const graphics::Vertex2D& v : draw.vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
    }
    EXPECT_FLOAT_EQ(left, 99.5f) << "an oriented sprite is drawn whole";
    EXPECT_FLOAT_EQ(right, 199.5f);
}

// All tiles go out in a single draw with six vertices each, row by row, so the last six belong to
// the tile at the lower right, the one that is cut. For the 250-pixel area the tiles start at 100,
// 200 and 300; the last keeps 50 of its 100 pixels, ending at 349.5 with u1 = 0.5.
TEST_F(UISpriteDraw, TilesCoverTheAreaAndCutTheLastOnes) {
    struct Case {
        const char* what;
        float width, height;  // area in pixels from (100, 100)
        size_t quads;
        float lastRight, lastU1, lastV1;
    };
    const Case cases[] = {
        {"area of one tile", 100, 50, 1, 199.5f, 1.0f, 1.0f},
        {"area inside one tile", 40, 30, 1, 139.5f, 0.4f, 0.6f},
        {"two and a half tiles wide", 250, 50, 3, 349.5f, 0.5f, 1.0f},
        {"two rows, the second cut", 100, 75, 2, 199.5f, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        Gfx().ClearRecord();
        ASSERT_TRUE(sprite.DrawTiled({Px(100), Py(100)}, {Px(100 + c.width), Py(100 + c.height)})) << c.what;
        const RecordingGraphics::Draw& draw = OnlyDraw();
        ASSERT_EQ(draw.vertices.size(), c.quads * 6) << c.what;
        const Quad last = QuadAt(draw, draw.vertices.size() - 6);
        EXPECT_NEAR(last.right, c.lastRight, 1e-3) << c.what;
        EXPECT_NEAR(last.u1, c.lastU1, 1e-5) << c.what;
        EXPECT_NEAR(last.v1, c.lastV1, 1e-5) << c.what;
        // Tiles are cut at their far edges only, so each starts at the beginning of the picture.
        EXPECT_NEAR(last.u0, 0.0f, 1e-6) << c.what;
    }
    EXPECT_FALSE(sprite.DrawTiled({0.5f, 0.5f}, {0.5f, 0.9f})) << "an empty area";
    EXPECT_FLOAT_EQ(sprite.GetPosition().x, Px(100)) << "the position is put back";
}

// Tiles of one pixel over the whole screen ask for more vertices than the scratch buffer holds.
// The draw still succeeds with what fits, and the lower bound makes a tiling that gives up after a
// few quads fail as well.
TEST_F(UISpriteDraw, LargeTiledAreaStaysWithinTheScratchVertices) {
    sprite.SetDrawSize({Px(1), Py(1)});
    ASSERT_TRUE(sprite.DrawTiled({0, 0}, {1, 1}));
    const size_t count = OnlyDraw().vertices.size();
    EXPECT_LE(count, size_t{graphics::kScratchVertexCount});
    EXPECT_GT(count, size_t{19993});
}

TEST_F(UISpriteDraw, RotatedDrawTurnsAboutTheCentre) {
    sprite.SetRotation(90.0f);
    ASSERT_TRUE(sprite.Render(false));
    const RecordingGraphics::Draw& draw = OnlyDraw();
    ASSERT_EQ(draw.vertices.size(), 6u);
    // The tolerance of 0.05 is smaller than half a pixel, so the expected edges also state that a
    // rotated quad does not get the half-pixel shift of a plain draw.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const graphics::Vertex2D& v : draw.vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    // 100 x 50 pixels centred on (150, 125), a quarter turn: 50 x 100 (within the
    // builders' degree constant).
    EXPECT_NEAR(left, 125.0f, 0.05);
    EXPECT_NEAR(right, 175.0f, 0.05);
    EXPECT_NEAR(top, 75.0f, 0.05);
    EXPECT_NEAR(bottom, 175.0f, 0.05);
    EXPECT_FLOAT_EQ(sprite.GetPosition().x, Px(100)) << "the position is put back";

    // Turned about a pivot 50 pixels left of the centre by a half turn: centre at (100, 125).
    sprite.SetRotation(180.0f);
    Gfx().ClearRecord();
    ASSERT_TRUE(sprite.DrawRotatedAbout({Px(100), Py(125)}));
    // The two triangles share a diagonal, so the corners counted twice lie opposite each other and
    // the mean of the six vertices is still the centre. A half turn about (100, 125) carries the
    // centre from (150, 125) to (50, 125).
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (const graphics::Vertex2D& v : OnlyDraw().vertices) {
        sumX += v.x;
        sumY += v.y;
    }
    EXPECT_NEAR(sumX / 6.0f, 50.0f, 0.05);
    EXPECT_NEAR(sumY / 6.0f, 125.0f, 0.05);
}

TEST_F(UISpriteDraw, BlendAndFilterChangesLastOnlyForTheDraw) {
    sprite.SetAdditive(true);
    ASSERT_TRUE(sprite.Draw());
    const std::vector<std::string>& calls = Gfx().Calls();
    // The record keeps calls as text in the order they were made. The arguments follow the name,
    // so the draw is found by its prefix and splits the list into before and after.
    const auto drawn = std::find_if(calls.begin(), calls.end(),
                                    [](const std::string& call) { return call.rfind("DrawVertex2D", 0) == 0; });
    ASSERT_NE(drawn, calls.end());
    // The search stops at the draw and returns that position when nothing is found, so being
    // unequal to it means the state was set earlier.
    EXPECT_NE(std::find(calls.begin(), drawn, "SetRenderState(7, 3)"), drawn) << "additive while drawing";
    EXPECT_NE(std::find(drawn, calls.end(), "SetRenderState(7, 8)"), calls.end()) << "default blend after";
    EXPECT_EQ(Gfx().RenderStates().at(graphics::kRenderStateDestBlend), static_cast<uint32_t>(graphics::kBlendInvSrcAlpha));

    sprite.SetAdditive(false);
    sprite.SetPointSampling(true);
    // Filtering is switched on beforehand so that finding it on afterwards says something. Only
    // the state after the draw is checked, not the one during it.
    Gfx().SetBilinearFiltering(true);
    ASSERT_TRUE(sprite.Draw());
    EXPECT_TRUE(Gfx().GetBilinearFiltering()) << "filtering is back on after a point-sampled draw";
}

// The sprite's own rectangle of 100 x 50 plays no part; the quad takes the window's client size,
// shifted by half a pixel like the other draws.
TEST_F(UISpriteDraw, FullScreenQuadCoversTheWindow) {
    graphics::SetWindowClientSize(1000, 500);
    ASSERT_TRUE(sprite.DrawFullScreen());
    const Quad quad = QuadAt(OnlyDraw());
    EXPECT_FLOAT_EQ(quad.left, -0.5f);
    EXPECT_FLOAT_EQ(quad.right, 999.5f);
    EXPECT_FLOAT_EQ(quad.bottom, 499.5f);
    // The client size is state outside the fixture, so it is set back for the tests that follow.
    graphics::SetWindowClientSize(0, 0);
}

}  // namespace
