/*
 * Places a cover entry by its distance from the scroll position and draws it with a mirror image
 * below. Layout writes only the side and the target corners; Update lets the drawn corners follow,
 * so a change of scroll shows as a glide. The base class draws outlines, while the image entry
 * spreads its texture over a grid whose index list is shared by all image entries. Both use the
 * same corners and reflection, and all sizes and speeds come from the owning strip.
 */
#include "engine/anim/vfx/cover/vfx_scroll_entry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/vfx/cover/vfx_scroll_data.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/graphics/builders/vertex2d.h"
#include "engine/graphics/debugdraw/dd_manager.h"
#include "engine/graphics/graphics.h"

namespace vfx {

namespace {

// The offset is subtracted before scaling, so it is given in unscaled screen units.
math::Vec2 Mapped(const math::Vec2& point, const math::Vec2& offset, float scale) { return (point - offset) * scale; }

bool InUnitSquare(const math::Vec2& p) { return p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f; }

// The remainder joins the last corner back to the first, so the four points must go round the quad
// in order.
void AddQuadOutline(const math::Vec2 quad[4], uint32_t colour) {
    dd::Manager& lines = dd::Manager::Instance();
    for (int32_t i = 0; i < 4; ++i) lines.AddLine2D(quad[i], quad[(i + 1) % 4], colour);
}

}  // namespace

// The owner is used without a null check in Update and Layout, so it must be valid and outlive the
// entry. The targets get their first layout from SetIndex or SetScroll, and the gap keeps the
// screen height of this moment.
VFXScrollEntry::VFXScrollEntry(VFXScrollData* owner)
    : m_owner(owner), m_reflectionGap(0.0f, 10.0f * math::GetScreenMetrics().invHeight) {}

void VFXScrollEntry::Update(float dt) {
    const float step = m_owner->GetCornerSpeed() * dt;
    for (int32_t i = 0; i < 4; ++i) {
        const math::Vec2 towards = m_targets[i] - m_corners[i];
        const float distance = towards.Length();
        // Each corner travels on its own, so those with less to cover arrive first. At distance
        // 0.5 and step 0.1 a corner covers a fifth of the way. The second test avoids dividing by
        // zero when step and distance are both 0.
        if (step > distance)
            m_corners[i] = m_targets[i];
        else if (distance > 0.0f)
            m_corners[i] += towards * (step / distance);
    }
}

void VFXScrollEntry::SetIndex(int32_t index) {
    m_index = index;
    Layout();
}

void VFXScrollEntry::SetScroll(float position) {
    m_scroll = position;
    Layout();
}

// Works out the shape for one of three cases from r, the signed count of places between the
// selected entry and this one. Side entries are trapezoids with one edge at full height and the
// other at side height.
void VFXScrollEntry::Layout() {
    const VFXScrollData& strip = *m_owner;
    // With smooth scrolling the selection changes about two thirds of the way to the next entry:
    // 2.5 gives base 2 and fraction 0.5, while 2.7 gives base 3 and fraction -0.3. Without it, 2.7
    // simply gives 2 and no fraction.
    const float base = std::trunc(strip.IsSmooth() ? m_scroll + 0.33f : m_scroll);
    const float fraction = strip.IsSmooth() ? m_scroll - base : 0.0f;
    // Both terms are whole numbers, so the exact comparison with 0 below is reliable. Entries with
    // a lower index get a positive r and stand to the right.
    const float r = base - static_cast<float>(m_index);
    const float spacing = strip.GetSpacing();
    // The fraction shifts the whole row. Because r and the fraction add up to scroll minus index,
    // a side entry's place does not jump when base changes: 1 - 0.3 continues from 0 + 0.7.
    const math::Vec2 centre = (strip.GetAreaMin() + strip.GetAreaMax()) * 0.5f + math::Vec2{spacing * fraction, 0.0f};
    const math::Vec2 full = strip.GetEntrySize();
    const math::Vec2 side{strip.GetSideScale().x * full.x, strip.GetSideScale().y * full.y};
    // The margin that centres the shorter edge: heights of 0.8 and 0.4 leave 0.2 above and below.
    const float u = (full.y - side.y) * 0.5f;

    if (r == 0.0f) {
        m_side = kSideSelected;
        const math::Vec2 topLeft = centre - full * 0.5f;
        m_targets[kTopLeft] = topLeft;
        m_targets[kBottomLeft] = topLeft + math::Vec2{0.0f, full.y};
        m_targets[kBottomRight] = topLeft + full;
        m_targets[kTopRight] = topLeft + math::Vec2{full.x, 0.0f};
    } else if (r < 0.0f) {
        // Its outer (left) edge full height, its inner edge side height and centred.
        m_side = kSideAfter;
        const math::Vec2 topLeft = centre - full * 0.5f + math::Vec2{spacing * r, 0.0f};
        m_targets[kTopLeft] = topLeft;
        m_targets[kBottomLeft] = topLeft + math::Vec2{0.0f, full.y};
        m_targets[kBottomRight] = topLeft + math::Vec2{side.x, side.y + u};
        m_targets[kTopRight] = topLeft + math::Vec2{side.x, u};
    } else {
        // Its outer (right) edge full height.
        m_side = kSideBefore;
        // Starts from the centre without taking off half the full width. At a horizontal side
        // scale of 0.5 this makes the right side the mirror of the left, since the side width then
        // equals that half.
        const math::Vec2 a = centre + math::Vec2{spacing * r, -full.y * 0.5f};
        m_targets[kTopLeft] = a + math::Vec2{0.0f, u};
        m_targets[kBottomLeft] = a + math::Vec2{0.0f, u + side.y};
        m_targets[kBottomRight] = a + math::Vec2{side.x, full.y};
        m_targets[kTopRight] = a + math::Vec2{side.x, 0.0f};
    }
}

// Tests an upright rectangle around the slanted quad, edges included. Across it uses the resting
// place, so a hit does not depend on how far the glide has come.
bool VFXScrollEntry::Contains(const math::Vec2& point) const {
    const float top = std::min(m_corners[kTopLeft].y, m_corners[kTopRight].y);
    const float bottom = std::max(m_corners[kBottomLeft].y, m_corners[kBottomRight].y);
    return m_targets[kTopLeft].x <= point.x && point.x <= m_targets[kBottomRight].x && top <= point.y &&
           point.y <= bottom;
}

VFXScrollEntry::Reflection VFXScrollEntry::GetReflection() const {
    Reflection mirror;
    mirror.nearLeft = m_corners[kBottomLeft] + m_reflectionGap;
    mirror.nearRight = m_corners[kBottomRight] + m_reflectionGap;
    // Each side is extended by its own height, so the mirror keeps the slant. A left edge from 0.3
    // to 0.7 with a gap of 0.01 is mirrored from 0.71 to 1.11.
    mirror.farLeft = mirror.nearLeft + math::Vec2{0.0f, m_corners[kBottomLeft].y - m_corners[kTopLeft].y};
    mirror.farRight = mirror.nearRight + math::Vec2{0.0f, m_corners[kBottomRight].y - m_corners[kTopRight].y};
    return mirror;
}

bool VFXScrollEntry::IsOnScreen(const math::Vec2& offset, float scale) const {
    for (const math::Vec2& corner : m_corners)
        if (InUnitSquare(Mapped(corner, offset, scale))) return true;
    // Catches an entry that straddles the left screen border with all its corners outside, such as
    // one taller than the screen. It looks only across, so it may also pass an entry that lies
    // above or below.
    return Mapped(m_corners[kTopLeft], offset, scale).x < 0.0f &&
           Mapped(m_corners[kBottomRight], offset, scale).x > 0.0f;
}

void VFXScrollEntry::Render(const math::Vec2& offset, float scale) {
    const uint32_t rgb = m_side == kSideBefore ? 0x0000FF00u : m_side == kSideSelected ? 0x00FFFFFFu : 0x00FF0000u;
    // The outline needs the corners in drawing order round the quad, which is not the order of the
    // Corner values.
    const math::Vec2 quad[4] = {Mapped(m_corners[kTopLeft], offset, scale), Mapped(m_corners[kTopRight], offset, scale),
                                Mapped(m_corners[kBottomRight], offset, scale),
                                Mapped(m_corners[kBottomLeft], offset, scale)};
    AddQuadOutline(quad, 0xFF000000u | rgb);
    const Reflection mirror = GetReflection();
    const math::Vec2 reflected[4] = {Mapped(mirror.nearLeft, offset, scale), Mapped(mirror.nearRight, offset, scale),
                                     Mapped(mirror.farRight, offset, scale), Mapped(mirror.farLeft, offset, scale)};
    // The same colour as the entry, with 50 in place of 255 in the top byte.
    AddQuadOutline(reflected, (50u << 24) | rgb);
}

// ---- image entry ----

VFXScrollImageEntry::VFXScrollImageEntry(VFXScrollData* owner) : VFXScrollEntry(owner) {}

// The name is kept even when loading fails; the return value or IsLoaded tells whether there is a
// picture.
bool VFXScrollImageEntry::LoadImage(const std::string& name) {
    m_imageName = name;
    return m_sprite.SetImageUV(name, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
}

bool VFXScrollImageEntry::IsLoaded() const { return m_sprite.GetImage() != nullptr; }

void VFXScrollImageEntry::BindTexture() { m_sprite.BindTexture(); }

void VFXScrollImageEntry::Update(float dt) {
    VFXScrollEntry::Update(dt);
    m_sprite.Tick(dt);
}

const uint16_t* VFXScrollImageEntry::GetMeshIndices() {
    // Built on the first call and then shared, since the grid has the same shape for every entry.
    // The 3 x 9 cells with 6 indices each fill the array exactly.
    static const std::array<uint16_t, kIndexCount> indices = [] {
        std::array<uint16_t, kIndexCount> made{};
        size_t at = 0;
        for (int32_t c = 0; c < kColumns - 1; ++c) {
            for (int32_t j = 0; j < kRows - 1; ++j) {
                const auto n = static_cast<uint16_t>(c + kColumns * j);
                // Two triangles per cell, n being its top-left vertex. For the first cell they are
                // 0, 5, 4 and 0, 1, 5, with vertex 4 starting the second row.
                for (int32_t step : {0, kColumns + 1, kColumns, 0, 1, kColumns + 1})
                    made[at++] = static_cast<uint16_t>(n + step);
            }
        }
        return made;
    }();
    return indices.data();
}

namespace {

// One mesh of the image entry: rows run from the edge (top-left, top-right) to the edge
// (bottom-left, bottom-right), v from vTop to vBottom; colourOfRow gives each row's colour.
template <typename RowColour>
void BuildMesh(const math::Vec2& topLeft, const math::Vec2& topRight, const math::Vec2& bottomLeft,
               const math::Vec2& bottomRight, const math::Vec2& uvMin, const math::Vec2& uvMax,
               const math::Vec2& offset, float scale, RowColour colourOfRow, graphics::Vertex2D* out) {
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    constexpr int32_t kColumns = VFXScrollImageEntry::kColumns;
    constexpr int32_t kRows = VFXScrollImageEntry::kRows;
    for (int32_t k = 0; k < kRows; ++k) {
        // Dividing by one less than the row count puts the last row exactly on the bottom edge:
        // row 9 of 10 gives t = 1.
        const float t = static_cast<float>(k) / static_cast<float>(kRows - 1);
        // Points are taken along both sides first and then between them, so the grid follows a
        // trapezoid whose sides differ in height.
        const math::Vec2 left = topLeft + (bottomLeft - topLeft) * t;
        const math::Vec2 right = topRight + (bottomRight - topRight) * t;
        const uint32_t colour = colourOfRow(k);
        for (int32_t c = 0; c < kColumns; ++c) {
            const float s = static_cast<float>(c) / static_cast<float>(kColumns - 1);
            const math::Vec2 at = Mapped(left + (right - left) * s, offset, scale);
            // Vertices are in pixels, so the mapped screen units are multiplied by the screen size
            // here.
            graphics::SetVertex2D(out[k * kColumns + c], at.x * screen.width, at.y * screen.height, colour,
                        uvMin.x + (uvMax.x - uvMin.x) * s, uvMin.y + (uvMax.y - uvMin.y) * t);
        }
    }
}

}  // namespace

void VFXScrollImageEntry::Render(const math::Vec2& offset, float scale) {
    if (!IsOnScreen(offset, scale) || !IsLoaded()) return;
    graphics::Graphics* graphics = graphics::Graphics::Instance();
    if (!graphics) return;
    const math::Vec2& uvMin = m_sprite.GetUV1();
    const math::Vec2& uvMax = m_sprite.GetUV2();
    graphics::Vertex2D* vertices = graphics::GetScratchVertices();

    BuildMesh(
        m_corners[kTopLeft], m_corners[kTopRight], m_corners[kBottomLeft], m_corners[kBottomRight], uvMin, uvMax,
        offset, scale, [](int32_t) { return 0xFFFFFFFFu; }, vertices);
    BindTexture();
    graphics->DrawIndexVertex2D(vertices, kVertexCount, GetMeshIndices(), kIndexCount, graphics::kPrimitiveTriangleList);

    // The mirror runs from its far edge (row 0, the image's top) to the near edge, from half
    // grey down to nearly black.
    const Reflection mirror = GetReflection();
    // Overwrites the vertices of the picture, so it has to follow the first draw call.
    BuildMesh(
        mirror.farLeft, mirror.farRight, mirror.nearLeft, mirror.nearRight, uvMin, uvMax, offset, scale,
        [](int32_t k) {
            // Row 0 gives 10 / 20 * 255 + 0.5, cut to 128, and row 9 gives 13. The constant 10
            // matches kRows; with more than eleven rows the value would turn negative before the
            // conversion to unsigned.
            const auto grey = static_cast<uint32_t>(static_cast<float>(10 - k) / 20.0f * 255.0f + 0.5f);
            return 0xFF000000u | (grey << 16) | (grey << 8) | grey;
        },
        vertices);
    BindTexture();
    graphics->DrawIndexVertex2D(vertices, kVertexCount, GetMeshIndices(), kIndexCount, graphics::kPrimitiveTriangleList);
}

}  // namespace vfx
