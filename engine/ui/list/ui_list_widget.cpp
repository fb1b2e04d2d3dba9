// The list widget as a widget: construction, columns and rows, the panel-file keys, saving
// and cloning. Layout is in ui_list_layout.cpp, drawing in ui_list_render.cpp, the tick and
// the pointer in ui_list_input.cpp.

#include "engine/ui/list/ui_list_widget.h"

#include <strings.h>

#include <algorithm>

#include "engine/core/math/colour.h"
#include "engine/core/math/screen_metrics.h"
#include "engine/core/script/scripthelper.h"
#include "engine/core/script/write_lua.h"
#include "engine/core/strings/unicode.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/widget/kind_fields.h"

namespace ui {

using namespace script::ScriptHelper;

namespace {

// Keeps the list's data and moves it between memory, panel files and clones. Rows own their cells,
// and a row is itself the cell of column 0, so code that touches cells handles the row first and
// then its further cells. AddColumn, AddRow and ClearRows change this structure and mark the
// layout dirty; UpdateLayout then works out the sizes. Load, SaveCustom and Clone share one table
// of key descriptions and treat background images, scroll bar names and column specs by hand.
// Column titles need a header row, so Load sets them after the layout has run.
constexpr const char* kListTypeNames[] = {"table", "grid"};
// The position in the array is the TextAlignment value, so the order must match that enum.
constexpr const char* kAlignmentNames[] = {"right", "left", "bottom", "top"};
// Indexed by RowState, as m_backgrounds is, so the keys must stay in the order off, over,
// selected, disabled.
constexpr const char* kBackgroundKeys[UIListWidget::kBackgroundCount] = {"ItemBgOff", "ItemBgOver",
                                                                         "ItemBgSelected", "ItemBgDisabled"};
const math::Vec2 kWholeUV1{0.0f, 0.0f};
const math::Vec2 kWholeUV2{1.0f, 1.0f};

// The default comparison: negative, zero or positive by UTF-16 code unit, so capitals sort before
// small letters and no language rules apply. The user value is ignored.
int32_t CompareTexts(const UIListWidget::Cell& a, const UIListWidget::Cell& b, uint32_t) {
    return a.text.compare(b.text);
}

// Builds the per-column keys of a panel file: "ColumnWidth" and 2 give "ColumnWidth2".
std::string Numbered(const char* word, int32_t number) { return word + std::to_string(number); }

}  // namespace

// Both fonts start as the widget's own text font and the spacings follow the screen metrics at
// this moment. The list registers for destroyed widgets here, which the destructor must undo.
UIListWidget::UIListWidget(UIWidget* parent, const std::string& name, int32_t listType, uint32_t options)
    : UIWidget(parent, name),
      m_listType(listType),
      m_columnFont(m_text.GetFontName()),
      m_dataFont(m_text.GetFontName()),
      m_columnSpacing(5.0f * math::GetScreenMetrics().invWidth),
      m_rowSpacing(5.0f * math::GetScreenMetrics().invHeight),
      m_options(options) {
    m_kind = kKindList;
    m_compare = {&CompareTexts, 0};
    m_host->GetNotifyList(WidgetHost::kNotifyDestroyed).Subscribe(this, &UIListWidget::OnWidgetDestroyed);
}

UIListWidget::~UIListWidget() {
    // Unsubscribing comes first, because the notification carries a raw pointer to this list that
    // must not outlive it.
    m_host->GetNotifyList(WidgetHost::kNotifyDestroyed).Unsubscribe(this);
    m_rows.clear();
}

// The bars are not owned, so their pointers are cleared when the slider goes; Render and
// SaveCustom test for null. The two tests are independent because one slider could serve as both
// bars.
void UIListWidget::OnWidgetDestroyed(UIWidget* widget, void* self, uint32_t) {
    auto* list = static_cast<UIListWidget*>(self);
    if (widget == list->m_horzBar) list->m_horzBar = nullptr;
    if (widget == list->m_vertBar) list->m_vertBar = nullptr;
}

bool UIListWidget::ShowsCellText(const Cell& cell) const {
    return !cell.text.empty() && !(IsGrid() && HasOption(kDisableText));
}

// With a header and firstRow 3 the positions 0, 1, 2 give rows 0, 4, 5; without a header they give
// 3, 4, 5. The answer -1 means there is no such row and ends the caller's walk.
int32_t UIListWidget::ShownRowIndex(int32_t firstRow, int32_t i) const {
    int32_t index = firstRow + i;
    if (HasHeaderRow()) index = i == 0 ? 0 : firstRow + i;
    return index >= 0 && index < static_cast<int32_t>(m_rows.size()) ? index : -1;
}

// A cell's own justification wins; -1 takes the column's. A column without a spec gets the
// defaults. Text and owner are left for the caller to set.
void UIListWidget::SetupCell(Cell& cell, int32_t column, bool headerRow) {
    UIText& text = cell.textBlock;
    text.SetFont(headerRow ? m_columnFont : m_dataFont);
    text.SetFontScale(m_text.GetFontScale());
    const ColumnSpec spec = column >= 0 && column < static_cast<int32_t>(m_specs.size())
                                ? m_specs[static_cast<size_t>(column)]
                                : ColumnSpec{};
    text.SetHJust(cell.hJust >= 0 ? cell.hJust : spec.hJust);
    text.Align();
    text.SetVJust(cell.vJust >= 0 ? cell.vJust : spec.vJust);
    text.Align();
}

// Builds the header without inserting it. The row serves as column 0, so three columns make one
// row and two further cells. The cells carry no titles or text owner yet; SetColumnTitle supplies
// both.
std::unique_ptr<UIListWidget::Row> UIListWidget::MakeHeaderRow() {
    auto header = std::make_unique<Row>();
    header->header = true;
    header->colour = m_columnColour;
    SetupCell(*header, 0, true);
    for (int32_t c = 1; c < m_columnCount; ++c) {
        auto cell = std::make_unique<Cell>();
        cell->ownerRow = header.get();
        cell->colour = m_columnColour;
        SetupCell(*cell, c, true);
        header->cells.push_back(std::move(cell));
    }
    return header;
}

// ---- Columns and rows ----

bool UIListWidget::AddColumn(const std::string& title) {
    // A grid has one cell per row, so there a new column just raises the count. A table also gains
    // a spec and one more cell in every existing row, the header included, which keeps each row at
    // one cell per spec.
    if (IsTable()) {
        m_specs.push_back(ColumnSpec{});
        const int32_t column = static_cast<int32_t>(m_specs.size()) - 1;
        for (auto& row : m_rows) {
            auto cell = std::make_unique<Cell>();
            cell->ownerRow = row.get();
            cell->colour = m_dataColour;
            SetupCell(*cell, column, row->header);
            row->cells.push_back(std::move(cell));
        }
        if (HasOption(kColumnHeaders) && HasHeaderRow() && !title.empty()) SetColumnTitle(column, title);
    }
    ++m_columnCount;
    m_lastHorzValue = -1.0f;
    m_layoutDirty = true;
    return true;
}

void UIListWidget::SetColumnTitle(int32_t column, const std::string& text) {
    if (!IsTable() || !HasOption(kColumnHeaders) || !HasHeaderRow() || column < 0) return;
    Row& header = *m_rows.front();
    // Column 0 is the header row itself and column n is cells[n - 1], so a column equal to
    // cells.size() is still valid: with two further cells the columns 0 to 2 exist.
    if (column > static_cast<int32_t>(header.cells.size())) return;
    Cell& cell = column == 0 ? static_cast<Cell&>(header) : *header.cells[static_cast<size_t>(column - 1)];
    cell.text = util::Utf8ToWide(text);
    cell.textBlock.SetOwner(this);
    cell.textBlock.SetFontScale(m_text.GetFontScale());
    const float height = HasOption(kVariableHeight) ? header.height : m_rowHeight;
    if (cell.width > 0.0f && height > 0.0f) {
        cell.textBlock.SetRect({0.0f, 0.0f}, {cell.width, height});
    } else {
        // The column has no size yet, so the text gets a placeholder rectangle and the layout is
        // asked to run again.
        cell.textBlock.SetRect({0.0f, 0.0f}, {1.0f, 1.0f});
        m_layoutDirty = true;
    }
    cell.textBlock.SetText(cell.text);
}

// Answers an empty string wherever SetColumnTitle would do nothing, so SaveCustom can call it
// without checking for a header row.
std::string UIListWidget::GetColumnTitle(int32_t column) const {
    if (!IsTable() || !HasOption(kColumnHeaders) || !HasHeaderRow() || column < 0) return {};
    const Row& header = *m_rows.front();
    if (column > static_cast<int32_t>(header.cells.size())) return {};
    const Cell& cell = column == 0 ? static_cast<const Cell&>(header) : *header.cells[static_cast<size_t>(column - 1)];
    return util::WideToUtf8(cell.text);
}

// Surplus texts are ignored and missing ones leave their cell empty. The list owns the row; since
// rows are allocated one by one, the returned pointer stays good while more are added, but
// ClearRows ends it.
UIListWidget::Row* UIListWidget::AddRow(const std::vector<std::string>& texts, const std::string& imageName) {
    auto row = std::make_unique<Row>();
    const int32_t cellCount = IsTable() ? static_cast<int32_t>(m_specs.size()) : 1;
    for (int32_t c = 0; c < cellCount; ++c) {
        std::unique_ptr<Cell> further;
        // Column 0 is written into the row itself; from column 1 on a separate cell is made and
        // handed to the row at the end of the pass.
        Cell* cell = row.get();
        if (c > 0) {
            further = std::make_unique<Cell>();
            further->ownerRow = row.get();
            cell = further.get();
        }
        cell->colour = m_dataColour;
        SetupCell(*cell, c, false);
        cell->textBlock.SetOwner(this);
        if (c < static_cast<int32_t>(texts.size()) && !texts[static_cast<size_t>(c)].empty()) {
            cell->text = util::Utf8ToWide(texts[static_cast<size_t>(c)]);
            cell->textBlock.SetText(cell->text);
        }
        if (further) row->cells.push_back(std::move(further));
    }
    if (!imageName.empty()) {
        // The image belongs to the row's own cell. The name is kept beside the sprite because
        // CopyRowsTo rebuilds the image from it.
        row->imageName = imageName;
        row->image.SetImageUV(imageName, kWholeUV1, kWholeUV2, false);
    }
    m_rows.push_back(std::move(row));
    m_layoutDirty = true;
    return m_rows.back().get();
}

void UIListWidget::ClearRows() {
    // Points into m_rows, so it must be cleared together with them.
    m_hoveredRow = nullptr;
    m_rows.clear();
    // The first column survives with its width and justification; the others go, so a caller that
    // refills a table must add its columns again before adding rows.
    m_specs.resize(1);
    m_columnCount = 1;
    m_lineCount = 0;
    m_firstRow = 0;
    m_firstColumn = 0;
    m_layoutDirty = true;
}

void UIListWidget::ClearSelection() {
    for (auto& row : m_rows) row->selection = -1;
}

// ---- Widget operations ----

bool UIListWidget::Create(const std::string& name, const math::Vec2& position, const math::Vec2& size) {
    if (!UIWidget::Create(name, position, size)) return false;
    // Leaves a single column and no rows, so columns and rows have to be added after Create.
    ClearRows();
    UpdateLayout(false);
    return true;
}

bool UIListWidget::OnDoubleClick(const math::Vec2& point, int32_t button) {
    return UIWidget::OnDoubleClick(point, button);
}

void UIListWidget::RefreshText() {
    UIWidget::RefreshText();
    // The row's own text block is not among its cells, so both need refreshing.
    for (auto& row : m_rows) {
        row->textBlock.Refresh();
        for (auto& cell : row->cells) cell->textBlock.Refresh();
    }
}

void UIListWidget::ReloadLocalizedImages() {
    UIWidget::ReloadLocalizedImages();
    auto reload = [](UISprite& sprite) {
        // Setting a sprite's own name again makes it fetch the image anew; sprites that are not
        // localized are left alone.
        if (sprite.IsLocalized()) sprite.SetImage(sprite.GetName());
    };
    for (UISprite& sprite : m_backgrounds) reload(sprite);
    for (auto& row : m_rows) {
        reload(row->image);
        for (auto& cell : row->cells) reload(cell->image);
    }
    // A reloaded image may differ in size from the one the layout measured.
    m_layoutDirty = true;
}

void UIListWidget::RefreshFont() {
    UIWidget::RefreshFont();
    for (auto& row : m_rows) {
        // Each text block is given its current font name again, so header and data cells keep
        // their different fonts.
        row->textBlock.SetFont(row->textBlock.GetFontName());
        for (auto& cell : row->cells) cell->textBlock.SetFont(cell->textBlock.GetFontName());
    }
    m_layoutDirty = true;
}

// ---- Panel files ----

const KindFieldTable<UIListWidget>& UIListWidget::KindFields() {
    using F = KindField<UIListWidget>;
    using S = FieldSave;
    using Bit = F::Bit;
    using L = UIListWidget;
    // Ties the RowHeight key to the fixed height option, as IsGrid and IsTable do for other keys.
    // AutoRowHeight sets that bit and therefore stands earlier in the table.
    const Bit fixedRowHeight{&L::m_options, kFixedRowHeight, false};
    // In the order SaveCustom writes them; the background images, the column count, the scroll
    // bars and the columns' own keys are written out in Load and SaveCustom. The spacings and
    // fonts without a default here take theirs from Load.
    static const KindFieldTable<L> kFields = {
        {"ListType", F::Keyword{&L::m_listType, kListTypeNames, 2}, int32_t{kTable}},
        {"TextAlignmentType", F::Keyword{&L::m_textAlignment, kAlignmentNames, 4}, int32_t{kTextBottom}},
        {"RowSpacing", &L::m_rowSpacing},
        {"ColumnSpacing", &L::m_columnSpacing},
        {"DataFont", &L::m_dataFont, {}, S::kWhenPositive},
        {"DataColor", F::Colour{&L::m_dataColour}},
        {"CanScrollVert", Bit{&L::m_options, kCanScrollVert, false}, true},
        {"CanSort", Bit{&L::m_options, kCanSort, false}, true},
        {"AutoRowHeight", Bit{&L::m_options, kFixedRowHeight, true}, true},
        {"EnableMultiSelect", Bit{&L::m_options, kEnableMultiSelect, false}, false},
        {"HideControls", Bit{&L::m_options, kHideControls, false}, false},
        {"DisableText", Bit{&L::m_options, kDisableText, false}, false, S::kAlways, &L::IsGrid},
        {"ColumnFont", &L::m_columnFont, {}, S::kWhenPositive, &L::IsTable},
        {"ColumnColor", F::Colour{&L::m_columnColour}, {}, S::kAlways, &L::IsTable},
        {"ColumnHeaders", Bit{&L::m_options, kColumnHeaders, false}, false, S::kAlways, &L::IsTable},
        {"CanScrollHorz", Bit{&L::m_options, kCanScrollHorz, false}, false, S::kAlways, &L::IsTable},
        {"AutoColumnWidth", Bit{&L::m_options, kFixedColumnWidth, true}, true, S::kAlways, &L::IsTable},
        {"VariableHeight", Bit{&L::m_options, kVariableHeight, false}, false, S::kAlways, &L::IsTable},
        {"AllowReduceWidth", Bit{&L::m_options, kAllowReduceWidth, false}, false, S::kAlways, &L::IsTable},
        {"RowHeight", &L::m_rowHeight, 0.0f, S::kAlways, fixedRowHeight},
    };
    // Built once and shared by all lists. Load and SaveCustom address it by first and last key, so
    // moving an entry can carry it out of the range that handles it.
    return kFields;
}

bool UIListWidget::Load(const script::LuaRef& table) {
    UIWidget::Load(table);
    // Options given to the constructor do not survive a load; the bits are rebuilt from the keys
    // and their defaults.
    m_options = 0;
    // The list type has to be known first, because later keys and defaults depend on table or
    // grid.
    LoadKindFields(*this, table, KindFields(), "ListType", "TextAlignmentType");
    for (int32_t i = 0; i < kBackgroundCount; ++i) {
        const std::string image = GetTableString(table, kBackgroundKeys[i], "");
        if (!image.empty()) m_backgrounds[static_cast<size_t>(i)].SetImageUV(image, kWholeUV1, kWholeUV2, false);
    }
    // Defaults that rest on the screen and on the font the widget has just read.
    const math::ScreenMetrics& screen = math::GetScreenMetrics();
    m_rowSpacing = 5.0f * screen.invHeight;
    m_columnSpacing = 5.0f * screen.invWidth;
    m_dataFont = m_text.GetFontName();
    if (IsTable()) m_columnFont = m_text.GetFontName();
    LoadKindFields(*this, table, KindFields(), "RowSpacing", "RowHeight");
    // A grid reads a fixed column width as well, though only a table writes the key.
    if (IsGrid() && !GetTableBool(table, "AutoColumnWidth", true)) m_options |= kFixedColumnWidth;
    // A grid with a fixed column width stays at one column whatever ColumnC says. The loop starts
    // at 1 because the first column already exists, so a ColumnC of 3 adds two.
    const int32_t columns = IsTable() || !HasOption(kFixedColumnWidth) ? GetTableInt(table, "ColumnC", 1) : 1;
    for (int32_t c = 1; c < columns; ++c) AddColumn("");

    if (HasOption(kCanScrollVert)) m_vertBarName = GetTableString(table, "VertScrollBar", "");
    if (HasOption(kCanScrollHorz)) m_horzBarName = GetTableString(table, "HorzScrollBar", "");
    // Just the names are known at this point; the flag records that the sliders themselves are
    // still to be looked up.
    if (!m_vertBarName.empty() || !m_horzBarName.empty()) m_linkPending = true;

    auto readSpec = [&](ColumnSpec& spec, const std::string& width, const std::string& alignH,
                        const std::string& alignV) {
        // Widths are read for fixed columns only, and an absent alignment key leaves the spec as
        // it was.
        if (HasOption(kFixedColumnWidth)) spec.width = GetTableFloat(table, width, 0.0f);
        const std::string h = GetTableString(table, alignH, "");
        if (!h.empty()) spec.hJust = UIText::ParseHJust(h);
        const std::string v = GetTableString(table, alignV, "");
        if (!v.empty()) spec.vJust = UIText::ParseVJust(v);
    };
    if (IsGrid()) {
        if (!m_specs.empty()) readSpec(m_specs[0], "ColumnWidth", "ColumnAlignH", "ColumnAlignV");
    } else {
        // Keys count from 1 and specs from 0, so "ColumnWidth1" belongs to m_specs[0].
        for (int32_t i = 1; i <= static_cast<int32_t>(m_specs.size()); ++i)
            readSpec(m_specs[static_cast<size_t>(i - 1)], Numbered("ColumnWidth", i), Numbered("ColumnAlignH", i),
                     Numbered("ColumnAlignV", i));
    }
    UpdateLayout(true);
    // SetColumnTitle does nothing without a header row, so the titles wait until the layout has
    // run.
    if (IsTable() && HasOption(kColumnHeaders)) {
        UpdateLayout(false);
        for (int32_t i = 1; i <= m_columnCount; ++i) {
            const std::string title = GetTableString(table, Numbered("ColumnTitle", i), "");
            if (!title.empty()) SetColumnTitle(i - 1, title);
        }
    }
    return true;
}

bool UIListWidget::SaveCustom(script::WriteLua& writer) {
    UIWidget::SaveCustom(writer);
    // Brings the layout up to date before any values are written.
    UpdateLayout(false);
    SaveKindFields(*this, writer, KindFields(), "ListType", "TextAlignmentType");
    for (int32_t i = 0; i < kBackgroundCount; ++i)
        writer.WriteString(kBackgroundKeys[i], m_backgrounds[static_cast<size_t>(i)].GetName());
    SaveKindFields(*this, writer, KindFields(), "RowSpacing", "AllowReduceWidth");
    if (IsTable()) writer.WriteInt("ColumnC", m_columnCount);
    if (HasOption(kCanScrollVert))
        writer.WriteString("VertScrollBar", m_vertBar ? m_vertBar->GetName() : m_vertBarName);
    if (HasOption(kCanScrollHorz))
        writer.WriteString("HorzScrollBar", m_horzBar ? m_horzBar->GetName() : m_horzBarName);
    SaveKindFields(*this, writer, KindFields(), "RowHeight", "RowHeight");
    // The counterpart of readSpec in Load: the key names and the condition on the width must stay
    // the same in both.
    auto writeSpec = [&](const ColumnSpec& spec, const std::string& width, const std::string& alignH,
                         const std::string& alignV) {
        if (HasOption(kFixedColumnWidth)) writer.WriteFloat(width, spec.width);
        writer.WriteString(alignH, UIText::GetHJustName(spec.hJust));
        writer.WriteString(alignV, UIText::GetVJustName(spec.vJust));
    };
    if (IsGrid()) {
        if (!m_specs.empty()) writeSpec(m_specs[0], "ColumnWidth", "ColumnAlignH", "ColumnAlignV");
    } else {
        for (int32_t i = 1; i <= static_cast<int32_t>(m_specs.size()); ++i) {
            // An empty title is written too; Load skips empty titles, so it comes back as no
            // title.
            if (HasOption(kColumnHeaders)) writer.WriteString(Numbered("ColumnTitle", i), GetColumnTitle(i - 1));
            writeSpec(m_specs[static_cast<size_t>(i - 1)], Numbered("ColumnWidth", i), Numbered("ColumnAlignH", i),
                      Numbered("ColumnAlignV", i));
        }
    }
    return true;
}

// The rows and their cells, set up for the clone (its text scale, its cell specs) and shown
// in their resting state.
void UIListWidget::CopyRowsTo(UIListWidget& clone) const {
    auto copyCell = [&](const Cell& from, Cell& to, int32_t column, bool header) {
        to.text = from.text;
        to.imageName = from.imageName;
        to.value = from.value;
        to.hJust = from.hJust;
        to.vJust = from.vJust;
        to.colour = from.colour;
        // Uses the clone's fonts and specs, so Clone must have copied those before the rows.
        clone.SetupCell(to, column, header);
        to.textBlock.SetOwner(&clone);
        to.textBlock.SetFontScale(clone.m_text.GetFontScale());
        if (!to.text.empty()) to.textBlock.SetText(to.text);
        if (!to.imageName.empty()) {
            to.image.SetImageUV(to.imageName, kWholeUV1, kWholeUV2, false);
            to.image.SetDrawSize(from.image.GetDrawSize());
        }
        // Hover and selection are not carried over: the state returns to off and the selection
        // keeps its default of -1.
        to.state = kStateOff;
    };
    for (const auto& row : m_rows) {
        auto copy = std::make_unique<Row>();
        copy->header = row->header;
        copyCell(*row, *copy, 0, row->header);
        for (size_t k = 0; k < row->cells.size(); ++k) {
            auto cell = std::make_unique<Cell>();
            // Must name the copied row, since the source row belongs to another list and may go
            // first.
            cell->ownerRow = copy.get();
            copyCell(*row->cells[k], *cell, static_cast<int32_t>(k) + 1, row->header);
            copy->cells.push_back(std::move(cell));
        }
        clone.m_rows.push_back(std::move(copy));
    }
}

UIWidget* UIListWidget::Clone() {
    // The constructor subscribes the clone to the destroyed notification in its own right, so it
    // clears its bar pointers independently of the source.
    auto* clone = new UIListWidget(m_parent, NextCloneName(), m_listType, m_options);
    clone->m_host = m_host;
    clone->CopyFieldsFrom(*this);
    CopyKindFields(*clone, *this, KindFields());
    clone->m_layoutDirty = true;
    clone->m_firstRow = m_firstRow;
    clone->m_firstColumn = m_firstColumn;
    clone->m_lineCount = m_lineCount;
    clone->m_columnCount = m_columnCount;
    clone->m_specs = m_specs;
    clone->m_horzBarName = m_horzBarName;
    clone->m_vertBarName = m_vertBarName;
    // The sliders are shared, not cloned: source and clone point to the same bars until one of
    // them is linked anew.
    clone->m_horzBar = m_horzBar;
    clone->m_vertBar = m_vertBar;
    clone->m_linkPending = m_linkPending;
    clone->m_lastHorzValue = m_lastHorzValue;
    clone->m_lastVertValue = m_lastVertValue;
    clone->m_compare = m_compare;
    // Hooks are copied with their user values, so the same functions serve both lists and tell
    // them apart by the list argument.
    clone->m_cellClicked = m_cellClicked;
    clone->m_beforeRow = m_beforeRow;
    clone->m_beforeCell = m_beforeCell;
    clone->m_afterRow = m_afterRow;
    clone->m_afterCell = m_afterCell;
    clone->m_pointerPressed = m_pointerPressed;
    clone->m_clickedHandler = m_clickedHandler;
    clone->m_beforeRowHandler = m_beforeRowHandler;
    clone->m_afterRowHandler = m_afterRowHandler;
    for (int32_t i = 0; i < kBackgroundCount; ++i) {
        const std::string& image = m_backgrounds[static_cast<size_t>(i)].GetName();
        if (!image.empty()) clone->m_backgrounds[static_cast<size_t>(i)].SetImageUV(image, kWholeUV1, kWholeUV2, false);
    }
    // Comes after the fields and specs, which SetupCell reads from the clone. The hovered row is
    // not copied, as it would point into the source's rows.
    CopyRowsTo(*clone);
    // Forced because CopyRowsTo leaves cell widths and row heights at zero.
    clone->UpdateLayout(true);
    return clone;
}

}  // namespace ui
