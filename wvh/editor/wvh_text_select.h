#pragma once
// wvh::WVHTextSelect: the level editor's text picker, with a filter box over its list on the
// panel "editor_selection_wvh" ("framework/editor_selection_wvh.ui"): the widgets of the text
// picker and the text box "Filter" (15 characters). Return in the box shows only the entries
// that contain its text, case-sensitive, in their order; an empty box shows them all again.
// The rows show their entries unchanged (never translated). Main thread only.

#include <string>
#include <vector>

#include "engine/editor/text_select.h"

namespace wvh {

class WVHTextSelect : public editor::TextSelect {
public:
    static constexpr int32_t kFilterLength = 15;

    WVHTextSelect(ui::UIManager& manager, editor::EditorBrush* brush, const std::string& title);
    ~WVHTextSelect() override;

    void Show(bool showTitle) override;
    // All entries (in case-insensitive order when sort is set), every one of them shown.
    void SetEntries(const std::vector<std::string>& entries, bool sort);
    // Shows the entries that contain the text (all for ""); back to the top of the list.
    void SetFilter(const std::string& filter);
    const std::string& GetFilter() const { return m_Filter; }
    const std::vector<std::string>& GetAllEntries() const { return m_AllEntries; }

private:
    static bool OnFilter(void* self, int32_t eventId, ui::UIWidget* widget);

    std::vector<std::string> m_AllEntries;
    std::string m_Filter;
};

}  // namespace wvh
