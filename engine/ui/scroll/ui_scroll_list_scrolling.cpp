// The scroll list's scrolling: the request queue played at ScrollSpeed, the scroll bars,
// automatic stepping, the offsets of items and the clipping of partly visible cells.

#include <algorithm>
#include <cmath>

#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/scroll/ui_scroll_list.h"

namespace ui {

namespace {

constexpr float kScrollEpsilon = 0.00001f;

bool Differs(float a, float b) { return std::fabs(a - b) > kScrollEpsilon; }

// A cyclic position keeps only its fraction: above 1 it drops its whole part, below 0 it
// gains the next whole number above its magnitude.
float WrapFraction(float v) {
    if (v > 1.0f) return v - std::floor(v);
    if (v < 0.0f) return v + std::ceil(-v);
    return v;
}

math::Vec2 ClampScroll01(const math::Vec2& v) { return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)}; }

}  // namespace

// ---- Offsets ----

math::Vec2 UIScrollList::GetScrollOffset() const {
    math::Vec2 offset{m_position.x * m_overflow.x, m_position.y * m_overflow.y};
    // A touch-scroll widget may pull the list past its ends.
    if (!m_controls[kTouchScroll]) offset = {std::max(0.0f, offset.x), std::max(0.0f, offset.y)};
    return offset;
}

void UIScrollList::GetFirstVisibleCell(int32_t& column, int32_t& row) const {
    column = row = 0;
    if (!(m_cellSize.x > 0.0f && m_cellSize.y > 0.0f)) return;
    const math::Vec2 offset = GetScrollOffset();
    column = ScrollListIntPart(offset.x, m_cellSize.x + m_spacing.x);
    row = ScrollListIntPart(offset.y, m_cellSize.y + m_spacing.y);
}

math::Vec2 UIScrollList::GetItemSize(int32_t index) const {
    const Item* item = GetItem(index);
    return IsResizable() && item ? item->size : m_cellSize;
}

math::Vec2 UIScrollList::GetItemOffset(int32_t index) const {
    if (!GetItem(index)) return {0.0f, 0.0f};
    int32_t r = 0, c = 0;
    GetCellOf(index, r, c);
    math::Vec2 offset;
    if (!IsResizable()) {
        offset = {static_cast<float>(c) * (m_spacing.x + m_cellSize.x),
                  static_cast<float>(r) * (m_spacing.y + m_cellSize.y)};
    } else {
        for (int32_t k = 0; k < c; ++k) offset.x += m_spacing.x + GetItemSize(CellIndex(r, k)).x;
        for (int32_t k = 0; k < r; ++k) offset.y += m_spacing.y + GetItemSize(CellIndex(k, c)).y;
    }
    return offset + m_origin;
}

// ---- Requests ----

void UIScrollList::PushRequest(std::unique_ptr<ScrollRequest> request) { m_requests.push_back(std::move(request)); }

void UIScrollList::StepBy(int32_t columns, int32_t rows, bool automatic) {
    auto request = std::make_unique<ScrollRequest>();
    request->stepColumns = columns;
    request->stepRows = rows;
    request->immediate = !HasOption(kSmoothScroll);
    request->automatic = automatic;
    PushRequest(std::move(request));
}

void UIScrollList::ScrollToOffset(const math::Vec2& offset, const math::Vec2& direction) {
    if (m_relayoutNeeded) Relayout();
    m_requests.clear();
    auto request = std::make_unique<ScrollRequest>();
    request->offset = offset;
    request->direction = direction;
    request->immediate = !HasOption(kSmoothScroll);
    PushRequest(std::move(request));
}

void UIScrollList::ScrollToItem(int32_t index) {
    if (!GetItem(index)) return;
    int32_t r = 0, c = 0, fc = 0, fr = 0;
    GetCellOf(index, r, c);
    GetFirstVisibleCell(fc, fr);
    const int32_t lastColumn =
        std::max(fc, fc + static_cast<int32_t>(m_visibleColumns) - static_cast<int32_t>(m_extraColumns) - 1);
    const int32_t lastRow =
        std::max(fr, fr + static_cast<int32_t>(m_visibleRows) - static_cast<int32_t>(m_extraRows) - 1);
    const bool cyclic = HasOption(kCyclic);
    // The first line of the view that shows line `at`. A cyclic list may reach it the other
    // way round the wrap when that is shorter; ties go back.
    auto firstOf = [cyclic](int32_t at, int32_t first, int32_t last, int32_t count, float& direction) {
        if (at >= first && at <= last) return first;
        if (!cyclic) return at < first ? at : at + first - last;
        if (at + count <= last) return first;  // in view after the wrap
        const int32_t back = at < first ? first - at : count - at + first;
        const int32_t forward = at < first ? count - last + at : at - last;
        direction = back <= forward ? -1.0f : 1.0f;
        return back <= forward ? at : at + first - last;
    };
    math::Vec2 direction{0.0f, 0.0f};
    const int32_t firstRow = firstOf(r, fr, lastRow, static_cast<int32_t>(m_rowCount), direction.y);
    const int32_t firstColumn = firstOf(c, fc, lastColumn, static_cast<int32_t>(m_columnCount), direction.x);
    const int32_t cell = cyclic ? WrapCellIndex(firstRow, firstColumn) : CellIndex(firstRow, firstColumn);
    ScrollToOffset(GetItemOffset(cell), direction);
}

void UIScrollList::SnapToNearestItem(const math::Vec2& direction) {
    if (m_cells.empty() || !m_cells.front()->item) return;
    const Cell& first = *m_cells.front();
    int32_t r = 0, c = 0;
    GetCellOf(FindItemIndex(first.item->key), r, c);
    // A first cell more than half out of view gives way to the next one.
    if (first.clipMin.x > 0.5f) ++c;
    if (first.clipMin.y > 0.5f) ++r;
    if (HasOption(kCanScrollHorz)) c += direction.x > kScrollEpsilon ? 1 : direction.x < -kScrollEpsilon ? -1 : 0;
    if (HasOption(kCanScrollVert)) r += direction.y > kScrollEpsilon ? 1 : direction.y < -kScrollEpsilon ? -1 : 0;
    // The chosen line becomes the view's first. (Scrolling only far enough to show it would
    // leave a line already in view where it is: a snap forward would go back to the line
    // the view starts in.)
    const int32_t index = HasOption(kCyclic) ? WrapCellIndex(r, c) : ClampCellIndex(r, c);
    if (!GetItem(index)) return;
    const math::Vec2 way{c < 0 || direction.x < -kScrollEpsilon ? -1.0f : 1.0f,
                         r < 0 || direction.y < -kScrollEpsilon ? -1.0f : 1.0f};
    ScrollToOffset(GetItemOffset(index), HasOption(kCyclic) ? way : math::Vec2{0.0f, 0.0f});
}

void UIScrollList::ComputeRequestTarget(ScrollRequest& request) {
    request.target = m_position;
    if (m_cells.empty()) return;
    math::Vec2 o{0.0f, 0.0f};
    if (request.stepColumns != 0 || request.stepRows != 0) {
        int32_t fc = 0, fr = 0;
        GetFirstVisibleCell(fc, fr);
        const int32_t c = fc + request.stepColumns, r = fr + request.stepRows;
        const bool pastEndX = c > static_cast<int32_t>(m_columnCount) - 1;
        const bool pastEndY = r > static_cast<int32_t>(m_rowCount) - 1;
        const int32_t index = HasOption(kCyclic) ? WrapCellIndex(r, c) : ClampCellIndex(r, c);
        request.direction = {request.stepColumns < 0 ? -1.0f : 1.0f, request.stepRows < 0 ? -1.0f : 1.0f};
        if (GetItem(index)) o = GetItemOffset(index) - m_border;
        if (!HasOption(kCyclic)) {
            if (pastEndX && request.stepColumns > 0) o.x = m_overflow.x;
            if (pastEndY && request.stepRows > 0) o.y = m_overflow.y;
        }
    } else {
        o = request.offset;
        auto chooseWay = [](float& direction, float overflow, float position, float target) {
            if (std::fabs(direction) >= kScrollEpsilon) return;
            direction = overflow > 0.0f && position >= target / overflow ? -1.0f : 1.0f;
        };
        chooseWay(request.direction.x, m_overflow.x, m_position.x, o.x);
        chooseWay(request.direction.y, m_overflow.y, m_position.y, o.y);
    }
    request.target = {m_overflow.x > 0.0f ? o.x / m_overflow.x : m_position.x,
                      m_overflow.y > 0.0f ? o.y / m_overflow.y : m_position.y};
    request.target = ClampScroll01(request.target);
    request.started = true;
}

// One step of the front request; done when both axes reached the target.
void UIScrollList::PlayRequest(ScrollRequest& request, const math::Vec2& step, bool& done) {
    if (!request.started) ComputeRequestTarget(request);
    auto playAxis = [&](float& position, float target, float direction, float stepLength) {
        float next = direction >= 0.0f ? position + stepLength : position - stepLength;
        if (HasOption(kCyclic)) next = WrapFraction(next);
        const bool passed = (next - target) * (position - target) < 0.0f && (next - target) * direction > 0.0f;
        const bool reached = passed || std::fabs(position - target) < stepLength;
        position = request.immediate || reached ? target : next;
        return request.immediate || reached;
    };
    const bool doneX = playAxis(m_position.x, request.target.x, request.direction.x, step.x);
    const bool doneY = playAxis(m_position.y, request.target.y, request.direction.y, step.y);
    done = doneX && doneY;
}

// Plays the queue from its front: every immediate request at once, at most one smooth one.
// Answers whether the last request played was automatic.
bool UIScrollList::PlayRequests(float dt) {
    const math::Vec2 speed{m_overflow.x > 0.0f ? m_scrollSpeed / m_overflow.x : kScrollEpsilon,
                           m_overflow.y > 0.0f ? m_scrollSpeed / m_overflow.y : kScrollEpsilon};
    const math::Vec2 step = speed * dt;
    bool automatic = false;
    while (!m_requests.empty()) {
        ScrollRequest& request = *m_requests.front();
        automatic = request.automatic;
        const bool immediate = request.immediate;
        bool done = false;
        PlayRequest(request, step, done);
        if (done) m_requests.pop_front();
        if (UISliderBase* bar = Slider(kHorzScrollBar)) bar->SetValue(m_position.x);
        if (UISliderBase* bar = Slider(kVertScrollBar)) bar->SetValue(m_position.y);
        PlaceTouchScroll();
        m_widgetsDirty = true;
        if (!immediate || m_requests.empty()) break;
    }
    return automatic;
}

// The queue is empty: a moved scroll bar moves the list; without SmoothScroll the view
// starts at a whole row or column.
void UIScrollList::FollowScrollBars() {
    bool barMoved = false;
    auto follow = [&](int32_t slot, uint32_t option, float& position, float overflow, float pitch) {
        UISliderBase* bar = Slider(slot);
        if (!bar || !HasOption(option)) return;
        const float v = bar->GetValue(false);
        if (!Differs(v, position)) return;
        position = v;
        barMoved = true;
        if (!HasOption(kSmoothScroll)) {
            // An overflow of (almost) 0 leaves nothing to scroll: the view stays at the start.
            const int32_t n = std::fabs(overflow) < kScrollEpsilon ? 0 : ScrollListIntPart(overflow * v, pitch);
            position = std::fabs(overflow) < kScrollEpsilon ? 0.0f : static_cast<float>(n) * pitch / overflow;
        }
        m_widgetsDirty = true;
    };
    follow(kVertScrollBar, kCanScrollVert, m_position.y, m_overflow.y, m_cellSize.y + m_spacing.y);
    follow(kHorzScrollBar, kCanScrollHorz, m_position.x, m_overflow.x, m_cellSize.x + m_spacing.x);
    if (!GetTouchScroll()) return;
    if (barMoved) PlaceTouchScroll();
    FollowTouchScroll();
}

void UIScrollList::PlaceTouchScroll() {
    UITouchScroll* touch = GetTouchScroll();
    if (!touch) return;
    const math::Vec2 range = touch->GetScrollMaximum() - touch->GetMinimum();
    touch->SetPosition({m_position.x * range.x, m_position.y * range.y});
    touch->SetState(UITouchScroll::State::kIdle);
}

void UIScrollList::FollowTouchScroll() {
    UITouchScroll* touch = GetTouchScroll();
    if (!touch) return;
    const math::Vec2 t = touch->GetNormalisedPosition();
    auto follow = [&](uint32_t option, float& position, float value, int32_t slot) {
        if (!HasOption(option) || !Differs(value, position)) return;
        position = value;
        m_widgetsDirty = true;
        if (UISliderBase* bar = Slider(slot)) bar->SetValue(value);
    };
    follow(kCanScrollHorz, m_position.x, t.x, kHorzScrollBar);
    follow(kCanScrollVert, m_position.y, t.y, kVertScrollBar);
}

void UIScrollList::Autoscroll(float dt, bool playedAutomatic) {
    // Any other movement makes the list wait a whole period again.
    if (m_widgetsDirty && !playedAutomatic)
        m_autoscroll.Restart();
    else
        m_autoscroll.Tick(dt);
    if (m_widgetsDirty || !(m_autoscroll.m_remaining < 0.0f)) return;
    m_autoscroll.Restart();
    if (HasOption(kCanScrollVert))
        StepBy(0, 1, true);
    else if (HasOption(kCanScrollHorz))
        StepBy(1, 0, true);
}

bool UIScrollList::ScrollStep(float dt) {
    m_position = ClampScroll01(m_position);
    const math::Vec2 before = m_position;
    bool playedAutomatic = false;
    if (m_requests.empty())
        FollowScrollBars();
    else
        playedAutomatic = PlayRequests(dt);
    if (m_autoscrollTime > 0.0f) Autoscroll(dt, playedAutomatic);
    if (!m_controls[kTouchScroll])
        m_position = ClampScroll01(m_position);
    else if (HasOption(kCyclic))
        m_position = {WrapFraction(m_position.x), WrapFraction(m_position.y)};
    UpdateControlStates();
    return Differs(m_position.x, before.x) || Differs(m_position.y, before.y);
}

// ---- Clipping ----

void UIScrollList::ClipCells() {
    for (const auto& own : m_cells) {
        Cell& cell = *own;
        if (!cell.visible) {
            cell.widget->SetCachedDrawing(false);
            continue;
        }
        const bool clipped = ClipCell(cell);
        cell.widget->SetCachedDrawing(clipped);
        if (clipped) cell.widget->SetCacheRegion(cell.clipMax, cell.clipMin);
    }
}

// The part of a cell's widget inside the list, as fractions of its size; true when the
// widget reaches past an edge.
bool UIScrollList::ClipCell(Cell& cell) {
    if (!HasOption(kSmoothScroll)) return false;
    cell.clipMin = {0.0f, 0.0f};
    cell.clipMax = {1.0f, 1.0f};
    const math::Vec2 s = IsResizable() ? cell.widget->GetSize() : m_cellSize;
    const math::Vec2 p = cell.widget->GetPos();
    const math::Vec2 low = m_pos, high = m_pos + m_size;
    bool clipped = false;
    auto clipAxis = [&](float pos, float size, float l, float e, float& clipMin, float& clipMax) {
        if (size < kScrollEpsilon) return;
        auto inside = [&](float v) { return l - kScrollEpsilon < v && v < e + kScrollEpsilon; };
        if (!inside(pos)) {
            clipMin = std::clamp((l - pos) / size, 0.0f, 1.0f);
            clipped = true;
        }
        if (!inside(pos + size)) {
            clipMax = std::clamp(1.0f - (pos + size - e) / size, 0.0f, 1.0f);
            clipped = true;
        }
    };
    clipAxis(p.x, s.x, low.x, high.x, cell.clipMin.x, cell.clipMax.x);
    clipAxis(p.y, s.y, low.y, high.y, cell.clipMin.y, cell.clipMax.y);
    return clipped;
}

}  // namespace ui
