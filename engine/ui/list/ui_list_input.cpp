// The list widget's per-frame update and input: linking and following the scroll bars, row
// states, the two hit tests, hover, press and selection.

#include <algorithm>
#include <cmath>

#include "engine/core/time/profiler.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/list/ui_list_widget.h"

namespace ui {

namespace {

bool Inside(const math::Vec2& point, const math::Vec2& min, const math::Vec2& size) {
    return point.x >= min.x && point.x <= min.x + size.x && point.y >= min.y && point.y <= min.y + size.y;
}

}  // namespace

// A name that leads to no UISliderBase leaves its bar null, and Tick then skips that direction.
void UIListWidget::LinkBars() {
    UIWidget* root = GetRoot();
    if (HasOption(kCanScrollHorz) && !m_horzBarName.empty())
        m_horzBar = dynamic_cast<UISliderBase*>(root->FindOfKind(m_horzBarName, kKindSlider));
    if (HasOption(kCanScrollVert) && !m_vertBarName.empty())
        m_vertBar = dynamic_cast<UISliderBase*>(root->FindOfKind(m_vertBarName, kKindVerSlider));
    m_linkPending = false;
    m_lastVertValue = -1.0f;
    m_lastHorzValue = -1.0f;
}

// Linking comes before the base Tick, so it happens even when the base ends the tick early. The
// bars are read last: rows they scroll into view get their state and animation from the next Tick.
bool UIListWidget::Tick(float dt) {
    util::ProfileScope profile("UIListWidget_Tick");
    if (m_linkPending) LinkBars();
    if (!UIWidget::Tick(dt)) return false;
    UpdateRowStates();
    for (UISprite& sprite : m_backgrounds) sprite.Tick(dt);
    size_t begin = 0, end = 0;
    ShownRowRange(begin, end);
    const auto tick = [dt](Row& row) {
        row.image.Tick(dt);
        for (auto& cell : row.cells) cell->image.Tick(dt);
    };
    // The header is handled apart only when the range starts beyond it; at begin 0 the loop
    // already covers it, so it is not ticked twice.
    if (HasHeaderRow() && begin > 0) tick(*m_rows.front());
    for (size_t i = begin; i < end; ++i) tick(*m_rows[i]);
    if (m_vertBar && HasOption(kCanScrollVert)) SyncVertBar();
    if (m_horzBar && HasOption(kCanScrollHorz) && IsTable()) SyncHorzBar();
    return true;
}

void UIListWidget::UpdateRowStates() {
    // Disabled wins over selected, and selected over hovered. Selection and hover come from the
    // row while the enabled flag is the cell's own, so a disabled cell in a selected row shows as
    // disabled and its enabled neighbours as selected.
    auto stateOf = [&](bool enabled, const Row& row) {
        if (!enabled) return kStateDisabled;
        if (row.selection >= 0) return kStateSelected;
        if (&row == m_hoveredRow) return kStateOver;
        return kStateOff;
    };
    size_t begin = 0, end = 0;
    ShownRowRange(begin, end);
    const auto update = [&](Row& row) {
        row.state = stateOf(row.enabled, row);
        if (IsTable())
            for (auto& cell : row.cells) cell->state = stateOf(cell->enabled, row);
    };
    if (HasHeaderRow() && begin > 0) update(*m_rows.front());
    for (size_t i = begin; i < end; ++i) update(*m_rows[i]);
}

// Only the rows that can be drawn this frame are looked after each frame (a long list would
// otherwise walk every row): the header, and the lines from the first row on that fit, with
// one more for a line cut at the bottom.
void UIListWidget::ShownRowRange(size_t& begin, size_t& end) {
    const size_t header = HasHeaderRow() ? 1 : 0;
    const size_t perLine = IsGrid() ? static_cast<size_t>(std::max(1, m_columnCount)) : 1;
    const size_t lines = static_cast<size_t>(std::max(0, VisibleRowCount(m_firstRow))) + 1;
    // In a table with a header and 100 rows, at m_firstRow 10 with 8 lines visible, begin is 11
    // and end 20. At m_firstRow 0 begin is 1 and end 10, then begin drops to 0 to take in the
    // header.
    begin = std::min(m_rows.size(), header + static_cast<size_t>(std::max(0, m_firstRow)) * perLine);
    end = std::min(m_rows.size(), begin + lines * perLine);
    if (header == 1 && begin == 1) begin = 0;
}

// The first synchronisation after linking puts the bar at the list's position; afterwards
// the list follows the bar whenever its value changes.
void UIListWidget::SyncVertBar() {
    float v = m_vertBar->GetValue(false);
    if (v == m_lastVertValue) return;
    int32_t total = 0;
    if (IsGrid()) {
        UpdateLayout(false);
        total = m_lineCount;
    } else {
        total = static_cast<int32_t>(m_rows.size()) - (HasHeaderRow() ? 1 : 0);
    }
    float range = static_cast<float>(total - VisibleRowCount(m_firstRow));
    // The total leaves the header out though it fills one of the visible lines, hence the extra 1:
    // 100 rows with 10 lines fitting give a range of 91, and a bar moved to 0.5 gives floor(46.0),
    // row 46. When everything fits the range can be negative, and the clamp to 0 below keeps the
    // list at the top.
    if (IsTable() && HasOption(kColumnHeaders)) range += 1.0f;
    if (m_lastVertValue < 0.0f) {
        m_vertBar->SetValue(range < 1.0f ? 0.0f : static_cast<float>(m_firstRow) / range);
        // Reading the value back makes the next comparison use what the bar reports, so this move
        // is not taken for a scroll by the user.
        v = m_vertBar->GetValue(false);
    } else {
        const int32_t n = static_cast<int32_t>(std::floor(range * v + 0.5f));
        if (IsGrid()) UpdateLayout(false);
        m_firstRow = std::max(0, IsGrid() ? n * m_columnCount : n);
    }
    m_lastVertValue = v;
}

void UIListWidget::SyncHorzBar() {
    float v = m_horzBar->GetValue(false);
    if (v == m_lastHorzValue) return;
    const float range = static_cast<float>(m_columnCount - VisibleColumnCount(m_firstColumn));
    if (m_lastHorzValue < 0.0f) {
        m_horzBar->SetValue(range < 1.0f ? 0.0f : static_cast<float>(m_firstColumn) / range);
        v = m_horzBar->GetValue(false);
    } else {
        // With 8 columns of which 3 fit, the range is 5 and a bar at 0.5 gives floor(3.0), column
        // 3.
        m_firstColumn = std::max(0, static_cast<int32_t>(std::floor(range * v + 0.5f)));
    }
    m_lastHorzValue = v;
}

UIListWidget::Row* UIListWidget::HitTestRow(const math::Vec2& point) {
    if (!Inside(point, m_pos, m_size)) return nullptr;
    UpdateLayout(false);
    const float bottom = m_pos.y + m_size.y;
    if (IsTable()) {
        float y = m_pos.y;
        for (int32_t i = 0;; ++i) {
            const int32_t index = ShownRowIndex(m_firstRow, i);
            if (index < 0) return nullptr;
            Row* row = m_rows[static_cast<size_t>(index)].get();
            const float height = HasOption(kVariableHeight) ? row->height : m_rowHeight;
            // A header line or the spacing between rows gives null: with height 0.04 and spacing
            // 0.01, a point 0.045 below the top hits nothing. The bottom check comes after this
            // test, so a row cut off by the widget's edge can still be hit.
            if (point.y >= y && point.y <= y + height) return row->header ? nullptr : row;
            if (y + height >= bottom) return nullptr;
            y += height + m_rowSpacing;
        }
    }
    const float itemWidth = m_specs[0].width;
    const int32_t rows = static_cast<int32_t>(m_rows.size());
    for (int32_t i = 0; i < m_lineCount; ++i) {
        const float top = m_pos.y + (m_rowHeight + m_rowSpacing) * static_cast<float>(i);
        for (int32_t j = 0; j < m_columnCount; ++j) {
            const int32_t item = m_firstRow + i * m_columnCount + j;
            if (item >= rows) return nullptr;
            const math::Vec2 min{m_pos.x + (m_columnSpacing + itemWidth) * static_cast<float>(j), top};
            if (Inside(point, min, {itemWidth, m_rowHeight})) {
                Row* row = m_rows[static_cast<size_t>(item)].get();
                return row->header ? nullptr : row;
            }
        }
        if (top + m_rowHeight >= bottom) return nullptr;
    }
    return nullptr;
}

UIListWidget::Cell* UIListWidget::HitTestCell(const math::Vec2& point) {
    Row* row = HitTestRow(point);
    // The row itself stands for its first column, since a Row is also a Cell; it is the answer in
    // a grid too.
    if (!row || !IsTable() || row->cells.empty()) return row;
    float edge = m_pos.x + row->width;
    if (point.x < edge) return row;
    for (auto& cell : row->cells) {
        // The spacing before a cell counts as part of it: after a row width of 0.2, spacing 0.02
        // and a cell width of 0.1, that cell answers from 0.2 up to 0.32. Beyond the last cell,
        // the last one answers.
        edge += m_columnSpacing + cell->width;
        if (edge > point.x) return cell.get();
    }
    return row->cells.back().get();
}

bool UIListWidget::OnMouseMove(const math::Vec2& previous, const math::Vec2& point) {
    const bool answer = UIWidget::OnMouseMove(previous, point);
    m_hoveredRow = HitTestRow(point);
    return answer;
}

bool UIListWidget::OnMouseDown(const math::Vec2& point, int32_t button) {
    const bool answer = UIWidget::OnMouseDown(point, button);
    if (button != 0) return answer;
    // Testing again at the press position gives the callback the right row even when no move came
    // before the press.
    m_hoveredRow = HitTestRow(point);
    if (m_hoveredRow && m_pointerPressed.function)
        m_pointerPressed.function(m_hoveredRow, point, 0, this, m_pointerPressed.user);
    return answer;
}

bool UIListWidget::OnMouseUp(const math::Vec2& point, int32_t button) {
    if (!m_visible || !m_active) return false;
    const bool answer = UIWidget::OnMouseUp(point, button);
    Cell* cell = HitTestCell(point);
    if (!cell) return answer;
    // Leaving before ClearSelection keeps the present selection when a disabled cell is clicked.
    if (!cell->enabled) return false;
    if (!HasOption(kEnableMultiSelect)) ClearSelection();
    // A cell without an ownerRow must be the row itself, as HitTestCell returns it for the first
    // column; the cast depends on this.
    Row* row = cell->ownerRow ? cell->ownerRow : static_cast<Row*>(cell);
    row->selection = row->selection < 0 ? 0 : -1;
    // Taken before the callbacks, so both are told the same result even if the first one changes
    // the selection.
    const bool selected = row->selection >= 0;
    if (m_cellClicked.function || m_clickedHandler) m_host->PlaySound("button_press");
    if (m_cellClicked.function) m_cellClicked.function(cell, selected, this, m_cellClicked.user);
    if (m_clickedHandler) m_clickedHandler(cell, selected, this);
    return answer;
}

}  // namespace ui
