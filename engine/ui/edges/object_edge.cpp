#include "engine/ui/edges/object_edge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/screen_metrics.h"

namespace math {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Steps {
    float sx, sy;  // sampling distances, screen units
    float ox, oy;  // offsets, screen units
};

Steps MakeSteps(float step, float offset) {
    const ScreenMetrics& screen = GetScreenMetrics();
    float pixels = std::max(step, 1.0f);
    return {pixels * screen.invWidth, pixels * screen.invHeight, offset * screen.invWidth, offset * screen.invHeight};
}

// The eight neighbours of a contour cell, in the order the trace visits them.
constexpr int kCycle[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};

struct Grid {
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<uint8_t> cells;
    bool Filled(int32_t c, int32_t r) const {
        return c >= 0 && r >= 0 && c < columns && r < rows && cells[r * columns + c] != 0;
    }
};

int32_t CycleIndex(int32_t dc, int32_t dr) {
    for (int32_t i = 0; i < 8; ++i)
        if (kCycle[i][0] == dc && kCycle[i][1] == dr) return i;
    return 0;
}

// The next cell of the trace around (c, r), coming from (pc, pr): one step after the
// previous cell, past an empty neighbour (an empty previous cell counts as passed), the
// first filled one. False after eight steps.
bool NextContourCell(const Grid& grid, int32_t c, int32_t r, int32_t pc, int32_t pr, int32_t& nc, int32_t& nr) {
    int32_t start = CycleIndex(pc - c, pr - r);
    bool passedEmpty = !grid.Filled(pc, pr);
    for (int32_t k = 1; k <= 8; ++k) {
        const int* d = kCycle[(start + k) % 8];
        if (!grid.Filled(c + d[0], r + d[1])) {
            passedEmpty = true;
        } else if (passedEmpty) {
            nc = c + d[0];
            nr = r + d[1];
            return true;
        }
    }
    return false;
}

// The sampling of a scanned outline; x and y are relative to the source's position.
struct Scan {
    const ObjectEdgeBase& source;
    Vec2 pos;
    Vec2 size;
    Steps s;
    bool midpoint;
    bool Hit(float x, float y) const { return source.HitTest(pos + Vec2{x, y}); }
};

// Row by row, top to bottom: the first hit from the left and, right of it, the first hit
// from the right. Points move inward by the offset (towards the middle row vertically);
// with midpoint they sit halfway between the hit and the last miss.
void ScanRows(const Scan& scan, std::vector<Vec2>& left, std::vector<Vec2>& right) {
    const Steps& s = scan.s;
    for (float y = 0.0f; y < scan.size.y + s.sy; y += s.sy) {
        float rowY = y > scan.size.y / 2 ? y - s.oy : y + s.oy;
        float previous = 0.0f;
        for (float x = 0.0f; x < scan.size.x; x += s.sx) {
            if (!scan.Hit(x, y)) {
                previous = x;
                continue;
            }
            Vec2 leftPoint{scan.midpoint ? (x + s.ox + previous) / 2 : x + s.ox, rowY};
            left.push_back(leftPoint);
            if (leftPoint.x < 0.0f || leftPoint.x >= scan.size.x) break;
            float previousRight = scan.size.x;
            for (float rx = scan.size.x; rx > leftPoint.x; rx -= s.sx) {
                if (scan.Hit(rx, y)) {
                    right.push_back({scan.midpoint ? (rx - s.ox + previousRight) / 2 : rx - s.ox, rowY});
                    break;
                }
                previousRight = rx;
            }
            break;
        }
    }
}

// Column by column from x0 to x1: the first hit from the top. Answers the y of the latest
// hit (-1 when none), where the bottom scan stops.
float ScanTop(const Scan& scan, float x0, float x1, std::vector<Vec2>& top) {
    const Steps& s = scan.s;
    float lastTop = -1.0f;
    for (float x = x0; x < x1; x += s.sx) {
        float columnX = x > scan.size.x / 2 ? x - s.ox : x + s.ox;
        float previous = 0.0f;
        for (float y = 0.0f; y < scan.size.y; y += s.sy) {
            if (scan.Hit(x, y)) {
                top.push_back({columnX, scan.midpoint ? (y + s.oy + previous) / 2 : y + s.oy});
                lastTop = y;
                break;
            }
            previous = y;
        }
    }
    return lastTop;
}

// Column by column from x0 to x1: the first hit from the bottom, above lastTop.
void ScanBottom(const Scan& scan, float x0, float x1, float lastTop, std::vector<Vec2>& bottom) {
    const Steps& s = scan.s;
    for (float x = x0; x < x1; x += s.sx) {
        float columnX = x > scan.size.x / 2 ? x - s.ox : x + s.ox;
        float previous = scan.size.y;
        for (float y = scan.size.y; y > lastTop; y -= s.sy) {
            if (scan.Hit(x, y)) {
                bottom.push_back({columnX, scan.midpoint ? (y - s.oy + previous) / 2 : y - s.oy});
                break;
            }
            previous = y;
        }
    }
}

// The source's hits at every step over its size (pos and size are the source's), one cell
// per sample; no cells when a side is not positive.
Grid SampleGrid(const ObjectEdgeBase& source, const Vec2& pos, const Vec2& size, const Steps& s) {
    Grid grid;
    grid.columns = std::max(0, static_cast<int32_t>(std::ceil(size.x / s.sx)));
    grid.rows = std::max(0, static_cast<int32_t>(std::ceil(size.y / s.sy)));
    if (grid.rows == 0 || grid.columns == 0) return grid;
    grid.cells.resize(static_cast<size_t>(grid.rows) * grid.columns);
    for (int32_t r = 0; r < grid.rows; ++r)
        for (int32_t c = 0; c < grid.columns; ++c)
            grid.cells[r * grid.columns + c] = source.HitTest(pos + Vec2{c * s.sx, r * s.sy}) ? 1 : 0;
    return grid;
}

// The trace starts at the leftmost filled cell of the first row that has one, counting
// from the middle row down and wrapping to the top. False when no cell is filled.
bool FindStartCell(const Grid& grid, int32_t& startC, int32_t& startR) {
    for (int32_t i = 0; i < grid.rows; ++i) {
        int32_t r = (grid.rows / 2 + i) % grid.rows;
        for (int32_t c = 0; c < grid.columns; ++c)
            if (grid.Filled(c, r)) {
                startC = c;
                startR = r;
                return true;
            }
    }
    return false;
}

}  // namespace

bool ObjectEdgeBase::IsOutside(const Vec2& point) const {
    Vec2 pos = GetPos();
    Vec2 size = GetSize();
    return point.x < pos.x || point.y < pos.y || point.x > pos.x + size.x || point.y > pos.y + size.y;
}

void ObjectEdge::AddPoint(const Vec2& point) {
    if (m_points.empty()) {
        m_boundsMin = m_boundsMax = point;
    } else {
        m_boundsMin = {std::min(m_boundsMin.x, point.x), std::min(m_boundsMin.y, point.y)};
        m_boundsMax = {std::max(m_boundsMax.x, point.x), std::max(m_boundsMax.y, point.y)};
    }
    m_points.push_back(point);
}

Vec2 ObjectEdge::PushAway(const Vec2& point, const Vec2& centre, float distance) {
    Vec2 delta = point - centre;
    float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    if (distance == 0.0f || length <= 0.0f) return point;
    return centre + delta * ((length + distance) / length);
}

void ObjectEdge::Build(const ObjectEdgeBase& source, float step, float offset, bool midpoint, int32_t mode) {
    m_points.clear();
    m_boundsMin = m_boundsMax = Vec2{0.0f, 0.0f};
    switch (mode) {
        case 1:
            TraceContour(source, step, offset);
            break;
        case 2:
        case 3:
            RadialOutline(source, step, offset, midpoint);
            break;
        case 4:
            RectOutline(source, step, offset);
            break;
        default:
            ScanOutline(source, step, offset, midpoint);
            break;
    }
}

void ObjectEdge::BuildRect(const Vec2& position, const Vec2& size, float step, float offset, bool midpoint) {
    Build(ui::ObjEdgeRect(position, size), step, offset, midpoint, 4);
}

void ObjectEdge::ScanOutline(const ObjectEdgeBase& source, float step, float offset, bool midpoint) {
    const Scan scan{source, source.GetPos(), source.GetSize(), MakeSteps(step, offset), midpoint};
    if (scan.size.y + scan.s.sy <= 0.0f) return RectOutline(source, step, offset);

    std::vector<Vec2> left, right, top, bottom;
    ScanRows(scan, left, right);
    if (left.empty()) return RectOutline(source, step, offset);
    if (!right.empty()) {
        const float lastTop = ScanTop(scan, left.front().x, right.front().x, top);
        ScanBottom(scan, left.back().x, right.back().x, lastTop, bottom);
    }
    for (const Vec2& p : left) AddPoint(p);
    for (const Vec2& p : bottom) AddPoint(p);
    for (auto it = right.rbegin(); it != right.rend(); ++it) AddPoint(*it);
    for (auto it = top.rbegin(); it != top.rend(); ++it) AddPoint(*it);
}

void ObjectEdge::TraceContour(const ObjectEdgeBase& source, float step, float offset) {
    const Vec2 pos = source.GetPos();
    const Vec2 size = source.GetSize();
    const Steps s = MakeSteps(step, offset);
    const Grid grid = SampleGrid(source, pos, size, s);
    if (grid.rows == 0 || grid.columns == 0) return;
    int32_t startC = -1, startR = -1;
    if (!FindStartCell(grid, startC, startR)) return;

    const Vec2 centre = size / 2.0f;
    auto pointOf = [&](int32_t c, int32_t r) { return PushAway({c * s.sx, r * s.sy}, centre, s.ox); };
    AddPoint(pointOf(startC, startR));

    // The start cell has no previous cell: walk its neighbours backwards from up-right
    // until a filled one is followed by an empty one, which stands in for it.
    int32_t prevC = startC, prevR = startR;
    bool metFilled = false;
    for (int32_t k = 0; k < 8; ++k) {
        const int* d = kCycle[(6 - k + 8) % 8];
        prevC = startC + d[0];
        prevR = startR + d[1];
        bool filled = grid.Filled(prevC, prevR);
        if (filled)
            metFilled = true;
        else if (metFilled)
            break;
    }

    const size_t limit = 8 * static_cast<size_t>(grid.rows + grid.columns);
    int32_t c = startC, r = startR;
    int32_t nearCount = 0;
    int32_t nc = 0, nr = 0;
    while (NextContourCell(grid, c, r, prevC, prevR, nc, nr)) {
        if (m_points.size() >= 5) {
            if (std::abs(nc - startC) + std::abs(nr - startR) <= 2) {
                if (++nearCount >= 2) break;
            } else {
                nearCount = 0;
            }
            if (m_points.size() > limit) break;
        }
        AddPoint(pointOf(nc, nr));
        prevC = c;
        prevR = r;
        c = nc;
        r = nr;
    }
}

Vec2 ObjectEdge::CastRay(const ObjectEdgeBase& source, const Vec2& centre, const Vec2& direction, float step,
                         float offset, bool midpoint) const {
    const ScreenMetrics& screen = GetScreenMetrics();
    const float stride = std::max(step, 1.0f) * screen.invWidth;
    bool inside = false;
    Vec2 previous = centre;
    Vec2 sample = centre;
    for (float distance = 0.0f; distance <= 1.0f; distance += stride) {
        sample = centre + direction * distance;
        bool hit = source.HitTest(sample);
        if (!inside) {
            inside = hit;
        } else if (!hit || source.IsOutside(sample)) {
            Vec2 result = midpoint ? (sample + previous) / 2.0f : sample;
            return result + direction * (offset * screen.invWidth);
        }
        previous = sample;
    }
    return sample;
}

void ObjectEdge::RadialOutline(const ObjectEdgeBase& source, float step, float offset, bool midpoint) {
    const Vec2 pos = source.GetPos();
    const Vec2 centre = pos + source.GetSize() / 2.0f;
    const int32_t angleStep = std::max(1, static_cast<int32_t>(std::ceil(step)));
    for (int32_t angle = 0; angle < 360; angle += angleStep) {
        float radians = angle * kPi / 180.0f;
        Vec2 direction{-std::sin(radians), -std::cos(radians)};
        AddPoint(CastRay(source, centre, direction, step, offset, midpoint) - pos);
    }
}

void ObjectEdge::RectOutline(const ObjectEdgeBase& source, float step, float offset) {
    const Vec2 size = source.GetSize();
    const Steps s = MakeSteps(step, offset);
    const float left = -s.ox, top = -s.oy;
    const float width = size.x + 2 * s.ox, height = size.y + 2 * s.oy;
    for (float t = 0.0f; t < height; t += s.sy) AddPoint({left, top + t});
    for (float t = 0.0f; t < width; t += s.sx) AddPoint({left + t, top + height});
    for (float t = height; t > 0.0f; t -= s.sy) AddPoint({left + width, top + t});
    for (float t = width; t > 0.0f; t -= s.sx) AddPoint({left + t, top});
}

}  // namespace math

namespace ui {

bool ObjEdgeRect::HitTest(const math::Vec2& point) const {
    return point.x >= m_pos.x && point.y >= m_pos.y && point.x <= m_pos.x + m_size.x && point.y <= m_pos.y + m_size.y;
}

}  // namespace ui
