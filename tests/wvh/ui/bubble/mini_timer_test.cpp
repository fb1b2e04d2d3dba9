// The mini timer on the recording renderer: the dial, the face pie of the first look, the
// highlighted third of the second, the hand's turn, the render offset and scale, and the
// dial size the prop actions place it by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/counter.h"
#include "engine/ui/sprite/sprite_set.h"
#include "engine/ui/widget/widget.h"
#include "tests/support/sprites/sprite_test_support.h"
#include "tests/wvh/ui/bubble/mini_timer_sprites.h"
#include "wvh/ui/hud/wvh_mini_timer.h"

namespace mini_timer_test {

using Draw = testsupport::RecordingGraphics::Draw;
using DrawKind = testsupport::RecordingGraphics::DrawKind;
using wvh::WVHMiniTimer;

// Picture sizes in pixels: the first look's dial, face and hand 40 x 40, the second look's
// dial and hand 60 x 60. A hand picture covers the dial so that it turns about the dial's
// centre; its needle points up, the tip towards v = 0.
constexpr float kDial1 = 40.0f;
constexpr float kDial2 = 60.0f;

class MiniTimerTest : public timertest::MiniTimerSpritesTest {
protected:
    void SetUp() override {
        MiniTimerSpritesTest::SetUp();
        m_Panel = std::make_unique<ui::UIWidget>(nullptr, "hud");
        m_Counter.Start(10.0f);
    }
    void TearDown() override {
        m_Panel.reset();
        MiniTimerSpritesTest::TearDown();
    }

    // Draws a timer of that look at progress p with its top-left at (0.5, 0.5), no offset, scale 1.
    std::vector<Draw> DrawAt(bool secondStyle, float p) {
        m_Counter.m_remaining = m_Counter.m_duration * (1.0f - p);
        WVHMiniTimer timer(m_Panel.get(), "timer", &m_Counter, {0.5f, 0.5f}, secondStyle, 0.7f);
        Gfx().ClearRecord();
        EXPECT_TRUE(timer.RenderTimer({0.0f, 0.0f}, 1.0f));
        return Gfx().Draws();
    }

    // The heading of a point seen from the dial's centre, clockwise from 12 o'clock in
    // degrees [0, 360); the centre of a dial of that pixel size drawn by DrawAt.
    static float Heading(float x, float y, float dial) {
        const float cx = 500.0f + dial * 0.5f, cy = 250.0f + dial * 0.5f;
        float degrees = std::atan2(x - cx, cy - y) * 180.0f / 3.14159265f;
        return degrees < 0.0f ? degrees + 360.0f : degrees;
    }
    // The heading of the middle of a pie's rim (every vertex but the centre, the first).
    static float RimHeading(const Draw& pie, float dial) {
        float x = 0.0f, y = 0.0f;
        for (size_t i = 1; i < pie.vertices.size(); ++i) {
            x += pie.vertices[i].x;
            y += pie.vertices[i].y;
        }
        const float n = static_cast<float>(pie.vertices.size() - 1);
        return Heading(x / n, y / n, dial);
    }
    // The heading of the middle of the hand picture's top edge (its vertices at v = 0), where
    // the tip points.
    static float TipHeading(const Draw& hand, float dial) {
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const graphics::Vertex2D& vertex : hand.vertices) {
            if (vertex.v > 0.01f) continue;
            left = std::min(left, vertex.x);
            right = std::max(right, vertex.x);
            top = std::min(top, vertex.y);
            bottom = std::max(bottom, vertex.y);
        }
        return left > right ? -1.0f : Heading((left + right) * 0.5f, (top + bottom) * 0.5f, dial);
    }

    std::unique_ptr<ui::UIWidget> m_Panel;
    math::Counter m_Counter;
};

TEST_F(MiniTimerTest, FirstLookFillsTheFaceClockwiseFromTwelve) {
    const std::vector<Draw> draws = DrawAt(false, 0.25f);
    ASSERT_EQ(draws.size(), 3u) << "dial, face pie, hand";
    const Draw& dial = draws[0];
    EXPECT_NEAR(dial.Bounds().left, 500.0f, 1.0f);
    EXPECT_NEAR(dial.Bounds().right, 540.0f, 1.0f);
    EXPECT_NEAR(dial.Bounds().top, 250.0f, 1.0f);

    // A quarter of the face: the top-right quadrant, textured with the face picture.
    const Draw& pie = draws[1];
    EXPECT_EQ(pie.kind, DrawKind::kIndexVertex2D);
    ASSERT_NE(pie.texture0, nullptr);
    EXPECT_EQ(pie.texture0->GetName(), "timer/face.png");
    EXPECT_NEAR(pie.Bounds().left, 520.0f, 0.5f);
    EXPECT_NEAR(pie.Bounds().right, 540.0f, 0.5f);
    EXPECT_NEAR(pie.Bounds().top, 250.0f, 0.5f);
    EXPECT_NEAR(pie.Bounds().bottom, 270.0f, 0.5f);
    EXPECT_NEAR(RimHeading(pie, kDial1), 45.0f, 1.0f);
    for (const graphics::Vertex2D& vertex : pie.vertices) EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
    const std::vector<std::string>& calls = Gfx().Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetTextureWrap(0, true, true)"), calls.end());

    // The hand turned a quarter clockwise: its tip at 3 o'clock.
    EXPECT_NEAR(TipHeading(draws[2], kDial1), 90.0f, 1.0f);

    // At the start the face stays empty and the hand points up; at the end the face is full.
    const std::vector<Draw> start = DrawAt(false, 0.0f);
    ASSERT_EQ(start.size(), 2u) << "no pie for an empty sweep";
    EXPECT_NEAR(std::remainder(TipHeading(start[1], kDial1), 360.0f), 0.0f, 1.0f);
    const std::vector<Draw> end = DrawAt(false, 1.0f);
    ASSERT_EQ(end.size(), 3u);
    EXPECT_NEAR(end[1].Bounds().left, 500.0f, 0.5f);
    EXPECT_NEAR(end[1].Bounds().bottom, 290.0f, 0.5f);
}

TEST_F(MiniTimerTest, SecondLookLightsTheCurrentThird) {
    struct Case {
        float p;
        int32_t third;
        float middle;  // heading of the lit third's middle
    };
    const Case cases[] = {{0.0f, 0, 60.0f},
                          {0.2f, 0, 60.0f},
                          {0.3299f, 0, 60.0f},
                          {0.33f, 1, 180.0f},
                          {0.5f, 1, 180.0f},
                          {0.6599f, 1, 180.0f},
                          {0.66f, 2, 300.0f},
                          {0.9899f, 2, 300.0f},
                          // 0.33 steps, not thirds: from 0.99 on the first third lights again.
                          {0.99f, 3, 60.0f},
                          {1.0f, 3, 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(WVHMiniTimer::GetThird(c.p), c.third);
        const std::vector<Draw> draws = DrawAt(true, c.p);
        ASSERT_EQ(draws.size(), 3u) << "dial, third, hand";
        const Draw& third = draws[1];
        EXPECT_EQ(third.kind, DrawKind::kIndexVertex2D);
        EXPECT_EQ(third.texture0, nullptr) << "drawn untextured";
        for (const graphics::Vertex2D& vertex : third.vertices) ASSERT_EQ(vertex.colour, 0x80FFFFFFu);
        EXPECT_NEAR(RimHeading(third, kDial2), c.middle, 1.0f);
        // Of the dial's size: a third reaches the rim, 30 px from the centre.
        const testsupport::RecordingGraphics::Box box = third.Bounds();
        EXPECT_NEAR(std::max({530.0f - box.left, box.right - 530.0f, 280.0f - box.top, box.bottom - 280.0f}), 30.0f,
                    0.5f);
    }
    // The hand runs on regardless of the thirds.
    EXPECT_NEAR(TipHeading(DrawAt(true, 0.25f)[2], kDial2), 90.0f, 1.0f);
    EXPECT_NEAR(TipHeading(DrawAt(true, 0.5f)[2], kDial2), 180.0f, 1.0f);
}

TEST_F(MiniTimerTest, OffsetAndScaleBringTheWorldToTheScreen) {
    m_Counter.m_remaining = 5.0f;
    WVHMiniTimer timer(m_Panel.get(), "timer", &m_Counter, {0.3f, 0.4f}, false, 0.0f);
    EXPECT_EQ(m_Panel->GetChildCount(), 0u) << "the panel only lends its coordinate space";
    Gfx().ClearRecord();
    timer.RenderTimer({0.1f, 0.2f}, 2.0f);
    const std::vector<Draw>& draws = Gfx().Draws();
    ASSERT_EQ(draws.size(), 3u);
    // (0.3 - 0.1) x 2 = 0.4 across, (0.4 - 0.2) x 2 = 0.4 down; twice the picture size.
    EXPECT_NEAR(draws[0].Bounds().left, 400.0f, 1.0f);
    EXPECT_NEAR(draws[0].Bounds().top, 200.0f, 1.0f);
    EXPECT_NEAR(draws[0].Bounds().right, 480.0f, 1.0f);
    EXPECT_NEAR(draws[0].Bounds().bottom, 280.0f, 1.0f);
    // Half full: the right half of the doubled face.
    EXPECT_NEAR(draws[1].Bounds().left, 440.0f, 0.5f);
    EXPECT_NEAR(draws[1].Bounds().right, 480.0f, 0.5f);
    EXPECT_NEAR(draws[1].Bounds().bottom, 280.0f, 0.5f);
    EXPECT_FLOAT_EQ(timer.GetRenderOffset().x, 0.1f);
    EXPECT_FLOAT_EQ(timer.GetRenderOffset().y, 0.2f);
    EXPECT_FLOAT_EQ(timer.GetRenderScale(), 2.0f);
}

TEST_F(MiniTimerTest, TimerSizeIsTheDialOfEachLook) {
    EXPECT_FLOAT_EQ(WVHMiniTimer::GetTimerSize(false).x, Px(kDial1));
    EXPECT_FLOAT_EQ(WVHMiniTimer::GetTimerSize(false).y, Py(kDial1));
    EXPECT_FLOAT_EQ(WVHMiniTimer::GetTimerSize(true).x, Px(kDial2));
    EXPECT_FLOAT_EQ(WVHMiniTimer::GetTimerSize(true).y, Py(kDial2));
    // Without the pictures there is no size and nothing to draw, but no failure either.
    ui::SpriteSet::GetInstance().Clear();
    EXPECT_FLOAT_EQ(WVHMiniTimer::GetTimerSize(true).x, 0.0f);
    EXPECT_FLOAT_EQ(WVHMiniTimer::GetTimerSize(true).y, 0.0f);
    WVHMiniTimer timer(m_Panel.get(), "timer", &m_Counter, {0.5f, 0.5f}, true, 0.0f);
    Gfx().ClearRecord();
    EXPECT_TRUE(timer.RenderTimer({0.0f, 0.0f}, 1.0f));
    EXPECT_TRUE(Gfx().Draws().empty());
}

}  // namespace mini_timer_test
