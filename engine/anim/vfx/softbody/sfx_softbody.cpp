// Building a soft body: the grid of nodes, its springs, the rest layout, pinning and tilt;
// the queries on the built body.
#include "engine/anim/vfx/softbody/sfx_softbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log/logger.h"
#include "engine/core/math/geometry.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/vertex2d.h"

namespace vfx {

namespace {

// Turns an image and a column and row count into point masses joined by springs, and answers
// position and hit queries on the result. Build drops the old body, checks the image and grid
// size, places the nodes, then measures each spring's rest length from those positions, so nodes
// must come before springs. The node list owns the nodes, while the grid and the springs hold
// plain pointers to them. Grid and rest positions share the index column + row x columns. Pinning,
// and the layout that spreads out from pinned nodes, need a built body.
constexpr float kSoftBodyDegToRad = 0.01745f;
// Below this many degrees a fixed-mode layout is not turned at all.
constexpr float kTiltThreshold = 0.005f;

struct NamedValue {
    const char* name;
    int32_t value;
};

// Each value is a sum of pinned-set bits: "left" is 1 + 4 + 16, the two left corners plus the
// nodes between them, while "flag_left" is 1 + 4, the corners alone.
constexpr NamedValue kPinnedSets[] = {
    {"flag_left", 5}, {"flag_right", 10}, {"flag_top", 3}, {"left", 21},
    {"right", 42},    {"top", 67},        {"bottom", 140}, {"banner", 15},
};

}  // namespace

SFXSoftbody::SFXSoftbody(bool fixedMode) : m_fixedMode(fixedMode) {
    m_clickTimer.m_duration = 1.0f;
    // A negative remainder keeps the click timer idle until Poke sets it to the full duration.
    m_clickTimer.m_remaining = -1.0f;
}

SFXSoftbody::~SFXSoftbody() = default;

// An unknown or misspelt name falls through to the rigid pattern, the one result here that
// includes the corner braces.
int32_t SFXSoftbody::SpringPatternFromName(const std::string& type) {
    if (type == "cloth") return kStructuralSprings | kShearSprings;
    if (type == "paper") return kStructuralSprings | kShearSprings | kBendingSprings;
    return kRigidPattern;
}

int32_t SFXSoftbody::PinnedSetFromName(const std::string& name) {
    for (const NamedValue& set : kPinnedSets) {
        if (name == set.name) return set.value;
    }
    return 0;
}

// Counts what drawing would need before anything is built. A strip of 10 nodes takes 20 vertices
// and 54 indices; a 10 x 10 grid takes 100 vertices and 6 x 9 x 9 = 486 indices.
bool SFXSoftbody::FitsDrawArrays(int64_t columns, int64_t rows) {
    if (columns <= 0 || rows <= 0) return false;
    int64_t vertices = 0;
    int64_t indices = 0;
    if (columns == 1 || rows == 1) {
        // A strip: two vertices per node, two triangles per pair of neighbours.
        const int64_t length = std::max(columns, rows);
        vertices = 2 * length;
        indices = 6 * (length - 1);
    } else {
        // Bounding each side first keeps the products below from overflowing 64 bits.
        if (columns > graphics::kScratchVertexCount || rows > graphics::kScratchVertexCount) return false;
        vertices = columns * rows;
        indices = 6 * (columns - 1) * (rows - 1);
    }
    // 65536 vertices is the most that 16-bit indices, 0 to 65535, can address.
    return vertices <= graphics::kScratchVertexCount && vertices <= 65536 && indices <= graphics::kScratchIndexCount;
}

// Springs and grid go before the nodes they point at. The pinned set, tilt and position are
// settings and survive.
void SFXSoftbody::DeleteBuilt() {
    m_springs.clear();
    m_grid.clear();
    m_nodes.clear();
    m_restPositions.clear();
    m_forces.clear();
    m_clickForces.clear();
    m_clickTimer.m_remaining = -1.0f;
    m_loaded = false;
    m_ramp = 1.0f;
}

void SFXSoftbody::Build(const std::string& image, int32_t columns, int32_t rows, int32_t springPattern, float mass,
                        float springStrength) {
    DeleteBuilt();
    m_imageName = image;
    // Returning here or at the size check leaves the body empty and unloaded, though the image
    // name is already replaced.
    if (!m_sprite.SetImageUV(image, math::Vec2(0.0f, 0.0f), math::Vec2(1.0f, 1.0f), false) || !m_sprite.GetImage())
        return;
    if (!FitsDrawArrays(columns, rows)) {
        LOG_WARNING << "Soft body grid " << columns << " x " << rows << " is too large to draw";
        return;
    }
    m_size = math::Vec2(0.0f, 0.0f);
    m_sprite.GetSize(m_size, 1.0f);
    m_columns = columns;
    m_rows = rows;
    m_springPattern = springPattern;
    m_mass = mass;
    m_springStrength = springStrength;
    m_boundsMin = math::Vec2(0.0f, 0.0f);
    m_boundsMax = math::Vec2(0.0f, 0.0f);
    MakeNodes();
    MakeSprings();
    if (m_springPattern & kCornerBraces) MakeBraces();
    // Set last, so a body that failed a check above never counts as loaded.
    m_loaded = true;
}

// Nodes are appended row by row, which is what makes column + row x columns the right index. Rest
// positions leave out the body's position; in unfixed mode the nodes themselves include it.
void SFXSoftbody::MakeNodes() {
    const size_t count = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
    m_nodes.reserve(count);
    m_grid.reserve(count);
    m_restPositions.reserve(count);
    const math::Vec2 offset = m_fixedMode ? math::Vec2(0.0f, 0.0f) : m_position;
    for (int32_t r = 0; r < m_rows; ++r) {
        for (int32_t c = 0; c < m_columns; ++c) {
            const math::Vec2 rest = RestPositionOf(c, r);
            m_restPositions.push_back(rest);
            auto node = std::make_unique<SFXSoftbodyNode>();
            node->column = c;
            node->row = r;
            node->position = rest + offset;
            node->home = node->position;
            node->mass = m_mass;
            // A mass of 0 or less gets the inverse 1 instead of a division by zero.
            node->inverseMass = m_mass > 0.0f ? 1.0f / m_mass : 1.0f;
            // The raw pointer must be taken before the move below empties the unique_ptr.
            m_grid.push_back(node.get());
            m_nodes.push_back(std::move(node));
        }
    }
}

// Each node links only to nodes above it or to its left in the same row, so no pair is joined
// twice within this pass. Neighbours beyond the edge come back null and are skipped by AddSpring.
// A 3 x 3 grid with all three patterns gets 12 structural, 8 shear and 7 bending springs.
void SFXSoftbody::MakeSprings() {
    const float bending = 2.0f * m_springStrength;
    for (int32_t c = 0; c < m_columns; ++c) {
        for (int32_t r = 0; r < m_rows; ++r) {
            SFXSoftbodyNode* n = GetNode(c, r);
            if (m_springPattern & kStructuralSprings) {
                AddSpring(n, GetNode(c - 1, r), -1.0f);
                AddSpring(n, GetNode(c, r - 1), -1.0f);
            }
            if (m_springPattern & kShearSprings) {
                AddSpring(n, GetNode(c - 1, r - 1), -1.0f);
                AddSpring(n, GetNode(c + 1, r - 1), -1.0f);
            }
            if (m_springPattern & kBendingSprings) {
                AddSpring(n, GetNode(c - 2, r), bending);
                AddSpring(n, GetNode(c, r - 2), bending);
                AddSpring(n, GetNode(c - 2, r - 2), bending);
            }
            // The same pass widens the bounds that Build reset, so they cover the nodes' starting
            // positions.
            WidenBounds(n->position);
        }
    }
}

// Diagonals and edges between the corners keep a rigid body's outline.
void SFXSoftbody::MakeBraces() {
    SFXSoftbodyNode* topLeft = GetNode(0, 0);
    SFXSoftbodyNode* topRight = GetNode(m_columns - 1, 0);
    SFXSoftbodyNode* bottomLeft = GetNode(0, m_rows - 1);
    SFXSoftbodyNode* bottomRight = GetNode(m_columns - 1, m_rows - 1);
    // With a spring strength of 3, four braces get stiffness 6 and the last two get 18. They come
    // on top of any spring already joining the same corners.
    const float twice = 2.0f * m_springStrength;
    const float sixTimes = 6.0f * m_springStrength;
    AddSpring(topLeft, bottomLeft, twice);
    AddSpring(topLeft, bottomRight, twice);
    AddSpring(bottomLeft, bottomRight, twice);
    AddSpring(topRight, bottomRight, twice);
    AddSpring(topLeft, topRight, sixTimes);
    AddSpring(bottomLeft, topRight, sixTimes);
}

// A stiffness of -1 stands for the body's spring strength.
void SFXSoftbody::AddSpring(SFXSoftbodyNode* a, SFXSoftbodyNode* b, float stiffness) {
    if (!a || !b) return;
    auto spring = std::make_unique<SFXSoftbodySpring>();
    spring->a = a;
    spring->b = b;
    // The length is taken from where the nodes stand now, so both must already be in place.
    spring->restLength = (a->position - b->position).Length();
    // Both ends can be the same node, as when a brace spans the top of a one-column grid; 1 then
    // avoids dividing by zero.
    spring->inverseRestLength = spring->restLength != 0.0f ? 1.0f / spring->restLength : 1.0f;
    spring->stiffness = stiffness == -1.0f ? m_springStrength : stiffness;
    m_springs.push_back(std::move(spring));
}

math::Vec2 SFXSoftbody::RestPositionOf(int32_t column, int32_t row) const {
    const float c = static_cast<float>(column);
    const float r = static_cast<float>(row);
    if (!m_fixedMode) {
        // Dividing by the column count, not by one less, ends the grid a cell short of the full
        // width: width 1 with 5 columns runs from -0.5 to 0.3.
        return math::Vec2(c * m_size.x / static_cast<float>(m_columns) - m_size.x * 0.5f,
                          r * m_size.y / static_cast<float>(m_rows) - m_size.y * 0.7f);
    }
    // Here the last node lands on the image's far edge. A single column or row has no interval to
    // divide by and stays at 0.
    math::Vec2 point(m_columns > 1 ? c * m_size.x / static_cast<float>(m_columns - 1) : 0.0f,
                     m_rows > 1 ? r * m_size.y / static_cast<float>(m_rows - 1) : 0.0f);
    if (std::fabs(m_tilt) > kTiltThreshold) {
        const math::Vec2 centre = m_size * 0.5f;
        const math::Vec2 d = point - centre;
        // Counter-clockwise on a screen whose y grows downwards; x is then corrected for
        // the screen's aspect so the turned shape keeps its proportions in pixels.
        const float x = d.x * m_tiltCosine + d.y * m_tiltSine;
        const float y = -d.x * m_tiltSine + d.y * m_tiltCosine;
        point = math::Vec2(x * math::GetScreenMetrics().heightOverWidth, y) + centre;
    }
    return point;
}

void SFXSoftbody::LayoutRestPositions() {
    for (const auto& node : m_nodes)
        m_restPositions[node->column + node->row * m_columns] = RestPositionOf(node->column, node->row);
}

void SFXSoftbody::WidenBounds(const math::Vec2& point) {
    m_boundsMin.x = std::min(m_boundsMin.x, point.x);
    m_boundsMin.y = std::min(m_boundsMin.y, point.y);
    m_boundsMax.x = std::max(m_boundsMax.x, point.x);
    m_boundsMax.y = std::max(m_boundsMax.y, point.y);
}

void SFXSoftbody::SetClamping(int32_t pinnedSet, bool force) {
    if (!m_loaded) return;
    // A rebuild makes new nodes but keeps the stored set, so applying the same set to them needs
    // force.
    if (!force && pinnedSet == m_pinnedSet) return;
    m_pinnedSet = pinnedSet;
    if (m_grid.empty()) return;
    // Freeing every node first releases those that the previous set pinned and this one does not.
    for (const auto& node : m_nodes) node->pinned = false;
    auto pin = [this](int32_t c, int32_t r) {
        if (SFXSoftbodyNode* node = GetNode(c, r)) node->pinned = true;
    };
    const int32_t lastColumn = m_columns - 1;
    const int32_t lastRow = m_rows - 1;
    if (pinnedSet & kPinTopLeft) pin(0, 0);
    if (pinnedSet & kPinTopRight) pin(lastColumn, 0);
    if (pinnedSet & kPinBottomLeft) pin(0, lastRow);
    if (pinnedSet & kPinBottomRight) pin(lastColumn, lastRow);
    // The inner loops leave out both ends, so corners answer to their own bits. "top" (67) on five
    // columns pins columns 0 and 4 through bits 1 and 2, and columns 1 to 3 through bit 64.
    for (int32_t r = 1; r < lastRow; ++r) {
        if (pinnedSet & kPinLeftInner) pin(0, r);
        if (pinnedSet & kPinRightInner) pin(lastColumn, r);
    }
    for (int32_t c = 1; c < lastColumn; ++c) {
        if (pinnedSet & kPinTopInner) pin(c, 0);
        if (pinnedSet & kPinBottomInner) pin(c, lastRow);
    }
}

void SFXSoftbody::SetTilt(float degrees) {
    m_tilt = degrees;
    const float radians = std::fabs(degrees) * kSoftBodyDegToRad;
    m_tiltSine = std::sin(radians);
    m_tiltCosine = std::cos(radians);
    // The new sine and cosine must be stored before this call, which reads them. Unfixed layouts
    // ignore the tilt.
    if (m_loaded && m_fixedMode) LayoutRestPositions();
}

math::Vec2 SFXSoftbody::GetPivot() const {
    if (m_fixedMode) return m_position;
    // The same offset as the unfixed rest layout gives node (0, 0), so the pivot is that node's
    // rest place on screen.
    return m_position + math::Vec2(-m_size.x * 0.5f, -m_size.y * 0.7f);
}

math::Vec2 SFXSoftbody::NodeOrigin() const { return m_fixedMode ? m_position : math::Vec2(0.0f, 0.0f); }

void SFXSoftbody::GetScreenBounds(math::Vec2& minimum, math::Vec2& maximum) const {
    const float fx = m_sizeFactor * m_scale.x;
    const float fy = m_sizeFactor * m_scale.y;
    const math::Vec2 origin = NodeOrigin();
    // Scaling comes before the origin is added, so a fixed-mode body grows from its position: a
    // bound of 0.4 at factor 2 and position 0.1 gives 0.9.
    minimum = math::Vec2(m_boundsMin.x * fx + origin.x, m_boundsMin.y * fy + origin.y);
    maximum = math::Vec2(m_boundsMax.x * fx + origin.x, m_boundsMax.y * fy + origin.y);
}

bool SFXSoftbody::HitTest(const math::Vec2& point) const {
    math::Vec2 minimum;
    math::Vec2 maximum;
    GetScreenBounds(minimum, maximum);
    // A cheap rejection by the bounding box before the polygon test.
    if (point.x < minimum.x || point.y < minimum.y || point.x > maximum.x || point.y > maximum.y) return false;
    if (m_grid.empty() || m_columns == 1 || m_rows == 1) return false;
    // The corners go round the outline in order; swapping two would make the quadrilateral cross
    // itself. The grid check above ensures none is null.
    const SFXSoftbodyNode* corners[4] = {GetNode(0, 0), GetNode(m_columns - 1, 0), GetNode(m_columns - 1, m_rows - 1),
                                         GetNode(0, m_rows - 1)};
    const math::Vec2 origin = NodeOrigin();
    math::Vec2 quad[4];
    for (int i = 0; i < 4; ++i) {
        const math::Vec2& p = corners[i]->position;
        quad[i] = math::Vec2(p.x * m_sizeFactor * m_scale.x + origin.x, p.y * m_sizeFactor * m_scale.y + origin.y);
    }
    return math::PointInPolygon(point, quad, 4);
}

// The null result at the edges is relied on by spring building and pinning, so callers need no
// range checks of their own.
SFXSoftbodyNode* SFXSoftbody::GetNode(int32_t column, int32_t row) const {
    if (m_grid.empty() || column < 0 || row < 0 || column >= m_columns || row >= m_rows) return nullptr;
    return m_grid[static_cast<size_t>(column + row * m_columns)];
}

math::Vec2 SFXSoftbody::GetRestPosition(const SFXSoftbodyNode& node) const {
    const int64_t index = static_cast<int64_t>(node.column) + static_cast<int64_t>(node.row) * m_columns;
    // Checks the combined index, not column and row separately, which is enough to keep the read
    // inside the array.
    if (index < 0 || index >= static_cast<int64_t>(m_restPositions.size())) return math::Vec2(0.0f, 0.0f);
    return m_restPositions[static_cast<size_t>(index)];
}

void SFXSoftbody::Poke() {
    // Poking again during a click restarts the full duration rather than adding to it.
    if (!m_clickForces.empty()) m_clickTimer.m_remaining = m_clickTimer.m_duration;
}

void SFXSoftbody::Relax() {
    // Growing by 1.001 per 4 ms step, a ramp of 0.01 needs about 4600 steps, some 18 seconds, to
    // reach 1.
    m_ramp = kRelaxRamp;
    for (const auto& node : m_nodes) node->velocity = math::Vec2(0.0f, 0.0f);
    for (const auto& force : m_forces) force->Restart();
    for (const auto& force : m_clickForces) force->Restart();
    LayOutAtRest();
}

// Spreads out from the pinned nodes: a free node reached by a spring from a node already in
// place moves to the spring's rest length from it, along the spring's current direction.
void SFXSoftbody::LayOutAtRest() {
    std::vector<char> placed(m_nodes.size(), 0);
    auto indexOf = [this](const SFXSoftbodyNode* node) {
        return static_cast<size_t>(node->column + node->row * m_columns);
    };
    // Pinned nodes are the seeds; with none pinned, no node moves.
    for (const auto& node : m_nodes) placed[indexOf(node.get())] = node->pinned ? 1 : 0;
    bool moved = true;
    // Each further pass needs at least one newly placed node, so the loop ends even if some nodes
    // are never reached.
    while (moved) {
        moved = false;
        for (const auto& spring : m_springs) {
            SFXSoftbodyNode* from = spring->a;
            SFXSoftbodyNode* to = spring->b;
            // Puts the placed end, if there is one, in from. The check below then skips springs
            // with both ends placed or neither.
            if (!placed[indexOf(from)]) std::swap(from, to);
            if (!placed[indexOf(from)] || placed[indexOf(to)]) continue;
            const math::Vec2 d = to->position - from->position;
            const float length = d.Length();
            // A node 0.2 away on a spring of rest length 0.1 moves to half the distance.
            // Coinciding nodes give no direction, so the node stays but still counts as placed.
            if (length > 0.0f) to->position = from->position + d * (spring->restLength / length);
            placed[indexOf(to)] = 1;
            moved = true;
        }
    }
}

}  // namespace vfx
