/*
 * Fills and drives a panel of sample widgets whose layout comes from the panel file. The
 * constructor binds buttons, slider and check boxes to static callbacks, with the page itself as
 * user data; entering the page then fills the table and the grid and starts the graph. The
 * callbacks look their target widget up by name at each event, so the page stores no widget
 * pointers. A widget that is absent or of another type is skipped.
 */
#include "demos/wv1/devtools/wv1_widgets_page.h"

#include <iterator>
#include <string>
#include <vector>

#include "demos/wv1/devtools/wv1_lists.h"
#include "demos/wv1/wv1_states.h"
#include "engine/core/log/logger.h"
#include "engine/core/math/random.h"
#include "engine/core/strings/unicode.h"
#include "engine/gameflow/flow/game_flow_manager.h"
#include "engine/text/localization/strman.h"
#include "engine/ui/controls/ui_check_box.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/dial/ui_dial_widget.h"
#include "engine/ui/dial/ui_roller_widget.h"
#include "engine/ui/graph/ui_graph.h"
#include "engine/ui/list/ui_list_widget.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"

namespace wv1 {

namespace {

constexpr const char* kWidgetsPanel = "ui/widgets.ui";
constexpr const char* kColumnKeys[] = {"WIDGETS_COL_ITEM", "WIDGETS_COL_STOCK", "WIDGETS_COL_PRICE",
                                       "WIDGETS_COL_COLOUR"};
// Indexed by row number modulo 5 in FillTable, so the entry count and that divisor must stay
// equal.
constexpr const char* kColours[] = {"red", "blue", "gold", "green", "white"};
// The check boxes and the buttons of the packed column they show and hide.
constexpr const char* kShowBoxes[] = {"ShowA", "ShowB", "ShowC"};
// Runs parallel to kShowBoxes: OnShowBox uses one index for both, so the order must match.
constexpr const char* kColumnButtons[] = {"PackedA", "PackedB", "PackedC"};

std::string Text(const char* key) {
    return util::WideToUtf8(lang::StrMan::Instance().Get(key, util::Utf8ToWide(key)));
}

bool WidgetsBackToLists(void*, int32_t, ui::UIWidget*) {
    gameflow::GameFlowManager::Instance().StartTransition(kScreenTransition, kListsState, "");
    return true;
}

// The row's number is kept in its first cell's value.
void OnTableCell(ui::UIListWidget::Cell* cell, bool selected, ui::UIListWidget*, uint32_t) {
    // Cells that lose their selection are reported too and are left out of the log.
    if (!selected || !cell) return;
    // A cell without an owner row is taken to be the first cell itself.
    const ui::UIListWidget::Cell* first = cell->ownerRow ? cell->ownerRow : cell;
    LOG_COMMENT << "Widgets: table row " << first->value;
}

void OnGridCell(ui::UIListWidget::Cell*, bool, ui::UIListWidget* list, uint32_t) {
    if (!list) return;
    int32_t selected = 0;
    // Counted anew from the rows at each click, so no running total can drift. A negative
    // selection means nothing is chosen in that row, and header rows are left out.
    for (const auto& row : list->GetRows()) selected += row->selection >= 0 && !row->header ? 1 : 0;
    LOG_COMMENT << "Widgets: grid holds " << selected << " selected";
}

}  // namespace

WidgetsPageState::WidgetsPageState(camera::AbstractCamera* camera) : UIState(camera, kWidgetsPanel) {
    SetBackState(kListsState);
    ui::UIWidget::EventHandler back;
    back.callback = &WidgetsBackToLists;
    SetWidgetHandler("BackButton", ui::kEventLmbRelease, back);
    // One row per widget and event. The three check boxes share a callback, which tells them apart
    // by name.
    const struct {
        const char* widget;
        int32_t event;
        ui::UIWidget::EventCallback callback;
    } handlers[] = {
        {"RiseButton", ui::kEventLmbRelease, &WidgetsPageState::OnRise},
        {"DropButton", ui::kEventLmbRelease, &WidgetsPageState::OnDrop},
        {"RollButton", ui::kEventLmbRelease, &WidgetsPageState::OnRoll},
        {"DialSlider", ui::kEventSliderChange, &WidgetsPageState::OnDialSlider},
        {"ShowA", ui::kEventLmbRelease, &WidgetsPageState::OnShowBox},
        {"ShowB", ui::kEventLmbRelease, &WidgetsPageState::OnShowBox},
        {"ShowC", ui::kEventLmbRelease, &WidgetsPageState::OnShowBox},
    };
    for (const auto& h : handlers) {
        ui::UIWidget::EventHandler handler;
        handler.callback = h.callback;
        // The callbacks cast this pointer straight back to WidgetsPageState, so it must be the
        // page object and nothing else.
        handler.userData = this;
        SetWidgetHandler(h.widget, h.event, handler);
    }
}

WidgetsPageState::~WidgetsPageState() = default;

bool WidgetsPageState::OnEnterUI() {
    // The base class enters first, and its result is returned whatever the fills below find.
    const bool entered = UIState::OnEnterUI();
    FillTable();
    FillGrid();
    // The graph stands risen when the page opens; Drop and Rise move it.
    if (auto* graph = dynamic_cast<ui::UIGraph*>(GetWidget("Graph"))) graph->StartRise();
    return entered;
}

void WidgetsPageState::FillTable() {
    auto* table = dynamic_cast<ui::UIListWidget*>(GetWidget("Table"));
    // Filled once: clearing a table's rows also drops the columns the panel file gave it.
    if (!table || table->GetRows().size() > 1) return;
    table->UpdateLayout(true);
    for (int32_t column = 0; column < 4; ++column) table->SetColumnTitle(column, Text(kColumnKeys[column]));
    // Numbers start at 1 because the value 1 to kTableRows is both the label and what the log
    // reports.
    for (int32_t row = 1; row <= kTableRows; ++row) {
        // The cells are computed from the row number, so the contents are the same on each run.
        // Row 4 gives "#4", 28 % 23 = "5", 2 + 4 = "6.50" and kColours[4], "white"; row 10 gives
        // "#10", 70 % 23 = "1", "2.50" and "red".
        ui::UIListWidget::Row* added = table->AddRow(
            {"#" + std::to_string(row), std::to_string(row * 7 % 23), std::to_string(2 + row % 5) + ".50", kColours[row % 5]});
        // OnTableCell reads this number back through the clicked cell's owner row.
        if (added) added->value = row;
    }
    table->SetCellClickedCallback(&OnTableCell, 0);
    table->UpdateLayout(true);
}

void WidgetsPageState::FillGrid() {
    auto* grid = dynamic_cast<ui::UIListWidget*>(GetWidget("IconGrid"));
    // Existing rows mean an earlier visit filled the grid. Unlike the table's check, this one
    // leaves no room for a header row.
    if (!grid || !grid->GetRows().empty()) return;
    // Twelve icons share six pictures: n = 0 and n = 6 both show icon_0.png.
    for (int32_t n = 0; n < kGridIcons; ++n)
        grid->AddRow({""}, "ui_img/lists/icon_" + std::to_string(n % 6) + ".png");
    grid->SetCellClickedCallback(&OnGridCell, 0);
    grid->UpdateLayout(true);
}

bool WidgetsPageState::OnRise(void* page, int32_t, ui::UIWidget*) {
    if (auto* graph = dynamic_cast<ui::UIGraph*>(static_cast<WidgetsPageState*>(page)->GetWidget("Graph")))
        graph->StartRise();
    return true;
}

bool WidgetsPageState::OnDrop(void* page, int32_t, ui::UIWidget*) {
    if (auto* graph = dynamic_cast<ui::UIGraph*>(static_cast<WidgetsPageState*>(page)->GetWidget("Graph")))
        graph->StartDrop();
    return true;
}

bool WidgetsPageState::OnRoll(void* page, int32_t, ui::UIWidget*) {
    auto* roller = dynamic_cast<ui::UIRollerWidget*>(static_cast<WidgetsPageState*>(page)->GetWidget("Roller"));
    // A press during a roll is swallowed, so the target stays put until the roller stops.
    if (!roller || roller->IsRolling()) return true;
    const int32_t count = static_cast<int32_t>(roller->GetEntries().size());
    // One entry leaves nothing else to roll to, and count - 1 would make the modulo above a
    // division by zero.
    if (count < 2) return true;
    // Any entry but the one showing.
    const int32_t step = 1 + static_cast<int32_t>(math::Random::Instance().Next() % static_cast<uint32_t>(count - 1));
    // The step lies between 1 and count - 1, so adding it and wrapping cannot land on the current
    // entry. With 5 entries, entry 3 showing and step 4, the target is 7 % 5 = 2.
    const int32_t target = (roller->GetCurrent() + step) % count;
    roller->SetTarget(target);
    LOG_COMMENT << "Widgets: roller to " << target;
    return true;
}

bool WidgetsPageState::OnDialSlider(void* page, int32_t, ui::UIWidget* slider) {
    auto* dial = dynamic_cast<ui::UIDialWidget*>(static_cast<WidgetsPageState*>(page)->GetWidget("Dial"));
    // The widget that sent the event is the slider, so it needs no lookup by name.
    auto* control = dynamic_cast<ui::UISliderBase*>(slider);
    if (dial && control) dial->SetTargetPos(control->GetValue(false));
    return true;
}

bool WidgetsPageState::OnShowBox(void* page, int32_t, ui::UIWidget* box) {
    auto* state = static_cast<WidgetsPageState*>(page);
    auto* check = dynamic_cast<ui::UICheckBox*>(box);
    if (!check) return true;
    // The sender's name gives the index of its button: "ShowB" is index 1 and switches "PackedB".
    // The button follows the box's checked state rather than being toggled, so the two cannot get
    // out of step.
    for (size_t i = 0; i < std::size(kShowBoxes); ++i) {
        if (box->GetName() != kShowBoxes[i]) continue;
        if (ui::UIWidget* button = state->GetWidget(kColumnButtons[i])) button->SetVisible(check->IsChecked());
    }
    return true;
}

}  // namespace wv1
