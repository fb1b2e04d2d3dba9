/*
 * Shows a window of a longer item list through a fixed set of buttons whose texts are rewritten,
 * so the buttons themselves stay where they are. The up, down and slider handlers change
 * m_firstItem and then go through Refresh, which clamps it and updates the row texts and the
 * slider. BuildList has to make the rows before anything can be shown, and a change to the items
 * needs another Refresh. The handlers are static and get the panel back through the user data
 * pointer given to the add operations.
 */
#include "engine/ui/code/ui_code_scroll_panel.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/math/screen_metrics.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/manager/ui_manager.h"

namespace ui {

namespace {

constexpr float kSliderWidthPixels = 20.0f;

}  // namespace

math::Vec2 UICodeScrollPanel::GetDefaultSize() const { return {0.8f, 0.05f}; }
std::string UICodeScrollPanel::GetFontName() const { return "gamefont"; }
std::string UICodeScrollPanel::GetPanelName() const { return "CombatScroll"; }
int UICodeScrollPanel::GetScrollStep() const { return 1; }
bool UICodeScrollPanel::HasSlider() const { return false; }
bool UICodeScrollPanel::CenterOnBuild() const { return true; }

void UICodeScrollPanel::BuildList(int rows) {
    ForgetLostRows();
    // Rows that outlived their panel widget were dropped just above, so rows found here belong to
    // a live panel and are kept.
    if (!m_rows.empty()) return;
    UIManager& manager = GetManager();
    // CreatePanel would reuse a panel of this name, and the adds would then hand back its old
    // children with their old handlers and places.
    if (UIWidget* old = manager.GetPanel(GetPanelName())) manager.RemovePanel(old, true);
    if (!CreatePanel(GetPanelName(), {0.0f, 0.0f}, nullptr)) return;

    const math::Vec2 cell = GetDefaultSize();
    // Grid row 0 is taken by "Up", so options count from 1. With 10 rows they are Option_01 to
    // Option_10, and "DOWN" goes to grid row 11.
    for (int i = 1; i <= rows; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Option_%02i", i);
        UIWidget* button = AddButton(name, "Test1", GetCellPosition(0, i), cell, this, &OnRowClicked);
        m_rows.push_back({"Test1", button});
    }
    AddButton("Up", "UP_TXT", GetCellPosition(0, 0), cell, this, &OnUp);
    AddButton("DOWN", "DOWN_TXT", GetCellPosition(0, rows + 1), cell, this, &OnDown);
    if (HasSlider()) {
        // Beside the column, from half a row below the top of "Up" over the height of every
        // row including "Up" and "DOWN".
        const math::Vec2 position = GetCellPosition(1, 0) + math::Vec2{0.0f, cell.y / 2.0f};
        const math::Vec2 size{kSliderWidthPixels * math::GetScreenMetrics().invWidth,
                              static_cast<float>(rows + 2) * cell.y};
        m_slider = AddVerSlider("_SLIDER", position, size, this, &OnSliderChanged);
    }
    Build(CenterOnBuild());
    // Build shows the panel, so hiding has to come after it.
    GetPanelWidget()->SetVisible(false);
    Refresh();
}

void UICodeScrollPanel::Refresh() {
    ForgetLostRows();
    // The lower bound is applied last because LastFirstItem can be negative: 3 items on 5 rows
    // give -2, which becomes 0.
    m_firstItem = std::max(std::min(m_firstItem, LastFirstItem()), 0);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const size_t item = static_cast<size_t>(m_firstItem) + i;
        Row& row = m_rows[i];
        row.text = item < m_items.size() ? m_items[item] : std::string();
        if (row.button) row.button->SetText(row.text);
    }
    // With no more items than rows nothing scrolls: the slider rests at the top instead of
    // taking 0 / 0.
    const int range = LastFirstItem();
    // With 10 items on 4 rows the range is 6, so first item 3 puts the slider at 0.5.
    if (m_slider) m_slider->SetValue(range > 0 ? static_cast<float>(m_firstItem) / static_cast<float>(range) : 0.0f);
}

int UICodeScrollPanel::LastFirstItem() const {
    // Both sizes are cast before subtracting, since an unsigned difference would wrap instead of
    // going negative.
    return static_cast<int>(m_items.size()) - static_cast<int>(m_rows.size());
}

void UICodeScrollPanel::ForgetLostRows() {
    if (GetPanelWidget()) return;
    m_rows.clear();
    m_slider = nullptr;
}

void UICodeScrollPanel::ScrollBy(int items) {
    // May step outside the list for a moment; Refresh brings the index back into range.
    m_firstItem += items;
    Refresh();
}

bool UICodeScrollPanel::OnRowClicked(void* self, int32_t /*eventId*/, UIWidget* widget) {
    auto* panel = static_cast<UICodeScrollPanel*>(self);
    const auto& rows = panel->m_rows;
    const auto found =
        std::find_if(rows.begin(), rows.end(), [widget](const Row& row) { return row.button == widget; });
    if (found == rows.end()) return false;
    // Stored before the call, so OnRowSelected can already read GetSelectedRow. The item clicked
    // is GetFirstItem() plus this row.
    panel->m_selectedRow = static_cast<int>(found - rows.begin());
    panel->OnRowSelected(panel->m_selectedRow);
    // Fetched again after OnRowSelected, which may have removed the panel.
    if (UIWidget* panelWidget = panel->GetPanelWidget()) panelWidget->SetVisible(false);
    return true;
}

bool UICodeScrollPanel::OnUp(void* self, int32_t /*eventId*/, UIWidget* /*widget*/) {
    auto* panel = static_cast<UICodeScrollPanel*>(self);
    panel->ScrollBy(-panel->GetScrollStep());
    return true;
}

bool UICodeScrollPanel::OnDown(void* self, int32_t /*eventId*/, UIWidget* /*widget*/) {
    auto* panel = static_cast<UICodeScrollPanel*>(self);
    panel->ScrollBy(panel->GetScrollStep());
    return true;
}

bool UICodeScrollPanel::OnSliderChanged(void* self, int32_t /*eventId*/, UIWidget* widget) {
    auto* panel = static_cast<UICodeScrollPanel*>(self);
    const int range = panel->LastFirstItem();
    const float value = static_cast<UISliderBase*>(widget)->GetValue(false);
    // Truncated toward zero, then kept within the scroll range.
    const int first = static_cast<int>(value * static_cast<float>(range));
    // With a range of 6, a value of 0.99 gives 5, so the last position needs the full 1.0. Refresh
    // then moves the slider to 5 / 6, the exact place of that item.
    panel->m_firstItem = std::max(std::min(first, range), 0);
    panel->Refresh();
    return true;
}

}  // namespace ui
