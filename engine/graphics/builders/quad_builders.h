#pragma once
// Builders that turn shapes given in screen units into Vertex2D triangles. Screen units run
// from 0 (left, top) to 1 (right, bottom) of the logical screen; a builder multiplies x by
// the screen width W and y by the screen height H (math::GetScreenMetrics, read at each
// call) and adds the pixel offsets (screen_values.h) last. z is 0 and rhw 1 everywhere.
//
// Builders only write memory: they return how many vertices they wrote (six per quad, two
// triangles) and the caller draws them as a triangle list, usually from the scratch arrays
// of vertex2d.h. Nothing allocates and nothing is locked: main thread only.
//
// Only BuildQuad and BuildQuadGradient snap to whole pixels (while the switch below is on);
// only they, BuildQuadCorners (and so the quarter-turned quads) and BuildWindowQuad shift by
// -0.5 so that texel centres meet pixel centres. Angles are degrees; sectors and arcs run
// clockwise from up.

#include <cstdint>

#include "engine/core/math/vector.h"
#include "engine/graphics/builders/vertex2d.h"

namespace math {
class SplineCache2D;
}

// The pixel-snapping switch, off at start. Drawing code that needs one behaviour sets it
// before its draws and puts the previous value back afterwards.
bool IsPixelSnapping();
void SetPixelSnapping(bool on);

// An axis-aligned quad from its top-left corner and size; uv0 is the top-left texture
// coordinate, uv1 the bottom-right (swap components to flip). Vertex order: left-bottom,
// left-top, right-bottom, right-top, right-bottom, left-top. With snapping each edge rounds
// to a whole pixel, so the size is whole pixels too.
uint32_t BuildQuad(const math::Vec2& position, const math::Vec2& size, const math::Vec2& uv0,
                   const math::Vec2& uv1, uint32_t colour, graphics::Vertex2D* out);

// BuildQuad with a colour per corner: top-left, top-right, bottom-right, bottom-left.
uint32_t BuildQuadGradient(const math::Vec2& position, const math::Vec2& size,
                           const math::Vec2& uv0, const math::Vec2& uv1, uint32_t topLeft,
                           uint32_t topRight, uint32_t bottomRight, uint32_t bottomLeft,
                           graphics::Vertex2D* out);

// A quad of size w x h (in pixels w·W by h·H) around its centre, turned counter-clockwise on
// the screen by the angle. No snapping, no half-pixel shift. Vertex order: top-left,
// top-right, bottom-right, top-left, bottom-right, bottom-left.
uint32_t BuildQuadRotated(const math::Vec2& centre, const math::Vec2& size, float degrees,
                          const math::Vec2& uv0, const math::Vec2& uv1, uint32_t colour,
                          graphics::Vertex2D* out);

// BuildQuadRotated with the turn given as the sine and cosine of its angle in radians, the
// cosine as math::Cosine gives it: the same vertices for the same angle. For callers that
// draw many quads at a few angles (unturned particles) and skip the trigonometry.
uint32_t BuildQuadTurned(const math::Vec2& centre, const math::Vec2& size, float sine, float cosine,
                         const math::Vec2& uv0, const math::Vec2& uv1, uint32_t colour, graphics::Vertex2D* out);

// The picture turned in quarters: 0 as BuildQuad, 2 half round, 3 a quarter
// counter-clockwise, 1 a quarter clockwise; any other value as 0. For 1 and 3 the quad keeps
// its top-left corner at the position and its pixel size with width and height exchanged.
uint32_t BuildQuadOriented(int32_t orientation, const math::Vec2& position,
                           const math::Vec2& size, const math::Vec2& uv0, const math::Vec2& uv1,
                           uint32_t colour, graphics::Vertex2D* out);

// A free quad from four corners in the order top-left, bottom-left, top-right,
// bottom-right. Without texture coordinates the corners get (0, 0), (0, 1), (1, 0), (1, 1);
// without colours, white. Vertex order: corners 1, 0, 3, 2, 3, 0.
uint32_t BuildQuadCorners(const math::Vec2 corners[4], const math::Vec2* uvs,
                          const uint32_t* colours, graphics::Vertex2D* out);

// A thick line; the thickness is a fraction of the screen width on each side of the line.
// Of the two colours, the corners start-minus-side and the first end-plus-side take the
// second, the others the first: pass one colour twice for a plain line. The short form maps
// the texture from (0, 0.5) to (1, 0.5).
uint32_t BuildLine(const math::Vec2& start, const math::Vec2& end, float thickness,
                   uint32_t colour1, uint32_t colour2, const math::Vec2& uv0,
                   const math::Vec2& uv1, graphics::Vertex2D* out);
uint32_t BuildLine(const math::Vec2& start, const math::Vec2& end, float thickness,
                   uint32_t colour1, uint32_t colour2, graphics::Vertex2D* out);

// A filled circle of 16 triangles from the centre (48 vertices). The radius is a fraction of
// the screen width on both axes; the rim starts at the right and runs clockwise, and the
// texture maps the unit disc onto uv0..uv1.
inline constexpr uint32_t kCircleVertexCount = 48;
uint32_t BuildCircle(const math::Vec2& centre, float radius, uint32_t centreColour,
                     uint32_t rimColour, const math::Vec2& uv0, const math::Vec2& uv1,
                     graphics::Vertex2D* out);

// 20 triangles from the centre along the arc from the start to the end angle (60
// vertices). The radius is a fraction of the screen height; u runs along the arc up to
// uvScale.x, the centre sits at v = uvScale.y and the rim at v = 0.
inline constexpr uint32_t kArcVertexCount = 60;
uint32_t BuildArc(const math::Vec2& centre, float radius, float startDegrees, float endDegrees,
                  uint32_t colour, const math::Vec2& uvScale, graphics::Vertex2D* out);

// A circular sector as an indexed fan in steps of at most 10 degrees, turned by the angle
// offset; size is the full diameter per axis. A sweep whose end lies at or below its start
// takes the short way forward (350 to 10 sweeps 20 degrees). The counts restart at 0: the
// shape begins at the start of both arrays. Sweeps are capped so that the vertices fit the
// scratch vertex array.
void BuildPie(const math::Vec2& centre, const math::Vec2& size, float angleOffset,
              float startDegrees, float endDegrees, uint32_t colour, const math::Vec2& uvScale,
              graphics::Vertex2D* vertices, uint16_t* indices, uint32_t& vertexCount,
              uint32_t& indexCount);

// A white textured band along the spline between two of its points: as wide as the texture
// in pixels at zoom 1, its v running down by one texture height per texture-height pixels
// of length. Positions are relative to the origin and scaled by the zoom. The first and last
// point indices are clamped to the spline (a negative last means the last point). Stops
// before a quad would pass the vertex limit; the final v always goes to vEnd (when given) so
// that the next call continues the texture. textureWidth and textureHeight are the texture's
// size in pixels; a missing spline or texture (a size of 0) builds nothing.
uint32_t BuildSplineStrip(const math::Vec2& origin, float zoom, const math::SplineCache2D* spline,
                          float vStart, uint32_t textureWidth, uint32_t textureHeight,
                          graphics::Vertex2D* out, uint32_t vertexLimit, int32_t firstSegment,
                          int32_t lastSegment, float* vEnd = nullptr);

// The whole window in logical pixels, letterbox margins included: from -0.5 to the window
// client size divided by the window scale, minus 0.5 (screen_values.h); the pixel offsets do
// not apply. Vertex order and texture coordinates as BuildQuad.
uint32_t BuildWindowQuad(uint32_t colour, const math::Vec2& uv0, const math::Vec2& uv1,
                         graphics::Vertex2D* out);
// The same with the arguments in the order the UI code passes them.
uint32_t BuildQuadFullScreen(const math::Vec2& uv0, const math::Vec2& uv1, uint32_t colour,
                             graphics::Vertex2D* out);
