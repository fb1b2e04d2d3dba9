// Textured quads: corner placement, the vertices and states of a draw, the perspective
// weights and their guard, and where the picture comes from (files, the sprite registry,
// the language marker, failed loads).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/graphics/graphics_types.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/quad/tr_sprite.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget_host.h"
#include "tests/support/log_capture.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace {

using spritetest::SpriteTest;
using testsupport::RecordingGraphics;

// Gives each test two pictures of known size and an empty call record. The UI language and the
// sprite registry belong to the process, so the fixture puts the language back and empties the
// registry after each test.
class TrSpriteTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        Gfx().AddPicture("pics/quad.png", 100, 50);
        Gfx().AddPicture("pics/flag_french.png", 30, 20);
        // The UI's language lives on the process-wide manager; making it must not change
        // the widget host other tests see.
        ui::WidgetHost* host = &ui::WidgetHost::Current();
        m_previousLanguage = ui::UIManager::GetInstance().GetLanguage();
        ui::WidgetHost::SetCurrent(host);
        // Drops what the set-up itself made the device record, so that a test's counts start from
        // nothing.
        Gfx().ClearRecord();
    }
    void TearDown() override {
        ui::UIManager::GetInstance().SetLanguage(m_previousLanguage);
        // Cleared before the base TearDown, while the fixture that served the entries' pictures is
        // still set up.
        ui::SpriteSet::GetInstance().Clear();
        SpriteTest::TearDown();
    }
    // Expects one draw since the last ClearRecord, so a test that renders twice must clear in
    // between. The reference points into the record and must not be used after the next clear.
    const RecordingGraphics::Draw& OnlyDraw() {
        EXPECT_EQ(Gfx().Draws().size(), 1u);
        return Gfx().Draws().back();
    }

    std::string m_previousLanguage;
};

// Derives all four corners from two opposite ones, which holds only for upright rectangles: the
// top right corner, for example, takes its x from `br` and its y from `tl`.
void ExpectCorners(const ui::TrSprite& quad, const math::Vec2& tl, const math::Vec2& br, const char* label) {
    EXPECT_FLOAT_EQ(quad.GetCorner(ui::TrSprite::kTopLeft).x, tl.x) << label;
    EXPECT_FLOAT_EQ(quad.GetCorner(ui::TrSprite::kTopLeft).y, tl.y) << label;
    EXPECT_FLOAT_EQ(quad.GetCorner(ui::TrSprite::kTopRight).x, br.x) << label;
    EXPECT_FLOAT_EQ(quad.GetCorner(ui::TrSprite::kTopRight).y, tl.y) << label;
    EXPECT_FLOAT_EQ(quad.GetCorner(ui::TrSprite::kBottomRight).x, br.x) << label;
    EXPECT_FLOAT_EQ(quad.GetCorner(ui::TrSprite::kBottomRight).y, br.y) << label;
    EXPECT_FLOAT_EQ(quad.GetCorner(ui::TrSprite::kBottomLeft).x, tl.x) << label;
    EXPECT_FLOAT_EQ(quad.GetCorner(ui::TrSprite::kBottomLeft).y, br.y) << label;
}

TEST_F(TrSpriteTest, RectCentredAndMinMaxPlaceTheSameCorners) {
    ui::TrSprite quad;
    // Corner plus full size: 0.1 + 0.4 = 0.5 across and 0.2 + 0.3 = 0.5 down.
    quad.SetRect({0.1f, 0.2f}, {0.4f, 0.3f});
    ExpectCorners(quad, {0.1f, 0.2f}, {0.5f, 0.5f}, "rect");
    // The second argument is half the size: 0.3 - 0.2 = 0.1 and 0.3 + 0.2 = 0.5 across, 0.35 -
    // 0.15 = 0.2 and 0.35 + 0.15 = 0.5 down.
    quad.SetCentered({0.3f, 0.35f}, {0.2f, 0.15f});
    ExpectCorners(quad, {0.1f, 0.2f}, {0.5f, 0.5f}, "centred");
    quad.SetMinMax({0.1f, 0.2f}, {0.5f, 0.5f});
    ExpectCorners(quad, {0.1f, 0.2f}, {0.5f, 0.5f}, "min-max");
}

TEST_F(TrSpriteTest, RenderBuildsTwoTrianglesWithCornerColoursAndTextureCoordinates) {
    ui::TrSprite quad;
    quad.Init("pics/quad.png", {0.0f, 0.0f}, {1.0f, 1.0f});
    quad.SetRect({Px(100), Py(50)}, {Px(200), Py(100)});
    // One distinct colour for each corner, so that a vertex's colour tells which corner it was
    // built from. The indices run top left, top right, bottom right, bottom left.
    const uint32_t colours[4] = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
    for (int32_t c = 0; c < ui::TrSprite::kCornerCount; ++c) quad.SetColour(c, colours[c]);
    // Loading the picture may have left calls in the record; only the render's own draw should be
    // counted.
    Gfx().ClearRecord();
    ASSERT_TRUE(quad.Render());
    const RecordingGraphics::Draw& draw = OnlyDraw();
    EXPECT_EQ(draw.primitive, graphics::kPrimitiveTriangleList);
    EXPECT_EQ(draw.texture0, quad.GetImage());
    ASSERT_EQ(draw.vertices.size(), 6u);
    struct Expected {
        float x, y, u, v;
        uint32_t colour;
    };
    // Bottom-left, top-left, top-right, then top-right, bottom-right, bottom-left; every
    // position half a pixel up and left.
    const Expected expected[6] = {{99.5f, 149.5f, 0, 1, colours[3]}, {99.5f, 49.5f, 0, 0, colours[0]},
                                  {299.5f, 49.5f, 1, 0, colours[1]}, {299.5f, 49.5f, 1, 0, colours[1]},
                                  {299.5f, 149.5f, 1, 1, colours[2]}, {99.5f, 149.5f, 0, 1, colours[3]}};
    for (size_t i = 0; i < 6; ++i) {
        const graphics::Vertex2D& v = draw.vertices[i];
        // Positions go from pixels to screen fractions and back, so they are compared with a small
        // tolerance rather than exactly.
        EXPECT_NEAR(v.x, expected[i].x, 0.001f) << i;
        EXPECT_NEAR(v.y, expected[i].y, 0.001f) << i;
        EXPECT_FLOAT_EQ(v.u, expected[i].u) << i;
        EXPECT_FLOAT_EQ(v.v, expected[i].v) << i;
        EXPECT_EQ(v.colour, expected[i].colour) << i;
        EXPECT_FLOAT_EQ(v.rhw, 0.5f) << i;
        EXPECT_FLOAT_EQ(v.z, 0.0f) << i;
    }

    // Swapped corners of the texture rectangle mirror the picture on both axes.
    quad.SetUV({1.0f, 1.0f}, {0.0f, 0.0f});
    Gfx().ClearRecord();
    ASSERT_TRUE(quad.Render());
    // Vertices 1 and 4 are the two corners that occur only once in the triangle list: top left in
    // the first triangle and bottom right in the second.
    const graphics::Vertex2D& topLeft = OnlyDraw().vertices[1];
    const graphics::Vertex2D& bottomRight = OnlyDraw().vertices[4];
    EXPECT_FLOAT_EQ(topLeft.u, 1.0f);
    EXPECT_FLOAT_EQ(topLeft.v, 1.0f);
    EXPECT_FLOAT_EQ(bottomRight.u, 0.0f);
    EXPECT_FLOAT_EQ(bottomRight.v, 0.0f);
}

// Two separate reasons to refuse a draw: the first quad has a place but no picture, the second a
// picture but is switched off. Both forms must return false, and the device must see no draw at
// all.
TEST_F(TrSpriteTest, DisabledOrImagelessQuadDrawsNothing) {
    ui::TrSprite empty;
    empty.SetRect({0.1f, 0.1f}, {0.2f, 0.2f});
    EXPECT_FALSE(empty.Render());
    EXPECT_FALSE(empty.RenderPerspective(0.5f));
    ui::TrSprite disabled;
    disabled.Init("pics/quad.png", {0, 0}, {1, 1});
    disabled.SetEnabled(false);
    EXPECT_FALSE(disabled.Render());
    EXPECT_FALSE(disabled.RenderPerspective(0.5f));
    EXPECT_TRUE(Gfx().Draws().empty());
}

TEST_F(TrSpriteTest, StatesAreSetAroundTheDrawAndRestoredAfter) {
    ui::TrSprite quad;
    quad.Init("pics/quad.png", {0, 0}, {1, 1});
    quad.SetRect({0.1f, 0.1f}, {0.2f, 0.2f});
    quad.SetAdditive(true);
    quad.SetMipFilter(true);
    quad.SetAlphaTest(true);
    Gfx().ClearRecord();
    ASSERT_TRUE(quad.Render());
    const std::vector<std::string>& calls = Gfx().Calls();
    // Splits the recorded calls at the first draw. What comes before it shows the states in force
    // while drawing, and what comes after it shows the restoring; rfind with position 0 tests for
    // a prefix.
    const auto drawn = std::find_if(calls.begin(), calls.end(),
                                    [](const std::string& call) { return call.rfind("DrawVertex2D", 0) == 0; });
    ASSERT_NE(drawn, calls.end());
    // std::find returns the end of its range when nothing matches. Here that end is `drawn`, so a
    // result other than `drawn` means the call was made before the draw.
    EXPECT_NE(std::find(calls.begin(), drawn, "SetRenderState(7, 3)"), drawn) << "additive while drawing";
    EXPECT_NE(std::find(calls.begin(), drawn, "SetRenderState(1, 1)"), drawn) << "alpha test as asked";
    EXPECT_NE(std::find(drawn, calls.end(), "SetRenderState(7, 8)"), calls.end()) << "default blend after";
    const std::vector<std::pair<int, int>> stages = testsupport::StageCalls(Gfx(), 0);
    // The whole list is compared, so the stage must receive these two calls in this order and no
    // others: linear switched on, then off again.
    const std::vector<std::pair<int, int>> mip = {{graphics::kTexStageMipFilter, graphics::kTexValueLinearFilter},
                                                  {graphics::kTexStageMipFilter, graphics::kTexValueNoFilter}};
    EXPECT_EQ(stages, mip) << "linear mip filtering only for the draw";

    quad.SetAdditive(false);
    quad.SetMipFilter(false);
    quad.SetAlphaTest(false);
    Gfx().ClearRecord();
    ASSERT_TRUE(quad.Render());
    // Without the mip filter the stage is left alone altogether, not set to "none" a second time.
    EXPECT_TRUE(testsupport::StageCalls(Gfx(), 0).empty());
    EXPECT_EQ(Gfx().RenderStates().at(graphics::kRenderStateAlphaTest), 0u);
}

// An edge's weight is its height divided by the reference height passed in. With 0.4 as the
// reference, the left edge gives 0.2 / 0.4 = 0.5 and the right edge 0.1 / 0.4 = 0.25.
TEST_F(TrSpriteTest, PerspectiveWeightsEachEdgeByItsHeight) {
    ui::TrSprite quad;
    quad.Init("pics/quad.png", {0, 0}, {1, 1});
    // A trapezoid: the left edge 0.2 high, the right edge 0.1.
    quad.SetCorner(ui::TrSprite::kTopLeft, {0.1f, 0.3f});
    quad.SetCorner(ui::TrSprite::kTopRight, {0.3f, 0.4f});
    quad.SetCorner(ui::TrSprite::kBottomRight, {0.3f, 0.5f});
    quad.SetCorner(ui::TrSprite::kBottomLeft, {0.1f, 0.5f});
    ASSERT_TRUE(quad.RenderPerspective(0.4f));
    const std::vector<graphics::Vertex2D>& v = OnlyDraw().vertices;
    const float left = 0.5f, right = 0.25f;
    // Follows the vertex order of the triangle list: bottom left, top left, top right, then top
    // right, bottom right, bottom left.
    const float expected[6] = {left, left, right, right, right, left};
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(v[i].rhw, expected[i], 1e-5f) << i;
}

TEST_F(TrSpriteTest, TinyOrNegativeReferenceHeightDrawsFlat) {
    ui::TrSprite quad;
    quad.Init("pics/quad.png", {0, 0}, {1, 1});
    quad.SetRect({0.1f, 0.1f}, {0.2f, 0.2f});
    // Dividing an edge's height by these would give an infinite, a huge (0.2 / 0.00001 = 20000) or
    // a negative weight. Each of them must fall back to the flat form's 0.5 and still draw.
    for (float height : {0.0f, 0.00001f, -0.3f}) {
        Gfx().ClearRecord();
        ASSERT_TRUE(quad.RenderPerspective(height)) << height;
        for (const graphics::Vertex2D& v : OnlyDraw().vertices) EXPECT_FLOAT_EQ(v.rhw, 0.5f) << height;
    }
}

TEST_F(TrSpriteTest, FilePictureIsOwnedAndSizedInScreenUnits) {
    ui::TrSprite quad;
    quad.SetImage("pics/quad.png");
    ASSERT_NE(quad.GetImage(), nullptr);
    // A null sprite shows that the name was not found in the registry, so the picture came from
    // the file.
    EXPECT_EQ(quad.GetSprite(), nullptr);
    EXPECT_EQ(quad.GetImageName(), "pics/quad.png");
    EXPECT_FALSE(quad.IsLocalized());
    // The size is that of the 100 x 50 picture expressed in screen fractions, not in pixels.
    EXPECT_FLOAT_EQ(quad.GetImageSize().x, Px(100));
    EXPECT_FLOAT_EQ(quad.GetImageSize().y, Py(50));

    // An empty name is a request to drop the picture, so the name is cleared too. A failed load
    // differs: it drops the picture but keeps the old name.
    quad.SetImage("");
    EXPECT_EQ(quad.GetImage(), nullptr);
    EXPECT_EQ(quad.GetImageName(), "");
}

TEST_F(TrSpriteTest, RegistryEntryIsUsedBeforeAFile) {
    // SpriteC = 2 splits the 100 pixel wide picture into two columns, so the quad reports a width
    // of 50 pixels.
    WriteFile("set.lua", R"(Sprites = { { Name = "flag", ImageFile = "pics/quad.png", SpriteC = 2 } })");
    ui::SpriteSet::GetInstance().AddSet("set.lua", false);
    ui::TrSprite quad;
    quad.SetImage("flag");
    ASSERT_NE(quad.GetSprite(), nullptr);
    EXPECT_EQ(quad.GetImage(), ui::SpriteSet::GetInstance().GetSprite("flag")->GetImage());
    EXPECT_NE(quad.GetImage(), nullptr);
    EXPECT_FLOAT_EQ(quad.GetImageSize().x, Px(50)) << "one of two frames";
    // The image is shared with the registry entry. Releasing the quad must end only the quad's
    // hold on it, or other users of the entry would lose their picture.
    quad.ReleaseImage();
    EXPECT_EQ(quad.GetImage(), nullptr);
    EXPECT_NE(ui::SpriteSet::GetInstance().GetSprite("flag")->GetImage(), nullptr) << "the entry keeps its image";
}

TEST_F(TrSpriteTest, LanguageMarkerTakesTheUiLanguage) {
    // Set before SetImage, because the marker is replaced when the picture is requested.
    ui::UIManager::GetInstance().SetLanguage("french");
    ui::TrSprite quad;
    quad.SetImage("pics/flag_###.png");
    ASSERT_NE(quad.GetImage(), nullptr);
    // The device is asked for the finished file name, while the quad goes on reporting the name
    // with its marker.
    EXPECT_EQ(Gfx().RequestedNames().back(), "pics/flag_french.png");
    EXPECT_TRUE(quad.IsLocalized());
    EXPECT_EQ(quad.GetImageName(), "pics/flag_###.png") << "the name as given";
}

TEST_F(TrSpriteTest, MissingPictureLogsAndKeepsThePreviousName) {
    ui::TrSprite quad;
    quad.SetImage("pics/quad.png");
    // Capturing starts after the successful load, so the single entry expected below can only come
    // from the failed one.
    testsupport::LogCapture log;
    quad.SetImage("pics/none.png");
    EXPECT_EQ(quad.GetImage(), nullptr);
    // The picture is gone although the name remains, so a name alone does not tell whether there
    // is something to draw; Render still refuses.
    EXPECT_EQ(quad.GetImageName(), "pics/quad.png");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, util::MSG_ERROR);
    EXPECT_TRUE(log.Contains("Unable to load image pics/none.png into the TrSprite")) << log.Text();
    EXPECT_FALSE(quad.Render());
}

}  // namespace
