// The list widget's drawing: rows line by line (items flowing along a line in a grid), each
// cell an image and a text placed by the column's justification and the alignment type,
// over the background of the cell's state.

#include <algorithm>

#include "engine/core/time/profiler.h"
#include "engine/text/fonts/font.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/list/ui_list_widget.h"

namespace ui {

namespace {

// Draws the list in one pass. Render brings the layout up to date, then moves a pen from the
// widget's top left corner and hands each cell that fits to DrawCell, which places image, text and
// state background around that pen. Row hooks run around each row and cell hooks inside DrawCell,
// and their presence decides how far text may be batched. Cell widths and row heights come from
// the layout, so it has to run before the first of them is read. The same pass finds out whether
// more rows or columns remain, which sets the scroll bars' visibility.
constexpr float kListEpsilon = 0.00001f;

// True when a piece of the given size starting at pen ends by end, with a small tolerance for
// rounding. With end 1.0 and size 0.25 a pen of 0.75 fits and 0.76 does not. A pen below zero
// fails as well.
bool FitsBefore(float pen, float end, float size) { return pen > -kListEpsilon && pen < end - size + kListEpsilon; }

}  // namespace

bool UIListWidget::Render(bool force) {
    util::ProfileScope profile("UIListWidget_Render");
    bool moreColumns = m_firstColumn > 0;
    bool moreRows = m_firstRow > 0;
    const bool drawn = UIWidget::Render(force);
    if (drawn) {
        const float x = m_pos.x;
        const float right = m_pos.x + m_size.x;
        const float bottom = m_pos.y + m_size.y;
        math::Vec2 pen = m_pos;
        int32_t drawnRows = 0;
        // Must come before the row height is read and the first row is clamped, since the layout
        // may change both the height and the rows.
        UpdateLayout(false);
        float cellHeight = m_rowHeight;
        m_firstRow = std::min(m_firstRow, static_cast<int32_t>(m_rows.size()));
        // A row's cell texts go to the renderer as one batch of glyphs, drawn over the row's
        // backgrounds and images; not when cell hooks draw between the cells. Without row
        // hooks either, the rows shown share one batch (rows do not overlap).
        const bool rowBatch = !m_beforeCell.function && !m_afterCell.function;
        const bool listBatch = rowBatch && !m_beforeRow.function && !m_afterRow.function && !m_beforeRowHandler &&
                               !m_afterRowHandler;
        if (listBatch) fonts::Font::BeginGlyphRun();
        for (int32_t i = 0;; ++i) {
            const int32_t index = ShownRowIndex(m_firstRow, i);
            // ShownRowIndex answers -1 past the last row, which is what ends this otherwise
            // unbounded loop. Both breaks leave before a row's own glyph run is begun, so no run
            // stays open.
            if (index < 0) break;
            Row& row = *m_rows[static_cast<size_t>(index)];
            float cellWidth = row.width;
            if (IsTable() && HasOption(kVariableHeight)) cellHeight = row.height;
            // The first row is drawn even when it is taller than the widget, so a very small list
            // still shows something. Later rows must fit whole.
            if (drawnRows > 0 && !FitsBefore(pen.y, bottom, cellHeight)) {
                moreRows = true;
                break;
            }
            m_firstColumn = std::min(m_firstColumn, static_cast<int32_t>(row.cells.size()));
            const math::Vec2 cellSize{cellWidth, cellHeight};
            const math::Vec2 second = IsGrid() ? cellSize : math::Vec2{right, pen.y + cellHeight};
            if (m_beforeRow.function) m_beforeRow.function(&row, pen, second, this, m_beforeRow.user);
            if (m_beforeRowHandler) m_beforeRowHandler(&row, pen, second, this);
            // Begun after the before-row hooks and ended before the after-row hooks, so whatever
            // those hooks draw stays outside the row's batch.
            if (rowBatch && !listBatch) fonts::Font::BeginGlyphRun();
            DrawCell(row, pen, m_firstColumn, cellSize);
            ++drawnRows;
            if (IsGrid()) {
                if (rowBatch && !listBatch) fonts::Font::EndGlyphRun();
                if (m_afterRow.function) m_afterRow.function(&row, pen, pen + cellSize, this, m_afterRow.user);
                if (m_afterRowHandler) m_afterRowHandler(&row, pen, pen + cellSize, this);
                pen.x += m_columnSpacing + cellWidth;
                // The current item's width stands in for the next one's. With x 0, right 1.0,
                // width 0.3 and spacing 0.05 the items start at 0, 0.35 and 0.70; 1.05 fails, so
                // the pen drops to the next line.
                if (FitsBefore(pen.x, right, cellWidth)) continue;
                moreColumns = true;
            } else {
                for (size_t k = 0; k < row.cells.size(); ++k) {
                    // The pen moves by the width of the cell just drawn, so this has to happen
                    // before cellWidth takes the next cell's width.
                    pen.x += m_columnSpacing + cellWidth;
                    Cell& cell = *row.cells[k];
                    cellWidth = cell.width;
                    if (!FitsBefore(pen.x, right, cellWidth)) {
                        moreColumns = true;
                        break;
                    }
                    DrawCell(cell, pen, static_cast<int32_t>(k) + 1, {cellWidth, cellHeight});
                }
                if (rowBatch && !listBatch) fonts::Font::EndGlyphRun();
                const math::Vec2 first{x, pen.y};
                const math::Vec2 end{right, pen.y + cellHeight};
                if (m_afterRow.function) m_afterRow.function(&row, first, end, this, m_afterRow.user);
                if (m_afterRowHandler) m_afterRowHandler(&row, first, end, this);
            }
            pen.x = x;
            pen.y += m_rowSpacing + cellHeight;
        }
        if (listBatch) fonts::Font::EndGlyphRun();
    }
    if (HasOption(kHideControls)) {
        // Either bar may be null, when it was not linked or its slider has been destroyed.
        if (m_horzBar) m_horzBar->SetVisible(moreColumns);
        if (m_vertBar) m_vertBar->SetVisible(moreRows);
    }
    return drawn;
}

// Takes list coordinates and converts them here, position through ToRenderSpace and size by the
// render scale, so callers must not scale beforehand. The sprite keeps its own colour.
void UIListWidget::DrawSpriteAt(UISprite& sprite, const math::Vec2& position, const math::Vec2& size) {
    sprite.SetRect(ToRenderSpace(position), size * m_renderScale, 0.0f, sprite.GetColor());
    sprite.Draw();
}

// Works from back to front: before hook, background, image, text, after hook. A specIndex outside
// the column specs falls back to a default ColumnSpec instead of failing.
void UIListWidget::DrawCell(Cell& cell, const math::Vec2& pen, int32_t specIndex, const math::Vec2& cellSize) {
    if (m_beforeCell.function) m_beforeCell.function(&cell, pen, cellSize, this, m_beforeCell.user);
    const float cw = cellSize.x;
    const float ch = cellSize.y;
    const bool showsText = ShowsCellText(cell);
    UIText& text = cell.textBlock;
    // Stays zero when no text is shown, so an image on its own is placed without room kept for a
    // line of text.
    const float lineHeight = showsText && text.GetFont() ? text.GetFont()->GetHeightNormalised() : 0.0f;
    const ColumnSpec spec = specIndex >= 0 && specIndex < static_cast<int32_t>(m_specs.size())
                                ? m_specs[static_cast<size_t>(specIndex)]
                                : ColumnSpec{};

    // A cell without text to lay out (an icon of a grid) shows its state background under
    // the whole cell, beneath its image.
    const bool textLaidOut = showsText && text.GetFont();
    // The state is clamped to 0..3, so an out-of-range value set by an owner still picks an
    // existing sprite.
    UISprite& background = m_backgrounds[static_cast<size_t>(std::clamp(cell.state, 0, kBackgroundCount - 1))];
    if (!textLaidOut && background.GetImage()) DrawSpriteAt(background, pen, cellSize);

    const bool hasImage = cell.image.GetImage() != nullptr;
    math::Vec2 imagePos = pen;
    math::Vec2 imageSize{0.0f, 0.0f};
    if (hasImage) {
        cell.image.GetSize(imageSize, 1.0f);
        const float iw = imageSize.x;
        const float ih = imageSize.y;
        const float topPad = m_textAlignment == kTextTop ? lineHeight : 0.0f;
        const float bottomPad = m_textAlignment == kTextBottom ? lineHeight : 0.0f;
        if (spec.hJust == UIText::kHJustLeft) {
            imagePos.x = pen.x;
        } else if (spec.hJust == UIText::kHJustRight) {
            imagePos.x = pen.x + cw - iw;
        } else {
            // With a cell 0.4 wide and an image of 0.1 the image starts 0.15 in. Text measuring
            // 0.1 with a border of 0.01 shifts it by 0.06, to 0.21 for text on the left or 0.09
            // for text on the right.
            imagePos.x = pen.x + (cw - iw) * 0.5f;
            // The image and the text beside it are centred together.
            const float halfText = showsText ? text.GetMeasuredSize().x * 0.5f + text.GetBorder().x : 0.0f;
            if (m_textAlignment == kTextLeft) imagePos.x += halfText;
            if (m_textAlignment == kTextRight) imagePos.x -= halfText;
        }
        if (spec.vJust == UIText::kVJustTop)
            imagePos.y = pen.y + topPad;
        else if (spec.vJust == UIText::kVJustBottom)
            imagePos.y = pen.y + ch - ih - bottomPad;
        else
            imagePos.y = pen.y + topPad + (ch - ih - bottomPad) * 0.5f;
        DrawSpriteAt(cell.image, imagePos, imageSize);
    }

    if (textLaidOut) {
        text.SetColor(cell.colour);
        if (hasImage) {
            const float ix = imagePos.x;
            const float iy = imagePos.y;
            const float iw = imageSize.x;
            // The text is justified towards the image here, overriding what SetupCell took from
            // the cell or column.
            switch (m_textAlignment) {
                case kTextRight:
                    text.SetVJust(UIText::kVJustCentre);
                    text.SetHJust(UIText::kHJustLeft);
                    // The lower bound of 0.01 keeps the width positive when the image reaches or
                    // passes the cell's right edge.
                    text.SetRect({ix + iw, pen.y}, {std::max(pen.x + cw - (ix + iw), 0.01f), std::max(lineHeight, ch)});
                    break;
                case kTextLeft:
                    text.SetVJust(UIText::kVJustCentre);
                    text.SetHJust(UIText::kHJustRight);
                    text.SetRect(pen, {std::max(ix - pen.x, 0.01f), std::max(lineHeight, ch)});
                    break;
                case kTextTop:
                    text.SetHJust(UIText::kHJustCentre);
                    text.SetVJust(UIText::kVJustBottom);
                    text.SetRect(pen, {cw, std::max(lineHeight, iy - pen.y)});
                    break;
                default:
                    text.SetVJust(UIText::kVJustTop);
                    text.SetRect({pen.x, pen.y + imageSize.y}, {cw, lineHeight});
                    break;
            }
        } else {
            // Without an image the text gets the whole cell, and the justification set up for the
            // cell decides where it sits.
            text.SetRect(pen, cellSize);
        }
    }
    // The state background lies under the aligned text.
    if (textLaidOut && background.GetImage())
        DrawSpriteAt(background, text.GetMeasuredPosition(), {text.GetMeasuredSize().x + 2.0f * text.GetBorder().x, ch});
    // Comes after the background so that the text ends up on top, and after SetRect, which places
    // it.
    if (textLaidOut) text.Render({0.0f, 0.0f}, 1.0f);
    if (m_afterCell.function) m_afterCell.function(&cell, pen, cellSize, this, m_afterCell.user);
}

}  // namespace ui
