// The auto-sized dialog window's layout on the recording renderer: a text box that grows in
// steps until the window fits above its target, the push-down once the largest box is
// reached, the clear band it keeps within, a wrapped heading that pushes the body down, the
// clamps to the level's left border and the screen's right edge, the two
// "above" placements that extend to one side, tiled and stretched edges, the frame image's
// power-of-two size, and the BADDATA lines of a missing style or font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/wvh/ui/hints/hints_fixture.h"
#include "wvh/ui/hints/wvh_autosize_window.h"

namespace hintstest {
namespace {

using wvh::WVHAutosizeWindow;

// n words of nine letters and a space: 100 pixels (0.1 screen units) each.
std::u16string Words(int n) {
    std::u16string text;
    for (int i = 0; i < n; ++i) text += u"aaaaaaaaa ";
    return text;
}

class AutosizeWindowTest : public HintsTest {
protected:
    bool Init(const std::string& style, const std::u16string& text, const math::Vec2& target,
              const math::Vec2& box, const math::Vec2& maxBox, int32_t placement, float leftSpace = 0.0f) {
        return m_window->Init(names::HashedName(style), text, u"", target, box, maxBox, 0.0f, leftSpace, 0.0f, placement);
    }
    float Width() const { return m_window->GetFrameMax().x - m_window->GetFrameMin().x; }
    float Height() const { return m_window->GetFrameMax().y - m_window->GetFrameMin().y; }

    void SetUp() override {
        HintsTest::SetUp();
        // Made once the fixture's renderer exists, so that it takes its shadow package.
        m_window = std::make_unique<WVHAutosizeWindow>();
    }
    void TearDown() override {
        m_window.reset();
        HintsTest::TearDown();
    }

    std::unique_ptr<WVHAutosizeWindow> m_window;
};

TEST_F(AutosizeWindowTest, GrowsItsTextBoxInStepsUntilTheWindowFitsAboveTheTarget) {
    // Forty words need 20 lines at 0.2, 10 at 0.4, 7 at 0.6 (too tall for the 0.3 above the
    // target) and 5 at 0.8, which fit.
    ASSERT_TRUE(Init("plain", Words(40), {0.5f, 0.3f}, {0.2f, 0.25f}, {1.0f, 1.0f}, 0));
    // (The measured ink reaches one pixel past the last glyph.)
    EXPECT_GT(m_window->GetTextSize().x, 0.6f + Px(1.5f));
    EXPECT_LE(m_window->GetTextSize().x, 0.8f + Px(1.5f));
    EXPECT_FLOAT_EQ(m_window->GetFrameMax().y, 0.3f);
    EXPECT_GE(m_window->GetFrameMin().y, 0.0f);
    EXPECT_TRUE(m_window->IsBuilt());
}

TEST_F(AutosizeWindowTest, IsPushedDownToTheTopOfTheScreenOnceTheLargestBoxIsReached) {
    ASSERT_TRUE(Init("plain", Words(40), {0.5f, 0.3f}, {0.2f, 0.25f}, {0.4f, 1.0f}, 0));
    EXPECT_LE(m_window->GetTextSize().x, 0.4f + Px(1.5f));
    EXPECT_NEAR(m_window->GetFrameMin().y, 0.0f, 1e-6f);
    EXPECT_GT(m_window->GetFrameMax().y, 0.3f);
    EXPECT_FLOAT_EQ(m_window->GetTarget().y, m_window->GetFrameMax().y);
}

TEST_F(AutosizeWindowTest, AWindowThatIsOnlyTooWideKeepsItsHeightBesideTheTarget) {
    // Placement 3 at the right edge: no box makes it fit, yet there is room above the target.
    ASSERT_TRUE(Init("plain", u"Hello", {0.98f, 0.6f}, {0.2f, 0.25f}, {1.0f, 1.0f}, 3));
    EXPECT_FLOAT_EQ(m_window->GetFrameMax().y, 0.6f);
    EXPECT_FLOAT_EQ(m_window->GetFrameMax().x, 1.0f);
}

TEST_F(AutosizeWindowTest, IsClampedToTheLevelsLeftBorderAndToTheRightEdgeOfTheScreen) {
    // The level is scrolled so that its left border stands at 0.058 on the screen.
    level->SetCamera({-0.1f, 0.0f}, kStepOneZoom);
    const float leftEdge = 0.1f * kStepOneZoom;
    const struct {
        int32_t placement;
        float targetX;
        bool left;  // clamped to the left border, else to the right edge
    } cases[] = {{0, 0.05f, true}, {4, 0.05f, true}, {1, 0.05f, true},
                 {0, 0.98f, false}, {3, 0.98f, false}, {2, 0.98f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "placement " << c.placement << " at " << c.targetX);
        ASSERT_TRUE(Init("plain", u"Hello there", {c.targetX, 0.6f}, {0.2f, 0.25f}, {1.0f, 1.0f}, c.placement));
        if (c.left) {
            EXPECT_FLOAT_EQ(m_window->GetFrameMin().x, leftEdge);
        } else {
            EXPECT_FLOAT_EQ(m_window->GetFrameMax().x, 1.0f);
        }
        EXPECT_GT(Width(), 0.05f);
    }
}

TEST_F(AutosizeWindowTest, ExtendsToOneSideFromTwoCornerWidthsBesideTheTarget) {
    ASSERT_TRUE(Init("plain", u"Hello there", {0.5f, 0.5f}, {0.3f, 0.25f}, {1.0f, 1.0f}, 3));
    const float width = Width();
    EXPECT_FLOAT_EQ(m_window->GetFrameMin().x, 0.5f - 2.0f * Px(kLeftWidth));
    EXPECT_FLOAT_EQ(m_window->GetFrameMax().y, 0.5f);

    ASSERT_TRUE(Init("plain", u"Hello there", {0.5f, 0.5f}, {0.3f, 0.25f}, {1.0f, 1.0f}, 4));
    EXPECT_FLOAT_EQ(m_window->GetFrameMax().x, 0.5f + 2.0f * Px(kRightWidth));
    EXPECT_FLOAT_EQ(Width(), width);
}

TEST_F(AutosizeWindowTest, PlacementAboveCentresTheFrameAndLeavesTheTextRectangleInsideThePieces) {
    ASSERT_TRUE(Init("plain", u"Hello there", {0.5f, 0.5f}, {0.3f, 0.25f}, {1.0f, 1.0f}, 0));
    EXPECT_FLOAT_EQ((m_window->GetFrameMin().x + m_window->GetFrameMax().x) * 0.5f, 0.5f);
    // Text 110 pixels wide between the 12- and 16-pixel sides; one 20-pixel line between the
    // 10-pixel top and bottom (the measured ink reaches one pixel further each way).
    EXPECT_NEAR(Width(), Px(111.0f + kLeftWidth + kRightWidth), 1e-5f);
    EXPECT_NEAR(Height(), Py(21.0f + 2.0f * kPieceHeight), 1e-5f);
    EXPECT_FLOAT_EQ(m_window->GetTextRectMin().x, m_window->GetFrameMin().x + Px(kLeftWidth));
    EXPECT_FLOAT_EQ(m_window->GetTextRectMax().x, m_window->GetFrameMax().x - Px(kRightWidth));
    EXPECT_FLOAT_EQ(m_window->GetTextRectMin().y, m_window->GetFrameMin().y + Py(kPieceHeight));
    EXPECT_FLOAT_EQ(m_window->GetTextRectMax().y, m_window->GetFrameMax().y - Py(kPieceHeight));
}

// The quads (left, width) in pixels of the draws made with a piece's picture.
std::vector<std::pair<float, float>> QuadsOf(const testsupport::RecordingGraphics& graphics, const graphics::Image* picture) {
    std::vector<std::pair<float, float>> quads;
    for (const auto& draw : graphics.Draws()) {
        if (draw.texture0 != picture) continue;
        for (size_t i = 0; i + 6 <= draw.vertices.size(); i += 6) {
            float left = draw.vertices[i].x;
            float right = left;
            for (size_t v = i; v < i + 6; ++v) {
                left = std::min(left, draw.vertices[v].x);
                right = std::max(right, draw.vertices[v].x);
            }
            quads.emplace_back(left, right - left);
        }
    }
    return quads;
}

TEST_F(AutosizeWindowTest, ATopSpanOfTwoAndAHalfPiecesTilesTwoWholePiecesAndAHalfOrStretchesOne) {
    // No text: the frame is as wide as the corners plus the left space, counted once in the
    // smallest width and once more in the frame. 12 + 16 + 2 x 12.5 pixels leave 25 pixels,
    // 2.5 top pieces, between the top corners.
    const struct {
        const char* style;
        std::vector<float> widths;
    } cases[] = {{"tiled", {10.0f, 10.0f, 5.0f}}, {"plain", {25.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        ASSERT_TRUE(Init(c.style, u"", {0.5f, 0.5f}, {0.3f, 0.25f}, {1.0f, 1.0f}, 0, Px(12.5f)));
        ASSERT_NEAR(Width(), Px(53.0f), 1e-6f);
        Gfx().ClearRecord();
        m_window->DrawFrame();
        const auto quads = QuadsOf(Gfx(), m_window->GetPiece(WVHAutosizeWindow::kTop).GetImage());
        ASSERT_EQ(quads.size(), c.widths.size());
        float x = m_window->GetFrameMin().x * kScreenWidth + kLeftWidth;
        for (size_t i = 0; i < quads.size(); ++i) {
            // Vertices stand half a pixel left of the pixel edges.
            EXPECT_NEAR(quads[i].first, x - 0.5f, 0.01f) << "tile " << i;
            EXPECT_NEAR(quads[i].second, c.widths[i], 0.01f) << "tile " << i;
            x += c.widths[i];
        }
    }
}

TEST_F(AutosizeWindowTest, TheTailStandsOnTheTargetOnlyForAStyleWithATipPoint) {
    ASSERT_TRUE(Init("tipbubble", u"Hello", {0.5f, 0.5f}, {0.3f, 0.25f}, {1.0f, 1.0f}, 0));
    Gfx().ClearRecord();
    m_window->DrawFrame();
    const auto tail = QuadsOf(Gfx(), m_window->GetPiece(WVHAutosizeWindow::kBottomTip).GetImage());
    ASSERT_EQ(tail.size(), 1u);
    EXPECT_NEAR(tail[0].first, 0.5f * kScreenWidth - kMiddleWidth * 0.5f - 0.5f, 0.01f);

    ASSERT_TRUE(Init("plain", u"Hello", {0.5f, 0.5f}, {0.3f, 0.25f}, {1.0f, 1.0f}, 0));
    EXPECT_EQ(m_window->GetPiece(WVHAutosizeWindow::kBottomTip).GetImage(), nullptr);
    EXPECT_EQ(m_window->GetPieceSize(WVHAutosizeWindow::kBottomTip).x, 0.0f);
}

TEST_F(AutosizeWindowTest, TheFrameImageIsThePowerOfTwoAtOrAboveTheFramesPixelSize) {
    // 53 x 20 pixels of frame.
    ASSERT_TRUE(Init("plain", u"", {0.5f, 0.5f}, {0.3f, 0.25f}, {1.0f, 1.0f}, 0, Px(12.5f)));
    EXPECT_EQ(m_window->GetCacheWidth(), 64.0f);
    EXPECT_EQ(m_window->GetCacheHeight(), 32.0f);

    const struct {
        uint32_t value;
        uint32_t power;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {0x80000000u, 0x80000000u}, {0x80000001u, 0}};
    for (const auto& c : cases) EXPECT_EQ(WVHAutosizeWindow::NextPowerOfTwo(c.value), c.power) << c.value;
}

TEST_F(AutosizeWindowTest, AMissingStyleOrFontIsLoggedAndLaysNothingOut) {
    WriteStyles(
        "{ Name = 'plain', SpriteSet = 'box' },\n"
        "{ Name = 'nobody', SpriteSet = 'box', TextFont = 'nofont' },\n"
        "{ Name = 'nohead', SpriteSet = 'box', HeadingFont = 'nofont', HasHeading = true },\n");
    const struct {
        const char* style;
        const char* message;
    } cases[] = {{"missing", "Dialog style missing doesn't exist."},
                 {"nobody", "Dialog (body) font nofont could not be loaded!"},
                 {"nohead", "Dialog (heading) font nofont could not be loaded!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        WVHAutosizeWindow fresh;
        testsupport::LogCapture log;
        EXPECT_FALSE(fresh.Init(names::HashedName(c.style), u"Hello", u"", {0.5f, 0.5f}, {0.3f, 0.25f}, {1.0f, 1.0f}, 0.0f,
                                0.0f, 0.0f, 0));
        EXPECT_EQ(log.Count(c.message), 1);
        EXPECT_FALSE(fresh.IsBuilt());
    }
}

TEST_F(AutosizeWindowTest, TextsComeFromTheStringTableOrAreTheKeysThemselves) {
    WriteStyles(
        "{ Name = 'headed', SpriteSet = 'box', HasHeading = true },\n"
        "{ Name = 'plain', SpriteSet = 'box' },\n");
    AddString(u"greeting_txt", u"Welcome!");
    ASSERT_TRUE(m_window->Init(names::HashedName("headed"), u"greeting_txt", u"Raw title", {0.5f, 0.5f}, {0.3f, 0.25f},
                            {1.0f, 1.0f}, 0.0f, 0.0f, 0.0f, 0));
    EXPECT_EQ(m_window->GetText(), u"Welcome!");
    EXPECT_EQ(m_window->GetHeading(), u"Raw title");
    EXPECT_GT(m_window->GetHeadingSize().x, 0.0f);

    // A style without a heading, and an empty heading key, show none.
    ASSERT_TRUE(m_window->Init(names::HashedName("plain"), u"greeting_txt", u"Raw title", {0.5f, 0.5f}, {0.3f, 0.25f},
                            {1.0f, 1.0f}, 0.0f, 0.0f, 0.0f, 0));
    EXPECT_EQ(m_window->GetHeading(), u"");
    ASSERT_TRUE(m_window->Init(names::HashedName("headed"), u"greeting_txt", u"", {0.5f, 0.5f}, {0.3f, 0.25f}, {1.0f, 1.0f},
                            0.0f, 0.0f, 0.0f, 0));
    EXPECT_EQ(m_window->GetHeading(), u"");
    EXPECT_EQ(m_window->GetHeadingSize().x, 0.0f);
}

TEST_F(AutosizeWindowTest, AHeadingWrappedToMoreLinesPushesTheBodyDownByTheirHeight) {
    // The heading has 30 pixels above the body (from 4 to 34); the text column of a 0.2 box is
    // 200 pixels wide, 180 between the text offsets.
    WriteStyles("{ Name = 'headed', SpriteSet = 'box', HasHeading = true, HeadingOffsetY = 4, TextOffsetX = 10, "
                "TextOffsetY = 34 },\n");
    const auto layOut = [&](const std::u16string& heading) {
        return m_window->Init(names::HashedName("headed"), u"Hello", heading, {0.5f, 0.8f}, {0.2f, 0.25f},
                              {0.2f, 1.0f}, 0.0f, 0.0f, 0.0f, 0);
    };
    ASSERT_TRUE(layOut(u"Short"));
    const float oneLine = m_window->GetHeadingSize().y;
    const float shortHeight = Height();
    EXPECT_FLOAT_EQ(m_window->GetBodyOffsetY(), Py(34.0f)) << "a heading on one line keeps the style's offset";

    // 24 letters (240 pixels) wrap to two lines in the 180-pixel column.
    ASSERT_TRUE(layOut(u"aaaaaaaaaaa bbbbbbbbbbbb"));
    const float twoLines = m_window->GetHeadingSize().y;
    ASSERT_GT(twoLines, oneLine * 1.5f) << "the heading wraps";
    EXPECT_NEAR(m_window->GetBodyOffsetY(), Py(34.0f) + twoLines - oneLine, 1e-6f);
    EXPECT_NEAR(Height(), shortHeight + twoLines - oneLine, 1e-6f);
    // The heading ends above the body text, and both stand inside the frame.
    EXPECT_LE(Py(4.0f) + twoLines, m_window->GetBodyOffsetY() + 1e-6f);
    EXPECT_LE(m_window->GetFrameMin().y + Py(kPieceHeight) + m_window->GetBodyOffsetY() + m_window->GetTextSize().y,
              m_window->GetFrameMax().y - Py(kPieceHeight) + 1e-6f);
    // The frame is as wide as the heading, not only the body's "Hello".
    EXPECT_GE(Width(), 2.0f * Px(10.0f) + m_window->GetHeadingSize().x + Px(kLeftWidth + kRightWidth) - 1e-6f);
}

TEST_F(AutosizeWindowTest, StaysWithinTheClearBandAndOnTheScreen) {
    // The band runs from 0.2 to 0.8; forty words need about 0.2 of height at the widest box.
    const float top = 0.2f;
    const float bottom = 0.8f;
    const struct {
        math::Vec2 target;
        int words;
        int32_t placement;
    } cases[] = {
        {{0.5f, 0.3f}, 3, 0},    // room above the target, but under the top bar
        {{0.5f, 0.1f}, 40, 0},   // target on the top bar, a long text
        {{0.5f, 0.95f}, 3, 0},   // target on the bottom bar
        {{0.02f, 0.5f}, 10, 0},  // at the left edge
        {{0.99f, 0.5f}, 10, 0},  // at the right edge
        {{0.5f, 0.25f}, 3, 1},   // beside the target, half of it under the top bar
        {{0.5f, 0.79f}, 3, 2},   // beside the target, half of it on the bottom bar
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << ", " << c.target.y << ", placement " << c.placement);
        m_window->SetClearBand(top, bottom);
        ASSERT_TRUE(Init("tipbubble", Words(c.words), c.target, {0.2f, 0.25f}, {1.0f, 1.0f}, c.placement));
        EXPECT_GE(m_window->GetFrameMin().y, top - 1e-6f);
        EXPECT_LE(m_window->GetFrameMax().y, bottom + 1e-6f);
        EXPECT_GE(m_window->GetFrameMin().x, 0.0f);
        EXPECT_LE(m_window->GetFrameMax().x, 1.0f);
    }
}

TEST_F(AutosizeWindowTest, TheShadowIsTheSolidColourPackageAtThreeTenthsOfTheOpacity) {
    ASSERT_TRUE(Init("plain", u"Hello", {0.5f, 0.5f}, {0.3f, 0.25f}, {1.0f, 1.0f}, 0));
    shaderCalls->clear();
    m_window->Render(0.5f);
    ASSERT_EQ(shaderCalls->size(), 3u);
    EXPECT_EQ((*shaderCalls)[0], "SetParameter(solid_color, 0, 0, 0, 0.15)");
    EXPECT_EQ((*shaderCalls)[1], "Begin()");
    EXPECT_EQ((*shaderCalls)[2], "End()");
}

}  // namespace
}  // namespace hintstest
