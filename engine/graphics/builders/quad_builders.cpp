/*
 * Turns rectangles given in screen units into six vertices each, two triangles for a triangle
 * list. Axis-aligned quads pass through edge computation, optional snapping and the half-pixel
 * shift before their vertices are written; turned quads compute their corners directly, and
 * quarter turns go through the free-corner builder. The snapping switch is the one piece of
 * mutable state kept here, and it affects only quads whose edges come from EdgesInPixels. Callers
 * must provide room for six vertices.
 */
#include "engine/graphics/builders/quad_builders.h"

#include <cmath>

#include "engine/core/math/scalar.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/window/screen_values.h"

namespace {

// Read anew for each axis-aligned quad, so a change affects the next one built and leaves vertices
// already written alone.
bool g_pixelSnapping = false;

// The half-pixel shift that puts texel centres on pixel centres.
constexpr float kHalfPixel = 0.5f;

struct QuadEdges {
    float left;
    float top;
    float right;
    float bottom;
};

// The quad's edges in pixels before the half-pixel shift.
QuadEdges EdgesInPixels(const math::Vec2& position, const math::Vec2& size) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    if (g_pixelSnapping) {
        const float left = screen.width * position.x;
        const float top = screen.height * position.y;
        // The right and bottom edges are rounded from position plus size, not from a rounded size,
        // so quads that share an edge meet without a gap. A left edge at 10.4 pixels with a width
        // of 5.4 gives 10 and 16, and a neighbour starting at 15.8 also rounds to 16.
        const float right = screen.width * (position.x + size.x);
        const float bottom = screen.height * (position.y + size.y);
        return {std::floor(left + 0.5f), std::floor(top + 0.5f), std::floor(right + 0.5f),
                std::floor(bottom + 0.5f)};
    }
    const float left = screen.width * position.x;
    const float top = screen.height * position.y;
    return {left, top, left + screen.width * size.x, top + screen.height * size.y};
}

// Colours of the four corners of an axis-aligned quad.
struct CornerColours {
    uint32_t topLeft;
    uint32_t topRight;
    uint32_t bottomRight;
    uint32_t bottomLeft;
};

// With addOffsets false the vertex is filled directly, bypassing SetVertex2D, so that the pixel
// offsets stay out of the window quad.
void PutVertex(graphics::Vertex2D& vertex, float x, float y, uint32_t colour, float u, float v,
               bool addOffsets) {
    if (addOffsets) {
        graphics::SetVertex2D(vertex, x, y, colour, u, v);
        return;
    }
    vertex = graphics::Vertex2D{x, y, 0.0f, 1.0f, colour, u, v};
}

// The six vertices of an axis-aligned quad from its final edges, in the order left-bottom,
// left-top, right-bottom, right-top, right-bottom, left-top.
uint32_t WriteAxisQuad(const QuadEdges& e, const math::Vec2& uv0, const math::Vec2& uv1,
                       const CornerColours& c, bool addOffsets, graphics::Vertex2D* out) {
    PutVertex(out[0], e.left, e.bottom, c.bottomLeft, uv0.x, uv1.y, addOffsets);
    PutVertex(out[1], e.left, e.top, c.topLeft, uv0.x, uv0.y, addOffsets);
    PutVertex(out[2], e.right, e.bottom, c.bottomRight, uv1.x, uv1.y, addOffsets);
    // The second triangle reuses the diagonal from right-bottom to left-top. For a positive size
    // both triangles wind clockwise on the screen, so face culling treats them alike.
    PutVertex(out[3], e.right, e.top, c.topRight, uv1.x, uv0.y, addOffsets);
    PutVertex(out[4], e.right, e.bottom, c.bottomRight, uv1.x, uv1.y, addOffsets);
    PutVertex(out[5], e.left, e.top, c.topLeft, uv0.x, uv0.y, addOffsets);
    return 6;
}

uint32_t BuildShiftedQuad(const math::Vec2& position, const math::Vec2& size,
                          const math::Vec2& uv0, const math::Vec2& uv1, const CornerColours& c,
                          graphics::Vertex2D* out) {
    QuadEdges e = EdgesInPixels(position, size);
    // The shift has to follow the snapping: an edge at 100.3 snaps to 100 and ends at 99.5.
    // Shifted first, it would be rounded back onto a whole pixel and the half would be lost.
    e.left -= kHalfPixel;
    e.top -= kHalfPixel;
    e.right -= kHalfPixel;
    e.bottom -= kHalfPixel;
    return WriteAxisQuad(e, uv0, uv1, c, true, out);
}

}  // namespace

bool IsPixelSnapping() { return g_pixelSnapping; }

void SetPixelSnapping(bool on) { g_pixelSnapping = on; }

uint32_t BuildQuad(const math::Vec2& position, const math::Vec2& size, const math::Vec2& uv0,
                   const math::Vec2& uv1, uint32_t colour, graphics::Vertex2D* out) {
    return BuildShiftedQuad(position, size, uv0, uv1, {colour, colour, colour, colour}, out);
}

uint32_t BuildQuadGradient(const math::Vec2& position, const math::Vec2& size,
                           const math::Vec2& uv0, const math::Vec2& uv1, uint32_t topLeft,
                           uint32_t topRight, uint32_t bottomRight, uint32_t bottomLeft,
                           graphics::Vertex2D* out) {
    return BuildShiftedQuad(position, size, uv0, uv1,
                            {topLeft, topRight, bottomRight, bottomLeft}, out);
}

uint32_t BuildQuadRotated(const math::Vec2& centre, const math::Vec2& size, float degrees,
                          const math::Vec2& uv0, const math::Vec2& uv1, uint32_t colour,
                          graphics::Vertex2D* out) {
    const float r = degrees * math::kDegToRad;
    // The sine comes from std::sin and the cosine from math::Cosine; a caller that goes straight
    // to BuildQuadTurned needs the same pair to get identical vertices.
    return BuildQuadTurned(centre, size, std::sin(r), math::Cosine(r), uv0, uv1, colour, out);
}

uint32_t BuildQuadTurned(const math::Vec2& centre, const math::Vec2& size, float sine, float cosine,
                         const math::Vec2& uv0, const math::Vec2& uv1, uint32_t colour, graphics::Vertex2D* out) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // The axes are built from half sizes because the corners lie on either side of the centre. On
    // a 1920x1080 screen a size of 0.1 by 0.1 is 192 by 108 pixels; with sine 1 and cosine 0,
    // right becomes (0, -0.0889), which is 96 pixels straight up, so the width survives the turn
    // and the turn is counter-clockwise.
    const float halfW = size.x * 0.5f;
    const float halfH = size.y * 0.5f;
    // The half-axes in screen units, stretched so that they are perpendicular in pixels.
    const math::Vec2 right(cosine * halfW, -sine * halfW * screen.widthOverHeight);
    const math::Vec2 down(sine * halfH * screen.heightOverWidth, cosine * halfH);

    const math::Vec2 corners[4] = {
        centre - right - down,  // top-left
        centre + right - down,  // top-right
        centre + right + down,  // bottom-right
        centre - right + down,  // bottom-left
    };
    const math::Vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    // Four corners written once; the two shared by both triangles are copied.
    const graphics::PixelOffsets& offsets = graphics::GetPixelOffsets();
    const float offsetX = static_cast<float>(offsets.x);
    const float offsetY = static_cast<float>(offsets.y);
    // Output slots of the four corners. Slots 3 and 4 are left for the top-left and bottom-right
    // corners, which both triangles use.
    static constexpr int kSlot[4] = {0, 1, 2, 5};
    for (int k = 0; k < 4; ++k) {
        graphics::Vertex2D& vertex = out[kSlot[k]];
        vertex.x = corners[k].x * screen.width + offsetX;
        vertex.y = corners[k].y * screen.height + offsetY;
        vertex.z = 0.0f;
        vertex.rhw = 1.0f;
        vertex.colour = colour;
        vertex.u = uvs[k].x;
        vertex.v = uvs[k].y;
    }
    // Has to come after the loop, since it copies finished vertices, offsets included.
    out[3] = out[0];
    out[4] = out[2];
    return 6;
}

uint32_t BuildQuadOriented(int32_t orientation, const math::Vec2& position,
                           const math::Vec2& size, const math::Vec2& uv0, const math::Vec2& uv1,
                           uint32_t colour, graphics::Vertex2D* out) {
    // Exchanging uv0 and uv1 reverses the texture on both axes, which is a half turn, so the
    // geometry and its snapping stay those of BuildQuad.
    if (orientation == 2) return BuildQuad(position, size, uv1, uv0, colour, out);
    if (orientation != 1 && orientation != 3) return BuildQuad(position, size, uv0, uv1, colour, out);

    // At 1920x1080 a size of (0.1, 0.2) covers 192 by 216 pixels. The extent becomes (0.1125,
    // 0.1778), which is 216 by 192 pixels. These quads end in BuildQuadCorners, so the snapping
    // switch has no effect on them.
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // The same pixels with width and height exchanged.
    const math::Vec2 extent(size.y * screen.heightOverWidth, size.x * screen.widthOverHeight);
    const math::Vec2 corners[4] = {
        position,                                          // top-left
        {position.x, position.y + extent.y},               // bottom-left
        {position.x + extent.x, position.y},               // top-right
        {position.x + extent.x, position.y + extent.y},    // bottom-right
    };
    // Orientation 3 lays the picture's top edge along the left side; 1 is its mirror turn.
    const math::Vec2& a = orientation == 3 ? uv0 : uv1;
    const math::Vec2& b = orientation == 3 ? uv1 : uv0;
    // Listed in the corner order above. For orientation 3 the top-left corner gets (uv1.x, uv0.y),
    // the picture's top-right, and the bottom-left corner gets uv0, its top-left.
    const math::Vec2 uvs[4] = {{b.x, a.y}, {a.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    const uint32_t colours[4] = {colour, colour, colour, colour};
    return BuildQuadCorners(corners, uvs, colours, out);
}

uint32_t BuildQuadCorners(const math::Vec2 corners[4], const math::Vec2* uvs,
                          const uint32_t* colours, graphics::Vertex2D* out) {
    static const math::Vec2 kDefaultUvs[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    static constexpr uint32_t kWhite[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    // The two fallbacks are independent: either pointer may be null alone. Both arrays hold four
    // entries indexed by corner, not by output vertex.
    const math::Vec2* texture = uvs ? uvs : kDefaultUvs;
    const uint32_t* colour = colours ? colours : kWhite;

    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // Maps output vertices to corners as bottom-left, top-left, bottom-right, top-right,
    // bottom-right, top-left, the same sequence WriteAxisQuad uses.
    static constexpr int kOrder[6] = {1, 0, 3, 2, 3, 0};
    for (int i = 0; i < 6; ++i) {
        const int k = kOrder[i];
        graphics::SetVertex2D(out[i], screen.width * corners[k].x - kHalfPixel,
                    screen.height * corners[k].y - kHalfPixel, colour[k], texture[k].x,
                    texture[k].y);
    }
    return 6;
}

uint32_t BuildWindowQuad(uint32_t colour, const math::Vec2& uv0, const math::Vec2& uv1,
                         graphics::Vertex2D* out) {
    const graphics::WindowClientMetrics& window = graphics::GetWindowClientMetrics();
    // Dividing by the window scale turns client pixels into logical ones: a 1920x1080 client area
    // at scale 1.5 gives a right edge of 1279.5 and a bottom edge of 719.5. The scale must not be
    // 0.
    const QuadEdges edges{-kHalfPixel, -kHalfPixel,
                          static_cast<float>(window.width) / window.scale - kHalfPixel,
                          static_cast<float>(window.height) / window.scale - kHalfPixel};
    return WriteAxisQuad(edges, uv0, uv1, {colour, colour, colour, colour}, false, out);
}

uint32_t BuildQuadFullScreen(const math::Vec2& uv0, const math::Vec2& uv1, uint32_t colour,
                             graphics::Vertex2D* out) {
    return BuildWindowQuad(colour, uv0, uv1, out);
}
