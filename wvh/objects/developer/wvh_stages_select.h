#pragma once
// wvh::WVHStagesSelect: the developer's level picker, a scrolling list of every stage of the
// Stages table sorted by Index, 12 rows at a time. Picking a row hands its stage name to
// the debug record (DebugFlags::m_SelectedLevel), where the game's level state takes it,
// and hides the list. Built hidden; the cheat panel's "select level" row shows it.
// Main thread only.

#include <string>
#include <vector>

#include "engine/ui/code/ui_code_scroll_panel.h"

namespace wvh {

class WVHStagesSelect : public ui::UICodeScrollPanel {
public:
    static constexpr int kRowsPerPage = 12;

    // Builds the list from the Stages table (RefreshList).
    WVHStagesSelect();
    ~WVHStagesSelect() override = default;

    // ---- ui::UICodePanel ----
    std::string GetFontName() const override;

    // ---- ui::UICodeScrollPanel ----
    void OnRowSelected(int row) override;

    // The row count of a page.
    int GetRowsPerPage() const { return kRowsPerPage; }

    // Every stage once, ascending by Index (equal Index in no set order); builds the panel
    // on the first call, later calls only change the list.
    void RefreshList();
    // A row's text (a stage name, empty past the list) was picked.
    void OnItemSelected(const std::string& text);
    const std::vector<std::string>& GetStageNames() { return Items(); }
};

}  // namespace wvh
