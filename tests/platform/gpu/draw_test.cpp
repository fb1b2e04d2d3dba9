// Clearing, the pixel-centre convention, primitive kinds, culling and 3D drawing.
#include "tests/support/gpu/gpu_test_support.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace gputest {
namespace {

using DrawTest = GpuTest;

TEST_F(DrawTest, ClearFillsTheViewportOnlyAndIgnoresWriteMasks) {
    gpu::RenderStates states = Dev().GetRenderStates();
    // A zero mask would keep a draw from changing any colour, so the fill below shows that
    // clearing bypasses it.
    states.colourWriteMask = 0;
    Dev().SetRenderStates(states);
    ASSERT_EQ(Dev().Clear(gpu::kClearTarget, 0x80FF4020, 1.0f, 0), gpu::kOk);
    EXPECT_TRUE(ColourNear(Pixel(0, 0), 0xFFFF4020));  // the back buffer keeps no alpha

    // Starts at (8, 4) and measures 10 x 6, so it spans columns 8 to 17 and rows 4 to 9. The
    // samples take its first and last pixel and neighbours just outside on the left, right and
    // bottom.
    gpu::Viewport viewport{8, 4, 10, 6, 0.0f, 1.0f};
    ASSERT_EQ(Dev().SetViewport(viewport), gpu::kOk);
    ASSERT_EQ(Dev().Clear(gpu::kClearTarget, 0xFF0000FF, 1.0f, 0), gpu::kOk);
    const auto pixels = ReadBack();
    EXPECT_TRUE(ColourNear(At(pixels, 8, 4), 0xFF0000FF));
    EXPECT_TRUE(ColourNear(At(pixels, 17, 9), 0xFF0000FF));
    EXPECT_TRUE(ColourNear(At(pixels, 7, 4), 0xFFFF4020));
    EXPECT_TRUE(ColourNear(At(pixels, 18, 9), 0xFFFF4020));
    EXPECT_TRUE(ColourNear(At(pixels, 8, 10), 0xFFFF4020));

    // A clear that names no target is refused, and so is a viewport reaching past the back buffer:
    // 60 + 10 ends at column 70.
    EXPECT_EQ(Dev().Clear(0, 0, 1.0f, 0), gpu::kInvalidCall);
    EXPECT_EQ(Dev().SetViewport(gpu::Viewport{60, 0, 10, 10, 0.0f, 1.0f}), gpu::kInvalidCall);
}

TEST_F(DrawTest, PreTransformedTriangleCoversThePixelsWhoseCentresItHolds) {
    // Pixel edges at -0.5: this triangle holds exactly the centres with x + y <= 30.
    const Vertex2D triangle[3] = {
        {-0.5f, -0.5f, 0.0f, 1.0f, 0xFF00FF00, 0, 0},
        {31.5f, -0.5f, 0.0f, 1.0f, 0xFF00FF00, 0, 0},
        {-0.5f, 31.5f, 0.0f, 1.0f, 0xFF00FF00, 0, 0},
    };
    ASSERT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleList, 1, triangle), gpu::kOk);
    // The long edge runs along x + y = 31, straight through pixel centres. No sample lies on it:
    // (30, 0) is just inside and (32, 0) just outside, so the result does not depend on how a tie
    // on the edge is settled.
    const auto pixels = ReadBack();
    EXPECT_TRUE(ColourNear(At(pixels, 0, 0), kGreen));
    EXPECT_TRUE(ColourNear(At(pixels, 30, 0), kGreen));
    EXPECT_TRUE(ColourNear(At(pixels, 0, 30), kGreen));
    EXPECT_TRUE(ColourNear(At(pixels, 15, 14), kGreen));
    EXPECT_TRUE(ColourNear(At(pixels, 32, 0), kBlack));
    EXPECT_TRUE(ColourNear(At(pixels, 16, 16), kBlack));
    EXPECT_TRUE(ColourNear(At(pixels, 40, 40), kBlack));
}

TEST_F(DrawTest, VertexColoursAreArgbWordsAndInterpolate) {
    // Alpha 0x80 reads back as 0xFF; red and blue would change places if the word were taken in
    // another byte order.
    DrawQuad(0, 0, 4, 4, 0x80FF4020);
    EXPECT_TRUE(ColourNear(Pixel(2, 2), 0xFFFF4020));

    const Vertex2D gradient[4] = {
        {-0.5f, -0.5f, 0, 1, 0xFF000000, 0, 0},
        {63.5f, -0.5f, 0, 1, 0xFFFF0000, 0, 0},
        {-0.5f, 0.5f, 0, 1, 0xFF000000, 0, 0},
        {63.5f, 0.5f, 0, 1, 0xFFFF0000, 0, 0},
    };
    // The strip is one pixel high and as wide as the back buffer, so row 0 holds the entire ramp
    // from black to red.
    ASSERT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleStrip, 2, gradient), gpu::kOk);
    const uint32_t middle = Pixel(32, 0);
    // Pixel 32's centre is 32.5 / 64 of the way: red about 130.
    EXPECT_TRUE(ColourNear(middle, 0xFF820000, 2));
}

TEST_F(DrawTest, EveryPrimitiveKindDraws) {
    // Pixels in lit must come out white and pixels in dark must stay black. The line cases sample
    // away from the end points, where the last pixel of a line may be left out.
    struct Case {
        gpu::Primitive kind;
        int primitives;
        std::vector<Vertex2D> vertices;
        std::vector<std::pair<int, int>> lit, dark;
    };
    // Points and lines use whole coordinates because pixel centres lie there; the triangle cases
    // use edges at -0.5 and 9.5 to fill pixels 0 to 9.
    auto v = [](float x, float y) { return Vertex2D{x, y, 0, 1, 0xFFFFFFFF, 0, 0}; };
    const Case cases[] = {
        {gpu::Primitive::PointList, 2, {v(5, 5), v(9, 3)}, {{5, 5}, {9, 3}}, {{6, 5}, {5, 6}}},
        {gpu::Primitive::LineList, 1, {v(2, 10), v(20, 10)}, {{3, 10}, {15, 10}}, {{15, 9}, {15, 11}, {25, 10}}},
        {gpu::Primitive::LineStrip, 2, {v(2, 20), v(20, 20), v(20, 40)}, {{10, 20}, {20, 30}}, {{10, 30}}},
        {gpu::Primitive::TriangleList,
         2,
         {v(-0.5f, -0.5f), v(9.5f, -0.5f), v(-0.5f, 9.5f), v(9.5f, -0.5f), v(9.5f, 9.5f), v(-0.5f, 9.5f)},
         {{0, 0}, {9, 9}, {5, 5}},
         {{10, 5}, {5, 10}}},
        {gpu::Primitive::TriangleStrip,
         2,
         {v(-0.5f, -0.5f), v(9.5f, -0.5f), v(-0.5f, 9.5f), v(9.5f, 9.5f)},
         {{0, 0}, {9, 9}},
         {{10, 10}}},
        {gpu::Primitive::TriangleFan,
         2,
         {v(-0.5f, -0.5f), v(9.5f, -0.5f), v(9.5f, 9.5f), v(-0.5f, 9.5f)},
         {{0, 0}, {9, 9}, {0, 9}},
         {{10, 0}}},
    };
    for (const Case& c : cases) {
        // Without a clear for each case, white left by an earlier kind could pass for this one's
        // output, or spoil its dark pixels.
        ASSERT_EQ(Dev().Clear(gpu::kClearTarget, kBlack, 1.0f, 0), gpu::kOk);
        ASSERT_EQ(Dev().DrawFromMemory(c.kind, c.primitives, c.vertices.data()), gpu::kOk);
        const auto pixels = ReadBack();
        for (auto [x, y] : c.lit) {
            EXPECT_TRUE(ColourNear(At(pixels, x, y), 0xFFFFFFFF))
                << static_cast<int>(c.kind) << " at " << x << "," << y;
        }
        for (auto [x, y] : c.dark) {
            EXPECT_TRUE(ColourNear(At(pixels, x, y), kBlack))
                << static_cast<int>(c.kind) << " at " << x << "," << y;
        }
    }
    // Zero primitives and a null vertex pointer are refused rather than treated as an empty draw.
    EXPECT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleList, 0, cases[0].vertices.data()), gpu::kInvalidCall);
    EXPECT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleList, 1, nullptr), gpu::kInvalidCall);
}

// A triangle list of any length draws each of its triangles, from memory and from a vertex
// buffer alike, also when its last triangle has no area (lists padded with collapsed
// triangles): triangle t fills its own 6 x 6 cell, a collapsed one and the cells after
// the list stay dark.
TEST_F(DrawTest, TriangleListsOfEveryLengthDrawEachOfTheirTriangles) {
    constexpr int kCell = 6;
    constexpr int kCellsPerRow = kBackBufferSize / kCell;
    constexpr int kMostTriangles = 10;
    // Lays the cells out row by row. With ten cells to a row, triangle 9 starts at (54, 0) and
    // cell 10 wraps to (0, 6).
    auto cornerOf = [](int t) { return std::pair<int, int>{t % kCellsPerRow * kCell, t / kCellsPerRow * kCell}; };
    // Gives each triangle its own green level over full blue. The last one, t = 9, gets 0x10 +
    // 0x18 * 9 = 0xE8; t = 10 would reach 0x100 and spill into red, so a larger kMostTriangles
    // needs a smaller step.
    auto colourOf = [](int t) { return 0xFF0000FFu | static_cast<uint32_t>(0x10 + 0x18 * t) << 8; };
    // Sized once for the longest list, 30 vertices, then refilled for each shorter or equal one.
    auto buffer = Dev().CreateVertexBuffer(3 * kMostTriangles * static_cast<int32_t>(sizeof(Vertex2D)));
    ASSERT_NE(buffer, nullptr);
    for (int vertexCount = 3; vertexCount <= 3 * kMostTriangles; vertexCount += 3) {
        for (const bool lastCollapsed : {false, true}) {
            const int triangles = vertexCount / 3;
            std::vector<Vertex2D> vertices;
            for (int t = 0; t < triangles; ++t) {
                // Edges at -0.5: the triangle holds its cell's pixel centres with x + y <= 4.
                const float x = static_cast<float>(cornerOf(t).first) - 0.5f;
                const float y = static_cast<float>(cornerOf(t).second) - 0.5f;
                // Size zero puts all three corners on one point, so the triangle is still counted
                // in the draw call but covers no pixel.
                const float size = lastCollapsed && t == triangles - 1 ? 0.0f : 6.0f;
                vertices.push_back({x, y, 0, 1, colourOf(t), 0, 0});
                vertices.push_back({x + size, y, 0, 1, colourOf(t), 0, 0});
                vertices.push_back({x, y + size, 0, 1, colourOf(t), 0, 0});
            }
            // A single collapsed triangle leaves nothing drawn, so then each cell is expected to
            // be dark.
            const int drawn = lastCollapsed ? triangles - 1 : triangles;
            for (const bool fromBuffer : {false, true}) {
                ASSERT_EQ(Dev().Clear(gpu::kClearTarget, kBlack, 1.0f, 0), gpu::kOk);
                if (fromBuffer) {
                    void* data = nullptr;
                    // Vertices left from an earlier list may lie behind the new ones, so a draw
                    // that read too far could light a later cell.
                    ASSERT_EQ(buffer->Lock(0, 0, gpu::kLockDiscard, &data), gpu::kOk);
                    std::memcpy(data, vertices.data(), vertices.size() * sizeof(Vertex2D));
                    ASSERT_EQ(buffer->Unlock(), gpu::kOk);
                    Dev().SetVertexBuffer(buffer.get());
                    ASSERT_EQ(Dev().Draw(gpu::Primitive::TriangleList, 0, triangles), gpu::kOk);
                } else {
                    ASSERT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleList, triangles, vertices.data()),
                              gpu::kOk);
                }
                const auto pixels = ReadBack();
                // Runs one past the longest list, so even that list has an empty cell checked
                // behind it.
                for (int t = 0; t <= kMostTriangles; ++t) {
                    const auto [x, y] = cornerOf(t);
                    const uint32_t expected = t < drawn ? colourOf(t) : kBlack;
                    const std::string list = std::to_string(vertexCount) + " vertices" +
                                             (lastCollapsed ? ", the last triangle collapsed," : "") +
                                             (fromBuffer ? " from a buffer" : " from memory");
                    EXPECT_TRUE(ColourNear(At(pixels, x, y), expected, 0))
                        << list << ", triangle " << t << " at its corner";
                    EXPECT_TRUE(ColourNear(At(pixels, x + 2, y + 2), expected, 0))
                        << list << ", triangle " << t << " inside";
                    // At offset (4, 4) the sum is 8, past the long edge, so this pixel is dark in
                    // drawn cells too. The two samples before it have sums 0 and 4, the latter
                    // being the last diagonal inside.
                    EXPECT_TRUE(ColourNear(At(pixels, x + 4, y + 4), kBlack, 0))
                        << list << ", triangle " << t << " past its edge";
                }
            }
        }
    }
}

TEST_F(DrawTest, IndexedDrawsFromMemoryReadOnlyTheNamedVertexRange) {
    // Vertices 0 and 1 are junk that must not be read; the quad uses 2 to 5.
    const Vertex2D vertices[6] = {
        {0, 0, 0, 1, 0xFFFF0000, 0, 0},        {0, 0, 0, 1, 0xFFFF0000, 0, 0},
        {9.5f, 9.5f, 0, 1, kGreen, 0, 0},      {19.5f, 9.5f, 0, 1, kGreen, 0, 0},
        {9.5f, 19.5f, 0, 1, kGreen, 0, 0},     {19.5f, 19.5f, 0, 1, kGreen, 0, 0},
    };
    const uint16_t indices[6] = {2, 3, 4, 3, 5, 4};
    // The arguments 2 and 4 declare the vertex range 2 to 5. Indices still count from the start of
    // the array, not from the range, which is why they begin at 2.
    ASSERT_EQ(Dev().DrawIndexedFromMemory(gpu::Primitive::TriangleList, 2, 4, 2, indices, vertices), gpu::kOk);
    EXPECT_TRUE(ColourNear(Pixel(10, 10), kGreen));
    EXPECT_TRUE(ColourNear(Pixel(19, 19), kGreen));
    EXPECT_TRUE(ColourNear(Pixel(9, 9), kBlack));

    // Index 6 is one past the declared range and also past the array, so the call must refuse it
    // before reading the vertex.
    const uint16_t outside[3] = {2, 3, 6};
    EXPECT_EQ(Dev().DrawIndexedFromMemory(gpu::Primitive::TriangleList, 2, 4, 1, outside, vertices),
              gpu::kInvalidCall);
}

TEST_F(DrawTest, CullModesFollowScreenWinding) {
    // Clockwise as seen on screen (y grows downwards).
    const Vertex2D clockwise[3] = {
        {-0.5f, -0.5f, 0, 1, kGreen, 0, 0},
        {19.5f, -0.5f, 0, 1, kGreen, 0, 0},
        {-0.5f, 19.5f, 0, 1, kGreen, 0, 0},
    };
    // Swapping the last two corners reverses the winding while covering the same area, so one
    // sample pixel serves both triangles.
    const Vertex2D counterClockwise[3] = {clockwise[0], clockwise[2], clockwise[1]};
    const struct {
        gpu::CullMode mode;
        bool clockwiseDrawn, counterDrawn;
    } cases[] = {
        {gpu::CullMode::None, true, true},
        {gpu::CullMode::Clockwise, false, true},
        {gpu::CullMode::CounterClockwise, true, false},
    };
    // The mode names the winding that is dropped, not the one that is kept: Clockwise hides the
    // clockwise triangle. None comes first and shows that both triangles can be seen at all.
    for (const auto& c : cases) {
        gpu::RenderStates states = Dev().GetRenderStates();
        states.cull = c.mode;
        Dev().SetRenderStates(states);
        ASSERT_EQ(Dev().Clear(gpu::kClearTarget, kBlack, 1.0f, 0), gpu::kOk);
        ASSERT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleList, 1, clockwise), gpu::kOk);
        EXPECT_EQ(Pixel(3, 3) == kGreen, c.clockwiseDrawn) << static_cast<int>(c.mode);
        // Clears again so the first triangle's green cannot be taken for the second's.
        ASSERT_EQ(Dev().Clear(gpu::kClearTarget, kBlack, 1.0f, 0), gpu::kOk);
        ASSERT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleList, 1, counterClockwise), gpu::kOk);
        EXPECT_EQ(Pixel(3, 3) == kGreen, c.counterDrawn) << static_cast<int>(c.mode);
    }
}

// Maps left..right to -1..1, bottom..top to -1..1 and zn..zf to 0..1, for row vectors with the
// offsets in elements 12 to 14. With left 0 and right 64, x = 64 gives 64 / 32 - 1 = 1. Passing a
// bottom greater than top turns y downwards. Elements not written keep their values from a fresh
// Matrix4, so this relies on that being the identity.
gpu::Matrix4 OrthoOffCentre(float left, float right, float bottom, float top, float zn, float zf) {
    gpu::Matrix4 m;
    m.m[0] = 2.0f / (right - left);
    m.m[5] = 2.0f / (top - bottom);
    m.m[10] = 1.0f / (zf - zn);
    m.m[12] = (left + right) / (left - right);
    m.m[13] = (top + bottom) / (bottom - top);
    m.m[14] = zn / (zn - zf);
    return m;
}

// Like the projection above, writes only the offsets and relies on a fresh Matrix4 being the
// identity.
gpu::Matrix4 Translation(float x, float y, float z) {
    gpu::Matrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

TEST_F(DrawTest, WorldVerticesGoThroughTheMatricesWithTheSamePixelCentres) {
    // A projection whose units are pixels with y down: the quad's edges at -0.5 and 9.5,
    // moved by (10, 20), cover pixels 10..19 and 20..29 exactly.
    Dev().SetTransform(gpu::TransformSlot::Projection,
                       OrthoOffCentre(0, kBackBufferSize, kBackBufferSize, 0, 0, 1));
    Dev().SetTransform(gpu::TransformSlot::View, Translation(0, 10, 0));
    // World and view each add 10 to y, so the quad reaches row 20 only if both matrices are
    // applied. The depth of 0.5 puts it midway in the projection's 0 to 1 range.
    Dev().SetTransform(gpu::TransformSlot::World, Translation(10, 10, 0.5f));
    const Vertex3D quad[4] = {
        {-0.5f, -0.5f, 0, kGreen, 0, 0},
        {9.5f, -0.5f, 0, kGreen, 1, 0},
        {-0.5f, 9.5f, 0, kGreen, 0, 1},
        {9.5f, 9.5f, 0, kGreen, 1, 1},
    };
    // Tells the device to read Vertex3D data; the other draws here send Vertex2D without choosing
    // a layout.
    Dev().SetVertexLayout(gpu::VertexLayout::World);
    ASSERT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleStrip, 2, quad), gpu::kOk);
    const auto pixels = ReadBack();
    EXPECT_TRUE(ColourNear(At(pixels, 10, 20), kGreen));
    EXPECT_TRUE(ColourNear(At(pixels, 19, 29), kGreen));
    // The four dark samples touch the quad's left, right, top and bottom edges, so a shift of one
    // pixel in any direction fails.
    EXPECT_TRUE(ColourNear(At(pixels, 9, 20), kBlack));
    EXPECT_TRUE(ColourNear(At(pixels, 20, 20), kBlack));
    EXPECT_TRUE(ColourNear(At(pixels, 10, 19), kBlack));
    EXPECT_TRUE(ColourNear(At(pixels, 10, 30), kBlack));
}

TEST_F(DrawTest, PerspectiveProjectionAndDepthTest) {
    // 90 degrees of view: a 2 x 2 quad at distance 2 spans the middle half of the screen.
    const float zn = 0.1f, zf = 100.0f;
    // Elements 0 and 5 keep the identity's 1, which is the scale for 90 degrees. Element 11 copies
    // z into w, and element 15 must be cleared so that w is exactly z. Depth then runs from 0 at
    // zn to 1 at zf.
    gpu::Matrix4 projection;
    projection.m[10] = zf / (zf - zn);
    projection.m[11] = 1.0f;
    projection.m[14] = -zn * zf / (zf - zn);
    projection.m[15] = 0.0f;
    Dev().SetTransform(gpu::TransformSlot::Projection, projection);
    gpu::RenderStates states = Dev().GetRenderStates();
    states.depthEnabled = true;
    states.depthWriteEnabled = true;
    // With LessEqual a fragment passes when it is as near as the stored one or nearer, so the quad
    // drawn second at distance 3 must fail against the one at 2.
    states.depthFunction = gpu::Compare::LessEqual;
    Dev().SetRenderStates(states);
    Dev().SetVertexLayout(gpu::VertexLayout::World);
    // Corners go top left, top right, bottom left, bottom right, with y upwards. A failed ASSERT
    // inside leaves only this lambda, not the test.
    auto quad = [&](float z, uint32_t colour) {
        const Vertex3D v[4] = {
            {-1, 1, z, colour, 0, 0}, {1, 1, z, colour, 0, 0}, {-1, -1, z, colour, 0, 0}, {1, -1, z, colour, 0, 0}};
        ASSERT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleStrip, 2, v), gpu::kOk);
    };
    quad(2.0f, kGreen);
    quad(3.0f, 0xFFFF0000);  // behind: hidden where the first one is
    const auto pixels = ReadBack();
    // At distance 2 the edges project to -1/2 and 1/2, pixels 16 to 48; at distance 3 to thirds,
    // about 21 to 43. So (32, 32) is covered by both and proves the depth test, while (17, 17)
    // belongs to the nearer quad alone.
    EXPECT_TRUE(ColourNear(At(pixels, 32, 32), kGreen));
    EXPECT_TRUE(ColourNear(At(pixels, 17, 17), kGreen));
    // The farther quad spans a third of the screen, inside the nearer one's half.
    EXPECT_TRUE(ColourNear(At(pixels, 14, 32), kBlack));
    EXPECT_TRUE(ColourNear(At(pixels, 5, 5), kBlack));
}

// Every draw's data goes through one stream buffer per kind: draws that fill it several
// times over, plain and indexed in turn, and one draw larger than all of it, each land with
// their own vertices.
TEST_F(DrawTest, StreamedDrawsKeepTheirOwnDataPastAFullStreamAndWhenLargerThanIt) {
    constexpr int kDraws = 60000;  // about 6.7 MB of vertices, 360 KB of indices
    constexpr int kCells = 64;
    // Multiplying by a large odd number and keeping the upper 24 bits gives neighbouring draws
    // very different colours, so a draw that picks up another's vertices shows up.
    auto colourOf = [](int i) { return 0xFF000000u | ((static_cast<uint32_t>(i) * 2654435761u) >> 8 & 0xFFFFFF); };
    // Places draw i in one of 64 cells of 8 x 8 pixels, in rows of eight. Draw 13 goes to column
    // 5, row 1, so its corner is at (39.5, 7.5); dx and dy of 8 reach the cell's other corners.
    auto cell = [](int i, float dx, float dy, uint32_t colour) {
        const float x = static_cast<float>(i % kCells % 8) * 8.0f - 0.5f + dx;
        const float y = static_cast<float>(i % kCells / 8) * 8.0f - 0.5f + dy;
        return Vertex2D{x, y, 0, 1, colour, 0, 0};
    };
    const uint16_t indices[6] = {1, 2, 3, 2, 4, 3};  // vertex 0 is never named
    for (int i = 0; i < kDraws; ++i) {
        const uint32_t colour = colourOf(i);
        const Vertex2D quad[5] = {cell(i, 0, 0, 0xFFFF0000), cell(i, 0, 0, colour), cell(i, 8, 0, colour),
                                  cell(i, 0, 8, colour), cell(i, 8, 8, colour)};
        // Odd draws are indexed and even ones plain, so both streams fill side by side. The plain
        // draw starts at quad + 1 to pass over the red vertex that the indices skip too.
        if (i % 2) {
            ASSERT_EQ(Dev().DrawIndexedFromMemory(gpu::Primitive::TriangleList, 1, 4, 2, indices, quad), gpu::kOk);
        } else {
            ASSERT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleStrip, 2, quad + 1), gpu::kOk);
        }
    }
    auto pixels = ReadBack();
    // The last 64 draws hit each cell exactly once and cover whatever was there, so only their
    // colours remain visible. Sampling 4 pixels in takes a point well inside the cell, and a
    // tolerance of 0 accepts no neighbour's colour.
    for (int i = kDraws - kCells; i < kDraws; ++i) {
        EXPECT_TRUE(ColourNear(At(pixels, i % kCells % 8 * 8 + 4, i % kCells / 8 * 8 + 4), colourOf(i), 0))
            << "draw " << i;
    }

    // 200,000 triangles (16.8 MB): all but the last are empty.
    std::vector<Vertex2D> many(600000, Vertex2D{-0.5f, -0.5f, 0, 1, 0xFFFF0000, 0, 0});
    // Only the final three vertices span an area, so green appears only if the very end of the
    // oversized data arrives. The triangle holds the centres with x + y up to 38, which takes in
    // (18, 18) with its sum of 36.
    many[many.size() - 3] = Vertex2D{9.5f, 9.5f, 0, 1, kGreen, 0, 0};
    many[many.size() - 2] = Vertex2D{29.5f, 9.5f, 0, 1, kGreen, 0, 0};
    many[many.size() - 1] = Vertex2D{9.5f, 29.5f, 0, 1, kGreen, 0, 0};
    ASSERT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleList, 200000, many.data()), gpu::kOk);
    pixels = ReadBack();
    EXPECT_TRUE(ColourNear(At(pixels, 10, 10), kGreen, 0));
    EXPECT_TRUE(ColourNear(At(pixels, 18, 18), kGreen, 0));
}

// The stream storage is reused lap after lap: draws of uneven sizes, whose data straddles
// the storage's halves and its end, over three laps of it, each paint their own pixel with
// their own colour, and the last draw of every pixel shows.
TEST_F(DrawTest, StreamedDrawsOfUnevenSizesKeepTheirDataOverSeveralLapsOfTheStorage) {
    constexpr int kPixels = kBackBufferSize * kBackBufferSize;
    constexpr size_t kLaps = 3;
    constexpr size_t kStorageBytes = 4u << 20;  // the device's vertex stream
    // Uses the same kind of scrambling as the test above, so colours differ strongly from one draw
    // to the next.
    auto colourOf = [](int i) { return 0xFF000000u | ((static_cast<uint32_t>(i) * 2246822519u) >> 8 & 0xFFFFFF); };
    size_t sent = 0;
    int draw = 0;
    std::vector<Vertex2D> vertices;
    // Both conditions must be met before the loop ends: enough bytes for the laps, and at least
    // one draw for each pixel, since the check below looks back over the last kPixels draws.
    for (; sent < kLaps * kStorageBytes || draw < kPixels; ++draw) {
        // Walks the back buffer row by row and starts over after the last pixel; with 64 pixels to
        // a row, draw 70 paints (6, 1).
        const float x = static_cast<float>(draw % kPixels % kBackBufferSize) - 0.5f;
        const float y = static_cast<float>(draw % kPixels / kBackBufferSize) - 0.5f;
        const uint32_t colour = colourOf(draw);
        // Two triangles make a square around one pixel centre. Assigning the list anew also drops
        // the previous draw's padding, so the resize below always starts from these six vertices.
        vertices = {{x, y, 0, 1, colour, 0, 0},     {x + 1, y, 0, 1, colour, 0, 0}, {x, y + 1, 0, 1, colour, 0, 0},
                    {x + 1, y, 0, 1, colour, 0, 0}, {x + 1, y + 1, 0, 1, colour, 0, 0}, {x, y + 1, 0, 1, colour, 0, 0}};
        // Empty triangles make the draws' sizes uneven: 6 to 3,000 vertices in steps of 3,
        // nine among them.
        vertices.resize(6 + 3 * static_cast<size_t>(draw * 7919 % 998), Vertex2D{-0.5f, -0.5f, 0, 1, kRed, 0, 0});
        // The padding comes in threes, so the division is exact. For draw 1, 7919 % 998 is 933,
        // which makes 6 + 2799 = 2805 vertices, or 935 triangles.
        const auto triangles = static_cast<int32_t>(vertices.size() / 3);
        ASSERT_EQ(Dev().DrawFromMemory(gpu::Primitive::TriangleList, triangles, vertices.data()), gpu::kOk);
        sent += vertices.size() * sizeof(Vertex2D);
    }
    const auto pixels = ReadBack();
    int wrong = 0;
    // Any run of kPixels consecutive draws visits each pixel once, so these are the draws that
    // must be showing, wherever the loop stopped.
    for (int i = draw - kPixels; i < draw; ++i) {
        const int p = i % kPixels;
        if (p == 0) continue;  // the empty triangles' corner
        // Mismatches are counted so that a broken stream gives one failure with a total instead of
        // thousands of messages.
        if (!ColourNear(At(pixels, p % kBackBufferSize, p / kBackBufferSize), colourOf(i), 0)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace gputest
