// The scroll list's grid: indexing, the grid and spacing computations in fixed and
// resizable modes, the pooled cells and the placement of cell widgets.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/ui/scroll/ui_scroll_list.h"

namespace ui {

namespace {

// Tolerance for comparing sizes and positions, so that rounding errors do not count as a real
// difference.
constexpr float kGridEpsilon = 0.00001f;
const char* const kContainerName = "__ITEM_CONTAINER";

// Rounds up so that a partly filled last line is counted: 10 items in lines of 4 give 13 / 4 = 3.
// A zero divisor gives 0, which covers the empty grid.
uint32_t CeilDiv(size_t n, uint32_t d) { return d == 0 ? 0 : static_cast<uint32_t>((n + d - 1) / d); }

// A value clamped into lo..hi; lo when the range is empty.
int32_t ClampInt(int32_t value, int32_t lo, int32_t hi) { return hi < lo ? lo : std::clamp(value, lo, hi); }

// Inside the list's rectangle of the given size, with the tolerance of the list.
bool Overlaps(const math::Vec2& pos, const math::Vec2& size, const math::Vec2& area) {
    // A cell that merely touches an edge is outside. One 50 wide at x = -50 ends at 0, which is
    // below the tolerance, so it gets no widget.
    return pos.x + size.x >= kGridEpsilon && pos.x <= area.x - kGridEpsilon && pos.y + size.y >= kGridEpsilon &&
           pos.y <= area.y - kGridEpsilon;
}

}  // namespace

// ---- Indexing ----

void UIScrollList::GetCellOf(int32_t index, int32_t& row, int32_t& column) const {
    row = column = 0;
    // An empty grid gives cell (0, 0) and avoids dividing by zero.
    if (m_rowCount == 0 || m_columnCount == 0) return;
    const int32_t rows = static_cast<int32_t>(m_rowCount), columns = static_cast<int32_t>(m_columnCount);
    // Column-major grids fill downwards first. With 3 rows, index 7 is column 2, row 1; in a
    // row-major grid of 3 columns it is column 1, row 2.
    if (HasOption(kUseMaxRowCount)) {
        column = index / rows;
        row = index % rows;
    } else {
        column = index % columns;
        row = index / columns;
    }
}

// Inverse of GetCellOf, with -1 for a cell outside the grid. The bounds are those of the grid, not
// of the item count: 10 items in 4 columns make 3 rows, and the last cell gives index 11, past the
// last item.
int32_t UIScrollList::CellIndex(int32_t row, int32_t column) const {
    const int32_t rows = static_cast<int32_t>(m_rowCount), columns = static_cast<int32_t>(m_columnCount);
    if (column < 0 || column >= columns || row < 0 || row >= rows) return -1;
    return HasOption(kUseMaxRowCount) ? row + column * rows : row * columns + column;
}

int32_t UIScrollList::WrapCellIndex(int32_t row, int32_t column) const {
    if (m_rowCount == 0 || m_columnCount == 0) return -1;
    const int32_t rows = static_cast<int32_t>(m_rowCount), columns = static_cast<int32_t>(m_columnCount);
    // The remainder keeps the sign of the dividend in C++, so the count is added and the remainder
    // taken again. Row -1 of 3 becomes -1 + 3 = 2, the last row.
    return CellIndex(((row % rows) + rows) % rows, ((column % columns) + columns) % columns);
}

int32_t UIScrollList::ClampCellIndex(int32_t row, int32_t column) const {
    // With an empty grid the upper bound is -1, ClampInt returns 0, and CellIndex then rejects it
    // with -1.
    return CellIndex(ClampInt(row, 0, static_cast<int32_t>(m_rowCount) - 1),
                     ClampInt(column, 0, static_cast<int32_t>(m_columnCount) - 1));
}

// The border is taken off both sides of each axis.
math::Vec2 UIScrollList::Inner() const { return {m_size.x - 2.0f * m_border.x, m_size.y - 2.0f * m_border.y}; }

// ---- Grid ----

void UIScrollList::Relayout() {
    // Without a usable cell size nothing is computed. m_relayoutNeeded stays as it was, so a
    // pending layout is not lost.
    if (m_cellSize.x < kGridEpsilon || m_cellSize.y < kGridEpsilon) return;
    const uint32_t rowsBefore = m_visibleRows, columnsBefore = m_visibleColumns;
    // The order matters: the spacing is derived from the visible counts ComputeGrid sets, before
    // the extra cells are added to them, and the content size needs both the grid and the spacing.
    ComputeGrid();
    ComputeSpacing();
    // Smooth scrolling shows a partly visible cell at each edge.
    m_extraColumns = m_extraRows = 0;
    if (HasOption(kCanScrollHorz) && HasOption(kSmoothScroll) && m_visibleColumns < m_columnCount) {
        // In a view of 3 whole cells scrolled by half a cell, two halves and 2 whole cells show,
        // so one extra is needed. A border or a given spacing leaves room beyond the whole cells,
        // hence two.
        m_extraColumns = m_border.x > kGridEpsilon || m_spacingGivenX ? 2 : 1;
        m_visibleColumns += m_extraColumns;
    }
    if (HasOption(kCanScrollVert) && HasOption(kSmoothScroll) && m_visibleRows < m_rowCount) {
        m_extraRows = m_border.y > kGridEpsilon || m_spacingGivenY ? 2 : 1;
        m_visibleRows += m_extraRows;
    }
    ComputeContentSize();
    // The cells are rebuilt only when a visible count changed. Their positions are refreshed after
    // each completed layout.
    if (m_visibleRows != rowsBefore || m_visibleColumns != columnsBefore) m_cellsDirty = true;
    m_widgetsDirty = true;
    m_relayoutNeeded = false;
}

void UIScrollList::ComputeGrid() {
    const size_t n = m_items.size();
    // The visible counts are left alone here; only the grid itself becomes empty.
    if (n == 0) {
        m_rowCount = m_columnCount = 0;
        return;
    }
    const math::Vec2 inner = Inner();
    // A count that was given wins. A resizable axis keeps its current count, since its cells have
    // no common size to divide by, and a fixed axis shows at least one cell even when the view is
    // smaller than that.
    auto visibleOf = [](uint32_t given, bool resizable, float available, float cell, uint32_t current) {
        if (given != 0) return given;
        if (resizable) return current;
        return static_cast<uint32_t>(std::max(1, ScrollListIntPart(available, cell)));
    };
    m_visibleColumns = visibleOf(m_visColC, HasOption(kResizableHorz), inner.x, m_cellSize.x, m_visibleColumns);
    m_visibleRows = visibleOf(m_visRowC, HasOption(kResizableVert), inner.y, m_cellSize.y, m_visibleRows);

    // The grid is fixed across its scrolling direction: rows of a column-major grid, columns
    // of a row-major one; the lines along it follow from the item count.
    const bool columnMajor = HasOption(kUseMaxRowCount);
    // These are references to the members, so the assignments below change the grid itself. The
    // counts FitLines stores are seen through them as well.
    uint32_t& lines = columnMajor ? m_rowCount : m_columnCount;
    uint32_t& along = columnMajor ? m_columnCount : m_rowCount;
    uint32_t& visible = columnMajor ? m_visibleRows : m_visibleColumns;
    const uint32_t given = columnMajor ? m_rowC : m_colC;
    const uint32_t wanted = given != 0 ? given : visible;
    if (!IsResizable()) {
        lines = wanted;
    } else {
        // With neither a given nor a visible count, wanted is 0 and FitLines chooses the number of
        // lines from the item sizes.
        FitLines(!columnMajor, columnMajor ? inner.y : inner.x, wanted);
        if (visible == 0) visible = lines;
    }
    // At least one line is needed, because CeilDiv would turn zero lines into a grid with no
    // length. For 10 items and 4 lines, the other direction gets 3.
    lines = std::max(1u, lines);
    along = CeilDiv(n, lines);
    lines = std::min(static_cast<uint32_t>(n), lines);
    // With derived spacing the view shrinks to the columns that exist, so ComputeSpacing shares
    // the free space among them: 5 visible and 3 real columns become 3, with 4 gaps. A given
    // spacing skips this step, and ComputeSpacing can centre the grid instead.
    if (HasOption(kAutoVisColC) && !m_spacingGivenX) m_visibleColumns = std::min(m_visibleColumns, m_columnCount);
    if (HasOption(kAutoVisRowC) && !m_spacingGivenY) m_visibleRows = std::min(m_visibleRows, m_rowCount);
    // After the step above this can apply only with a given spacing. When the items do not fill
    // one line, both counts drop to the item count.
    if (HasOption(kAutoVisColC) && !columnMajor && n < m_visibleColumns)
        m_visibleColumns = m_columnCount = static_cast<uint32_t>(n);
    if (HasOption(kAutoVisRowC) && columnMajor && n < m_visibleRows)
        m_visibleRows = m_rowCount = static_cast<uint32_t>(n);
}

// Resizable mode: how many lines (columns of a row-major list, rows of a column-major one)
// fit the available length, and the size of every line and of every line across.
void UIScrollList::FitLines(bool columns, float available, uint32_t wanted) {
    // Needs at least one item, which ComputeGrid ensures. A first guess is taken from the leading
    // items, then tested against the whole list and lowered until it fits.
    std::vector<float>& lineSizes = columns ? m_columnWidths : m_rowHeights;
    std::vector<float>& otherSizes = columns ? m_rowHeights : m_columnWidths;
    auto along = [columns](const Item& item) { return columns ? item.size.x : item.size.y; };
    auto across = [columns](const Item& item) { return columns ? item.size.y : item.size.x; };
    const size_t n = m_items.size();

    lineSizes.clear();
    size_t k = 0;
    float sum = 0.0f;
    for (; k < n; ++k) {
        const float size = along(*m_items[k]);
        // A non-zero wanted takes exactly that many items, or all if there are fewer. Otherwise
        // items are taken while they fit: with 100 available and sizes 40, 30 and 50, the third
        // would make 120, so the guess is 2 lines.
        if (k >= wanted && (wanted != 0 || sum + size >= available + kGridEpsilon)) break;
        lineSizes.push_back(size);
        sum += size;
    }
    // The first item alone can be too large for the view. One line is used all the same, so the
    // division by lines below stays valid.
    if (k == 0) {
        lineSizes.push_back(along(*m_items[0]));
        k = 1;
    }
    uint32_t lines = static_cast<uint32_t>(k);
    otherSizes.clear();
    for (;;) {
        const uint32_t others = CeilDiv(n, lines);
        otherSizes.resize(others, 0.0f);
        bool failed = false;
        size_t item = 0;
        for (uint32_t i = 0; i < others && item < n && !failed; ++i) {
            float run = 0.0f;
            for (uint32_t p = 0; p < lines && item < n; ++p, ++item) {
                // A line is as large as its largest item, so later items can make an accepted
                // guess too wide. With 100 available and sizes 40, 30, 50 and 60, two lines grow
                // to 50 and 60; 110 does not fit, and one line is tried next.
                lineSizes[p] = std::max(lineSizes[p], along(*m_items[item]));
                otherSizes[i] = std::max(otherSizes[i], across(*m_items[item]));
                run += lineSizes[p];
                // A single line is not rejected, which guarantees that the loop ends. A wanted
                // count is kept even if it overflows the view.
                if (wanted == 0 && run > available && lines > 1) {
                    failed = true;
                    break;
                }
            }
        }
        if (!failed) {
            (columns ? m_columnCount : m_rowCount) = lines;
            (columns ? m_rowCount : m_columnCount) = others;
            break;
        }
        --lines;
    }
    // The first guess may have left more sizes than there are lines. They must go, because
    // ComputeContentSize sums the whole vectors.
    if (m_columnWidths.size() > m_columnCount) m_columnWidths.resize(m_columnCount);
    if (m_rowHeights.size() > m_rowCount) m_rowHeights.resize(m_rowCount);
}

void UIScrollList::ComputeSpacing() {
    const math::Vec2 inner = Inner();
    auto used = [](bool resizable, const std::vector<float>& sizes, uint32_t visible, float cell, bool centred,
                   uint32_t count) {
        // Resizable lines have different sizes, so the leading visible ones are added up. The
        // smaller of the two counts keeps the sum within the vector.
        if (resizable) {
            const size_t lines = std::min<size_t>(visible, sizes.size());
            return std::accumulate(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(lines), 0.0f);
        }
        return cell * static_cast<float>(centred ? count : visible);
    };
    const bool centredX = m_spacingGivenX && HasOption(kAutoVisColC) && m_columnCount < m_visibleColumns;
    const bool centredY = m_spacingGivenY && HasOption(kAutoVisRowC) && m_rowCount < m_visibleRows;
    const float usedWidth =
        used(HasOption(kResizableHorz), m_columnWidths, m_visibleColumns, m_cellSize.x, centredX, m_columnCount);
    const float usedHeight =
        used(HasOption(kResizableVert), m_rowHeights, m_visibleRows, m_cellSize.y, centredY, m_rowCount);
    // Starting again from the border drops the shift of an earlier centred layout.
    m_origin = m_border;
    if (!m_spacingGivenX) {
        // There is one gap more than there are cells, as the outer edges get one too. Three cells
        // of 100 in 320 leave 20, shared by 4 gaps of 5. The added one also keeps the divisor
        // above zero.
        m_spacing.x = (inner.x - usedWidth) / static_cast<float>(m_visibleColumns + 1);
        // Along the scrolling direction of resizable lines no gap is derived, and the lines follow
        // each other directly.
        if (HasOption(kResizableHorz) && HasOption(kUseMaxRowCount) && HasOption(kCanScrollHorz)) m_spacing.x = 0.0f;
    } else if (centredX) {
        // A given spacing is not stretched to fill the view; the origin moves inwards by half of
        // the space left over.
        m_origin.x = m_border.x + (inner.x - usedWidth - m_spacing.x * static_cast<float>(m_columnCount)) * 0.5f;
    }
    if (!m_spacingGivenY) {
        m_spacing.y = (inner.y - usedHeight) / static_cast<float>(m_visibleRows + 1);
        if (HasOption(kResizableVert) && HasOption(kCanScrollVert) && !HasOption(kUseMaxRowCount)) m_spacing.y = 0.0f;
    } else if (centredY) {
        m_origin.y = m_border.y + (inner.y - usedHeight - m_spacing.y * static_cast<float>(m_rowCount)) * 0.5f;
    }
}

void UIScrollList::ComputeContentSize() {
    const size_t n = m_items.size();
    uint32_t rows = 0, columns = 0;
    // The count along the grid is worked out again from the items; the count across it is taken as
    // ComputeGrid left it.
    if (HasOption(kUseMaxRowCount)) {
        rows = m_rowCount;
        columns = CeilDiv(n, rows);
    } else {
        columns = m_columnCount;
        rows = CeilDiv(n, columns);
    }
    const float gapsX = static_cast<float>(columns + 1) * m_spacing.x;
    const float gapsY = static_cast<float>(rows + 1) * m_spacing.y;
    // The size vectors already hold the largest item of each line, so their sums are the real
    // extent. Fixed grids multiply the common cell size instead.
    if (IsResizable()) {
        m_contentSize = {gapsX + std::accumulate(m_columnWidths.begin(), m_columnWidths.end(), 0.0f),
                         gapsY + std::accumulate(m_rowHeights.begin(), m_rowHeights.end(), 0.0f)};
    } else {
        m_contentSize = {gapsX + static_cast<float>(columns) * m_cellSize.x,
                         gapsY + static_cast<float>(rows) * m_cellSize.y};
    }
    // A cyclic list scrolls through its full content before it repeats. Otherwise only the part
    // beyond the view counts: content of 500 in a view of 300 gives 200, or 500 when cyclic.
    if (HasOption(kCyclic)) {
        m_overflow = m_contentSize;
    } else {
        const math::Vec2 inner = Inner();
        m_overflow = {std::max(0.0f, m_contentSize.x - inner.x), std::max(0.0f, m_contentSize.y - inner.y)};
    }
}

// ---- Cells ----

void UIScrollList::RebuildCells() {
    // Resizable lists create no cells ahead of time. UpdateResizableWidgets acquires one when an
    // item comes into view, so only the sample has to be hidden here.
    if (IsResizable()) {
        if (m_controls[kSample]) m_controls[kSample]->SetVisible(false);
        m_cellsDirty = false;
        m_widgetsDirty = true;
        return;
    }
    // A fixed grid needs one cell for each visible place, including the extra ones, and reuses
    // them while scrolling.
    const size_t wanted = static_cast<size_t>(m_visibleColumns) * m_visibleRows;
    while (m_cells.size() > wanted) ReleaseCell(m_cells.front().get());
    while (m_cells.size() < wanted) {
        Cell* cell = AcquireCell();
        // AcquireCell can fail, for instance without a sample, and the count would then never
        // reach the target. Stopping here leaves fewer cells, which UpdateFixedWidgets accepts.
        if (!cell) break;
        cell->widget->SetVisible(false);
    }
    m_cellsDirty = false;
    m_longPressed = false;
}

void UIScrollList::EnsureContainer() {
    if (m_container) return;
    auto container = std::make_unique<UIWidget>(this, kContainerName);
    // On failure the unique_ptr deletes the new widget and m_container stays null, so a later call
    // tries again. Ownership is released only once the child has been added.
    if (!AddChild(container.get())) return;
    m_container = container.release();
    m_container->SetPos({0.0f, 0.0f});
    // Placed at zero with the size of the list, so cell positions can be tested directly against
    // m_size.
    m_container->SetSize(m_size);
}

// Takes a pooled cell before cloning the sample. Null means there is no container or sample, or
// the container refused the widget; a clone made before such a refusal is freed by its unique_ptr.
UIScrollList::Cell* UIScrollList::AcquireCell() {
    EnsureContainer();
    if (!m_container) return nullptr;
    if (m_pool.empty()) {
        UIWidget* sample = m_controls[kSample];
        if (!sample) return nullptr;
        std::unique_ptr<UIWidget> widget(sample->CloneTree());
        if (!widget || !m_container->AddChild(widget.get())) return nullptr;
        auto cell = std::make_unique<Cell>();
        cell->widget = widget.release();
        m_cells.push_back(std::move(cell));
        return m_cells.back().get();
    }
    std::unique_ptr<Cell> cell = std::move(m_pool.back());
    m_pool.pop_back();
    if (!m_container->AddChild(cell->widget)) {
        // The cell still owns its detached widget here, so it goes back to the pool unchanged.
        m_pool.push_back(std::move(cell));
        return nullptr;
    }
    cell->detached.release();  // the container owns the widget again
    m_cells.push_back(std::move(cell));
    return m_cells.back().get();
}

void UIScrollList::ReleaseCell(Cell* cell) {
    // A cell that is not in use, such as one already pooled, is not found and is ignored.
    auto at = std::find_if(m_cells.begin(), m_cells.end(), [cell](const auto& own) { return own.get() == cell; });
    if (at == m_cells.end()) return;
    if (m_container) m_container->RemoveChild(cell->widget);
    // Once removed from the container, the widget is owned by the cell through detached until
    // AcquireCell adds it again.
    cell->detached.reset(cell->widget);
    // The item's link is cleared only if it points to this cell, so a link to another cell is
    // kept.
    if (cell->item && cell->item->cell == cell) cell->item->cell = nullptr;
    cell->item = nullptr;
    cell->visible = false;
    // The pointer is moved out before its slot is erased; erasing first would destroy the cell and
    // its widget.
    m_pool.push_back(std::move(*at));
    m_cells.erase(at);
}

// ---- Placing the widgets ----

void UIScrollList::UpdateWidgets() {
    // Cleared before the placement, so that a request made by a fill callback during it is kept
    // for the next update.
    m_widgetsDirty = false;
    if (IsResizable())
        UpdateResizableWidgets();
    else
        UpdateFixedWidgets();
}

void UIScrollList::UpdateFixedWidgets() {
    if (!(m_cellSize.x > 0.0f && m_cellSize.y > 0.0f) || m_cells.empty()) return;
    const math::Vec2 offset = GetScrollOffset();
    const math::Vec2 pitch = m_cellSize + m_spacing;
    int32_t fc = 0, fr = 0;
    GetFirstVisibleCell(fc, fr);
    // Position of the first visible cell in the list. With a pitch of 110, column 2, an offset of
    // 250, a spacing of 10 and no border, x is 220 - 250 + 10 = -20, so the cell starts partly
    // outside.
    const math::Vec2 base{static_cast<float>(fc) * pitch.x - offset.x + m_spacing.x + m_origin.x,
                          static_cast<float>(fr) * pitch.y - offset.y + m_spacing.y + m_origin.y};
    // With a border, one partly visible cell leads before the first whole one.
    const int32_t leadColumns = m_extraColumns > 1 && m_border.x > kGridEpsilon ? 1 : 0;
    const int32_t leadRows = m_extraRows > 1 && m_border.y > kGridEpsilon ? 1 : 0;
    size_t k = 0;
    // Starting below zero shifts the range without changing its length: 5 visible columns with one
    // leading run from -1 to 3.
    for (int32_t i = -leadColumns; i < static_cast<int32_t>(m_visibleColumns) - leadColumns; ++i) {
        for (int32_t j = -leadRows; j < static_cast<int32_t>(m_visibleRows) - leadRows; ++j) {
            if (k >= m_cells.size()) return;
            Cell& cell = *m_cells[k++];
            // Outside the grid a cyclic list continues from the opposite end, while a plain one
            // gets -1.
            const int32_t index = HasOption(kCyclic) ? WrapCellIndex(fr + j, fc + i) : CellIndex(fr + j, fc + i);
            const math::Vec2 p{base.x + static_cast<float>(i) * pitch.x, base.y + static_cast<float>(j) * pitch.y};
            Item* previous = cell.item;
            // A cell out of view drops its item, so the widget is filled again when an item
            // returns to it.
            cell.item = Overlaps(p, m_cellSize, m_size) ? GetItem(index) : nullptr;
            cell.visible = cell.item != nullptr;
            cell.widget->SetVisible(cell.visible);
            cell.widget->SetPos(p);
            // Filling is limited to cells whose item changed or asked for it; other updates only
            // move the widget. The position is set before the callback runs.
            if (cell.visible && (cell.item != previous || cell.item->needsFill)) {
                FireItemCallback(kItemFill, cell.item, cell.widget);
                cell.item->needsFill = false;
            }
        }
    }
}

void UIScrollList::UpdateResizableWidgets() {
    // Must come first: it decides which items are in view and returns the cells of the others to
    // the pool, where the loop below can take them.
    PlaceResizableItems();
    for (const auto& own : m_items) {
        Item& item = *own;
        if (!item.visible) continue;
        if (!item.cell) {
            item.cell = AcquireCell();
            // The item stays without a cell and is tried again on the next update.
            if (!item.cell) continue;
            // A pooled widget may still show the item it had before, so it has to be filled again.
            item.needsFill = true;
        }
        Cell& cell = *item.cell;
        cell.item = &item;
        cell.visible = true;
        cell.widget->SetPos(item.pos);
        cell.widget->SetVisible(true);
        if (item.needsFill) {
            FireItemCallback(kItemFill, &item, cell.widget);
            item.needsFill = false;
        }
    }
}

// Walks the items in grid order, giving each its place and deciding whether it is in view.
// A cyclic walk goes on past the end with the first items, so that the start of the list
// follows its end on screen.
void UIScrollList::PlaceResizableItems() {
    const size_t n = m_items.size();
    if (n == 0) return;
    const math::Vec2 offset = GetScrollOffset();
    const bool columnMajor = HasOption(kUseMaxRowCount);
    // k is the item and steps counts all items placed. They are equal during the first pass and
    // differ once a cyclic walk has wrapped.
    size_t k = 0, steps = 0;
    float x = m_spacing.x, y = m_spacing.y;
    for (;;) {
        Item& item = *m_items[k];
        int32_t r = 0, c = 0;
        GetCellOf(static_cast<int32_t>(k), r, c);
        const size_t row = static_cast<size_t>(r), column = static_cast<size_t>(c);
        const bool hasWidth = column < m_columnWidths.size(), hasHeight = row < m_rowHeights.size();
        // On the first pass a new line starts at the origin. After the wrap an axis that can
        // scroll is not reset, so the first items are placed behind the last ones.
        if (c == 0 && (k == steps || !HasOption(kCanScrollHorz))) x = m_origin.x + m_spacing.x;
        if (r == 0 && (k == steps || !HasOption(kCanScrollVert))) y = m_origin.y + m_spacing.y;
        item.pos = {x - offset.x, y - offset.y};
        // An item of 60 in a column of 100 moves right by 20.
        if (HasOption(kResizableHorz) && HasOption(kCenterItemHorz) && hasWidth)
            item.pos.x += (m_columnWidths[column] - item.size.x) * 0.5f;
        if (HasOption(kResizableVert) && HasOption(kCenterItemVert) && hasHeight)
            item.pos.y += (m_rowHeights[row] - item.size.y) * 0.5f;
        item.visible = Overlaps(item.pos, item.size, m_size);
        if (!item.visible && item.cell) ReleaseCell(item.cell);
        // Each item advances along its line, and the last cell of a full line also advances across
        // to the next one.
        if (columnMajor) {
            if (hasHeight) y += m_rowHeights[row] + m_spacing.y;
            if (r == static_cast<int32_t>(m_rowCount) - 1 && hasWidth) x += m_columnWidths[column] + m_spacing.x;
        } else {
            if (hasWidth) x += m_columnWidths[column] + m_spacing.x;
            if (c == static_cast<int32_t>(m_columnCount) - 1 && hasHeight) y += m_rowHeights[row] + m_spacing.y;
        }
        ++k;
        ++steps;
        if (!HasOption(kCyclic)) {
            if (k >= n) return;
            continue;
        }
        if (k == n) k = 0;
        // After the wrap, the walk stops at the next item that is already in view, since placing
        // it again would move it off its spot. The limit on steps ends the walk when no such item
        // turns up.
        if (steps > k && (m_items[k]->visible || steps > 2 * n)) return;
    }
}

void UIScrollList::MeasureItem(Item& item) {
    // needsMeasuring stays set, so the item can be measured once a sample has been linked.
    if (!m_measuring) return;
    // Without a fill callback nothing can alter the size of the widget, so the cell size is used.
    if (!m_callbacks[kItemFill]) {
        item.size = m_cellSize;
    } else {
        // One widget measures all items, so it is reset first; otherwise the size left by the
        // previous item could carry over.
        m_measuring->SetSize(m_cellSize);
        FireItemCallback(kItemFill, &item, m_measuring.get());
        const math::Vec2 measured = m_measuring->GetSize();
        auto take = [&](bool resizable, float& size, float value, float cell) {
            if (!resizable) {
                size = cell;
                return;
            }
            // Compared before the new size is stored. A change from 40 to 55 asks for a new
            // layout, while a repeated measurement with the same result does not.
            if (std::fabs(value - size) > kGridEpsilon) m_relayoutNeeded = true;
            size = value;
        };
        take(HasOption(kResizableHorz), item.size.x, measured.x, m_cellSize.x);
        take(HasOption(kResizableVert), item.size.y, measured.y, m_cellSize.y);
    }
    item.needsMeasuring = false;
}

}  // namespace ui
