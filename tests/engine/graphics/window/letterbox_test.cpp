#include "engine/graphics/window/letterbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/graphics/window/screen_values.h"
#include "tests/support/recording_graphics.h"

namespace {

using testing::Contains;
using testing::Not;
using testsupport::ScopedRecordingGraphics;

bool SameRect(const LetterboxRect& r, int32_t x, int32_t y, int32_t w, int32_t h) {
    return r.x == x && r.y == y && r.width == w && r.height == h;
}

TEST(LetterboxBars, FollowTheOffsetsScreenAndDrawScale) {
    const struct {
        const char* name;
        uint32_t w, h;
        float scale;
        int32_t ox, oy;
        LetterboxRect left, right, top, bottom;
    } cases[] = {
        {"none", 1366, 768, 1.0f, 0, 0, {}, {}, {}, {}},
        {"negative offsets draw nothing", 1366, 768, 1.0f, -20, -10, {}, {}, {}, {}},
        {"sides", 1366, 768, 1.0f, 100, 0, {0, 0, 100, 773}, {1266, 0, 100, 773}, {}, {}},
        {"top and bottom", 1366, 768, 1.0f, 0, 50, {}, {}, {0, 0, 1371, 50}, {0, 713, 1371, 50}},
        {"all four", 1366, 768, 1.0f, 100, 50, {0, 50, 100, 773}, {1266, 50, 100, 773},
         {0, 0, 1571, 50}, {0, 713, 1571, 50}},
        {"scaled up", 1920, 1080, 2.0f, 10, 0, {0, 0, 10, 545}, {950, 0, 10, 545}, {}, {}},
        // 1920 / 1.40625 = 1365.33: truncated toward zero.
        {"truncated", 1920, 1080, 1.40625f, 10, 0, {0, 0, 10, 773}, {1355, 0, 10, 773}, {}, {}},
    };
    for (const auto& c : cases) {
        const LetterboxBars bars = ComputeLetterboxBars(c.w, c.h, c.scale, c.ox, c.oy);
        const LetterboxRect* got[4] = {&bars.left, &bars.right, &bars.top, &bars.bottom};
        const LetterboxRect* want[4] = {&c.left, &c.right, &c.top, &c.bottom};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(SameRect(*got[i], want[i]->x, want[i]->y, want[i]->width, want[i]->height))
                << c.name << " bar " << i << ": " << got[i]->x << ", " << got[i]->y << ", "
                << got[i]->width << ", " << got[i]->height;
        }
    }
}

// The renderer at 1366 x 768, scale 1, with the given letterbox offsets.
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
    for (const Vertex2D& v : draw.vertices) {
        EXPECT_EQ(v.colour, 0xFF000000u);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.rhw, 1.0f);
        EXPECT_EQ(v.u, 0.0f);
        EXPECT_EQ(v.v, 0.0f);
    }
    // The left bar first: (x, y), (x+w, y), (x+w, y+h), (x, y), (x+w, y+h), (x, y+h); the
    // pixel offsets are not added to the bars.
    const float left[6][2] = {{0, 50}, {100, 50}, {100, 823}, {0, 50}, {100, 823}, {0, 823}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(draw.vertices[i].x, left[i][0]) << i;
        EXPECT_EQ(draw.vertices[i].y, left[i][1]) << i;
    }
    EXPECT_EQ(draw.vertices[6].x, 1266.0f);  // then the right bar
    EXPECT_EQ(draw.vertices[12].y, 0.0f);    // then the top bar
    EXPECT_EQ(draw.vertices[13].x, 1571.0f);
    EXPECT_EQ(draw.vertices[18].y, 713.0f);  // and the bottom bar
}

TEST_F(LetterboxScene, SideBarsAloneAreTwelveVertices) {
    RunScene(100, 0);
    ASSERT_EQ(m_graphics->Draws().size(), 1u);
    EXPECT_EQ(m_graphics->Draws()[0].vertices.size(), 12u);
}

class RecordingDrawer : public LetterboxDrawer {
public:
    explicit RecordingDrawer(bool accept) : m_accept(accept) {}
    bool OfferBars(const LetterboxRect& left, const LetterboxRect& right, const LetterboxRect& top,
                   const LetterboxRect& bottom) override {
        offered = {left, right, top, bottom};
        ++offers;
        return m_accept;
    }
    void DrawBars() override { ++draws; }

    LetterboxBars offered;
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
    EXPECT_TRUE(SameRect(drawer.offered.right, 1266, 0, 100, 773));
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
