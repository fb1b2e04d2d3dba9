#include "engine/editor/spline_brush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/editor/brush_view.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "tests/engine/editor/editor_gl_test.h"

namespace splinetest {

// The editor's view as the brush reads it: the pointer from the mouse state, a view origin
// and scale of the test's choosing.
class MouseView : public editor::BrushView {
public:
    math::Vec2 GetMousePosition() const override { return input::Mouse::GetInstance().GetPosition(); }
    math::Vec2 GetViewOrigin() const override { return m_Origin; }
    float GetViewScale() const override { return m_Scale; }

    math::Vec2 m_Origin{0.0f, 0.0f};
    float m_Scale = 1.0f;
};

using Points = std::vector<math::Vec2>;

::testing::AssertionResult Same(const Points& got, const Points& want) {
    bool same = got.size() == want.size();
    for (size_t i = 0; same && i < got.size(); ++i) {
        same = std::fabs(got[i].x - want[i].x) < 1e-5f && std::fabs(got[i].y - want[i].y) < 1e-5f;
    }
    if (same) return ::testing::AssertionSuccess();
    auto text = [](const Points& points) {
        std::string out;
        for (const math::Vec2& p : points) out += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
        return out;
    };
    return ::testing::AssertionFailure() << "got " << text(got) << "want " << text(want);
}

math::Vec2 Node(const math::SplineCache2D& spline, int32_t index) {
    const math::SplinePoint* point = spline.GetPoint(index);
    return point ? math::Vec2(point->x, point->y) : math::Vec2(-1.0f, -1.0f);
}

std::vector<math::Vec2> Nodes(const math::SplineCache2D& spline) {
    std::vector<math::Vec2> nodes;
    for (int32_t i = 0; i < spline.GetPointCount(); ++i) nodes.push_back(Node(spline, i));
    return nodes;
}

class SplineBrushTest : public editortest::EditorGlTest {
protected:
    void SetUp() override {
        EditorGlTest::SetUp();
        m_brush = std::make_unique<editor::SplineBrush>(m_view, [this](const math::SplineCache2D& spline) {
            m_handedOver.push_back(Nodes(spline));
        });
    }
    void TearDown() override {
        m_brush.reset();
        dd::Manager::Instance().Flush();
        EditorGlTest::TearDown();
    }

    // One editor frame with the pointer at the point: the brush draws, then the queued
    // shapes are drawn on the device.
    void FrameAt(const math::Vec2& point) {
        PointAt(point);
        ASSERT_TRUE(Renderer().BeginScene());
        m_brush->Render();
        dd::Manager::Instance().Flush();
        Renderer().EndScene();
    }
    // A left click as the editor routes it: the pointer moves there, a frame is drawn and
    // the release reaches the brush.
    void LeftClickAt(const math::Vec2& point) {
        FrameAt(point);
        ClickAt(point);
        m_brush->OnLeftClick();
    }
    // The spline as placed so far, one node per click (the trailing node follows the pointer).
    void Place(const std::vector<math::Vec2>& points) {
        for (const math::Vec2& point : points) LeftClickAt(point);
    }

    MouseView m_view;
    std::unique_ptr<editor::SplineBrush> m_brush;
    std::vector<std::vector<math::Vec2>> m_handedOver;
};

const math::Vec2 kA{0.1f, 0.1f};
const math::Vec2 kB{0.3f, 0.2f};
const math::Vec2 kC{0.5f, 0.4f};
const math::Vec2 kD{0.7f, 0.3f};

TEST_F(SplineBrushTest, ClicksAddNodesWhileTheLastOneTrailsThePointer) {
    Place({kA, kB, kC});
    // The first frame's node stays at A; each click leaves a node where it fell and starts
    // the trailing one there.
    EXPECT_TRUE(Same(Nodes(m_brush->GetSpline()), Points{kA, kB, kC, kC}));
    FrameAt(kD);
    EXPECT_TRUE(Same(Nodes(m_brush->GetSpline()), Points{kA, kB, kC, kD}));
    EXPECT_EQ(m_brush->GetSelected(), -1);
}

TEST_F(SplineBrushTest, InnerNodesArePickedUpAndDroppedButTheEndsAreNot) {
    Place({kA, kB, kC});
    FrameAt(kD);  // nodes A B C D, D trailing the pointer

    // The first node: a new node is added instead.
    LeftClickAt(kA);
    EXPECT_EQ(m_brush->GetSelected(), -1);
    EXPECT_EQ(m_brush->GetSpline().GetPointCount(), 5);
    EXPECT_TRUE(Same({Node(m_brush->GetSpline(), 0)}, {kA}));

    // An inner node follows the pointer until the next click drops it.
    LeftClickAt(kB);
    EXPECT_EQ(m_brush->GetSelected(), 1);
    const math::Vec2 moved{0.35f, 0.6f};
    FrameAt(moved);
    EXPECT_TRUE(Same({Node(m_brush->GetSpline(), 1)}, {moved}));
    LeftClickAt(moved);
    EXPECT_EQ(m_brush->GetSelected(), -1);
    EXPECT_EQ(m_brush->GetSpline().GetPointCount(), 5);
    EXPECT_TRUE(Same({Node(m_brush->GetSpline(), 1)}, {moved}));
}

TEST_F(SplineBrushTest, RightClickRemovesTheHeldNodeOrTheFirstNearThePointer) {
    Place({kA, kB, kC});
    FrameAt(kD);  // A B C D

    // The first node can be removed although it cannot be picked up.
    PointAt(kA);
    EXPECT_TRUE(m_brush->RightClick());
    EXPECT_TRUE(Same(Nodes(m_brush->GetSpline()), Points{kB, kC, kD}));

    // A held node goes wherever the pointer is (the frame before the click brought the
    // trailing node to C as well).
    LeftClickAt(kC);
    ASSERT_EQ(m_brush->GetSelected(), 1);
    PointAt({0.9f, 0.9f});
    EXPECT_TRUE(m_brush->RightClick());
    EXPECT_EQ(m_brush->GetSelected(), -1);
    EXPECT_TRUE(Same(Nodes(m_brush->GetSpline()), Points{kB, kC}));

    // Away from every node the click is left to the editor.
    PointAt({0.9f, 0.9f});
    EXPECT_FALSE(m_brush->RightClick());
    EXPECT_EQ(m_brush->GetSpline().GetPointCount(), 2);
    // The last node, trailing the pointer, is removed like any other.
    FrameAt({0.9f, 0.9f});
    EXPECT_TRUE(m_brush->RightClick());
    EXPECT_TRUE(Same(Nodes(m_brush->GetSpline()), Points{kB}));
}

TEST_F(SplineBrushTest, PositionsFollowTheViewOriginAndScale) {
    m_view.m_Origin = {2.0f, 1.0f};
    m_view.m_Scale = 2.0f;
    Place({{0.2f, 0.4f}});
    // World = pointer / scale + origin.
    EXPECT_TRUE(Same({Node(m_brush->GetSpline(), 0)}, {math::Vec2(2.1f, 1.2f)}));
}

TEST_F(SplineBrushTest, SplineOfTwoNodesOrMoreIsHandedOverWhenTheBrushGoes) {
    Place({kA, kB});
    FrameAt(kC);
    m_brush.reset();
    ASSERT_EQ(m_handedOver.size(), 1u);
    EXPECT_TRUE(Same(m_handedOver[0], Points{kA, kB, kC}));
}

TEST_F(SplineBrushTest, ShorterSplineIsDiscarded) {
    FrameAt(kA);  // one node under the pointer
    m_brush.reset();
    EXPECT_TRUE(m_handedOver.empty());

    // A brush that never drew has no node at all.
    m_brush = std::make_unique<editor::SplineBrush>(m_view, [this](const math::SplineCache2D& spline) {
        m_handedOver.push_back(Nodes(spline));
    });
    PointAt(kA);
    EXPECT_FALSE(m_brush->RightClick());
    m_brush.reset();
    EXPECT_TRUE(m_handedOver.empty());
}

TEST_F(SplineBrushTest, DrawsTheSplineAndARedBoxAroundThePointer) {
    // A logical screen the size of the back buffer: one pixel is one screen pixel.
    math::SetScreenSize(64.0f, 64.0f);
    const math::Vec2 start{0.1f, 0.5f};
    const math::Vec2 pointer{0.8f, 0.5f};
    Place({start});
    PointAt(pointer);
    ASSERT_TRUE(Renderer().BeginScene());
    Renderer().Clear(0xFF000000u, 1.0f, 0, true, false, false);
    m_brush->Render();
    dd::Manager::Instance().Flush();
    Renderer().EndScene();
    const std::vector<uint32_t> pixels = ReadBack();
    // Whether some pixel within one of (x, y) has that colour.
    auto near = [&](int x, int y, uint32_t colour) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((PixelAt(pixels, x + dx, y + dy) & 0xFFFFFFu) == (colour & 0xFFFFFFu)) return true;
            }
        }
        return false;
    };
    // The segment from the first node to the one under the pointer, in white.
    EXPECT_TRUE(near(25, 32, 0xFFFFFFFFu));
    EXPECT_TRUE(near(40, 32, 0xFFFFFFFFu));
    // The box's sides 5 pixels around the pointer (51.2, 32), in red; nothing red far off.
    EXPECT_TRUE(near(51, 27, 0xFFFF0000u));
    EXPECT_TRUE(near(46, 32, 0xFFFF0000u));
    EXPECT_FALSE(near(20, 20, 0xFFFF0000u));
}

TEST_F(SplineBrushTest, HelpNamesTheButtonsAndSpace) {
    EXPECT_EQ(m_brush->GetHelpText(),
              "Spline Editor\t\t\t\t\t\nLMB to create a spline node\t\nRMB to delete a node\t\t\t\n"
              "Space to exit and add spline\t\n");
    EXPECT_FALSE(m_brush->IsFinished());
}

}  // namespace splinetest
