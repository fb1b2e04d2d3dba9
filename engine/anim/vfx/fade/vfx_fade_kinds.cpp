/*
 * Builds the concrete fades and registers each under its keyword. The pieces fades fix their
 * layout in the constructor: a quad's index in the list is its turn, while its offset and uv
 * rectangle say which part of the image it shows. Apply then turns the overall progress into one
 * progress per turn and moves, scales or fades the quad by it. The order of the pieces is
 * therefore settled once per fade object, and Apply keeps no state between frames.
 */
#include "engine/anim/vfx/fade/vfx_fade_kinds.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vfx {

namespace {

float Clamp01(float a) { return std::clamp(a, 0.0f, 1.0f); }

// 2x less the piece's delay of index / last: each piece starts half a step after the one
// before and takes half the fade.
float PieceProgress(float progress, int32_t index, int32_t last) {
    // With five pieces last is 4, so piece 2 gives 2 * progress - 0.5: it starts at progress 0.25
    // and is complete at 0.75. The final piece runs from 0.5 to 1. last must not be 0, which the
    // constructors ensure by making at least two pieces along each axis.
    return Clamp01(2.0f * progress - static_cast<float>(index) / static_cast<float>(last));
}

// n must be above 0. Callers pass the number of entries left, which is at least 1.
int32_t RandomBelow(int32_t n) { return std::rand() % n; }

const math::Vec2 kCentre{0.5f, 0.5f};

}  // namespace

void AlphaFade::Apply(float progress, FadeQuad& quad) { quad.SetAlpha(progress); }

SlideFade::SlideFade(int32_t countAcross, int32_t countDown, int32_t horizontalMode, int32_t verticalMode)
    : BaseFlatFade(countAcross, countDown), m_horizontalMode(horizontalMode), m_verticalMode(verticalMode) {}

// The movement takes the first half of the fade and the edge alpha the whole of it. Mode 0 comes
// from -1 and mode 1 from +1, both ending at 0; another mode leaves that axis still. At progress
// 0.25, b is 0.5 and mode 0 gives an offset of -0.5.
void SlideFade::Apply(float progress, FadeQuad& quad) {
    const float b = Clamp01(2.0f * progress);
    auto along = [b](int32_t mode) { return mode == 0 ? b - 1.0f : mode == 1 ? 1.0f - b : 0.0f; };
    quad.m_offset = {along(m_horizontalMode), along(m_verticalMode)};
    quad.SetEdgeAlpha(progress, m_horizontalMode, m_verticalMode);
    quad.m_window = true;
}

void PanFade::Apply(float progress, FadeQuad& quad) {
    SlideFade::Apply(progress, quad);
    // Has to follow the SlideFade call, which sets the flag to true.
    quad.m_window = false;
}

ZoomFade::ZoomFade(int32_t countAcross, int32_t countDown, int32_t zoomMode)
    : BaseFlatFade(countAcross, countDown), m_zoomMode(zoomMode) {}

void ZoomFade::Apply(float progress, FadeQuad& quad) {
    quad.m_window = false;
    // Mode 1 shrinks from double size to normal, other modes grow from nothing; both reach 1 at
    // full progress. At 0.25 the scales are 1.75 and 0.25.
    const float s = m_zoomMode == 1 ? 2.0f - progress : progress;
    quad.Scale({s, s}, kCentre);
    quad.SetAlpha(progress);
}

BaseSliceFade::BaseSliceFade(int32_t countAcross, int32_t countDown, int32_t orientation, int32_t order)
    : BaseQuadsFade(countAcross, countDown), m_orientation(orientation), m_order(order) {
    // Orientation 1 cuts rows and uses countDown, otherwise columns and countAcross. The minimum
    // of two keeps the divisor in PieceProgress above 0.
    const int32_t n = std::max(2, orientation == 1 ? countDown : countAcross);
    const float step = 1.0f / static_cast<float>(n);
    // places[k] is the position on the image of the slice whose turn is k. It holds each position
    // exactly once, since the random order only swaps entries, so the slices together cover the
    // whole image.
    std::vector<int32_t> places(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) places[static_cast<size_t>(k)] = order == kOrderBackward ? n - k - 1 : k;
    if (order == kOrderRandom) {
        for (int32_t k = 0; k < n; ++k)
            std::swap(places[static_cast<size_t>(k)], places[static_cast<size_t>(RandomBelow(n - k))]);
    }
    m_quads.resize(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        FadeQuad& quad = m_quads[static_cast<size_t>(k)];
        const float at = static_cast<float>(places[static_cast<size_t>(k)]) * step;
        if (orientation == 1) {
            quad.m_offset = {0.0f, at};
            quad.m_size = {1.0f, step};
        } else {
            quad.m_offset = {at, 0.0f};
            quad.m_size = {step, 1.0f};
        }
        // The texture rectangle equals the resting place, so slices at rest join up into the
        // unbroken image whatever their order.
        quad.m_uvMin = quad.m_offset;
        quad.m_uvMax = quad.m_offset + quad.m_size;
    }
}

// Slices open across their narrow side: rows in height, columns in width. With five slices at
// progress 0.5, slice 0 is fully open, slice 2 half open and slice 4 still closed.
void CurtainFade::Apply(float progress, std::vector<FadeQuad>& quads) {
    const int32_t last = static_cast<int32_t>(quads.size()) - 1;
    for (int32_t i = 0; i <= last; ++i) {
        FadeQuad& quad = quads[static_cast<size_t>(i)];
        quad.m_window = true;
        const float p = PieceProgress(progress, i, last);
        quad.Scale(m_orientation == 1 ? math::Vec2{1.0f, p} : math::Vec2{p, 1.0f}, kCentre);
        quad.SetAlpha(p);
    }
}

SliceToFade::SliceToFade(int32_t countAcross, int32_t countDown, int32_t orientation, int32_t order, int32_t direction)
    : BaseSliceFade(countAcross, countDown, orientation, order), m_direction(direction) {}

void SliceToFade::Apply(float progress, std::vector<FadeQuad>& quads) {
    const int32_t last = static_cast<int32_t>(quads.size()) - 1;
    for (int32_t i = 0; i <= last; ++i) {
        FadeQuad& quad = quads[static_cast<size_t>(i)];
        const float d = PieceProgress(progress, i, last);
        quad.SetAlpha(d);
        // Direction 3 alternates by turn: even turns start at +1 and odd ones at -1. Direction 1
        // starts every slice at +1, and the remaining values at -1.
        const bool fromAfter = m_direction == 1 || (m_direction == 3 && i % 2 == 0);
        const float along = fromAfter ? 1.0f - d : d - 1.0f;
        // Rows travel sideways and columns up or down. Only the axis that the constructor left at
        // 0 is overwritten, so the slice keeps its place on the other one and comes to rest when d
        // reaches 1.
        if (m_orientation == 1)
            quad.m_offset.x = along;
        else
            quad.m_offset.y = along;
    }
}

BaseBoxFade::BaseBoxFade(int32_t countAcross, int32_t countDown, int32_t xOrder, int32_t yOrder)
    : BaseQuadsFade(countAcross, countDown),
      m_columns(std::max(2, countAcross)),
      m_rows(std::max(2, countDown)),
      m_xOrder(xOrder),
      m_yOrder(yOrder) {
    const math::Vec2 cell{1.0f / static_cast<float>(m_columns), 1.0f / static_cast<float>(m_rows)};
    m_quads.resize(static_cast<size_t>(m_columns * m_rows));
    // Row and column here count turns, not places. BoxSlideFade::Apply indexes the list by the
    // same formula, so the two must stay in step.
    auto at = [this](int32_t row, int32_t column) -> FadeQuad& {
        return m_quads[static_cast<size_t>(row * m_columns + column)];
    };
    for (int32_t i = 0; i < m_rows; ++i) {
        for (int32_t j = 0; j < m_columns; ++j) {
            FadeQuad& quad = at(i, j);
            // A backward order mirrors the place and leaves the turn alone: with four columns,
            // turn 0 gets column 3.
            const int32_t x = xOrder == kOrderBackward ? m_columns - j - 1 : j;
            const int32_t y = yOrder == kOrderBackward ? m_rows - i - 1 : i;
            quad.m_offset = {cell.x * static_cast<float>(x), cell.y * static_cast<float>(y)};
            quad.m_size = cell;
            quad.m_uvMin = quad.m_offset;
            quad.m_uvMax = quad.m_offset + cell;
        }
    }
    // Without a random order the layout is finished, and no rand() value is used up.
    if (xOrder != kOrderRandom && yOrder != kOrderRandom) return;
    for (int32_t i = 0; i < m_rows; ++i) {
        for (int32_t j = 0; j < m_columns; ++j) {
            // The column is drawn before the row.
            const int32_t column = xOrder == kOrderRandom ? j + RandomBelow(m_columns - j) : j;
            const int32_t row = yOrder == kOrderRandom ? i + RandomBelow(m_rows - i) : i;
            // Whole quads change turns, so each box keeps its own place and part of the image.
            // When only one order is random, the swaps stay inside a row or a column.
            std::swap(at(i, j), at(row, column));
        }
    }
}

BoxSlideFade::BoxSlideFade(int32_t countAcross, int32_t countDown, int32_t xOrder, int32_t yOrder, bool byRows,
                           bool out)
    : BaseBoxFade(countAcross, countDown, xOrder, yOrder), m_byRows(byRows), m_out(out) {}

// Boxes of one row, or of one column, share a progress and move together. The loops trust m_rows
// and m_columns, so quads must be as long as the list built in the constructor.
void BoxSlideFade::Apply(float progress, std::vector<FadeQuad>& quads) {
    const int32_t last = m_byRows ? m_rows - 1 : m_columns - 1;
    for (int32_t i = 0; i < m_rows; ++i) {
        for (int32_t j = 0; j < m_columns; ++j) {
            FadeQuad& quad = quads[static_cast<size_t>(i * m_columns + j)];
            const float p = PieceProgress(progress, m_byRows ? i : j, last);
            // Out boxes shrink from double size to normal, the others grow from nothing. With four
            // columns at progress 0.5, column 1 has p of about 0.67, which makes its scale about
            // 1.33 or 0.67.
            const float s = m_out ? 2.0f - p : p;
            quad.Scale({s, s}, kCentre);
            quad.SetAlpha(p);
        }
    }
}

namespace {

std::unique_ptr<Fade> MakeAlpha(int32_t across, int32_t down) { return std::make_unique<AlphaFade>(across, down); }

// Passes mode 1, so the "Zoom" keyword starts at double size and shrinks into place.
std::unique_ptr<Fade> MakeZoom(int32_t across, int32_t down) { return std::make_unique<ZoomFade>(across, down, 1); }

// A creator receives just the two counts, so the modes are template arguments here and in the
// makers below; each table entry thereby gets a plain function of its own.
template <int32_t H, int32_t V>
std::unique_ptr<Fade> MakeSlide(int32_t across, int32_t down) {
    return std::make_unique<SlideFade>(across, down, H, V);
}

template <int32_t H, int32_t V>
std::unique_ptr<Fade> MakePan(int32_t across, int32_t down) {
    return std::make_unique<PanFade>(across, down, H, V);
}

template <int32_t Orientation, int32_t Order>
std::unique_ptr<Fade> MakeCurtain(int32_t across, int32_t down) {
    return std::make_unique<CurtainFade>(across, down, Orientation, Order);
}

template <int32_t Orientation, int32_t Order, int32_t Direction>
std::unique_ptr<Fade> MakeSliceTo(int32_t across, int32_t down) {
    return std::make_unique<SliceToFade>(across, down, Orientation, Order, Direction);
}

template <int32_t XOrder, int32_t YOrder, bool ByRows, bool Out>
std::unique_ptr<Fade> MakeBox(int32_t across, int32_t down) {
    return std::make_unique<BoxSlideFade>(across, down, XOrder, YOrder, ByRows, Out);
}

constexpr int32_t kNone = kSlideNone;

}  // namespace

// The table order becomes the registration order, which CreateRandom indexes, so moving or
// inserting an entry changes which fade a given rand() value picks.
void RegisterFadeKinds(FadeFactory& factory) {
    const std::pair<const char*, FadeFactory::Creator> kinds[] = {
        {"Alpha", MakeAlpha},
        {"Zoom", MakeZoom},
        {"SlideRight", MakeSlide<0, kNone>},
        {"SlideLeft", MakeSlide<1, kNone>},
        {"SlideDown", MakeSlide<kNone, 0>},
        {"SlideUp", MakeSlide<kNone, 1>},
        {"PanRight", MakePan<0, kNone>},
        {"PanLeft", MakePan<1, kNone>},
        {"PanDown", MakePan<kNone, 0>},
        {"PanUp", MakePan<kNone, 1>},
        {"CurtainRight", MakeCurtain<0, 0>},
        {"CurtainLeft", MakeCurtain<0, 1>},
        {"CurtainDown", MakeCurtain<1, 0>},
        {"CurtainUp", MakeCurtain<1, 1>},
        {"SliceDownRight", MakeSliceTo<0, 0, 0>},
        {"SliceDownLeft", MakeSliceTo<0, 1, 0>},
        {"SliceDownRandom", MakeSliceTo<0, 2, 0>},
        {"SliceUpRight", MakeSliceTo<0, 0, 1>},
        {"SliceUpLeft", MakeSliceTo<0, 1, 1>},
        {"SliceUpRandom", MakeSliceTo<0, 2, 1>},
        {"SliceCrossRight", MakeSliceTo<0, 0, 3>},
        {"SliceCrossLeft", MakeSliceTo<0, 1, 3>},
        {"SliceRightDown", MakeSliceTo<1, 0, 0>},
        {"SliceRightUp", MakeSliceTo<1, 1, 0>},
        {"SliceRightRandom", MakeSliceTo<1, 2, 0>},
        {"SliceLeftDown", MakeSliceTo<1, 0, 1>},
        {"SliceLeftUp", MakeSliceTo<1, 1, 1>},
        {"SliceLeftRandom", MakeSliceTo<1, 2, 1>},
        {"SliceCrossDown", MakeSliceTo<1, 0, 3>},
        {"SliceCrossUp", MakeSliceTo<1, 1, 3>},
        {"BoxRight", MakeBox<0, 0, false, false>},
        {"BoxLeft", MakeBox<1, 0, false, false>},
        {"BoxDown", MakeBox<0, 0, true, false>},
        {"BoxUp", MakeBox<0, 1, true, false>},
        {"BoxOutRight", MakeBox<0, 0, false, true>},
        {"BoxOutLeft", MakeBox<1, 0, false, true>},
        {"BoxOutDown", MakeBox<0, 0, true, true>},
        {"BoxOutUp", MakeBox<0, 1, true, true>},
    };
    // replace stays false, so a keyword that is already registered keeps its creator.
    for (const auto& [keyword, creator] : kinds) factory.Register(keyword, creator);
}

}  // namespace vfx
