// The vertex grid on the recording renderer: the grid it builds, the screen vertices and
// indices it draws, the sizes it refuses, its hit test and its debug crosses.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/anim/vfx/grids/vfx_vert_grid.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_graphics.h"

namespace {

using testsupport::RecordingGraphics;
using vfx::VFXVertGrid;

// Builds vertex grids and checks both their stored vertices and what they hand to a recording
// renderer. Cell counts become rows of vertices with a rest place, a current place, a texture
// coordinate and a colour; Render turns these into screen vertices, passes them to an optional
// hook and draws them as one indexed strip. The fixture clears the record before each such draw,
// and the returned draw lasts until the next clearing.
class VertGridTest : public ::testing::Test {
protected:
    // The sides differ so that a mix-up of width and height shows: 0.25 is 50 pixels across but 25
    // down.
    void SetUp() override { math::SetScreenSize(200.0f, 100.0f); }

    // The grid's one draw.
    const RecordingGraphics::Draw& DrawOf(VFXVertGrid& grid) {
        m_graphics->ClearRecord();
        grid.Render({0.0f, 0.0f}, 1.0f);
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void.
        EXPECT_EQ(m_graphics->Draws().size(), 1u);
        return m_graphics->Draws().back();
    }

    testsupport::ScopedRecordingGraphics m_graphics;
};

TEST_F(VertGridTest, SetGridSizeBuildsARegularGridFromCorner0To1) {
    VFXVertGrid grid;
    EXPECT_TRUE(grid.GetVertices().empty());
    grid.SetGridSize(30, 30);
    // 30 cells need 31 vertices per row, one more than the cells between them.
    ASSERT_EQ(grid.GetColumns(), 31);
    ASSERT_EQ(grid.GetRows(), 31);
    const std::vector<VFXVertGrid::Vertex>& vertices = grid.GetVertices();
    ASSERT_EQ(vertices.size(), 31u * 31u);
    struct Expect {
        int column, row;
        float x, y;
    };
    for (const Expect& e : {Expect{0, 0, 0.0f, 0.0f}, Expect{30, 30, 1.0f, 1.0f}, Expect{15, 0, 0.5f, 0.0f},
                            Expect{3, 15, 0.1f, 0.5f}}) {
        // Vertices are stored row by row. Column 3 of row 15 is at 15 x 31 + 3 = 468 and rests at
        // 3/30 = 0.1 and 15/30 = 0.5.
        const VFXVertGrid::Vertex& v = vertices[static_cast<size_t>(e.row * 31 + e.column)];
        EXPECT_FLOAT_EQ(v.rest.x, e.x) << e.column << "," << e.row;
        EXPECT_FLOAT_EQ(v.rest.y, e.y) << e.column << "," << e.row;
        EXPECT_EQ(v.position.x, v.rest.x);
        EXPECT_EQ(v.uv.y, v.rest.y);
        EXPECT_EQ(v.colour.w, 1.0f);
    }
    // A grid without vertices draws nothing.
    VFXVertGrid empty;
    empty.Render({0.0f, 0.0f}, 1.0f);
    // No clearing is needed first: the fixture is new for each test and nothing above has been
    // rendered.
    EXPECT_TRUE(m_graphics->Draws().empty());
}

TEST_F(VertGridTest, APlainGridDrawsOneStripWhoseBandsWalkThereAndBack) {
    struct Case {
        int32_t cells;
        std::vector<uint16_t> indices;
    };
    // With 2 cells there are 3 columns, so a band takes 1 + 2 x 3 = 7 indices. The repeated ones
    // make triangles without area, which draw nothing and let a single strip go on into the next
    // band.
    const Case cases[] = {
        {1, {0, 0, 2, 1, 3}},
        // Each band begins by repeating the last index; the odd band walks back.
        {2, {0, 0, 3, 1, 4, 2, 5, 5, 5, 8, 4, 7, 3, 6}},
    };
    for (const Case& c : cases) {
        VFXVertGrid grid;
        grid.SetGridSize(c.cells, c.cells);
        const RecordingGraphics::Draw& draw = DrawOf(grid);
        EXPECT_EQ(draw.primitive, graphics::kPrimitiveTriangleStrip);
        EXPECT_EQ(draw.indices, c.indices) << c.cells;
    }
    // (rows - 1) x (2 x columns + 1) for any shape.
    std::vector<uint16_t> indices(200);
    // Five columns and four rows give 3 bands of 11, 33 indices in all. The function writes into
    // the caller's array, which must have room for them.
    EXPECT_EQ(VFXVertGrid::BuildStripIndices(5, 4, indices.data()), 3u * 11u);
}

TEST_F(VertGridTest, ScreenVerticesAreSnappedToPixelsTintedAndMappedIntoTheUVRectangle) {
    VFXVertGrid grid;
    grid.SetGridSize(2, 1);
    grid.SetPosition({0.25f, 0.5f});
    grid.SetSize({0.5f, 0.25f});
    grid.SetTexture(nullptr, {0.5f, 0.0f}, {1.0f, 0.5f});
    grid.SetColour({1.0f, 0.5f, 0.0f, 1.0f});
    // Changes vertex 1, the middle of the top row, to show that its own colour is multiplied by
    // the grid's and that its place can leave the rest grid.
    grid.GetVertices()[1].colour = {1.0f, 1.0f, 1.0f, 0.5f};
    grid.GetVertices()[1].position.x = 0.503f;  // 0.25 + 0.2515 screen widths: 100.3 pixels

    const RecordingGraphics::Draw& draw = DrawOf(grid);
    ASSERT_EQ(draw.vertices.size(), 6u);
    const graphics::Vertex2D& first = draw.vertices[0];
    // Whole pixels, half a pixel back.
    EXPECT_FLOAT_EQ(first.x, 49.5f);
    // y = 0.5 of 100 pixels is 50, less the half pixel.
    EXPECT_FLOAT_EQ(first.y, 49.5f);
    EXPECT_EQ(first.colour, 0xFFFF7F00u);  // channels truncated: 0.5 is 0x7F
    EXPECT_FLOAT_EQ(first.u, 0.5f);
    EXPECT_FLOAT_EQ(first.v, 0.0f);
    const graphics::Vertex2D& moved = draw.vertices[1];
    // 100.3 is snapped to 100 before the half pixel is taken off; without the snap this would be
    // 99.8.
    EXPECT_FLOAT_EQ(moved.x, 99.5f);
    // The vertex alpha 0.5 times the grid alpha 1 is 127.5 of 255, truncated to 0x7F.
    EXPECT_EQ(moved.colour, 0x7FFF7F00u);
    // The rest place is x = 0.5, and the texture window starts at 0.5 and is 0.5 wide: 0.5 + 0.5 x
    // 0.5 = 0.75.
    EXPECT_FLOAT_EQ(moved.u, 0.75f);  // the texture follows the rest grid, not the move
    const graphics::Vertex2D& last = draw.vertices[5];
    // The far corner is at 0.25 + 0.5 = 0.75 of 200 pixels, 150 less a half.
    EXPECT_FLOAT_EQ(last.x, 149.5f);
    EXPECT_FLOAT_EQ(last.y, 74.5f);
    EXPECT_FLOAT_EQ(last.u, 1.0f);
    EXPECT_FLOAT_EQ(last.v, 0.5f);
    EXPECT_EQ(m_graphics->BoundTexture(0), nullptr);

    // Offset and scale: ((place - offset) x scale).
    m_graphics->ClearRecord();
    // The far corner (0.75, 0.75) becomes ((0.75 - 0.25) x 2, (0.75 - 0.5) x 2) = (1, 0.5), which
    // is pixel (200, 50) before the half-pixel shift.
    grid.Render({0.25f, 0.5f}, 2.0f);
    ASSERT_EQ(m_graphics->Draws().size(), 1u);
    EXPECT_FLOAT_EQ(m_graphics->Draws()[0].vertices[5].x, 199.5f);
    EXPECT_FLOAT_EQ(m_graphics->Draws()[0].vertices[5].y, 49.5f);
}

// Records what the vertex hook receives. Hook is static so that it fits a plain function pointer;
// the log to write to comes in through userData.
struct HookLog {
    int calls = 0;
    uint32_t count = 0;
    float firstX = -1.0f;
    static void Hook(graphics::Vertex2D* vertices, uint32_t count, int32_t reserved, void* userData) {
        auto* log = static_cast<HookLog*>(userData);
        ++log->calls;
        log->count = count;
        log->firstX = vertices[0].x;
        EXPECT_EQ(reserved, 0);
        vertices[0].x = 7.0f;  // what the hook changes is drawn
    }
};

TEST_F(VertGridTest, TheVertexHookSeesTheScreenVerticesBeforeTheDrawAndOwnedDataGoesWithTheGrid) {
    // Declared outside the grid's scope because this hook is set without a deleter: the caller
    // keeps the log and must keep it alive while the grid can call the hook.
    HookLog log;
    {
        VFXVertGrid grid;
        grid.SetGridSize(1, 1);
        grid.SetVertexHook(&HookLog::Hook, &log);
        const RecordingGraphics::Draw& draw = DrawOf(grid);
        EXPECT_EQ(log.calls, 1);
        EXPECT_EQ(log.count, 4u);
        EXPECT_FLOAT_EQ(log.firstX, -0.5f);
        EXPECT_FLOAT_EQ(draw.vertices[0].x, 7.0f);
    }
    // Static, so the deleter can count without capturing anything.
    static int deleted = 0;
    auto* owned = new HookLog;
    {
        VFXVertGrid grid;
        grid.SetGridSize(1, 1);
        // With a deleter the grid owns the data. It may be read while the grid lives, as below,
        // but not after the scope ends.
        grid.SetVertexHook(&HookLog::Hook, owned, [](void* data) {
            ++deleted;
            delete static_cast<HookLog*>(data);
        });
        grid.Render({0.0f, 0.0f}, 1.0f);
        EXPECT_EQ(owned->calls, 1);
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);
}

TEST_F(VertGridTest, SetGridSizeRefusesGridsBeyondTheScratchArrays) {
    struct Case {
        int32_t across, down;
        bool accepted;
    };
    // The limit is 20000 vertices, counted after adding one to each side: 1 x 10000 cells make 2 x
    // 10001 = 20002. The last case has about 10 billion vertices, more than a 32-bit product can
    // hold, and must still be refused.
    const Case cases[] = {
        {140, 140, true},    // 141 x 141 = 19881 vertices
        {141, 140, false},   // 142 x 141 = 20022
        {1, 9999, true},     // 2 x 10000: exactly the scratch array
        {1, 10000, false},
        {100000, 100000, false},
    };
    for (const Case& c : cases) {
        VFXVertGrid grid;
        // Starts from a valid grid, so an empty result shows that a refusal drops the old vertices
        // too.
        grid.SetGridSize(2, 2);
        // Capture begins after the valid grid is built, so a message found here comes from the
        // size under test.
        testsupport::LogCapture log;
        grid.SetGridSize(c.across, c.down);
        EXPECT_EQ(grid.GetVertices().empty(), !c.accepted) << c.across << " x " << c.down;
        EXPECT_EQ(log.Contains("vfx::VFXVertGrid"), !c.accepted) << c.across << " x " << c.down;
        if (c.accepted) {
            EXPECT_EQ(grid.GetVertices().size(), static_cast<size_t>(c.across + 1) * static_cast<size_t>(c.down + 1));
            continue;
        }
        EXPECT_EQ(grid.GetColumns(), 0);
        m_graphics->ClearRecord();
        grid.Render({0.0f, 0.0f}, 1.0f);
        EXPECT_TRUE(m_graphics->Draws().empty());
    }
    // No cells asked for: nothing changes.
    VFXVertGrid grid;
    grid.SetGridSize(3, 3);
    // Unlike a size that is too large, a zero count leaves the earlier grid of 4 columns standing.
    grid.SetGridSize(0, 5);
    EXPECT_EQ(grid.GetColumns(), 4);
}

TEST_F(VertGridTest, HitTestComparesTheThresholdWithABilinearBlendOfTheCornerAlphas) {
    // Three by three vertices over (0.2, 0.2) to (0.6, 0.6); alpha 0, 0.5, 1 across the top
    // two rows, 0 along the bottom row.
    VFXVertGrid grid;
    grid.SetPosition({0.2f, 0.2f});
    grid.SetSize({0.4f, 0.4f});
    // A threshold of -1 lies below every alpha used here, so a miss at that threshold comes from
    // the geometry and not from the blend.
    EXPECT_FALSE(grid.HitTest({0.3f, 0.3f}, -1.0f)) << "no vertices";
    grid.SetGridSize(2, 2);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            grid.GetVertices()[static_cast<size_t>(row * 3 + column)].colour.w = row < 2 ? 0.5f * column : 0.0f;
        }
    }
    struct Case {
        float x, y, threshold;
        bool hit;
    };
    // A point is first turned into cells: (0.5 - 0.2) / 0.4 x 2 = 1.5 is the middle of the last
    // cell. Its upper corners average 0.75 and its lower ones 0, which blends to 0.375: above 0.35
    // but below 0.4.
    const Case cases[] = {
        {0.2f, 0.2f, 0.0f, false},    // top-left vertex, alpha 0
        {0.3f, 0.2f, 0.2f, true},     // half way along the top edge: 0.25
        {0.3f, 0.2f, 0.3f, false},
        {0.6f, 0.2f, 0.9f, true},     // on the right edge: the last column's alpha 1
        {0.6f, 0.6f, 0.01f, false},   // bottom-right corner: alpha 0, nothing beyond read
        {0.5f, 0.5f, 0.35f, true},    // middle of the last cell: (0.5 + 1) / 2 over 0, halved
        {0.5f, 0.5f, 0.4f, false},
        {0.61f, 0.3f, -1.0f, false},  // outside
        {0.3f, 0.19f, -1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.HitTest({c.x, c.y}, c.threshold), c.hit) << c.x << "," << c.y << " " << c.threshold;
    }
    // Finding the cell divides by the size, so a width of 0 has to count as a miss.
    grid.SetSize({0.0f, 0.4f});
    EXPECT_FALSE(grid.HitTest({0.2f, 0.3f}, -1.0f)) << "a grid of no width";
}

TEST_F(VertGridTest, RenderDebugPutsAGreenCrossStrokeOnEveryVertex) {
    dd::Manager::Instance().Flush();  // shapes other tests left queued
    VFXVertGrid grid;
    grid.SetGridSize(1, 1);
    grid.SetPosition({0.25f, 0.25f});
    grid.SetSize({0.5f, 0.5f});
    grid.RenderDebug({0.0f, 0.0f}, 1.0f);
    // RenderDebug queues its lines and the following Flush draws them, so clearing here leaves
    // just the grid's lines in the record.
    m_graphics->ClearRecord();
    dd::Manager::Instance().Flush();
    uint32_t lineVertices = 0;
    for (const RecordingGraphics::Draw& draw : m_graphics->Draws()) {
        for (const graphics::Vertex2D& v : draw.vertices) {
            EXPECT_EQ(v.colour, 0xFF00FF00u);
            ++lineVertices;
        }
    }
    // One cell has four vertices, and each gets a single line of two ends: 4 x 2 = 8.
    EXPECT_EQ(lineVertices, 8u);  // four lines
}

}  // namespace
