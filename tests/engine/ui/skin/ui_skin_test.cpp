// Skins: skin files, size clamping, the slices drawn around a rectangle (as the renderer
// receives them and as pixels on the offscreen device).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/log/logger.h"
#include "engine/ui/skin/ui_skin.h"
#include "engine/ui/skin/ui_skin_element.h"
#include "tests/support/gl/images_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/sprites/sprite_test_support.h"

namespace {

using spritetest::SpriteTest;
using ui::UISkin;
using ui::UISkinElement;

// Loads skins from a small Lua file and checks how they are stored, how sizes are clamped and
// which quads a skinned rectangle turns into. Two fixtures share the slice names below, whose
// order, row by row from the top left, is also the order in which slices are stored and drawn. The
// first fixture records draw calls and compares vertex positions; the second draws on an offscreen
// device and reads pixels back. Skins live in one global registry that elements look up by name,
// so a skin file is loaded before an element draws.
const char* const kSlices[9] = {"tl", "tc", "tr", "cl", "cc", "cr", "bl", "bc", "br"};

// A nine-slice state table of pictures "<prefix><slice>.png".
std::string NineSlices(const std::string& prefix) {
    // With prefix "s/" the result starts { TL = "s/tl.png", TC = "s/tc.png", and so on: keys are
    // upper case, file names stay lower case. The comma after the last entry is legal in a Lua
    // table.
    std::string table = "{ ";
    for (const char* slice : kSlices) {
        std::string key = slice;
        std::transform(key.begin(), key.end(), key.begin(), ::toupper);
        table += key + " = \"" + prefix + slice + ".png\", ";
    }
    return table + "}";
}

class UISkinTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // The pictures exist before the skin file is loaded, because slices take their size from
        // them. Corners of 10 by 10 and the 40 by 20 single picture are the numbers behind the
        // expected values in the tests.
        for (const char* slice : kSlices) Gfx().AddPicture(std::string("s/") + slice + ".png", 10, 10);
        Gfx().AddPicture("s/over.png", 40, 20);
        // The fourth entry repeats the first one's name in another case, so three skins remain.
        // "loose" differs from "Frame" by its clamp flag, and "single" has one picture where the
        // others have nine.
        WriteFile("skins.lua", "Skin = {\n"
                               "  { Name = \"Frame\", MouseOff = " + NineSlices("s/") + ", MouseOver = \"s/over.png\" },\n"
                               "  { Name = \"loose\", ClampSize = false, MouseOff = " + NineSlices("s/") + " },\n"
                               "  { Name = \"single\", MouseOff = \"s/over.png\" },\n"
                               "  { Name = \"frame\", MouseOff = \"s/over.png\" },\n"
                               "}\n");
        UISkin::GetInstance().Load("skins.lua");
        // Forgets what loading recorded, so that each test counts its own draws.
        Gfx().ClearRecord();
    }

    // The top-left corners (pixels, the half-pixel shift undone) of the quads drawn.
    std::vector<std::pair<float, float>> DrawnCorners() {
        // Vertex 1 of a quad is its top-left corner and vertex 2 the opposite one, as the width
        // and height checks below rely on. A corner recorded at 99.5 is returned as 100.
        std::vector<std::pair<float, float>> corners;
        for (const auto& draw : Gfx().Draws()) corners.emplace_back(draw.vertices[1].x + 0.5f, draw.vertices[1].y + 0.5f);
        return corners;
    }
};

TEST_F(UISkinTest, LoadsStatesAsOnePictureOrNineSlices) {
    ASSERT_EQ(UISkin::GetInstance().GetCount(), 3u) << "a repeated name is refused";
    // The skin was written as "Frame"; finding it as "FRAME" shows that lookup ignores case.
    const ui::UISkinData* frame = UISkin::GetInstance().GetSkin("FRAME");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->clampSize);
    const auto& off = frame->states[ui::kSkinMouseOff];
    EXPECT_FALSE(off.singleImage);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(off.sprites[i].GetName(), std::string("s/") + kSlices[i] + ".png");
        EXPECT_FLOAT_EQ(off.sprites[i].GetDrawSize().x, Px(10)) << "slices take their natural size";
    }
    EXPECT_EQ(off.sprites[ui::kSliceSingle].GetImage(), nullptr);
    const auto& over = frame->states[ui::kSkinMouseOver];
    EXPECT_TRUE(over.singleImage);
    EXPECT_EQ(over.sprites[ui::kSliceSingle].GetName(), "s/over.png");
    EXPECT_EQ(frame->states[ui::kSkinMouseClick].Leading().GetImage(), nullptr) << "a missing state stays empty";
    EXPECT_FALSE(UISkin::GetInstance().GetSkin("loose")->clampSize);
}

TEST_F(UISkinTest, UnreadableFileEmptiesTheRegistry) {
    testsupport::LogCapture log;
    // SetUp left three skins in the registry, so a count of zero proves that the failed load
    // dropped them.
    UISkin::GetInstance().Load("missing.lua");
    EXPECT_EQ(UISkin::GetInstance().GetCount(), 0u);
    ASSERT_EQ(log.Count("Unable to load UI theme missing.lua!"), 1);
    for (const auto& entry : log.Entries()) {
        if (entry.text == "Unable to load UI theme missing.lua!") {
            EXPECT_EQ(entry.level, util::MSG_ERROR);
        }
    }
}

TEST_F(UISkinTest, ClampSnapsToWholeCorners) {
    struct Case {
        const char* skin;
        math::Vec2 requested;  // pixels
        math::Vec2 expected;
    };
    // With 10-pixel corners a size is rounded up to a whole number of corners: 25 becomes 30, 31
    // becomes 40, 9 becomes 10, and 20 stays.
    const Case cases[] = {
        {"frame", {25, 25}, {30, 30}},
        {"frame", {20, 20}, {20, 20}},
        {"frame", {31, 9}, {40, 10}},
        {"frame", {0, 0}, {30, 30}},      // three corners each way
        {"loose", {25, 25}, {25, 25}},    // ClampSize off
        {"single", {25, 25}, {25, 25}},   // one stretched picture
        {"single", {0, 0}, {40, 20}},     // its natural size
        {"nothing", {25, 25}, {25, 25}},  // not a registered skin
    };
    for (const Case& c : cases) {
        UISkinElement element(c.skin);
        // Sizes go in and come out as screen fractions; Px and Py convert the pixel figures of the
        // table for each axis.
        const math::Vec2 size = element.ClampSize({Px(c.requested.x), Py(c.requested.y)});
        EXPECT_NEAR(size.x, Px(c.expected.x), 1e-6) << c.skin << " " << c.requested.x;
        EXPECT_NEAR(size.y, Py(c.expected.y), 1e-6) << c.skin << " " << c.requested.y;
    }
}

TEST_F(UISkinTest, NineSlicesKeepCornersAndStretchTheMiddle) {
    UISkinElement element("frame");
    element.Render(ui::kSkinMouseOff, {Px(100), Py(100)}, {Px(50), Py(40)}, 0xFF808080u);
    ASSERT_EQ(Gfx().Draws().size(), 9u);
    // The corners take 10 pixels on each side, leaving 50 - 20 = 30 for the middle column and 40 -
    // 20 = 20 for the middle row. Columns therefore start at 100, 110 and 140, rows at 100, 110
    // and 130.
    const std::vector<std::pair<float, float>> expected = {
        {100, 100}, {110, 100}, {140, 100}, {100, 110}, {110, 110}, {140, 110}, {100, 130}, {110, 130}, {140, 130}};
    const auto corners = DrawnCorners();
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_NEAR(corners[i].first, expected[i].first, 1e-3) << i;
        EXPECT_NEAR(corners[i].second, expected[i].second, 1e-3) << i;
    }
    // Draw 4 is the centre slice, the fifth in row order.
    const auto& centre = Gfx().Draws()[4].vertices;
    EXPECT_NEAR(centre[2].x - centre[1].x, 30.0f, 1e-3) << "the centre takes the middle width";
    EXPECT_NEAR(centre[2].y - centre[1].y, 20.0f, 1e-3);
    EXPECT_EQ(centre[0].colour, 0xFF808080u);
}

TEST_F(UISkinTest, NarrowWidgetOverlapsTheOuterColumns) {
    UISkinElement element("frame");
    element.Render(ui::kSkinMouseOff, {Px(100), Py(100)}, {Px(15), Py(30)}, 0xFFFFFFFFu);
    // Two 10-pixel corners do not fit into 15 pixels. The right column is aligned to the right
    // edge, at 100 + 15 - 10 = 105, and covers half of the left one. The height of 30 still has
    // room for three rows, hence six quads.
    const std::vector<std::pair<float, float>> expected = {{100, 100}, {105, 100}, {100, 110},
                                                           {105, 110}, {100, 120}, {105, 120}};
    const auto corners = DrawnCorners();
    ASSERT_EQ(corners.size(), expected.size()) << "the middle column is skipped";
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(corners[i].first, expected[i].first, 1e-3) << i;
        EXPECT_NEAR(corners[i].second, expected[i].second, 1e-3) << i;
    }
    Gfx().ClearRecord();
    element.Render(ui::kSkinMouseOff, {Px(100), Py(100)}, {Px(10), Py(10)}, 0xFFFFFFFFu);
    EXPECT_EQ(Gfx().Draws().size(), 1u) << "a widget no larger than a corner shows the top-left corner";
}

TEST_F(UISkinTest, StatesWithoutPicturesDrawAsMouseOff) {
    UISkinElement element("frame");
    // "Frame" defines MouseOff and MouseOver but no MouseClick.
    element.Render(ui::kSkinMouseClick, {0, 0}, {Px(30), Py(30)}, 0xFFFFFFFFu);
    EXPECT_EQ(Gfx().Draws().size(), 9u) << "the missing click state draws the nine slices of MouseOff";
    Gfx().ClearRecord();
    element.Render(ui::kSkinMouseOver, {Px(10), Py(10)}, {Px(30), Py(30)}, 0xFFFFFFFFu);
    ASSERT_EQ(Gfx().Draws().size(), 1u) << "the over state is one stretched picture";
    EXPECT_NEAR(Gfx().Draws()[0].vertices[2].x - Gfx().Draws()[0].vertices[1].x, 30.0f, 1e-3);

    Gfx().ClearRecord();
    // An element may name a skin that is not registered; drawing it then adds no quads.
    UISkinElement unknown("nothing");
    unknown.Render(ui::kSkinMouseOff, {0, 0}, {0.5f, 0.5f}, 0xFFFFFFFFu);
    EXPECT_TRUE(Gfx().Draws().empty());
}

TEST_F(UISkinTest, ElementFindsItsSkinAgainAfterAReload) {
    UISkinElement element("frame");
    // The element is built before this second load, so it has to reach the newly loaded skin by
    // itself. The last check compares its pointer with the one the registry hands out now.
    UISkin::GetInstance().Load("skins.lua");
    Gfx().ClearRecord();
    element.Render(ui::kSkinMouseOff, {0, 0}, {Px(30), Py(30)}, 0xFFFFFFFFu);
    EXPECT_EQ(Gfx().Draws().size(), 9u);
    EXPECT_EQ(element.GetSkin(), UISkin::GetInstance().GetSkin("frame"));
}

// ---- pixels ----

class UISkinPixels : public imagestest::ImagesGlTest {
protected:
    void TearDown() override {
        // The registry outlives the fixture, so the skins are dropped while the base fixture has
        // yet to be torn down.
        UISkin::GetInstance().Clear();
        ImagesGlTest::TearDown();
    }
};

TEST_F(UISkinPixels, NineSlicesFrameTheRectangle) {
    // One colour per slice in the order of kSlices, so a slice drawn in the wrong place shows up
    // as a wrong colour.
    const uint32_t colours[9] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF,
                                 0xFFFF00FF, 0xFF800000, 0xFF008000, 0xFF000080};
    for (int i = 0; i < 9; ++i) WritePicture(std::string("s/") + kSlices[i] + ".png", imagestest::Solid(8, 8, colours[i]));
    WriteFile("skins.lua", "Skin = { { Name = \"frame\", MouseOff = " + NineSlices("s/") + " } }\n");
    UISkin::GetInstance().Load("skins.lua");

    // 40 x 32 pixels at (8, 8) with 8-pixel corners: columns 8-15, 16-39, 40-47 and rows
    // 8-15, 16-31, 32-39.
    const float unit = 1.0f / static_cast<float>(dx9test::kSize);
    UISkinElement element("frame");
    ASSERT_TRUE(Renderer().BeginScene());
    Renderer().Clear(dx9test::kBlack, 1.0f, 0, true, false, false);
    // The white tint leaves the picture colours as they are, which the comparison below needs.
    element.Render(ui::kSkinMouseOff, {8 * unit, 8 * unit}, {40 * unit, 32 * unit}, 0xFFFFFFFFu);
    Renderer().EndScene();
    const std::vector<uint32_t> pixels = ReadBack();

    // First and last pixel of each column and row. Testing these four points per slice, 36 in all,
    // catches a border that is off by one pixel, which a sample from the middle would miss.
    const uint32_t columns[3][2] = {{8, 15}, {16, 39}, {40, 47}};
    const uint32_t rows[3][2] = {{8, 15}, {16, 31}, {32, 39}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            for (uint32_t x : {columns[column][0], columns[column][1]}) {
                for (uint32_t y : {rows[row][0], rows[row][1]}) {
                    EXPECT_TRUE(dx9test::ColourNear(PixelAt(pixels, x, y), colours[row * 3 + column]))
                        << kSlices[row * 3 + column] << " at " << x << "," << y;
                }
            }
        }
    }
    // One pixel beyond the left, right, top and bottom edges. The mask removes alpha, so just the
    // black of the clear colour is compared.
    for (auto [x, y] : {std::pair<uint32_t, uint32_t>{7, 20}, {48, 20}, {20, 7}, {20, 40}}) {
        EXPECT_EQ(PixelAt(pixels, x, y) & 0x00FFFFFFu, 0u) << "outside at " << x << "," << y;
    }
}

}  // namespace
