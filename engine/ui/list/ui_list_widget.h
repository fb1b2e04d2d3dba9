#pragma once
// ui::UIListWidget: rows of cells (a text with an optional image each) that the widget lays
// out and draws itself, without a child widget per row or cell. A table shows every row as
// one line of cells under an optional header row of column titles; a grid treats every row
// as one item and flows the items left to right, wrapping when the next no longer fits.
//
// Rows keep their own selection (single or multiple) and show one background image per row
// state. Two sliders of the panel, named in the panel file, act as scroll bars: the list sets
// the bar at the first synchronisation and follows it afterwards. Scrolling is by whole rows
// (lines in a grid).
//
// With ColumnHeaders the header is row 0 and always shown; the first row then counts the data
// rows scrolled past, so the rows shown are the header followed by rows first + 1 on.
//
// Units: normalised screen units for positions and sizes, seconds for times. Main thread.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widget/widget.h"

namespace ui {

class UISliderBase;

class UIListWidget : public UIWidget {
public:
    enum ListType : int32_t { kTable = 0, kGrid = 1 };
    // Where a cell's text sits against its image.
    enum TextAlignment : int32_t { kTextRight = 0, kTextLeft = 1, kTextBottom = 2, kTextTop = 3 };
    // Row states, the index of the background sprite.
    enum RowState : int32_t { kStateOff = 0, kStateOver = 1, kStateSelected = 2, kStateDisabled = 3 };
    static constexpr int32_t kBackgroundCount = 4;

    enum Option : uint32_t {
        kCanScrollVert = 0x1,
        kCanScrollHorz = 0x2,     // table only
        kColumnHeaders = 0x4,     // table only
        kCanSort = 0x8,           // kept, read by nothing else
        kFixedColumnWidth = 0x10, // "AutoColumnWidth" false
        kFixedRowHeight = 0x20,   // "AutoRowHeight" false
        kDisableText = 0x100,     // grid only: cells measured and drawn without text
        kEnableMultiSelect = 0x200,
        kVariableHeight = 0x400,  // table only: every row has its own height
        kAllowReduceWidth = 0x800,// table only: automatic widths may shrink to fit
        kHideControls = 0x1000    // a bar shows only while its axis has more to scroll to
    };
    static constexpr uint32_t kFactoryOptions = kCanScrollVert | kCanSort;

    struct ColumnSpec {
        float width = 0.0f;
        int32_t hJust = 0;  // UIText::HJust
        int32_t vJust = 0;  // UIText::VJust
    };

    struct Row;

    struct Cell {
        Cell() = default;
        virtual ~Cell() = default;
        Cell(const Cell&) = delete;
        Cell& operator=(const Cell&) = delete;

        std::u16string text;
        std::string imageName;
        int32_t value = 0;   // the owner's, copied with the cell
        int32_t hJust = -1;  // -1 takes the column's
        int32_t vJust = -1;
        uint32_t colour = 0xFFFFFFFFu;
        bool enabled = true;
        Row* ownerRow = nullptr;  // set for the further cells of a table row
        UISprite image;
        UIText textBlock;
        float width = 0.0f;  // the column width, copied in by the layout
        int32_t state = kStateOff;
    };

    // A row is its own first cell (column 0) followed by the further cells of a table.
    struct Row : Cell {
        bool header = false;
        int32_t selection = -1;  // -1 not selected, 0 selected
        std::vector<std::unique_ptr<Cell>> cells;
        float height = 0.0f;  // the row's own height under VariableHeight
    };

    // Owner hooks: plain functions with the user value passed back last.
    using CellClickedCallback = void (*)(Cell* cell, bool selected, UIListWidget* list, uint32_t user);
    using RowCallback = void (*)(Row* row, const math::Vec2& first, const math::Vec2& second, UIListWidget* list,
                                 uint32_t user);
    using CellCallback = void (*)(Cell* cell, const math::Vec2& position, const math::Vec2& size,
                                  UIListWidget* list, uint32_t user);
    using PointerPressedCallback = void (*)(Row* row, const math::Vec2& point, int32_t zero, UIListWidget* list,
                                            uint32_t user);
    using CompareFunction = int32_t (*)(const Cell& a, const Cell& b, uint32_t user);
    template <typename Function>
    struct Hook {
        Function function = nullptr;
        uint32_t user = 0;
    };
    using CellClickedHandler = std::function<void(Cell* cell, bool selected, UIListWidget* list)>;
    using RowHandler = std::function<void(Row* row, const math::Vec2& first, const math::Vec2& second,
                                          UIListWidget* list)>;

    UIListWidget(UIWidget* parent, const std::string& name, int32_t listType = kTable,
                 uint32_t options = kFactoryOptions);
    ~UIListWidget() override;

    // ---- Columns and rows ----
    // Table: a new column (title set when the header row shows); both layouts: one more column.
    bool AddColumn(const std::string& title);
    // Ignored outside a table with ColumnHeaders and a header row, or past the last column.
    void SetColumnTitle(int32_t column, const std::string& text);
    std::string GetColumnTitle(int32_t column) const;
    // Appends a data row with one cell per column (texts as given, missing ones empty) and
    // answers it; the layout is dirty afterwards.
    Row* AddRow(const std::vector<std::string>& texts, const std::string& imageName = "");
    void ClearRows();
    void ClearSelection();

    // ---- Layout ----
    // Runs when forced or when the layout is dirty.
    void UpdateLayout(bool force);
    // Rows (lines in a grid) that fit from firstRow on.
    int32_t VisibleRowCount(int32_t firstRow);
    // Column specs that fit from firstColumn on.
    int32_t VisibleColumnCount(int32_t firstColumn);
    // The row or cell under the point, or null (a header row is never hit).
    Row* HitTestRow(const math::Vec2& point);
    Cell* HitTestCell(const math::Vec2& point);

    // ---- Hooks ----
    void SetCellClickedCallback(CellClickedCallback f, uint32_t user) { m_cellClicked = {f, user}; }
    void SetBeforeRowCallback(RowCallback f, uint32_t user) { m_beforeRow = {f, user}; }
    void SetAfterRowCallback(RowCallback f, uint32_t user) { m_afterRow = {f, user}; }
    void SetBeforeCellCallback(CellCallback f, uint32_t user) { m_beforeCell = {f, user}; }
    void SetAfterCellCallback(CellCallback f, uint32_t user) { m_afterCell = {f, user}; }
    void SetPointerPressedCallback(PointerPressedCallback f, uint32_t user) { m_pointerPressed = {f, user}; }
    void SetCompareFunction(CompareFunction f, uint32_t user) { m_compare = {f, user}; }
    void SetCellClickedHandler(CellClickedHandler handler) { m_clickedHandler = std::move(handler); }
    void SetBeforeRowHandler(RowHandler handler) { m_beforeRowHandler = std::move(handler); }
    void SetAfterRowHandler(RowHandler handler) { m_afterRowHandler = std::move(handler); }

    // ---- Fields ----
    int32_t GetListType() const { return m_listType; }
    uint32_t GetOptions() const { return m_options; }
    bool HasOption(uint32_t bit) const { return (m_options & bit) != 0; }
    int32_t GetTextAlignment() const { return m_textAlignment; }
    const std::vector<ColumnSpec>& GetColumnSpecs() const { return m_specs; }
    ColumnSpec& GetColumnSpec(int32_t index) { return m_specs[static_cast<size_t>(index)]; }
    const std::vector<std::unique_ptr<Row>>& GetRows() const { return m_rows; }
    int32_t GetColumnCount() const { return m_columnCount; }
    int32_t GetLineCount() const { return m_lineCount; }
    int32_t GetFirstRow() const { return m_firstRow; }
    void SetFirstRow(int32_t row) { m_firstRow = row; }
    int32_t GetFirstColumn() const { return m_firstColumn; }
    void SetFirstColumn(int32_t column) { m_firstColumn = column; }
    float GetRowHeight() const { return m_rowHeight; }
    void SetRowHeight(float height) { m_rowHeight = height; }
    float GetRowSpacing() const { return m_rowSpacing; }
    void SetRowSpacing(float spacing) { m_rowSpacing = spacing; }
    float GetColumnSpacing() const { return m_columnSpacing; }
    void SetColumnSpacing(float spacing) { m_columnSpacing = spacing; }
    const std::string& GetDataFont() const { return m_dataFont; }
    const std::string& GetColumnFont() const { return m_columnFont; }
    Row* GetHoveredRow() const { return m_hoveredRow; }
    UISliderBase* GetHorzBar() const { return m_horzBar; }
    UISliderBase* GetVertBar() const { return m_vertBar; }
    bool IsLayoutDirty() const { return m_layoutDirty; }
    void MarkLayoutDirty() { m_layoutDirty = true; }

    // ---- UIWidget ----
    bool Create(const std::string& name, const math::Vec2& position, const math::Vec2& size) override;
    bool Load(const script::LuaRef& table) override;
    bool Tick(float dt) override;
    bool Render(bool force) override;
    bool OnMouseMove(const math::Vec2& previous, const math::Vec2& point) override;
    bool OnMouseDown(const math::Vec2& point, int32_t button) override;
    bool OnDoubleClick(const math::Vec2& point, int32_t button) override;
    bool OnMouseUp(const math::Vec2& point, int32_t button) override;
    void RefreshText() override;
    UIWidget* Clone() override;
    void ReloadLocalizedImages() override;
    void RefreshFont() override;
    bool SaveCustom(script::WriteLua& writer) override;

private:
    // The list's own panel-file keys, read by Load, SaveCustom and Clone.
    static const std::vector<KindField<UIListWidget>>& KindFields();
    bool IsGrid() const { return m_listType == kGrid; }
    bool IsTable() const { return m_listType == kTable; }
    bool ShowsCellText(const Cell& cell) const;
    bool HasHeaderRow() const { return !m_rows.empty() && m_rows.front()->header; }
    // The index of the i-th row shown from firstRow on (header mapping applied), or -1.
    int32_t ShownRowIndex(int32_t firstRow, int32_t i) const;
    // Font, scale and justification of a cell made or copied for the column.
    void SetupCell(Cell& cell, int32_t column, bool headerRow);
    // Clone's copy of the rows and cells.
    void CopyRowsTo(UIListWidget& clone) const;
    std::unique_ptr<Row> MakeHeaderRow();
    void MeasureCell(Cell& cell, ColumnSpec& spec, float& targetHeight);
    void RecountGridColumns();
    float ScrollRange(int32_t total, int32_t visible) const;
    void LinkBars();
    void SyncVertBar();
    void SyncHorzBar();
    void UpdateRowStates();
    // The rows [begin, end) that can be drawn this frame (the header among them when it
    // directly precedes them; UpdateRowStates looks after it apart otherwise).
    void ShownRowRange(size_t& begin, size_t& end);
    void DrawCell(Cell& cell, const math::Vec2& pen, int32_t specIndex, const math::Vec2& cellSize);
    void DrawSpriteAt(UISprite& sprite, const math::Vec2& position, const math::Vec2& size);
    static void OnWidgetDestroyed(UIWidget* widget, void* self, uint32_t user);

    int32_t m_listType;
    std::string m_columnFont;
    std::string m_dataFont;
    uint32_t m_columnColour = 0xFFFFFFFFu;
    uint32_t m_dataColour = 0xFFFFFFFFu;
    std::array<UISprite, kBackgroundCount> m_backgrounds;
    int32_t m_textAlignment = kTextBottom;
    std::vector<ColumnSpec> m_specs{ColumnSpec{}};
    float m_columnSpacing;
    float m_rowSpacing;
    float m_rowHeight = 0.0f;
    uint32_t m_options;
    int32_t m_columnCount = 1;
    int32_t m_lineCount = 0;
    int32_t m_firstRow = 0;
    int32_t m_firstColumn = 0;
    std::vector<std::unique_ptr<Row>> m_rows;
    Row* m_hoveredRow = nullptr;
    UISliderBase* m_horzBar = nullptr;
    UISliderBase* m_vertBar = nullptr;
    Hook<CompareFunction> m_compare;
    Hook<CellClickedCallback> m_cellClicked;
    Hook<RowCallback> m_beforeRow;
    Hook<CellCallback> m_beforeCell;
    Hook<RowCallback> m_afterRow;
    Hook<CellCallback> m_afterCell;
    Hook<PointerPressedCallback> m_pointerPressed;
    CellClickedHandler m_clickedHandler;
    RowHandler m_beforeRowHandler;
    RowHandler m_afterRowHandler;
    bool m_layoutDirty = true;
    float m_lastVertValue = -1.0f;
    float m_lastHorzValue = -1.0f;
    bool m_linkPending = false;
    std::string m_horzBarName;
    std::string m_vertBarName;
};

}  // namespace ui
