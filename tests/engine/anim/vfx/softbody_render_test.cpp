// Soft-body drawing on the recording renderer (1000 x 500 screen): where grid and strip
// vertices go, their texture coordinates, the triangle order and the fold fix.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/vfx/softbody/sfx_softbody.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "tests/engine/anim/vfx/softbody_test_support.h"

namespace {

using softbodytest::kCalmCloth;
using testsupport::RecordingGraphics;

class SoftbodyRender : public softbodytest::SoftbodyTest {
protected:
    // Draws the body at the camera and zoom; the one draw it made.
    const RecordingGraphics::Draw& DrawOnce(vfx::SFXSoftbody& body, const math::Vec2& camera = {0.0f, 0.0f},
                                            float zoom = 1.0f) {
        Gfx().ClearRecord();
        body.Render(camera, zoom);
        EXPECT_EQ(Gfx().Draws().size(), 1u);
        return Gfx().Draws().back();
    }
};

struct Expected {
    int index;
    float x, y, u, v;
};

void ExpectVertices(const RecordingGraphics::Draw& draw, const std::vector<Expected>& expected, const char* what) {
    for (const Expected& e : expected) {
        ASSERT_LT(static_cast<size_t>(e.index), draw.vertices.size()) << what;
        const graphics::Vertex2D& vertex = draw.vertices[e.index];
        EXPECT_NEAR(vertex.x, e.x, 1e-3f) << what << " vertex " << e.index;
        EXPECT_NEAR(vertex.y, e.y, 1e-3f) << what << " vertex " << e.index;
        EXPECT_NEAR(vertex.u, e.u, 1e-6f) << what << " vertex " << e.index;
        EXPECT_NEAR(vertex.v, e.v, 1e-6f) << what << " vertex " << e.index;
    }
}

// (P1 - P0) x (P2 - P1) of every triangle: negative where it is folded.
std::vector<float> Windings(const RecordingGraphics::Draw& draw) {
    std::vector<float> out;
    for (size_t i = 0; i + 2 < draw.indices.size(); i += 3) {
        const graphics::Vertex2D& p0 = draw.vertices[draw.indices[i]];
        const graphics::Vertex2D& p1 = draw.vertices[draw.indices[i + 1]];
        const graphics::Vertex2D& p2 = draw.vertices[draw.indices[i + 2]];
        out.push_back((p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x));
    }
    return out;
}

TEST_F(SoftbodyRender, GridVerticesFollowTheNodesAndCellsGoFromTheBottomUp) {
    auto body = LoadBody(kCalmCloth);
    body->SetPosition({0.1f, 0.2f});
    const RecordingGraphics::Draw& draw = DrawOnce(*body);
    EXPECT_EQ(draw.primitive, graphics::kPrimitiveTriangleList);
    EXPECT_EQ(draw.vertices.size(), 9u);
    ASSERT_EQ(draw.indices.size(), 24u);
    const std::vector<uint16_t> lowestCell = {3, 7, 6, 3, 4, 7};
    EXPECT_EQ(std::vector<uint16_t>(draw.indices.begin(), draw.indices.begin() + 6), lowestCell);
    EXPECT_EQ(draw.texture0, body->GetSprite().GetImage());
    ExpectVertices(draw, {{0, 100, 100, 0, 0}, {4, 150, 125, 0.5f, 0.5f}, {8, 200, 150, 1, 1}}, "plain");

    body->SetFlipped(true);
    ExpectVertices(DrawOnce(*body), {{0, 100, 100, 1, 0}, {8, 200, 150, 0, 1}}, "flipped");
    body->SetFlipped(false);
    // Camera and zoom: (position - camera) x zoom, node offsets x zoom.
    ExpectVertices(DrawOnce(*body, {0.1f, 0.0f}, 2.0f), {{0, 0, 200, 0, 0}, {8, 200, 300, 1, 1}}, "zoomed");
    body->SetSizeFactor(0.5f);
    body->SetScale({2.0f, 1.0f});
    ExpectVertices(DrawOnce(*body), {{8, 200, 125, 1, 1}}, "scaled");
}

TEST_F(SoftbodyRender, FoldedTrianglesAreTurnedBackOnlyWhileOverlapIsAllowed) {
    for (bool canOverlap : {true, false}) {
        auto body = LoadBody(std::string(kCalmCloth) + " CanOverlap = " + (canOverlap ? "true" : "false") + ",");
        body->GetNode(1, 1)->position = math::Vec2(0.2f, 0.05f);  // past its right neighbour
        const std::vector<float> windings = Windings(DrawOnce(*body));
        const bool anyFolded = std::any_of(windings.begin(), windings.end(), [](float w) { return w < 0.0f; });
        EXPECT_EQ(anyFolded, !canOverlap) << "overlap allowed: " << canOverlap;
    }
}

TEST_F(SoftbodyRender, StripsRunAlongTheNodesAndEndOnTheTextureEdge) {
    // A column of 4 nodes 0.1 wide: the strip runs down, 50 px either side of the nodes.
    auto column = LoadBody(R"(Width = 1, Height = 4, Gravity = 0,)");
    column->SetPosition({0.1f, 0.2f});
    const RecordingGraphics::Draw& down = DrawOnce(*column);
    EXPECT_EQ(down.vertices.size(), 8u);
    EXPECT_EQ(down.indices.size(), 18u);
    ExpectVertices(down,
                   {{0, 150, 100, 1, 0},
                    {1, 50, 100, 0, 0},
                    {2, 150, 100 + 50.0f / 3.0f, 1, 1.0f / 3.0f},
                    {6, 150, 150, 1, 1},
                    {7, 50, 150, 0, 1}},
                   "column");

    // A row of 4 nodes: across it the image's height, 25 px either side.
    auto row = LoadBody(R"(Width = 4, Height = 1, Gravity = 0,)");
    row->SetPosition({0.1f, 0.2f});
    ExpectVertices(DrawOnce(*row), {{0, 100, 75, 0, 0}, {1, 100, 125, 0, 1}, {6, 200, 75, 1, 0}, {7, 200, 125, 1, 1}},
                   "row");
}

// An unfixed body's nodes already carry the position it was built at (hanging from its
// pivot): it is drawn, bounded and hit where its nodes are, not a second position further
// out.
TEST_F(SoftbodyRender, AnUnfixedBodyIsDrawnAndHitWhereItsNodesHang) {
    WriteDefinition(kCalmCloth);
    vfx::SFXSoftbody body(false);
    body.SetPosition({0.5f, 0.5f});
    ASSERT_TRUE(body.Load(softbodytest::kFile, false));
    body.Update(vfx::SFXSoftbody::kStepLength);  // one step refreshes the bounds

    // Node (0, 0) at (0.45, 0.43), node (2, 2) at (0.5 + 0.2 / 3 - 0.05, 0.5 + 0.2 / 3 - 0.07).
    const float farX = 1000.0f * (0.45f + 0.2f / 3.0f);
    const float farY = 500.0f * (0.43f + 0.2f / 3.0f);
    ExpectVertices(DrawOnce(body), {{0, 450, 215, 0, 0}, {8, farX, farY, 1, 1}}, "unfixed");
    ExpectVertices(DrawOnce(body, {0.1f, 0.0f}, 2.0f), {{0, 700, 430, 0, 0}}, "unfixed, zoomed");

    math::Vec2 minimum;
    math::Vec2 maximum;
    body.GetScreenBounds(minimum, maximum);
    EXPECT_NEAR(minimum.x, 0.45f, 1e-5f);
    EXPECT_NEAR(minimum.y, 0.43f, 1e-5f);
    EXPECT_NEAR(maximum.x, farX / 1000.0f, 1e-5f);
    EXPECT_TRUE(body.HitTest({0.48f, 0.46f}));
    EXPECT_FALSE(body.HitTest({0.98f, 0.96f})) << "where the position added twice would put it";
}

TEST_F(SoftbodyRender, AnUnloadedBodyDrawsNothing) {
    vfx::SFXSoftbody body(true);
    Gfx().ClearRecord();
    body.Render({0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Gfx().Draws().empty());
}

}  // namespace

namespace {

TEST_F(SoftbodyRender, DebugViewCrossesNodesAndTracesSprings) {
    auto body = LoadBody(kCalmCloth);
    body->SetPosition({0.1f, 0.2f});
    dd::Manager::Instance().Flush();
    Gfx().ClearRecord();
    body->RenderDebug({0.0f, 0.0f}, 1.0f);
    dd::Manager::Instance().Flush();
    std::map<uint32_t, int> vertices;  // by colour
    for (const auto& draw : Gfx().Draws()) {
        for (const graphics::Vertex2D& vertex : draw.vertices) ++vertices[vertex.colour];
    }
    EXPECT_EQ(vertices[0xFFFF0000u], 2 * 9);   // a red line across each node
    EXPECT_EQ(vertices[0xFF00FF00u], 2 * 20);  // a green line along each spring
    EXPECT_GT(vertices[0x800000FFu], 0);       // the bounds
}

}  // namespace
