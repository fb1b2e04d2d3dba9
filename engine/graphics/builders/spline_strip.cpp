// The textured band along a spline (declared in quad_builders.h).

#include <algorithm>

#include "engine/core/math/screen_metrics.h"
#include "engine/core/math/spline_cache_2d.h"
#include "engine/graphics/builders/quad_builders.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

math::Vec2 PointOf(const math::SplineCache2D& spline, int32_t index) {
    const math::SplinePoint* point = spline.GetPoint(index);
    return {point->x, point->y};
}

// Writes the band one sampled step at a time, carrying v and the previous normal.
class StripWriter {
public:
    StripWriter(const math::Vec2& origin, float zoom, uint32_t textureWidth,
                uint32_t textureHeight, float vStart, graphics::Vertex2D* out, uint32_t limit)
        : m_screen(math::GetScreenMetrics()), m_origin(origin), m_zoom(zoom), m_out(out),
          m_limit(limit), m_v(vStart) {
        // Half the band in screen units of width: the texture's width at zoom 1.
        const float halfWidth = static_cast<float>(textureWidth) / m_screen.width * 0.5f;
        m_sideScale = {zoom * m_screen.width * halfWidth, zoom * m_screen.height * halfWidth};
        // v falls by one texture height per texture-height pixels of unzoomed length.
        m_vPerPixel = (1.0f / static_cast<float>(textureHeight)) *
                      (1.0f / (zoom > 0.0f ? zoom : 1.0f));
    }

    // Adds the quad from previous to current (screen units); false when it would pass the
    // vertex limit, in which case nothing is written.
    bool AddStep(const math::Vec2& previous, const math::Vec2& current) {
        if (m_count + 6 > m_limit) return false;
        const math::Vec2 normal = StepNormal(previous, current);
        if (m_firstStep) m_previousNormal = normal;

        const math::Vec2 prevPx = ToPixels(previous);
        const math::Vec2 curPx = ToPixels(current);
        const math::Vec2 prevSide(m_sideScale.x * m_previousNormal.x,
                                  m_sideScale.y * m_previousNormal.y);
        const math::Vec2 curSide(m_sideScale.x * normal.x, m_sideScale.y * normal.y);
        // Whole texture heights are invisible under wrapping: keep v near zero.
        if (m_v < -1.0f) m_v += 2.0f;
        const float vCur = m_v - (curPx - prevPx).Length() * m_vPerPixel;

        graphics::Vertex2D* quad = m_out + m_count;
        Put(quad[0], curPx - curSide, 0.0f, vCur);
        Put(quad[1], curPx + curSide, 1.0f, vCur);
        Put(quad[2], prevPx - prevSide, 0.0f, m_v);
        Put(quad[3], curPx + curSide, 1.0f, vCur);
        Put(quad[4], prevPx + prevSide, 1.0f, m_v);
        Put(quad[5], prevPx - prevSide, 0.0f, m_v);
        m_count += 6;

        m_v = vCur;
        m_previousNormal = normal;
        m_firstStep = false;
        return true;
    }

    uint32_t Count() const { return m_count; }
    float V() const { return m_v; }

private:
    // The unit normal of the step in screen units, its y stretched by W/H so that it is
    // perpendicular in pixels. A step of length 0 gives (0, 0).
    math::Vec2 StepNormal(const math::Vec2& a, const math::Vec2& b) const {
        math::Vec2 normal(-(b.y - a.y), b.x - a.x);
        float length = normal.Length();
        if (length == 0.0f) length = 1.0f;
        return {normal.x / length, normal.y / length * m_screen.widthOverHeight};
    }
    math::Vec2 ToPixels(const math::Vec2& p) const {
        return {(p.x - m_origin.x) * m_zoom * m_screen.width,
                (p.y - m_origin.y) * m_zoom * m_screen.height};
    }
    static void Put(graphics::Vertex2D& vertex, const math::Vec2& position, float u, float v) {
        graphics::SetVertex2D(vertex, position.x, position.y, kWhite, u, v);
    }

    const math::ScreenMetrics& m_screen;
    math::Vec2 m_origin;
    float m_zoom;
    graphics::Vertex2D* m_out;
    uint32_t m_limit;
    uint32_t m_count = 0;
    float m_v;
    float m_vPerPixel = 0.0f;
    math::Vec2 m_sideScale;
    math::Vec2 m_previousNormal;
    bool m_firstStep = true;
};

}  // namespace

uint32_t BuildSplineStrip(const math::Vec2& origin, float zoom, const math::SplineCache2D* spline,
                          float vStart, uint32_t textureWidth, uint32_t textureHeight,
                          graphics::Vertex2D* out, uint32_t vertexLimit, int32_t firstSegment,
                          int32_t lastSegment, float* vEnd) {
    const int32_t points = spline ? spline->GetPointCount() : 0;
    if (textureWidth == 0 || textureHeight == 0 || points < 2) {
        if (vEnd) *vEnd = vStart;
        return 0;
    }
    if (lastSegment < 0) lastSegment = points - 1;
    firstSegment = std::clamp(firstSegment, 0, points - 1);
    lastSegment = std::clamp(lastSegment, 0, points - 1);

    StripWriter writer(origin, zoom, textureWidth, textureHeight, vStart, out, vertexLimit);
    const int32_t samples = spline->GetDrawSamples();
    bool full = false;
    for (int32_t i = firstSegment; i < lastSegment && !full; ++i) {
        const math::Vec2 p1 = PointOf(*spline, i);
        const math::Vec2 p2 = PointOf(*spline, i + 1);
        const math::Vec2 p0 = i > 0 ? PointOf(*spline, i - 1) : p1;
        const math::Vec2 p3 = i + 2 < points ? PointOf(*spline, i + 2) : p2;
        math::Vec2 previous = p1;
        for (int32_t k = 1; k <= samples && !full; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(samples);
            const math::Vec2 current = math::InterpolateSegment(p0, p1, p2, p3, t);
            full = !writer.AddStep(previous, current);
            previous = current;
        }
    }
    if (vEnd) *vEnd = writer.V();
    return writer.Count();
}
