/*
 * Builds, textures, draws and hit-tests a grid of movable vertices. SetGridSize fixes the vertex
 * count and lets BuildGrid lay out the rest state; from then on callers or derived classes move
 * the positions, and Render turns them into screen vertices and indices. Both SetGridSize and
 * Render ask DrawsStrip for the layout, so its answer must stay the same between them or the size
 * check no longer covers what is written. SetTexture binds at once and Render does not bind again,
 * so nothing else may bind stage 0 between the two.
 */
#include "engine/anim/vfx/grids/vfx_vert_grid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log/logger.h"
#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/targets/image_cache.h"

namespace vfx {

namespace {

// The most vertices one indexed draw can address with 16-bit indices.
constexpr uint64_t kIndexableVertices = 65536;

// The clamp keeps a factor above 1 from exceeding the range of a colour channel: 0.5 times 3 gives
// 1.
float Product(float a, float b) { return std::clamp(a * b, 0.0f, 1.0f); }

// The vertex colour times the grid colour, channel by channel.
uint32_t Argb(const math::Vec4& a, const math::Vec4& b) {
    return ColorFromFloats(Product(a.x, b.x), Product(a.y, b.y), Product(a.z, b.z), Product(a.w, b.w));
}

// One repeated index plus a top and bottom index per column for each band: 3 x 3 vertices need 2 x
// 7 = 14 strip indices, against 2 x 2 x 6 = 24 for the list.
uint64_t StripIndexCount(uint64_t columns, uint64_t rows) { return (rows - 1) * (2 * columns + 1); }
uint64_t ListIndexCount(uint64_t columns, uint64_t rows) { return (rows - 1) * (columns - 1) * 6; }

}  // namespace

VFXVertGrid::VFXVertGrid(VFXSystem* system) : SFXSet(system) {}

VFXVertGrid::~VFXVertGrid() = default;

void VFXVertGrid::Tick(float /*dt*/) {}

void VFXVertGrid::SetGridSize(int32_t cellsAcross, int32_t cellsDown) {
    if (cellsAcross <= 0 || cellsDown <= 0) return;
    const uint64_t columns = static_cast<uint64_t>(cellsAcross) + 1;
    const uint64_t rows = static_cast<uint64_t>(cellsDown) + 1;
    // Worked out in 64 bits, so that even the largest cell counts give a true product for the
    // limits below to refuse.
    const uint64_t vertexCount = columns * rows;
    const uint64_t indexCount = DrawsStrip() ? StripIndexCount(columns, rows) : ListIndexCount(columns, rows);
    if (vertexCount > graphics::kScratchVertexCount || vertexCount > kIndexableVertices || indexCount > graphics::kScratchIndexCount) {
        LOG_ERROR << "vfx::VFXVertGrid: a grid of " << cellsAcross << " x " << cellsDown << " cells needs "
                  << vertexCount << " vertices and " << indexCount << " indices, more than one draw holds ("
                  << graphics::kScratchVertexCount << " and " << graphics::kScratchIndexCount << "); the grid is left empty";
        // The former grid is dropped as well; the empty vector is what makes Render and HitTest
        // return early.
        m_vertices.clear();
        m_columns = m_rows = 0;
        return;
    }
    m_columns = static_cast<int32_t>(columns);
    m_rows = static_cast<int32_t>(rows);
    m_vertices.assign(static_cast<size_t>(vertexCount), Vertex{});
    BuildGrid();
}

void VFXVertGrid::BuildGrid() {
    if (m_vertices.empty()) return;
    // SetGridSize lets no grid through with fewer than two vertices each way, so these divisors
    // are at least 1. With 4 cells across, column 1 rests at 0.25.
    const float across = static_cast<float>(m_columns - 1);
    const float down = static_cast<float>(m_rows - 1);
    for (int32_t i = 0; i < m_rows; ++i) {
        for (int32_t j = 0; j < m_columns; ++j) {
            Vertex& vertex = m_vertices[static_cast<size_t>(i * m_columns + j)];
            vertex.rest = {static_cast<float>(j) / across, static_cast<float>(i) / down};
            vertex.position = vertex.rest;
            vertex.uv = vertex.rest;
            vertex.colour = {1.0f, 1.0f, 1.0f, 1.0f};
        }
    }
}

void VFXVertGrid::SetTexture(graphics::ImageCache* target, const math::Vec2& uvMin, const math::Vec2& uvMax) {
    m_uvMin = uvMin;
    m_uvMax = uvMax;
    // BeforeBind sees the uv rectangle as passed in; AfterBind sees it after the target's mapping.
    // Without a target it stays as passed.
    BeforeBind();
    if (target) {
        m_uvMin = target->GetScaledUV(uvMin);
        m_uvMax = target->GetScaledUV(uvMax);
        target->Bind(0);
    } else if (graphics::Graphics* graphics = graphics::Graphics::Instance()) {
        graphics->SetTexture(0, nullptr);
    }
    AfterBind();
}

void VFXVertGrid::SetVertexHook(VertexHook hook, void* userData, UserDataDeleter deleter) {
    m_hook = hook;
    // Frees the former data with its own deleter before the new pair is stored, so a pointer the
    // grid already owns must not be passed in again.
    m_hookData.reset();
    // Without a deleter the owner stays empty and the caller must keep the data alive for as long
    // as the hook is set.
    if (deleter && userData) m_hookData = std::unique_ptr<void, UserDataDeleter>(userData, deleter);
    m_hookDataView = userData;
}

math::Vec2 VFXVertGrid::ScreenPoint(const Vertex& vertex, const math::Vec2& offset, float scale) const {
    // The offset is taken off before scaling, so it is in unscaled screen units. The result is a
    // fraction of the screen, which Render multiplies by the pixel size.
    return {(vertex.position.x * m_size.x + m_position.x - offset.x) * scale,
            (vertex.position.y * m_size.y + m_position.y - offset.y) * scale};
}

// For 3 x 3 vertices the bands are 0 0 3 1 4 2 5 and 5 5 8 4 7 3 6. The repeated 5s make triangles
// without area that join the bands. Each band has an odd number of indices, so the next starts on
// the other parity of the strip; that cancels the change of direction and keeps the winding the
// same throughout.
uint32_t VFXVertGrid::BuildStripIndices(int32_t columns, int32_t rows, uint16_t* indices) {
    uint32_t count = 0;
    for (int32_t j = 0; j + 1 < rows; ++j) {
        indices[count] = count > 0 ? indices[count - 1] : 0;
        ++count;
        for (int32_t k = 0; k < columns; ++k) {
            const bool even = j % 2 == 0;
            // Odd bands start at the right end of their row: with 3 columns, band 1 begins at 2 x
            // 3 - 0 - 1 = 5.
            const int32_t top = even ? j * columns + k : (j + 1) * columns - k - 1;
            indices[count++] = static_cast<uint16_t>(top);
            indices[count++] = static_cast<uint16_t>(top + columns);
        }
    }
    return count;
}

// When the winding is fixed, the test reads screen positions, so the vertices must be fully built
// before this runs.
uint32_t VFXVertGrid::BuildTriangleIndices(const graphics::Vertex2D* screen, uint16_t* indices) const {
    const bool fix = FixWinding();
    uint32_t count = 0;
    auto add = [&](int32_t a, int32_t b, int32_t c) {
        if (fix) {
            const graphics::Vertex2D& A = screen[a];
            const graphics::Vertex2D& B = screen[b];
            const graphics::Vertex2D& C = screen[c];
            // Not below 0: the moved triangle faces away; swapping two corners turns it back.
            if ((C.y - B.y) * (B.x - A.x) - (B.y - A.y) * (C.x - B.x) >= 0.0f) std::swap(b, c);
        }
        indices[count++] = static_cast<uint16_t>(a);
        indices[count++] = static_cast<uint16_t>(b);
        indices[count++] = static_cast<uint16_t>(c);
    };
    for (int32_t j = 0; j + 1 < m_rows; ++j) {
        for (int32_t k = 0; k + 1 < m_columns; ++k) {
            const int32_t topLeft = j * m_columns + k;
            const int32_t bottomLeft = topLeft + m_columns;
            // Both triangles share the diagonal from top left to bottom right. In a grid 3
            // vertices wide the first cell gives 0 1 4 and 0 4 3, before any swap.
            add(topLeft, topLeft + 1, bottomLeft + 1);
            add(topLeft, bottomLeft + 1, bottomLeft);
        }
    }
    return count;
}

void VFXVertGrid::Render(const math::Vec2& offset, float scale) {
    if (m_vertices.empty()) return;
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    graphics::Vertex2D* built = graphics::GetScratchVertices();
    const uint32_t vertexCount = static_cast<uint32_t>(m_vertices.size());
    const math::Vec2 uvSpan{m_uvMax.x - m_uvMin.x, m_uvMax.y - m_uvMin.y};
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const Vertex& vertex = m_vertices[i];
        // A value of 0.5 on a screen 1280 pixels wide becomes 640 and is drawn at 639.5.
        const math::Vec2 at = ScreenPoint(vertex, offset, scale);
        // Snapped to whole pixels, then half a pixel back so that texel centres meet pixel
        // centres: the picture is drawn texel for pixel, and an edge on the screen's border
        // covers the border's pixels.
        graphics::SetVertex2D(built[i], std::floor(at.x * screen.width + 0.5f) - 0.5f,
                    std::floor(at.y * screen.height + 0.5f) - 0.5f,
                    Argb(vertex.colour, m_colour), m_uvMin.x + uvSpan.x * vertex.uv.x,
                    m_uvMin.y + uvSpan.y * vertex.uv.y);
    }
    uint16_t* indices = graphics::GetScratchIndices();
    const bool strip = DrawsStrip();
    const uint32_t indexCount = strip ? BuildStripIndices(m_columns, m_rows, indices) : BuildTriangleIndices(built, indices);
    // The hook runs after the indices are chosen, so vertices it moves do not change the winding.
    // It is called even when there is no graphics instance to draw with.
    if (m_hook) m_hook(built, vertexCount, 0, m_hookDataView);
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    graphics->DrawIndexVertex2D(built, vertexCount, indices, indexCount,
                                strip ? graphics::kPrimitiveTriangleStrip : graphics::kPrimitiveTriangleList);
}

void VFXVertGrid::RenderDebug(const math::Vec2& offset, float scale) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    const math::Vec2 pixel{screen.invWidth, screen.invHeight};
    dd::Manager& debug = dd::Manager::Instance();
    for (const Vertex& vertex : m_vertices) {
        // These points are not snapped as in Render, so a mark can lie up to a pixel from the
        // drawn vertex.
        const math::Vec2 at = ScreenPoint(vertex, offset, scale);
        debug.AddLine2D({at.x - pixel.x, at.y - pixel.y}, {at.x + pixel.x, at.y + pixel.y}, 0xFF00FF00);
    }
}

// Tests against the undistorted layout: moved positions, the grid colour and the texture's own
// alpha play no part, only the vertex alphas.
bool VFXVertGrid::HitTest(const math::Vec2& point, float threshold) const {
    // Keeps the divisions below away from a zero, tiny or negative size.
    if (m_vertices.empty() || m_size.x < 0.00001f || m_size.y < 0.00001f) return false;
    if (point.x < m_position.x || point.y < m_position.y || point.x > m_position.x + m_size.x ||
        point.y > m_position.y + m_size.y) {
        return false;
    }
    // Position counted in cells: in a grid of size 1 with 4 cells, a point 0.3 from the left gives
    // 1.2, so column 1 and a fraction of 0.2.
    const float cellsX = (point.x - m_position.x) / (m_size.x / static_cast<float>(m_columns - 1));
    const float cellsY = (point.y - m_position.y) / (m_size.y / static_cast<float>(m_rows - 1));
    // A point on the far edge (or a rounding past it) reads the last vertex.
    const int32_t column = std::min(static_cast<int32_t>(std::floor(cellsX)), m_columns - 1);
    const int32_t row = std::min(static_cast<int32_t>(std::floor(cellsY)), m_rows - 1);
    const float fx = column == m_columns - 1 ? 0.0f : cellsX - static_cast<float>(column);
    const float fy = row == m_rows - 1 ? 0.0f : cellsY - static_cast<float>(row);
    auto alpha = [this](int32_t c, int32_t r) { return m_vertices[static_cast<size_t>(r * m_columns + c)].colour.w; };
    // On a cell's left or top edge the far corners are not read: on the grid's right or
    // bottom edge they would lie beyond it.
    const int32_t right = fx > 0.0f ? column + 1 : column;
    const int32_t below = fy > 0.0f ? row + 1 : row;
    const float top = alpha(column, row) * (1.0f - fx) + alpha(right, row) * fx;
    const float bottom = alpha(column, below) * (1.0f - fx) + alpha(right, below) * fx;
    // The comparison is strict, so a fully transparent spot misses at threshold 0. With alpha 1 on
    // the left, 0 on the right and a fraction of 0.2 across, the blend is 0.8 and a threshold of
    // 0.5 hits.
    return threshold < top * (1.0f - fy) + bottom * fy;
}

}  // namespace vfx
