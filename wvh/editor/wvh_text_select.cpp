/*
 * Keeps two lists, the full one and the base picker's shown one, so that a filter can narrow the
 * rows and later widen them again. Return in the filter box reaches a static handler, which passes
 * the text to SetFilter; that rebuilds the shown list from the full one and refreshes the rows.
 */
#include "wvh/editor/wvh_text_select.h"

#include "engine/editor/picker_entries.h"
#include "engine/ui/controls/ui_slider.h"
#include "engine/ui/widget/widget.h"
#include "engine/ui/widget/widget_names.h"

namespace wvh {

WVHTextSelect::WVHTextSelect(ui::UIManager& manager, editor::EditorBrush* brush, const std::string& title)
    : editor::TextSelect(manager, brush, title, "editor_selection_wvh", "framework/editor_selection_wvh.ui") {
    // The base showed the panel as a plain text picker; the filter box joins in here.
    Show(m_TitleShown);
}

WVHTextSelect::~WVHTextSelect() {
    // The box's handler holds a raw pointer to this picker, so it is cleared before the picker
    // goes.
    ui::UIWidget* box = m_Panel ? m_Panel->FindChild("Filter") : nullptr;
    if (box) box->SetEventHandler(ui::kEventTextEnter, {});
}

void WVHTextSelect::Show(bool showTitle) {
    editor::TextSelect::Show(showTitle);
    if (!m_Panel) return;
    if (ui::UIWidget* box = m_Panel->FindChild("Filter")) {
        box->GetTextBlock().SetMaxInput(kFilterLength);
        box->SetText(std::string());
        box->SetEventHandler(ui::kEventTextEnter, {&WVHTextSelect::OnFilter, this});
    }
    for (ui::UIWidget* row : m_Rows) {
        if (row) row->GetTextBlock().SetLocalize(false);
    }
    Refresh();
}

void WVHTextSelect::SetEntries(const std::vector<std::string>& entries, bool sort) {
    m_AllEntries = entries;
    if (sort) editor::SortEntries(m_AllEntries);
    editor::TextSelect::SetEntries(m_AllEntries, false);
}

void WVHTextSelect::SetFilter(const std::string& filter) {
    m_Filter = filter;
    // Filters the full list, not the shown one, so going from "ab" to "b" brings back entries the
    // first text had hidden.
    m_Entries = editor::FilterEntries(m_AllEntries, m_Filter);
    m_FirstVisible = 0;
    if (m_Panel) {
        if (auto* slider = dynamic_cast<ui::UISliderBase*>(m_Panel->FindChild("Slider"))) slider->SetValue(0.0f);
    }
    Refresh();
}

bool WVHTextSelect::OnFilter(void* self, int32_t /*eventId*/, ui::UIWidget* widget) {
    static_cast<WVHTextSelect*>(self)->SetFilter(widget->GetText());
    return true;
}

}  // namespace wvh
