// The list widget's layout: the header row, measured or fixed column widths and row heights,
// the line count, and how many rows and columns fit.

#include <algorithm>
#include <cmath>

#include "engine/text/fonts/font.h"
#include "engine/text/fonts/font_manager.h"
#include "engine/ui/list/ui_list_widget.h"
#include "engine/ui/scroll/ui_scroll_list.h"

namespace ui {

namespace {

float LineHeightOf(const UIText& text) { return text.GetFont() ? text.GetFont()->GetHeightNormalised() : 0.0f; }

}  // namespace

void UIListWidget::UpdateLayout(bool force) {
    if (!force && !m_layoutDirty) return;
    m_layoutDirty = false;

    // 1. The header row sits in front exactly when a table shows column headers.
    if (IsTable() && HasOption(kColumnHeaders)) {
        if (!HasHeaderRow()) m_rows.insert(m_rows.begin(), MakeHeaderRow());
    } else if (HasHeaderRow()) {
        if (m_hoveredRow == m_rows.front().get()) m_hoveredRow = nullptr;
        m_rows.erase(m_rows.begin());
    }

    // 2. Automatic sizes are measured from nothing.
    if (!HasOption(kFixedRowHeight)) m_rowHeight = 0.0f;
    if (!HasOption(kFixedColumnWidth))
        for (ColumnSpec& spec : m_specs) spec.width = 0.0f;

    // 3. Measuring.
    const bool variable = HasOption(kVariableHeight);
    for (auto& row : m_rows) {
        if (variable) row->height = 0.0f;
        float& target = variable ? row->height : m_rowHeight;
        MeasureCell(*row, m_specs[0], target);
        if (IsTable())
            for (size_t k = 0; k < row->cells.size() && k + 1 < m_specs.size(); ++k)
                MeasureCell(*row->cells[k], m_specs[k + 1], target);
    }

    // 4. Automatic widths fill the widget.
    if (!HasOption(kFixedColumnWidth)) {
        if (IsGrid()) {
            if (m_columnCount != 0)
                m_specs[0].width =
                    (m_size.x - m_columnSpacing * static_cast<float>(m_columnCount - 1)) / static_cast<float>(m_columnCount);
        } else {
            float total = 0.0f;
            for (const ColumnSpec& spec : m_specs) total += spec.width;
            if (total > 0.0f && (HasOption(kAllowReduceWidth) || total < m_size.x)) {
                const float factor =
                    (m_size.x - static_cast<float>(m_specs.size() - 1) * m_columnSpacing) / total;
                for (ColumnSpec& spec : m_specs) spec.width *= factor;
            }
        }
    }

    // 5. Cells take their column's width.
    for (auto& row : m_rows) {
        row->width = m_specs[0].width;
        if (IsTable())
            for (size_t k = 0; k < row->cells.size() && k + 1 < m_specs.size(); ++k)
                row->cells[k]->width = m_specs[k + 1].width;
    }

    // 6. Line count.
    const int32_t rows = static_cast<int32_t>(m_rows.size());
    if (IsGrid()) {
        if (HasOption(kFixedColumnWidth)) RecountGridColumns();
        m_lineCount = m_columnCount > 0 ? (rows + m_columnCount - 1) / m_columnCount : 0;
    } else {
        m_lineCount = HasOption(kColumnHeaders) ? std::max(0, rows - 1) : rows;
    }

    // 7. Clamps.
    m_firstRow = std::clamp(m_firstRow, 0, std::max(0, m_lineCount - 1));
    m_firstColumn = std::clamp(m_firstColumn, 0, std::max(0, m_columnCount - 1));
}

// Items per line of a fixed-width grid: at least one, even when an item is wider than the
// widget. A step that is not positive would never use up the room: the count so far stands.
void UIListWidget::RecountGridColumns() {
    const float step = m_columnSpacing + m_specs[0].width;
    float room = m_size.x - m_specs[0].width;
    int32_t count = 0;
    for (;;) {
        if (room <= 0.0f && count != 0) break;
        ++count;
        if (step <= 0.0f) break;
        room -= step;
    }
    m_columnCount = count;
}

void UIListWidget::MeasureCell(Cell& cell, ColumnSpec& spec, float& targetHeight) {
    const bool heightFixed = targetHeight > 0.0f && HasOption(kFixedRowHeight);
    const bool widthFixed = spec.width > 0.0f && HasOption(kFixedColumnWidth);
    if (heightFixed && widthFixed) return;
    math::Vec2 imageSize{0.0f, 0.0f};
    if (cell.image.GetImage()) cell.image.GetSize(imageSize, 1.0f);
    float w = imageSize.x;
    float h = imageSize.y;
    if (ShowsCellText(cell)) {
        UIText& text = cell.textBlock;
        const float lineHeight = LineHeightOf(text);
        text.SetFontScale(m_text.GetFontScale());
        text.SetRect({0.0f, 0.0f}, {widthFixed ? spec.width : m_size.x, heightFixed ? targetHeight : m_size.y});
        text.Refresh();
        const float tw = text.GetMeasuredSize().x + 2.0f * text.GetBorder().x;
        const float th = text.GetMeasuredSize().y + 2.0f * text.GetBorder().y;
        if (m_textAlignment == kTextRight || m_textAlignment == kTextLeft) {
            w = imageSize.x + std::max(tw, imageSize.x);
            h = std::max({imageSize.y, th, lineHeight});
        } else {
            w = std::max(tw, imageSize.x);
            h = imageSize.y + std::max(th, lineHeight);
        }
    }
    // The column record is shared by every row: its width grows to the widest cell.
    if (!widthFixed) spec.width = std::max(spec.width, w);
    if (!heightFixed) targetHeight = std::max(targetHeight, h);
}

int32_t UIListWidget::VisibleRowCount(int32_t firstRow) {
    UpdateLayout(false);
    if (HasOption(kVariableHeight) && !m_rows.empty()) {
        float remaining = m_size.y;
        float largestStep = 0.0f;
        int32_t count = 0;
        for (int32_t i = 0;; ++i) {
            const int32_t index = ShownRowIndex(firstRow, i);
            if (index < 0) break;
            const float step = m_rows[static_cast<size_t>(index)]->height + m_rowSpacing;
            largestStep = std::max(largestStep, step);
            remaining -= step;
            if (remaining < 0.0f) break;
            ++count;
        }
        // Room left under the last row counts as rows of the largest height seen; empty
        // rows without spacing give no step and add nothing.
        while (largestStep > 0.0f && remaining > largestStep) {
            remaining -= largestStep;
            ++count;
        }
        return count;
    }
    float step = m_rowHeight;
    if (step <= 0.0f) {
        fonts::Font* font = m_dataFont.empty() ? nullptr : fonts::FontManager::Instance().GetFont(m_dataFont);
        if (!font) return 0;
        step = font->GetHeightNormalised();
    }
    return ScrollListIntPart(m_size.y, step + m_rowSpacing);
}

int32_t UIListWidget::VisibleColumnCount(int32_t firstColumn) {
    UpdateLayout(false);
    float sum = 0.0f;
    int32_t count = 0;
    for (size_t i = static_cast<size_t>(std::max(0, firstColumn)); i < m_specs.size(); ++i) {
        sum += m_columnSpacing + m_specs[i].width;
        if (sum > m_size.x) break;
        ++count;
    }
    return count;
}

}  // namespace ui
