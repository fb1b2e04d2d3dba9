#pragma once
// The banner fades. Flat fades draw one quad (alpha, slide, pan, zoom); slice fades cut the
// image into strips across or down, box fades into a grid; each piece starts half a step
// after the one before and takes half the fade. Modes and orders as the keyword table in
// vfx_fade_kinds.cpp sets them.

#include <cstdint>
#include <vector>

#include "engine/anim/vfx/fade/vfx_fade.h"

namespace vfx {

// Axis modes of the slide fades: 0 in from the left (or top), 1 from the right (or bottom).
inline constexpr int32_t kSlideNone = 4;
// Piece orders: forward, backward, or a permutation drawn with rand().
enum FadeOrder : int32_t { kOrderForward = 0, kOrderBackward = 1, kOrderRandom = 2 };

class AlphaFade : public BaseFlatFade {
public:
    using BaseFlatFade::Apply;
    using BaseFlatFade::BaseFlatFade;
    void Apply(float progress, FadeQuad& quad) override;
};

// A window over the image in place, sliding in from one side with its leading edge faded.
class SlideFade : public BaseFlatFade {
public:
    SlideFade(int32_t countAcross, int32_t countDown, int32_t horizontalMode, int32_t verticalMode);
    using BaseFlatFade::Apply;
    void Apply(float progress, FadeQuad& quad) override;

protected:
    int32_t m_horizontalMode;
    int32_t m_verticalMode;
};

// As the slide, but the image moves in with the quad.
class PanFade : public SlideFade {
public:
    using SlideFade::Apply;
    using SlideFade::SlideFade;
    void Apply(float progress, FadeQuad& quad) override;
};

// Mode 1 shrinks from twice the size to full size, mode 0 grows from nothing; fading in.
class ZoomFade : public BaseFlatFade {
public:
    ZoomFade(int32_t countAcross, int32_t countDown, int32_t zoomMode);
    using BaseFlatFade::Apply;
    void Apply(float progress, FadeQuad& quad) override;

private:
    int32_t m_zoomMode;
};

// Slices side by side (orientation 0) or stacked (1); at least two. Slice k of the list
// starts moving k half-steps late and lies at s[k] of the order's permutation.
class BaseSliceFade : public BaseQuadsFade {
public:
    BaseSliceFade(int32_t countAcross, int32_t countDown, int32_t orientation, int32_t order);

protected:
    int32_t m_orientation;
    int32_t m_order;
};

// Each slice opens from its centre line.
class CurtainFade : public BaseSliceFade {
public:
    using BaseSliceFade::Apply;
    using BaseSliceFade::BaseSliceFade;
    void Apply(float progress, std::vector<FadeQuad>& quads) override;
};

// Each slice slides in along its length carrying its part of the image: direction 0 from
// before (above or left), 1 from after, 3 alternating (even slices from after).
class SliceToFade : public BaseSliceFade {
public:
    SliceToFade(int32_t countAcross, int32_t countDown, int32_t orientation, int32_t order, int32_t direction);
    using BaseSliceFade::Apply;
    void Apply(float progress, std::vector<FadeQuad>& quads) override;

private:
    int32_t m_direction;
};

// A grid of at least 2 x 2 boxes stored row by row, placed by the x and y orders.
class BaseBoxFade : public BaseQuadsFade {
public:
    BaseBoxFade(int32_t countAcross, int32_t countDown, int32_t xOrder, int32_t yOrder);

    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }

protected:
    int32_t m_columns;
    int32_t m_rows;
    int32_t m_xOrder;
    int32_t m_yOrder;
};

// Boxes grow from their centres (or shrink from twice their size when out), column by
// column or row by row.
class BoxSlideFade : public BaseBoxFade {
public:
    BoxSlideFade(int32_t countAcross, int32_t countDown, int32_t xOrder, int32_t yOrder, bool byRows, bool out);
    using BaseBoxFade::Apply;
    void Apply(float progress, std::vector<FadeQuad>& quads) override;

private:
    bool m_byRows;
    bool m_out;
};

// Registers the 38 fade keywords in their order.
void RegisterFadeKinds(FadeFactory& factory);

}  // namespace vfx
