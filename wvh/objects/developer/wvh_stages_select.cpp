/*
 * Fills a scroll panel with the stage names in Index order and passes the picked name to the debug
 * record. A click runs from OnRowSelected through OnItemSelected, which stores the text and hides
 * the panel.
 */
#include "wvh/objects/developer/wvh_stages_select.h"

#include <algorithm>

#include "wvh/data/progress_tables.h"
#include "wvh/objects/developer/wvh_debug_flags.h"

namespace wvh {

WVHStagesSelect::WVHStagesSelect() { RefreshList(); }

std::string WVHStagesSelect::GetFontName() const { return "storyfont"; }

void WVHStagesSelect::RefreshList() {
    std::vector<const WVHStagesInfo*> stages;
    WVHStagesData::Instance().ForEach([&stages](const WVHStagesInfo& stage) { stages.push_back(&stage); });
    // Only pointers are sorted, so the table keeps its own order.
    std::sort(stages.begin(), stages.end(),
              [](const WVHStagesInfo* a, const WVHStagesInfo* b) { return a->index < b->index; });
    std::vector<std::string>& items = Items();
    items.clear();
    for (const WVHStagesInfo* stage : stages) items.push_back(stage->NameText());
    BuildList(GetRowsPerPage());
    Refresh();
}

void WVHStagesSelect::OnRowSelected(int row) {
    const auto& rows = GetRows();
    // A row outside the list gives an empty text, which still clears a waiting pick and hides the
    // panel.
    OnItemSelected(row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)].text
                                                                     : std::string());
}

void WVHStagesSelect::OnItemSelected(const std::string& text) {
    GetDebugFlags().m_SelectedLevel = text;
    if (ui::UIWidget* panel = GetPanelWidget()) panel->SetVisible(false);
}

}  // namespace wvh
