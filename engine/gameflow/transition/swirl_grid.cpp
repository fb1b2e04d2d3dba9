/*
 * Bends a picture by drawing it on a triangle grid whose vertices move while their texture
 * coordinates stay put. Start resets the clock, Update advances it, GetAmount turns it into a
 * share of the swirl, and Displace applies that share to each point. Render only reads this state
 * and rebuilds all vertices and indices in scratch buffers on each call.
 */
#include "engine/gameflow/transition/swirl_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/builders/vertex2d.h"

namespace gameflow {

namespace {

// Clamped first, since a value above 255 would spill into the neighbouring channel once shifted;
// 0.5 gives 128.
uint32_t Channel(float value) { return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// At least two points per side, because Render divides by the count minus one.
SwirlGrid::SwirlGrid(int32_t columns, int32_t rows, float swirlDegrees)
    : m_columns(std::max(columns, 2)), m_rows(std::max(rows, 2)), m_swirlDegrees(swirlDegrees) {}

void SwirlGrid::Start(float duration, bool reversed) {
    m_duration = duration;
    m_elapsed = 0.0f;
    m_reversed = reversed;
}

void SwirlGrid::SetColour(float red, float green, float blue) {
    m_colour = 0xFF000000u | Channel(red) << 16 | Channel(green) << 8 | Channel(blue);
}

// A negative step counts as zero, and the clock stops at the duration, so late updates leave the
// end position unchanged.
void SwirlGrid::Update(float dt) { m_elapsed = std::min(m_elapsed + std::max(dt, 0.0f), m_duration); }

float SwirlGrid::GetAmount() const {
    // A zero duration counts as already finished, which also avoids the division: the amount is 1
    // forwards and 0 reversed.
    const float t = m_duration > 0.0f ? std::clamp(m_elapsed / m_duration, 0.0f, 1.0f) : 1.0f;
    return m_reversed ? 1.0f - t : t;
}

math::Vec2 SwirlGrid::Displace(const math::Vec2& point) const {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    // Turned in pixels so the swirl stays round on a wide screen.
    const float dx = (point.x - 0.5f) * screen.width;
    const float dy = (point.y - 0.5f) * screen.height;
    const float reach = 0.5f * std::sqrt(screen.width * screen.width + screen.height * screen.height);
    // The screen corners lie exactly at the reach, so their falloff is 0 and they stay in place.
    const float falloff = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / reach);
    // Squaring gathers the turn near the centre: halfway out the falloff is 0.5, so a full 540
    // degree swirl turns that point by 540 x 0.25 = 135 degrees.
    const float radians = m_swirlDegrees * GetAmount() * falloff * falloff * 3.14159265f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {0.5f + (dx * c - dy * s) / screen.width, 0.5f + (dx * s + dy * c) / screen.height};
}

void SwirlGrid::Render(const math::Vec2& uvScale) const {
    Graphics* graphics = Graphics::Instance();
    if (!graphics) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    Vertex2D* vertices = GetScratchVertices();
    uint16_t* indices = GetScratchIndices();
    uint32_t vertexCount = 0;
    for (int32_t row = 0; row < m_rows; ++row) {
        for (int32_t column = 0; column < m_columns; ++column) {
            const math::Vec2 point{static_cast<float>(column) / static_cast<float>(m_columns - 1),
                                   static_cast<float>(row) / static_cast<float>(m_rows - 1)};
            const math::Vec2 at = Displace(point);
            // Half a pixel back so that texel centres meet pixel centres.
            SetVertex2D(vertices[vertexCount++], at.x * screen.width - 0.5f, at.y * screen.height - 0.5f, m_colour,
                        point.x * uvScale.x, point.y * uvScale.y);
        }
    }
    uint32_t indexCount = 0;
    // The last row and column start no cell; they only close the cells before them.
    for (int32_t row = 0; row + 1 < m_rows; ++row) {
        for (int32_t column = 0; column + 1 < m_columns; ++column) {
            // Indices are 16 bits wide, so a grid may hold at most 65536 points.
            const auto topLeft = static_cast<uint16_t>(row * m_columns + column);
            const auto topRight = static_cast<uint16_t>(topLeft + 1);
            const auto bottomLeft = static_cast<uint16_t>(topLeft + m_columns);
            const auto bottomRight = static_cast<uint16_t>(bottomLeft + 1);
            // Two triangles share the diagonal and wind the same way. With 4 columns, row 1 and
            // column 2 give 6, 7, 10 and 10, 7, 11.
            const uint16_t quad[6] = {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight};
            for (uint16_t index : quad) indices[indexCount++] = index;
        }
    }
    graphics->DrawIndexVertex2D(vertices, vertexCount, indices, indexCount, kPrimitiveTriangleList);
}

}  // namespace gameflow
