#include "engine/graphics/window/letterbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/graphics/window/screen_values.h"
#include "tests/support/gl/dx9_test_support.h"
#include "tests/support/recording_graphics.h"

namespace {

using testing::Contains;
using testing::Not;
using testsupport::ScopedRecordingGraphics;

bool SameRect(const graphics::LetterboxRect& r, int32_t x, int32_t y, int32_t w, int32_t h) {
    return r.x == x && r.y == y && r.width == w && r.height == h;
}

TEST(LetterboxBars, FrameTheLogicalScreenAndReachPastTheWindow) {
    const struct {
        const char* name;
        graphics::LetterboxFrame frame;  // screen, window, draw scale, offsets
        graphics::LetterboxRect left, right, top, bottom;
    } cases[] = {
        {"none", {1366, 768, 1366, 768, 1.0f, 0, 0}, {}, {}, {}, {}},
        {"negative offsets draw nothing", {1366, 768, 1024, 600, 0.78125f, -26, 0}, {}, {}, {}, {}},
        {"sides", {1366, 768, 1600, 768, 1.0f, 117, 0}, {0, 0, 117, 773}, {1483, 0, 122, 773}, {}, {}},
        // The window is 1365.33 logical pixels wide and the margin 170.67, truncated to 170:
        // the right bar starts where the screen ends, not a pixel further.
        {"scaled up", {1024, 768, 1920, 1080, 1.40625f, 170, 0}, {0, 0, 170, 773}, {1194, 0, 176, 773}, {}, {}},
        // 340 / 1.7 comes out a hair below 200: the bar still meets the screen at 180.
        {"rounding", {160, 100, 340, 170, 1.7f, 20, 0}, {0, 0, 20, 104}, {180, 0, 24, 104}, {}, {}},
        {"top and bottom", {1366, 768, 2000, 2000, 2.0f, -183, 116}, {}, {}, {0, 0, 1005, 116},
         {0, 884, 1005, 121}},
        {"all four", {64, 48, 200, 150, 2.0f, 18, 13}, {0, 13, 18, 80}, {82, 13, 23, 80}, {0, 0, 141, 13},
         {0, 61, 141, 19}},
        // Offsets that do not fit the window (set by hand): the bars still mirror each other
        // inside it.
        {"screen past the window", {64, 64, 64, 64, 1.0f, 8, 0}, {0, 0, 8, 69}, {56, 0, 13, 69}, {}, {}},
        // Without a known window the margins are taken as even.
        {"window unknown", {1366, 768, 0, 0, 1.0f, 100, 50}, {0, 50, 100, 873}, {1466, 50, 105, 873},
         {0, 0, 1771, 50}, {0, 818, 1771, 55}},
    };
    for (const auto& c : cases) {
        const graphics::LetterboxBars bars = graphics::ComputeLetterboxBars(c.frame);
        const graphics::LetterboxRect* got[4] = {&bars.left, &bars.right, &bars.top, &bars.bottom};
        const graphics::LetterboxRect* want[4] = {&c.left, &c.right, &c.top, &c.bottom};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(SameRect(*got[i], want[i]->x, want[i]->y, want[i]->width, want[i]->height))
                << c.name << " bar " << i << ": " << got[i]->x << ", " << got[i]->y << ", "
                << got[i]->width << ", " << got[i]->height;
        }
    }
}

// The renderer at 1366 x 768, scale 1, with the given letterbox offsets and no known window.
class LetterboxScene : public ::testing::Test {
protected:
    void RunScene(int32_t ox, int32_t oy) {
        m_graphics->SetResolution(1366, 768);
        m_graphics->SetLetterboxOffset(ox, oy);
        m_graphics->BeginScene();
        m_graphics->ClearRecord();
        m_graphics->EndScene();
    }

    ScopedRecordingGraphics m_graphics;
};

TEST_F(LetterboxScene, NoBarsDrawNothingAndBindNoTexture) {
    RunScene(0, 0);
    EXPECT_THAT(m_graphics->Calls(), testing::ElementsAre("EndScene()"));
    EXPECT_TRUE(m_graphics->Draws().empty());
}

TEST_F(LetterboxScene, DefaultBarsAreOpaqueBlackTrianglesWithStageZeroUnbound) {
    RunScene(100, 50);
    EXPECT_THAT(m_graphics->Calls(),
                testing::ElementsAre("SetTexture(0, null)", "DrawVertex2D(24, 3)", "EndScene()"));
    ASSERT_EQ(m_graphics->Draws().size(), 1u);
    const auto& draw = m_graphics->Draws()[0];
    EXPECT_EQ(draw.primitiveCount, 8u);
    EXPECT_EQ(draw.texture0, nullptr);
    for (const graphics::Vertex2D& v : draw.vertices) {
        EXPECT_EQ(v.colour, 0xFF000000u);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.rhw, 1.0f);
        EXPECT_EQ(v.u, 0.0f);
        EXPECT_EQ(v.v, 0.0f);
    }
    // The left bar first: (x, y), (x+w, y), (x+w, y+h), (x, y), (x+w, y+h), (x, y+h); the
    // pixel offsets are not added to the bars.
    const float left[6][2] = {{0, 50}, {100, 50}, {100, 923}, {0, 50}, {100, 923}, {0, 923}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(draw.vertices[i].x, left[i][0]) << i;
        EXPECT_EQ(draw.vertices[i].y, left[i][1]) << i;
    }
    EXPECT_EQ(draw.vertices[6].x, 1466.0f);  // then the right bar
    EXPECT_EQ(draw.vertices[12].y, 0.0f);    // then the top bar
    EXPECT_EQ(draw.vertices[13].x, 1771.0f);
    EXPECT_EQ(draw.vertices[18].y, 818.0f);  // and the bottom bar
}

TEST_F(LetterboxScene, SideBarsAloneAreTwelveVertices) {
    RunScene(100, 0);
    ASSERT_EQ(m_graphics->Draws().size(), 1u);
    EXPECT_EQ(m_graphics->Draws()[0].vertices.size(), 12u);
}

class RecordingDrawer : public graphics::LetterboxDrawer {
public:
    explicit RecordingDrawer(bool accept) : m_accept(accept) {}
    bool OfferBars(const graphics::LetterboxRect& left, const graphics::LetterboxRect& right, const graphics::LetterboxRect& top,
                   const graphics::LetterboxRect& bottom) override {
        offered = {left, right, top, bottom};
        ++offers;
        return m_accept;
    }
    void DrawBars() override { ++draws; }

    graphics::LetterboxBars offered;
    int offers = 0;
    int draws = 0;

private:
    bool m_accept;
};

TEST_F(LetterboxScene, AnAcceptingDrawerTakesTheBarsOver) {
    RecordingDrawer drawer(true);
    m_graphics->SetLetterboxDrawer(&drawer);
    RunScene(100, 0);
    EXPECT_EQ(drawer.offers, 1);
    EXPECT_EQ(drawer.draws, 1);
    EXPECT_TRUE(SameRect(drawer.offered.right, 1466, 0, 105, 773));
    EXPECT_TRUE(SameRect(drawer.offered.top, 0, 0, 0, 0));
    EXPECT_TRUE(m_graphics->Draws().empty());
    EXPECT_THAT(m_graphics->Calls(), Not(Contains(std::string("SetTexture(0, null)"))));
    m_graphics->SetLetterboxDrawer(nullptr);
}

TEST_F(LetterboxScene, ADecliningDrawerLeavesTheDefaultBars) {
    RecordingDrawer drawer(false);
    m_graphics->SetLetterboxDrawer(&drawer);
    RunScene(100, 0);
    EXPECT_EQ(drawer.offers, 1);
    EXPECT_EQ(drawer.draws, 0);
    ASSERT_EQ(m_graphics->Draws().size(), 1u);
    EXPECT_EQ(m_graphics->Draws()[0].vertices.size(), 12u);
    m_graphics->SetLetterboxDrawer(nullptr);

    RecordingDrawer unused(true);
    m_graphics->SetLetterboxDrawer(&unused);
    RunScene(0, 0);
    EXPECT_EQ(unused.offers, 0);  // no bar: nothing is offered
    m_graphics->SetLetterboxDrawer(nullptr);
}

}  // namespace

namespace dx9test {
namespace {

// The bars drawn for real: the logical screen in green on a white back buffer (white stands
// for whatever fills the window behind the game), read back in device pixels. The screen
// must show whole and every pixel around it must be black: a bar placed inside the screen
// covers green, one that falls short leaves white.
class LetterboxReadBack : public Dx9Test {
protected:
    void TearDown() override {
        Gfx().SetLetterboxOffset(0, 0);
        Dx9Test::TearDown();
    }

    // Starts the window at the back-buffer size with the given logical size, as the
    // application's display switch does, and draws one frame.
    void DrawFrame(uint32_t logicalWidth, uint32_t logicalHeight, uint32_t windowWidth, uint32_t windowHeight) {
        graphics::WindowState& state = Handler().GetState();
        state.logicalWidth = logicalWidth;
        state.logicalHeight = logicalHeight;
        state.backBufferWidth = windowWidth;
        state.backBufferHeight = windowHeight;
        ASSERT_TRUE(Gfx().ResetWindow(windowWidth, windowHeight, false));
        ASSERT_TRUE(Gfx().BeginScene());
        Gfx().Clear(kWhite, 1.0f, 0, true, true, false);
        const float w = static_cast<float>(logicalWidth);
        const float h = static_cast<float>(logicalHeight);
        const float corners[6][2] = {{0, 0}, {w, 0}, {w, h}, {0, 0}, {w, h}, {0, h}};
        graphics::Vertex2D screen[6];
        for (int i = 0; i < 6; ++i) graphics::SetVertex2D(screen[i], corners[i][0], corners[i][1], kGreen, 0.0f, 0.0f);
        Gfx().SetTexture(0, nullptr);
        Gfx().DrawVertex2D(screen, 6, graphics::kPrimitiveTriangleList);
        Gfx().EndScene();
    }

    // Every pixel whose centre lies clearly inside the screen's rectangle (device pixels) is
    // green, clearly outside it black; the pixels on its edges may be either, never white.
    void ExpectFramed(float left, float top, float right, float bottom) {
        const uint32_t width = Gfx().GetPresentParams().backBufferWidth;
        const std::vector<uint32_t> pixels = ReadBack();
        int failures = 0;
        for (size_t i = 0; i < pixels.size() && failures < 5; ++i) {
            const float cx = static_cast<float>(i % width) + 0.5f;
            const float cy = static_cast<float>(i / width) + 0.5f;
            const bool inside = cx > left + 0.5f && cx < right - 0.5f && cy > top + 0.5f && cy < bottom - 0.5f;
            const bool outside = cx < left - 0.5f || cx > right + 0.5f || cy < top - 0.5f || cy > bottom + 0.5f;
            const uint32_t got = pixels[i];
            const bool good = inside ? got == kGreen : outside ? got == kBlack : got == kGreen || got == kBlack;
            if (!good) {
                ++failures;
                ADD_FAILURE() << "pixel " << i % width << ", " << i / width << " is " << std::hex << got;
            }
        }
    }
};

TEST_F(LetterboxReadBack, SideBarsMeetTheScreenAndCoverTheWindowsEdges) {
    // 64 x 48 at 68 / 48 = 1.4167: the screen spans device x [14.2, 104.8) of 120.
    DrawFrame(64, 48, 120, 68);
    ASSERT_NEAR(Gfx().GetDrawScale(), 68.0f / 48.0f, 1e-5f);
    ASSERT_EQ(Gfx().GetLetterboxOffsetX(), 10);
    ASSERT_EQ(Gfx().GetLetterboxOffsetY(), 0);
    const float s = Gfx().GetDrawScale();
    ExpectFramed(10 * s, 0, 74 * s, 48 * s);
}

TEST_F(LetterboxReadBack, AllFourBarsMeetTheScreenAtTheClampedScale) {
    // 64 x 48 in 200 x 150 is drawn at the largest scale, 2: the screen spans device
    // [36, 164) x [26, 122).
    DrawFrame(64, 48, 200, 150);
    ASSERT_EQ(Gfx().GetDrawScale(), 2.0f);
    ASSERT_EQ(Gfx().GetLetterboxOffsetX(), 18);
    ASSERT_EQ(Gfx().GetLetterboxOffsetY(), 13);
    ExpectFramed(36, 26, 164, 122);
}

}  // namespace
}  // namespace dx9test
